#include "named_case.h"
#include "narration.h"
#include "run.h"
#include "texts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A golden file holds what a run with --draw writes to standard output, for
// each locale and width, each after a line "==== LOCALE WIDTH ====".
std::map<std::string, std::string> golden(const std::string& name)
{
    std::istringstream file(read_file(std::string(PICTURES) + "/" + name + ".txt"));
    std::map<std::string, std::string> sections;
    std::string* section = nullptr;
    for (std::string line; std::getline(file, line);) {
        if (line.rfind("==== ", 0) == 0) {
            section = &sections[line.substr(5, line.size() - 10)];
        } else if (section != nullptr) {
            *section += line + "\n";
        }
    }
    return sections;
}

struct picture_case : named_case {
    const char* program;
    std::string input;
    std::vector<std::string> env;  // an allocation failure, for a test build
};

class pictures : public ::testing::TestWithParam<picture_case> {};

bool updating_goldens()
{
    const char* update = std::getenv("LISTS_UPDATE_GOLDEN");
    return update != nullptr && std::string(update) == "1";
}

// Where a picture goes decides its encoding: into a file ISO-8859-2 with
// ASCII boxes in any locale (here C.UTF-8), on a terminal of a UTF-8 locale
// UTF-8 with box-drawing characters, on a terminal of the C locale ASCII
// letters. A section of a golden file is "file WIDTH", "C.UTF-8 WIDTH" or
// "C WIDTH" (the last two on a terminal of that many columns; into a file
// the width comes from COLUMNS, and is 80 without it). Standard error, where
// chain_demo narrates, goes to a file: the pictures follow their own
// descriptor. With LISTS_UPDATE_GOLDEN=1 the golden file is written from the runs
// instead, for a review with git diff.
TEST_P(pictures, are_drawn_as_the_golden_ones_in_each_encoding_at_three_widths)
{
    const picture_case& c = GetParam();
    const bool updating = updating_goldens();
    const auto expected = updating ? std::map<std::string, std::string>{} : golden(c.name);
    std::string rewritten;
    struct where {
        const char* section;  // and the locale on a terminal
        bool terminal;
        std::vector<int> widths;
    };
    for (const where& w :
         {where{"file", false, {40, 80, 200}}, where{"C.UTF-8", true, {40, 80, 200}}, where{"C", true, {80}}}) {
        for (const int width : w.widths) {
            const std::string section = std::string(w.section) + " " + std::to_string(width);
            SCOPED_TRACE(section);
            run_options options;
            options.args = {"--draw"};
            options.input = c.input;
            options.env = c.env;
            options.env.push_back(std::string("LC_ALL=") + (w.terminal ? w.section : "C.UTF-8"));
            options.env.push_back(width == 80 ? "COLUMNS" : "COLUMNS=" + std::to_string(width));
            options.stdout_on_terminal = w.terminal;
            options.terminal_columns = width;
            const run_result r = run_program(c.program, options);
            EXPECT_TRUE(no_memory_errors(r));
            if (updating) {
                rewritten += "==== " + section + " ====\n" + r.out;
                continue;
            }
            ASSERT_EQ(expected.count(section), 1U);
            EXPECT_EQ(r.out, expected.at(section));
        }
    }
    if (updating) {
        write_file(std::string(PICTURES) + "/" + c.name + ".txt", rewritten);
        GTEST_SKIP() << "rewrote the golden pictures of " << c.name;
    }
}

const std::string values = "10 20 30 40 50\n";

INSTANTIATE_TEST_SUITE_P(
    pictures, pictures,
    ::testing::Values(
        picture_case{{"list_demo"}, LIST_DEMO, values + "30\n", {}},
        picture_case{
            {"list_demo_widest_values"}, LIST_DEMO, "-2147483648 2147483647 -1 0 -2147483648\n2147483647\n", {}},
        picture_case{{"list_demo_failed_allocation"}, LIST_DEMO_CHECKED, values + "10\n", {"FAILALLOC_AT=3"}},
        picture_case{{"list_demo_first_deleted"}, LIST_DEMO, values + "10\n", {}},
        picture_case{{"list_demo_last_deleted"}, LIST_DEMO, values + "50\n", {}},
        picture_case{{"list_demo_nothing_deleted"}, LIST_DEMO, values + "99\n", {}},
        picture_case{{"chain_demo"}, CHAIN_DEMO, "", {}},
        picture_case{{"chain_demo_failed_allocation"}, CHAIN_DEMO_CHECKED, "", {"FAILALLOC_AT=3"}},
        picture_case{{"elem_demo"}, ELEM_DEMO, "", {}}),
    ::testing::PrintToStringParamName());

