// Writes the narration of a wenzel chain of n nodes, each message written as
// the wenzel module writes it, and no nodes at all: the floor that
// chain_bench is measured against.
#include "nodes_arg.h"
#include "texts.h"

int main(int argc, char** argv)
{
    const int n = nodes_arg(argc, argv);
    constexpr encoding latin2 = encoding::latin2;
    message::write(texts::chain_demo::created.in(latin2));
    message::write(texts::chain_demo::stored.in(latin2), n);
    for (int v = n - 1, nodes = 1; v > 0; --v, ++nodes) {
        message::write(texts::chain_demo::found_a_value.in(latin2));
        for (int i = 1; i < nodes; ++i) {
            message::write(texts::chain_demo::passed_on.in(latin2), v);
        }
        message::write(texts::chain_demo::created.in(latin2));
        message::write(texts::chain_demo::stored.in(latin2), v);
    }
    for (int v = n; v > 0; --v) {
        message::write(texts::chain_demo::killing.in(latin2), v);
        if (v > 1) {
            message::write(texts::chain_demo::has_a_successor.in(latin2));
        }
    }
    message::write(texts::chain_demo::farewell.in(latin2));
    return 0;
}
