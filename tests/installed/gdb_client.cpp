// A program of a user's own that stops in a debugger: a chain of nodes that
// holds 9 down to 0, a list of three elements that hold 0, 10 and 20, a lone
// node, a lone element, an empty node, a null pointer to a node, and a chain
// of 250 nodes that holds 249 down to 0 with a pointer to each of its nodes,
// all handed to look(), where gdb breaks.
#include "elem_int.h"
#include "wenzel.h"

#include <cstddef>
#include <cstdio>

namespace {

constexpr std::size_t long_length = 250;

struct seen {
    const wenzel* root;
    const elem_int* head;
    const wenzel* lone;
    const elem_int* single;
    const wenzel* const* nodes;  // the long chain's, in link order
    const wenzel* empty;
    const wenzel* none;
};

[[gnu::noinline]] void look(const seen& s)
{
    std::printf("%d %d %d %d %d %d %d\n", s.root->get_val(), s.head->getval(), s.lone->get_val(), s.single->getval(),
                s.nodes[0]->get_val(), s.empty->get_val(), s.none == nullptr ? 1 : 0);
}

}  // namespace

int main()
{
    wenzel root;
    for (int v = 9; v >= 0; --v) {
        root.set_val(v);
    }
    elem_int elements[3];
    elements[0].insert_after(&elements[1])->insert_after(&elements[2]);
    int value = 0;
    for (elem_int& e : elements) {
        e.setval(value);
        value += 10;
    }
    wenzel lone;
    lone.set_val(7);
    elem_int single;
    single.setval(5);
    wenzel long_root;
    for (int v = static_cast<int>(long_length) - 1; v >= 0; --v) {
        long_root.set_val(v);
    }
    const wenzel* nodes[long_length] = {};
    const wenzel* node = &long_root;
    for (const wenzel*& n : nodes) {
        n = node;
        node = node->get_next();
    }
    const wenzel empty;
    look({&root, elements, &lone, &single, nodes, &empty, nullptr});
    return 0;
}
