// The texts of the programs' catalogues, as lists_texts prints them, are the
// texts that the tests expect, in tests/support/texts.txt; with
// LISTS_UPDATE_GOLDEN=1 texts.txt is written from the catalogues instead, as
// the golden pictures and traces are from the programs, for a review with
// git diff.
#include "run.h"
#include "texts.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>

namespace {

bool updating_goldens()
{
    const char* update = std::getenv("LISTS_UPDATE_GOLDEN");
    return update != nullptr && std::string(update) == "1";
}

TEST(texts, are_the_expected)
{
    const run_result printed = run_program(LISTS_TEXTS);
    ASSERT_EQ(printed.exit_code, 0) << printed.err;
    ASSERT_EQ(printed.err, "");
    // The catalogues' lines are in the format of texts.txt, sorted by key,
    // each key once.
    const std::map<std::string, std::string> catalogues = expected::read_texts(printed.out);
    ASSERT_EQ(expected::written_texts(catalogues), printed.out);
    EXPECT_GE(catalogues.size(), 100U);
    if (updating_goldens()) {
        write_file(expected::texts_path(), printed.out);
        return;
    }
    const std::map<std::string, std::string> wanted = expected::read_texts(read_file(expected::texts_path()));
    for (const auto& [key, text] : wanted) {
        const auto found = catalogues.find(key);
        if (found == catalogues.end()) {
            ADD_FAILURE() << key << ": expected, and in no catalogue";
        } else {
            EXPECT_EQ(found->second, text) << key << ": the catalogue's text, and the expected one";
        }
    }
    for (const auto& [key, text] : catalogues) {
        if (wanted.count(key) == 0) {
            ADD_FAILURE() << key << ": in a catalogue, and not expected: " << text;
        }
    }
}

}  // namespace
