#ifndef TESTS_SUPPORT_NARRATION_H
#define TESTS_SUPPORT_NARRATION_H

// The lines that wenzel nodes write, in UTF-8 as a UTF-8 terminal shows
// them, from the expected texts (texts.h); latin2() gives the ISO-8859-2
// bytes that files, pipes and Latin-2 terminals get, converted by the C
// library's iconv, and ascii() the plain letters that any other terminal gets.

#include "texts.h"

#include <string>
#include <vector>

namespace narration {

using expected::ascii;
using expected::converted;
using expected::in;
using expected::latin2;

inline std::string created()
{
    return expected::text("chain_demo.created");
}

inline std::string stored(int v)
{
    return expected::text("chain_demo.stored", v);
}

inline std::string found_a_value()
{
    return expected::text("chain_demo.found_a_value");
}

inline std::string passed_on(int v)
{
    return expected::text("chain_demo.passed_on", v);
}

inline std::string no_new_node()
{
    return expected::text("chain_demo.no_new_node");
}

inline std::string killing(int v)
{
    return expected::text("chain_demo.killing", v);
}

inline std::string has_a_successor()
{
    return expected::text("chain_demo.has_a_successor");
}

inline std::string farewell()
{
    return expected::text("chain_demo.farewell");
}

// What set_val(v) on the first node of a chain of n nodes, the first holding
// a value, writes when the new node can be allocated.
inline std::string appended(int v, int n)
{
    std::string text = found_a_value();
    for (int i = 1; i < n; ++i) {
        text += passed_on(v);
    }
    return text + created() + stored(v);
}

// The teardown of a chain holding values, from the front.
inline std::string teardown(const std::vector<int>& values)
{
    std::string text;
    for (int v : values) {
        if (!text.empty()) {
            text += has_a_successor();
        }
        text += killing(v);
    }
    return text + farewell();
}

// The whole narration of chain_demo: the values 9 down to 0, then the teardown.
inline std::string chain_demo()
{
    std::string text = created() + stored(9);
    for (int v = 8; v >= 0; --v) {
        text += appended(v, 9 - v);
    }
    return text + teardown({9, 8, 7, 6, 5, 4, 3, 2, 1, 0});
}

// The whole narration of tests/installed/wenzel_client.cpp.
inline std::string wenzel_client()
{
    return created() + stored(4) + appended(2, 1) + passed_on(1) + created() + stored(1) + teardown({4, 2, 1});
}

}  // namespace narration

#endif
