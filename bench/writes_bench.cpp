// Writes the narration of a wenzel chain of n nodes, each message written as
// the wenzel module writes it, and no nodes at all: the floor that
// chain_bench is measured against.
#include "messages.h"
#include "nodes_arg.h"

int main(int argc, char** argv)
{
    const int n = nodes_arg(argc, argv);
    constexpr encoding latin2 = encoding::latin2;
    message::write(message::created.in(latin2));
    message::write(message::stored.in(latin2), n);
    for (int v = n - 1, nodes = 1; v > 0; --v, ++nodes) {
        message::write(message::found_a_value.in(latin2));
        for (int i = 1; i < nodes; ++i) {
            message::write(message::passed_on.in(latin2), v);
        }
        message::write(message::created.in(latin2));
        message::write(message::stored.in(latin2), v);
    }
    for (int v = n; v > 0; --v) {
        message::write(message::killing.in(latin2), v);
        if (v > 1) {
            message::write(message::has_a_successor.in(latin2));
        }
    }
    message::write(message::farewell.in(latin2));
    return 0;
}
