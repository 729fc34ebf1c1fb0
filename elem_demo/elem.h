#ifndef ELEM_DEMO_ELEM_H
#define ELEM_DEMO_ELEM_H

// A list element that knows only its link to the next element. Elements are
// made to be derived from: the destructor is not virtual, so it is protected,
// and an element is destroyed through a pointer to its own class only.
// The destructor is declared here and defined in the elem module, so that a
// program can be linked with another elem module; copying keeps its defaults.
class elem {  // NOLINT(cppcoreguidelines-special-member-functions)
public:
    elem() noexcept;  // a new element ends its chain

    // Links e directly after this element, keeping this element's former
    // successor behind e, and returns e. With a null e nothing changes and the
    // result is null. As with SLIST_INSERT_AFTER, e must not be in a chain
    // (nothing links to it and it links to nothing, as a new element) and must
    // not be this element; otherwise the chain loses elements or gets a cycle.
    // This is not checked.
    elem* insert_after(elem* e) noexcept;

    elem* get_next() const noexcept { return next; }

protected:
    ~elem();  // NOLINT(performance-trivially-destructible): releases nothing, touches no other element

private:
    elem* next;  // null marks the end of the list
};

#endif
