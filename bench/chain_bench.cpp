// Grows a wenzel chain of n nodes (the values n down to 1, each landing in a
// node of its own) and tears it down, narrating on standard error.
#include "nodes_arg.h"
#include "wenzel.h"

int main(int argc, char** argv)
{
    const int n = nodes_arg(argc, argv);
    wenzel root;
    for (int v = n; v > 0; --v) {
        root.set_val(v);
    }
    return 0;
}
