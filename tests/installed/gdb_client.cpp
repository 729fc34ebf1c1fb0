// A program of a user's own that stops in a debugger: a chain of nodes that
// holds 9 down to 0, and a list of three elements that hold 0, 10 and 20,
// both handed to look(), where gdb breaks.
#include "elem_int.h"
#include "wenzel.h"

#include <cstdio>

namespace {

[[gnu::noinline]] void look(const wenzel* root, const elem_int* head)
{
    std::printf("%d %d\n", root->get_val(), head->getval());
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
    look(&root, elements);
    return 0;
}
