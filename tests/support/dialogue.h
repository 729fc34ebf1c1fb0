#ifndef TESTS_SUPPORT_DIALOGUE_H
#define TESTS_SUPPORT_DIALOGUE_H

// The texts that list_demo writes, as its tests expect them, from the
// expected texts (texts.h).

#include "texts.h"

#include <string>
#include <vector>

namespace dialogue {

inline const std::string prompt = expected::text("list_demo.prompt_value");
inline const std::string delete_prompt = expected::text("list_demo.prompt_deleted");

// The messages, each one line on standard error.
inline const std::string no_number = expected::text("list_demo.no_number");
inline const std::string out_of_range = expected::text("list_demo.out_of_range");
inline const std::string read_error = expected::text("list_demo.read_error");
inline const std::string nothing_to_delete = expected::text("list_demo.nothing_to_delete");
inline const std::string not_created = expected::text("list_demo.not_created");
inline const std::string nothing_to_attach_to = expected::text("list_demo.nothing_to_attach_to");
inline const std::string write_failed = expected::text("common.output_error");

inline std::string lines(const std::vector<int>& values)
{
    std::string text;
    for (int v : values) {
        text += std::to_string(v) + "\n";
    }
    return text;
}

inline std::string times(int n, const std::string& text)
{
    std::string result;
    for (int i = 0; i < n; ++i) {
        result += text;
    }
    return result;
}

// The search for `wanted` through the first `traced` values of `listed`.
inline std::string search(int wanted, const std::vector<int>& listed, std::size_t traced)
{
    std::string text = expected::text("list_demo.searching", wanted);
    for (std::size_t i = 0; i < traced; ++i) {
        text += expected::text("list_demo.element_value", i + 1, listed.at(i));
    }
    return text;
}

// The whole standard output of a run: five prompts, the list, the search for
// `wanted` through the first `traced` elements, the list after the deletion.
inline std::string transcript(const std::vector<int>& before, int wanted, std::size_t traced,
                              const std::vector<int>& after)
{
    return times(5, prompt + "\n") + lines(before) + delete_prompt + search(wanted, before, traced) + lines(after);
}

}  // namespace dialogue

#endif
