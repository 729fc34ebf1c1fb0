#ifndef LIST_DEMO_FUNC_H
#define LIST_DEMO_FUNC_H

// One record of a singly linked list of ints, allocated on its own with malloc.
struct element {
    int a;          // the value
    element* next;  // the following record; null ends the list
};

// Allocates a record holding v and makes it the successor of prev; the record
// that followed prev before is no longer reachable through it. Returns the new
// record, which ends the chain. Returns null, with a message on standard error
// and nothing changed, when prev is null or the allocation fails; standard
// output is flushed before the message, so that the two stay in order.
element* utworz_elem(int v, element* prev);

// Writes the value of every record from first on (none when first is null),
// one per line, to standard output.
void pokaz(const element* first);

// Searches the chain from first for the first record holding w, writing the
// value searched for and every record visited to standard output. Returns the
// record before the match, first itself when first matches, and null when no
// record matches.
element* szukaj_pelem(int w, element* first);

// Unlinks the record after prev and frees it. Does nothing when prev is null
// or has no successor.
void kasuj(element* prev);

#endif