// Whether a line is the caption of a picture: it starts as one of the
// programs' captions does, in any of the three encodings.
bool is_caption(const std::string& line)
{
    static const std::vector<std::string> starts = [] {
        std::vector<std::string> all;
        for (const char* key : {"list_demo.anchor_created", "list_demo.anchor_not_created", "list_demo.appended",
                                "list_demo.not_appended", "list_demo.nothing_deleted", "list_demo.deleted_value",
                                "chain_demo.value_given", "chain_demo.torn_down", "elem_demo.built_list",
                                "elem_demo.head_deleted", "elem_demo.not_created", "elem_demo.stopped"}) {
            const std::string& caption = expected::raw(key);
            const std::string start = caption.substr(0, caption.find('%'));
            const std::vector<std::string> encodings = {"utf8", "latin2", "ascii"};
            std::transform(encodings.begin(), encodings.end(), std::back_inserter(all),
                           [&](const std::string& encoding) { return expected::in(encoding, start); });
        }
        return all;
    }();
    return std::any_of(starts.begin(), starts.end(), [&](const std::string& s) { return line.rfind(s, 0) == 0; });
}

// What remains of a run with --draw once its pictures are taken out: each
// picture starts at a line of its own with its caption and ends with an
// empty line, and no line of the dialogue starts as a caption does.
std::string without_pictures(const std::string& out)
{
    std::string rest;
    std::istringstream lines(out);
    bool in_picture = false;
    for (std::string line; std::getline(lines, line);) {
        if (!in_picture && is_caption(line)) {
            in_picture = true;
        } else if (in_picture) {
            in_picture = !line.empty();
        } else {
            rest += line + (lines.eof() ? "" : "\n");
        }
    }
    return rest;
}

TEST_P(pictures, come_on_top_of_the_streams_without_draw)
{
    const picture_case& c = GetParam();
    run_options options;
    options.input = c.input;
    options.env = c.env;
    const run_result plain = run_program(c.program, options);
    options.args = {"--draw"};
    const run_result drawn = run_program(c.program, options);
    EXPECT_NE(drawn.out, plain.out);
    EXPECT_EQ(without_pictures(drawn.out), plain.out);
    EXPECT_EQ(drawn.err, plain.err);
    EXPECT_EQ(drawn.exit_code, plain.exit_code);
    EXPECT_TRUE(no_memory_errors(drawn));
}

// On a UTF-8 terminal, a locale lookup that loses any one of its
// allocations (the C library may then fail the lookups that follow it as
// well) leaves the pictures and the narration in UTF-8, as the locale's name
// says.
TEST(pictures, stay_utf8_on_a_utf8_terminal_whichever_allocation_of_the_locale_lookup_fails)
{
    if (failing_inside("newlocale").empty()) {
        GTEST_SKIP() << "the memory checker of this build owns the allocator";
    }
    for (const char* program : {LIST_DEMO, CHAIN_DEMO, ELEM_DEMO}) {
        run_options options;
        options.args = {"--draw"};
        options.input = values + "30\n";
        options.env = {"LC_ALL=C.UTF-8"};
        options.stdout_on_terminal = options.stderr_on_terminal = true;
        const run_result whole = run_program(program, options);
        ASSERT_NE(whole.out.find("\u250c"), std::string::npos) << program;
        for (int k = 1; k <= 48; ++k) {
            SCOPED_TRACE(std::string(program) + ", allocation " + std::to_string(k) + " of the lookups");
            run_options failing = options;
            const std::vector<std::string> inside = failing_inside("newlocale@" + std::to_string(k));
            failing.env.insert(failing.env.end(), inside.begin(), inside.end());
            const run_result r = run_program(program, failing);
            EXPECT_EQ(r.out, whole.out);
            EXPECT_EQ(r.err, whole.err);
            EXPECT_EQ(r.exit_code, whole.exit_code);
        }
    }
}

// The test builds count the same allocations with pictures as without.
TEST(pictures, allocate_nothing)
{
    for (const char* program : {LIST_DEMO_CHECKED, CHAIN_DEMO_CHECKED, ELEM_DEMO_CHECKED}) {
        SCOPED_TRACE(program);
        run_options options;
        options.input = values + "30\n";
        const run_result plain = run_program(program, options);
        options.args = {"--draw"};
        const run_result drawn = run_program(program, options);
        EXPECT_GT(plain.allocations, 0);
        EXPECT_EQ(drawn.allocations, plain.allocations);
        EXPECT_EQ(drawn.blocks_in_use, plain.blocks_in_use);
    }
}

// chain_demo draws in ASCII when its narration is not UTF-8, as into a file
// in a UTF-8 locale, so that the two streams merged are in one encoding.
TEST(pictures, of_chain_demo_are_ascii_along_with_iso_8859_2_narration)
{
    run_options options;
    options.args = {"--draw"};
    options.env = {"LC_ALL=C.UTF-8", "COLUMNS"};
    const run_result r = run_program(CHAIN_DEMO, options);
    EXPECT_EQ(r.out, golden("chain_demo").at("file 80"));
    EXPECT_EQ(r.exit_code, 0);
}

// The pictures of a golden section, one a step, each from its caption to its
// empty line.
std::vector<std::string> split(const std::string& section)
{
    std::vector<std::string> pictures;
    std::istringstream lines(section);
    for (std::string line; std::getline(lines, line);) {
        if (is_caption(line)) {
            pictures.emplace_back();
        }
        pictures.back() += line + "\n";
    }
    return pictures;
}

