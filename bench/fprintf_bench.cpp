// Writes the narration of a wenzel chain of n nodes with one bare write per
// message, made as the wenzel module makes it, and no nodes at all: the floor
// that chain_bench is measured against.
#include "messages.h"
#include "nodes_arg.h"

#include <cstddef>
#include <cstdio>

namespace {

template <std::size_t N> void say(const message::message<N>& m)
{
    const message::text<N>& text = m.in(false);
    std::fwrite(text.data(), 1, text.length(), stderr);
}

template <std::size_t N> void say(const message::message<N>& m, int value)
{
    const message::text<N>& text = m.in(false);
    std::fprintf(stderr, "%.*s%d%s", static_cast<int>(text.before()), text.data(), value, text.after());
}

}  // namespace

int main(int argc, char** argv)
{
    const int n = nodes_arg(argc, argv);
    say(message::created);
    say(message::stored, n);
    for (int v = n - 1, nodes = 1; v > 0; --v, ++nodes) {
        say(message::found_a_value);
        for (int i = 1; i < nodes; ++i) {
            say(message::passed_on, v);
        }
        say(message::created);
        say(message::stored, v);
    }
    for (int v = n; v > 0; --v) {
        say(message::killing, v);
        if (v > 1) {
            say(message::has_a_successor);
        }
    }
    say(message::farewell);
    return 0;
}
