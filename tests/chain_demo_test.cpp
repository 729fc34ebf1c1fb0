#include "named_case.h"
#include "narration.h"
#include "run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace narration;

std::size_t count_lines(const std::string& text)
{
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

TEST(chain_demo, narrates_the_ten_values_and_the_teardown_on_standard_error_only)
{
    const std::string expected = latin2(narration::chain_demo());

    // The program as users run it, and its test build, which also accounts
    // for every node and gives new nodes and variables a pattern, not zeros.
    for (const char* program : {CHAIN_DEMO, CHAIN_DEMO_CHECKED}) {
        SCOPED_TRACE(program);
        const run_result r = run_program(program, "");
        EXPECT_EQ(r.err, expected);
        EXPECT_EQ(count_lines(r.err), 85U);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.exit_code, 0);
        EXPECT_TRUE(leaks_exactly(r, 0, 0));
    }
}

// The teardown is narrated too: when only it cannot be written, the run fails.
TEST(chain_demo, a_teardown_that_cannot_be_written_fails_the_run)
{
    std::string narrated = created() + stored(9);
    for (int v = 8; v >= 0; --v) {
        narrated += appended(v, 9 - v);
    }
    const std::string building = latin2(narrated);
    run_options options;
    options.file_size_limit = static_cast<long>(building.size());
    const run_result r = run_program(CHAIN_DEMO, options);
    EXPECT_EQ(r.err, building);
    EXPECT_EQ(r.exit_code, 1);
}

TEST(chain_demo, a_value_whose_node_cannot_be_allocated_is_lost_and_the_run_goes_on)
{
    // The third successor would hold 6.
    std::string expected = created() + stored(9) + appended(8, 1) + appended(7, 2);
    expected += found_a_value() + passed_on(6) + passed_on(6) + no_new_node();
    for (int v = 5; v >= 0; --v) {
        expected += appended(v, 8 - v);
    }
    expected += teardown({9, 8, 7, 5, 4, 3, 2, 1, 0});

    const run_result r = run_program(CHAIN_DEMO_CHECKED, "", {"FAILALLOC_AT=3"});
    EXPECT_EQ(r.err, latin2(expected));
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_TRUE(leaks_exactly(r, 0, 0));
}

// Every successor allocation of the run, failing once and failing from there
// on, in turn: each failure loses its value and the run goes on.
TEST(chain_demo, every_failing_allocation_loses_only_its_value)
{
    const long allocations = run_program(CHAIN_DEMO_CHECKED, "").allocations;
    ASSERT_EQ(allocations, 9);  // the nodes for 8 down to 0

    for (long k = 1; k <= allocations; ++k) {
        for (const bool onwards : {false, true}) {
            const std::string setting = (onwards ? "FAILALLOC_FROM=" : "FAILALLOC_AT=") + std::to_string(k);
            SCOPED_TRACE(setting);
            std::string expected = created() + stored(9);
            std::vector<int> held = {9};
            for (int v = 8; v >= 0; --v) {
                const long allocation = 9 - v;
                const int nodes = static_cast<int>(held.size());
                if (allocation == k || (onwards && allocation > k)) {
                    expected += found_a_value();
                    for (int i = 1; i < nodes; ++i) {
                        expected += passed_on(v);
                    }
                    expected += no_new_node();
                } else {
                    expected += appended(v, nodes);
                    held.push_back(v);
                }
            }
            expected += teardown(held);

            const run_result r = run_program(CHAIN_DEMO_CHECKED, "", {setting});
            EXPECT_EQ(r.err, latin2(expected));
            EXPECT_EQ(r.out, "");
            EXPECT_EQ(r.exit_code, 0);
            EXPECT_TRUE(leaks_exactly(r, 0, 0));
        }
    }
}

TEST(chain_demo, writes_each_line_whole_with_one_write)
{
    const auto traced = traced_writes(CHAIN_DEMO, 2);
    if (!traced) {
        GTEST_SKIP() << "strace is not installed";
    }
    EXPECT_EQ(traced->exit_code, 0);
    const std::vector<std::string>& writes = traced->writes;
    const run_result r = run_program(CHAIN_DEMO, "");
    std::istringstream lines(r.err);
    std::size_t i = 0;
    for (std::string line; std::getline(lines, line); ++i) {
        ASSERT_LT(i, writes.size());
        EXPECT_EQ(writes[i], line + "\n") << "write " << i + 1;
    }
    EXPECT_EQ(writes.size(), 85U);
    EXPECT_EQ(i, 85U);
}

// Where the narration goes and which locale the environment names; unset
// names are removed from the environment. LOCPATH stands for a folder that
// holds pl_PL.ISO-8859-2, and LD_PRELOAD for the library that makes the
// allocations of the locale lookup fail.
struct encoding_case : named_case {
    std::vector<std::string> env;
    bool on_terminal;
    const char* encoding;  // "utf8", "latin2" or "ascii"
};

class narration_encoding : public ::testing::TestWithParam<encoding_case> {};