// Both streams of chain_demo --draw in one file, one pipe or one terminal:
// each picture stands after the narration of its value, before the next,
// all in one encoding.
TEST(pictures, of_chain_demo_keep_their_places_among_the_narration_on_one_stream)
{
    struct place {
        const char* name;
        const char* encoding;  // of the narration
        const char* golden;
    };
    for (const place& where : {place{"file", "latin2", "file 80"}, place{"pipe", "latin2", "file 80"},
                               place{"terminal", "utf8", "C.UTF-8 80"}}) {
        SCOPED_TRACE(where.name);
        const std::vector<std::string> drawn = split(golden("chain_demo").at(where.golden));
        ASSERT_EQ(drawn.size(), 10U);
        std::string expected = narration::created() + narration::stored(9);
        expected = narration::in(where.encoding, expected) + drawn.at(0);
        for (int v = 8; v >= 0; --v) {
            expected += narration::in(where.encoding, narration::appended(v, 9 - v)) +
                        drawn.at(static_cast<std::size_t>(9 - v));
        }
        expected += narration::in(where.encoding, narration::teardown({9, 8, 7, 6, 5, 4, 3, 2, 1, 0}));
        const std::vector<std::string> env = {"LC_ALL=C.UTF-8", "COLUMNS"};
        run_result r;
        if (std::string(where.name) == "pipe") {
            run_options merged;
            merged.args = {"--draw"};
            merged.env = env;
            merged.stderr_to_stdout = true;
            spawned program(CHAIN_DEMO, merged);
            r = program.wait();
        } else {
            run_options options;
            options.args = {"--draw"};
            options.env = env;
            options.stderr_to_stdout = std::string(where.name) == "file";
            options.stdout_on_terminal = options.stderr_on_terminal = std::string(where.name) == "terminal";
            r = run_program(CHAIN_DEMO, options);
        }
        EXPECT_EQ(r.out, expected);
        EXPECT_EQ(r.exit_code, 0);
    }
}

// Both streams merged into one file read as they do on a terminal, where
// each write shows at once: the pictures keep their places there too. In the
// C locale, narration is ISO-8859-2 into the file and ASCII on the terminal.
TEST_P(pictures, keep_their_places_in_a_file_of_both_streams_as_on_a_terminal)
{
    const picture_case& c = GetParam();
    run_options options;
    options.args = {"--draw"};
    options.input = c.input;
    options.env = c.env;
    options.env.insert(options.env.end(), {"LC_ALL=C", "COLUMNS"});
    options.stderr_to_stdout = true;
    const run_result in_a_file = run_program(c.program, options);
    options.stderr_to_stdout = false;
    options.stdout_on_terminal = options.stderr_on_terminal = true;
    const run_result on_a_terminal = run_program(c.program, options);
    EXPECT_EQ(narration::ascii(narration::converted(in_a_file.out, "ISO-8859-2", "UTF-8")), on_a_terminal.out);
    EXPECT_EQ(in_a_file.exit_code, on_a_terminal.exit_code);
}

// On a terminal the width is the terminal's, whatever COLUMNS says, unless
// the terminal reports none.
TEST(pictures, fit_the_width_of_the_terminal)
{
    run_options options;
    options.args = {"--draw"};
    options.input = values + "30\n";
    options.env = {"LC_ALL=C.UTF-8", "COLUMNS=200"};
    options.stdout_on_terminal = true;
    options.terminal_columns = 40;
    const run_result r = run_program(LIST_DEMO, options);
    EXPECT_EQ(r.out, golden("list_demo").at("C.UTF-8 40"));
    EXPECT_EQ(r.exit_code, 0);

    options.env = {"LC_ALL=C.UTF-8", "COLUMNS=40"};
    options.terminal_columns = 0;
    EXPECT_EQ(run_program(LIST_DEMO, options).out, golden("list_demo").at("C.UTF-8 40"));
}

// On a terminal of an ISO-8859-2 locale the pictures are what they are in a
// file: ISO-8859-2 letters in ASCII boxes.
TEST_P(pictures, on_an_iso_8859_2_terminal_are_those_of_a_file)
{
    const picture_case& c = GetParam();
    if (latin2_locales().empty()) {
        GTEST_SKIP() << "no pl_PL.ISO-8859-2 locale can be made here";
    }
    run_options options;
    options.args = {"--draw"};
    options.input = c.input;
    options.env = c.env;
    options.env.insert(options.env.end(), {"LC_ALL=pl_PL.ISO-8859-2", "LOCPATH=" + latin2_locales()});
    options.stdout_on_terminal = true;
    const run_result r = run_program(c.program, options);
    EXPECT_EQ(r.out, golden(c.name).at("file 80"));
}

TEST(pictures, that_cannot_be_written_fail_the_run_as_any_output)
{
    for (const char* program : {LIST_DEMO, CHAIN_DEMO, ELEM_DEMO}) {
        SCOPED_TRACE(program);
        run_options options;
        options.args = {"--draw"};
        options.input = values + "30\n";
        options.stdout_path = "/dev/full";
        const run_result r = run_program(program, options);
        EXPECT_EQ(r.exit_code, 1);
        EXPECT_NE(r.err.find(expected::text("common.output_error")), std::string::npos) << r.err;
    }
}

}  // namespace
