#ifndef CHAIN_DEMO_WENZEL_H
#define CHAIN_DEMO_WENZEL_H

// A list node that grows its own chain and narrates every step on standard
// error, one line per step, each line one write. A node holds at most one
// value; a value given to a node that already holds one travels down the
// chain to a new node created at its end. Each node owns its successor, so
// destroying the first node tears down the whole chain from the front. A node
// holding 0 counts as empty.
//
// The narration is Polish. Into files and pipes it is written in ISO-8859-2.
// To a terminal it is written in the character set of the user's locale
// (LC_ALL, LC_CTYPE, LANG) when that is UTF-8 or ISO-8859-2, and otherwise
// (the C locale, another character set, a locale that the C library does
// not have) in ASCII, each Polish letter as its base letter. A program
// linked statically (-static) has a C library that loads no locale, and so
// narrates in ASCII on every terminal. This is decided once per process, at
// the first message, by whether file descriptor 2 is a terminal; the
// program's own locale is not touched.
//
// Costs: placing a value at the end of a chain of n nodes walks the chain,
// writing one line per node passed, so growing a chain of n nodes value by
// value writes about n * n / 2 lines. The destructor recurses once per node,
// and so does add_next unless the compiler makes a loop of it: the stack
// that tearing down a chain needs grows by 32 bytes a node when the module
// is optimised (GCC 12 or Clang 14 at -O2, as delivered) and by 48 without,
// so that a thread stack of 64 KiB holds a chain of some 1,800 nodes and one
// of 128 KiB some 3,850.
class wenzel {
public:
    wenzel() noexcept;
    ~wenzel();

    wenzel(const wenzel&) = delete;
    wenzel& operator=(const wenzel&) = delete;

    // Stores v here when this node is empty; otherwise places it in a new node
    // at the end of the chain (see add_next), dropping add_next's result.
    void set_val(int v) noexcept;

    // Places v in a new node at the end of the chain that starts here, even
    // when this node is empty. Returns 0 when it is placed and 1 when the new
    // node cannot be allocated; the chain is then left as it was.
    int add_next(int v) noexcept;

    // This node's value; writes nothing.
    int get_val() const noexcept;

    // The successor, null for the last node; writes nothing.
    const wenzel* get_next() const noexcept { return next; }

private:
    wenzel* next;  // owned; null when this node is the last one
    int val;       // 0 while the node holds no value
};

#endif