// chain_demo, and a program of a user's own that links the node class and
// never calls setlocale, write the same bytes for the same reader.
TEST_P(narration_encoding, follows_the_locale_on_a_terminal_and_is_iso_8859_2_elsewhere)
{
    const encoding_case& c = GetParam();
    std::vector<std::string> env;
    for (const std::string& entry : c.env) {
        if (entry == "LOCPATH") {
            if (latin2_locales().empty()) {
                GTEST_SKIP() << "localedef or the locale sources of pl_PL (Debian's locales) are not installed";
            }
            env.push_back("LOCPATH=" + latin2_locales());
        } else if (entry == "LD_PRELOAD") {
            const std::vector<std::string> failing = failing_inside("newlocale");
            if (failing.empty()) {
                GTEST_SKIP() << "the memory checker of this build owns the allocator";
            }
            env.insert(env.end(), failing.begin(), failing.end());
        } else {
            env.push_back(entry);
        }
    }
    for (const auto& [path, narrated] :
         {std::pair{CHAIN_DEMO, narration::chain_demo()}, std::pair{WENZEL_CLIENT, wenzel_client()}}) {
        SCOPED_TRACE(path);
        run_options options;
        options.env = env;
        options.stderr_on_terminal = c.on_terminal;
        const run_result r = run_program(path, options);
        EXPECT_EQ(r.err, in(c.encoding, narrated));
        EXPECT_EQ(r.exit_code, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    chain_demo, narration_encoding,
    ::testing::Values(
        encoding_case{{"utf8_terminal"}, {"LC_ALL=C.UTF-8"}, true, "utf8"},
        encoding_case{{"utf8_terminal_by_lang"}, {"LC_ALL", "LC_CTYPE", "LANG=C.UTF-8"}, true, "utf8"},
        // Only the character set counts: a locale named for another category
        // that the C library does not have changes nothing.
        encoding_case{{"utf8_terminal_with_an_unknown_time_locale"},
                      {"LC_ALL", "LC_CTYPE=C.UTF-8", "LC_TIME=xx_XX"},
                      true,
                      "utf8"},
        encoding_case{{"latin2_terminal"}, {"LOCPATH", "LC_ALL=pl_PL.ISO-8859-2"}, true, "latin2"},
        encoding_case{{"c_locale_terminal"}, {"LC_ALL=C", "LANG=C.UTF-8"}, true, "ascii"},
        encoding_case{{"no_locale_terminal"}, {"LC_ALL", "LC_CTYPE", "LANG"}, true, "ascii"},
        // A locale that the C library does not have counts as its name says.
        encoding_case{{"unknown_utf8_locale_terminal"}, {"LC_ALL=xx_XX.UTF-8"}, true, "utf8"},
        encoding_case{{"unknown_locale_terminal"}, {"LC_ALL=xx_XX"}, true, "ascii"},
        // Its codeset is read between "." and "@", case and punctuation
        // aside, and a name set empty counts as unset.
        encoding_case{{"unknown_utf8_locale_with_a_modifier_terminal"}, {"LC_ALL=xx_XX.UTF-8@euro"}, true, "utf8"},
        encoding_case{
            {"unknown_latin2_locale_with_a_modifier_terminal"}, {"LC_ALL=xx_XX.iso88592@latin"}, true, "latin2"},
        encoding_case{{"unknown_locale_spelled_utf8_terminal"}, {"LC_ALL=xx_XX.utf8"}, true, "utf8"},
        encoding_case{{"unknown_locale_by_lang_under_an_empty_lc_all_terminal"},
                      {"LC_ALL=", "LC_CTYPE", "LANG=xx_XX.UTF-8@euro"},
                      true,
                      "utf8"},
        // A lookup that cannot get memory goes by the name alone.
        encoding_case{{"utf8_terminal_without_memory_for_the_lookup"}, {"LD_PRELOAD", "LC_ALL=C.UTF-8"}, true, "utf8"},
        encoding_case{{"c_terminal_without_memory_for_the_lookup"}, {"LD_PRELOAD", "LC_ALL=C"}, true, "ascii"},
        // The names count in the C library's order: LC_ALL, LC_CTYPE, LANG.
        encoding_case{{"lc_ctype_before_lang_without_memory_for_the_lookup"},
                      {"LD_PRELOAD", "LC_ALL", "LC_CTYPE=C.UTF-8", "LANG=pl_PL.ISO-8859-2"},
                      true,
                      "utf8"},
        encoding_case{{"utf8_locale_into_a_file"}, {"LC_ALL=C.UTF-8"}, false, "latin2"},
        encoding_case{{"c_locale_into_a_file"}, {"LC_ALL=C"}, false, "latin2"},
        encoding_case{{"latin2_locale_into_a_file"}, {"LOCPATH", "LC_ALL=pl_PL.ISO-8859-2"}, false, "latin2"}),
    ::testing::PrintToStringParamName());

#ifdef WENZEL_CLIENT_STATIC
TEST(chain_demo, a_program_linked_statically_narrates_in_ascii_on_a_utf8_terminal)
{
    run_options options;
    options.env = {"LC_ALL=C.UTF-8"};
    options.stderr_on_terminal = true;
    options.without_memcheck = true;
    const run_result r = run_program(WENZEL_CLIENT_STATIC, options);
    EXPECT_EQ(r.err, ascii(wenzel_client()));
    EXPECT_EQ(r.exit_code, 0);
}
#endif

// Into a pipe, as with 2>&1 | less, the bytes stay ISO-8859-2 as well,
// whatever the locale.
TEST(chain_demo, narrates_in_iso_8859_2_into_a_pipe_in_every_locale)
{
    for (const char* locale : {"LC_ALL=C.UTF-8", "LC_ALL=C", "LC_ALL=xx_XX.UTF-8", "LC_ALL=pl_PL.ISO-8859-2"}) {
        SCOPED_TRACE(locale);
        run_options options;
        options.env = {locale};
        if (!latin2_locales().empty()) {
            options.env.push_back("LOCPATH=" + latin2_locales());
        }
        options.stderr_to_stdout = true;
        spawned program(CHAIN_DEMO, options);
        const run_result r = program.wait();
        EXPECT_EQ(r.out, latin2(narration::chain_demo()));
        EXPECT_EQ(r.exit_code, 0);
    }
}

}  // namespace
