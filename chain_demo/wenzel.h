#ifndef CHAIN_DEMO_WENZEL_H
#define CHAIN_DEMO_WENZEL_H

// A list node that grows its own chain and narrates every step on standard
// error. A node holds at most one value; a value given to a node that already
// holds one travels down the chain to a new node created at its end. Each
// node owns its successor, so destroying the first node tears down the whole
// chain from the front. A node holding 0 counts as empty.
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

private:
    wenzel* next;  // owned; null when this node is the last one
    int val;       // 0 while the node holds no value
};

#endif
