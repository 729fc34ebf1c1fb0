#include "dialogue.h"
#include "named_case.h"
#include "run.h"
#include "texts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Every delivered program, from the build's list.
const std::vector<listed_program> programs = programs_listed(LISTS_PROGRAM_PATHS);

// The operands that the first line of a program's --help names, after its
// options in brackets: words in capitals, such as OCZEKIWANY, each a file
// that the program reads, here a trace of version 2. None for the programs
// that take no operands.
std::vector<std::string> operands_named(const std::string& help)
{
    const std::string first = help.substr(0, help.find('\n'));
    const std::size_t options_end = first.rfind(']');
    std::istringstream words(first.substr(options_end == std::string::npos ? 0 : options_end + 1));
    std::vector<std::string> operands;
    for (std::string word; words >> word;) {
        if (word.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ") == std::string::npos) {
            operands.push_back(word);
        }
    }
    return operands;
}

// Input for the programs that read; a run that must read nothing leaves it
// all unread.
const std::string input = "10 20 30 40 50 30\n";

std::vector<std::string> operands_of(const listed_program& p)
{
    run_options options;
    options.args = {"--help"};
    const std::size_t operands = operands_named(run_program(p.path, options).out).size();
    return std::vector<std::string>(operands, OPERAND_TRACE);
}

run_result run_with(const listed_program& p, const std::vector<std::string>& args)
{
    run_options options;
    options.args = args;
    options.input = input;
    return run_program(p.path, options);
}

// The options that --help lists, each "  --NAME  text" line, and "Uzycie:",
// which names each of them but --help and --version in brackets.
std::vector<std::string> options_listed(const std::string& help)
{
    std::vector<std::string> listed;
    std::istringstream lines(help);
    for (std::string line; std::getline(lines, line);) {
        // Searching backwards from position 0 can match only at the start of the line, which makes
        // this a prefix test.
        if (line.rfind("  --", 0) == 0) {
            // For "  --draw  text" the next space is at 8, so 8 - 2 = 6 characters from position 2
            // give "--draw". A value stays attached, as in "--trace=PLIK". When no space follows,
            // the length is huge and substr stops at the end of the line.
            listed.push_back(line.substr(2, line.find(' ', 2) - 2));
        }
    }
    return listed;
}

TEST(options, are_tried_on_every_delivered_program)
{
    ASSERT_FALSE(programs.empty());
    for (const listed_program& p : programs) {
        EXPECT_FALSE(p.name.empty());
        EXPECT_EQ(p.path.substr(p.path.rfind('/') + 1), p.name);
    }
}

// The whole usage text of a program: the common one, with the program's
// summary and what its --draw draws; or the program's own, with its name.
std::string expected_help(const std::string& name)
{
    if (expected::texts().count(name + ".help") != 0) {
        return expected::filled(expected::raw(name + ".help"), {}, name.c_str());
    }
    return expected::text("common.help", name, expected::raw(name + ".summary"), expected::raw(name + ".draws"), name);
}

TEST(options, help_describes_the_program_and_its_options_on_standard_output)
{
    for (const listed_program& p : programs) {
        SCOPED_TRACE(p.name);
        const run_result r = run_with(p, {"--help"});
        const std::string name = p.name;
        const std::vector<std::string> listed = options_listed(r.out);
        const std::string& help = expected::raw("common.help");
        std::string usage = help.substr(0, help.find('%')) + name;
        for (const std::string& option : listed) {
            if (option != "--help" && option != "--version") {
                usage += " [" + option + "]";
            }
        }
        for (const std::string& operand : operands_named(r.out)) {
            usage += " " + operand;
        }
        EXPECT_EQ(r.out.rfind(usage + "\n", 0), 0U) << r.out;
        EXPECT_EQ(r.out, expected_help(name));
        // Each option listed is one the program takes: none is a usage error.
        for (const std::string& option : listed) {
            const scratch_dir dir;
            std::string arg = option;
            if (const std::size_t file = arg.find("=PLIK"); file != std::string::npos) {
                arg.replace(file + 1, std::string::npos, dir.file("plik"));
            }
            // A list of words: one of them.
            if (const std::size_t words = arg.find("=LISTA"); words != std::string::npos) {
                arg.replace(words + 1, std::string::npos, "names");
            }
            std::vector<std::string> args = {arg};
            const std::vector<std::string> files = operands_of(p);
            args.insert(args.end(), files.begin(), files.end());
            EXPECT_NE(run_with(p, args).exit_code, 2) << option;
        }
        // --help, --version, and the program's own options: four for
        // lists-compare, five for the others.
        EXPECT_NE(std::find(listed.begin(), listed.end(), "--help"), listed.end());
        EXPECT_NE(std::find(listed.begin(), listed.end(), "--version"), listed.end());
        EXPECT_GE(listed.size(), 4U);
        EXPECT_TRUE(r.out.size() > 2 && r.out.substr(r.out.size() - 2) != "\n\n");
        std::istringstream text(r.out);
        for (std::string line; std::getline(text, line);) {
            EXPECT_LE(line.size(), 79U) << line;
            for (const char c : line) {
                EXPECT_TRUE(c >= ' ' && c <= '~') << "not ASCII: " << line;
            }
        }
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.exit_code, 0);
        EXPECT_EQ(r.input_consumed, 0);
    }
}

struct usage_case : named_case {
    std::vector<std::string> args;  // after the operands that the program needs, if any
    int exit_code;
    std::string out;  // NAME stands for the program's name
    std::string err;
    std::string about{};  // the option that the case is about, as --help lists it: only for programs that take it
};

bool takes(const listed_program& p, const std::string& option)
{
    if (option.empty()) {
        return true;
    }
    const std::vector<std::string> listed = options_listed(run_with(p, {"--help"}).out);
    return std::find(listed.begin(), listed.end(), option) != listed.end();
}

// The arguments after the operands of the program.
std::vector<std::string> after_operands(const listed_program& p, const std::vector<std::string>& args)
{
    std::vector<std::string> all = operands_of(p);
    all.insert(all.end(), args.begin(), args.end());
    return all;
}

std::string named(std::string text, const std::string& name)
{
    // The search resumes where the name was put in, not after it, so a name must not itself
    // contain "NAME" or the loop would not end. With "ab", "NAME: a NAME" becomes "ab: a NAME",
    // and the next match is at 6.
    for (std::size_t at = text.find("NAME"); at != std::string::npos; at = text.find("NAME", at)) {
        text.replace(at, 4, name);
    }
    return text;
}

const std::string see_help = expected::text("common.more_info", "NAME");

// A usage error as the programs say it: "NAME: WHAT ARG", ARG quoted, and
// where to read more.
std::string usage_error(const char* what, const std::string& quoted)
{
    return "NAME: " + expected::text(what) + " " + quoted + "\n" + see_help;
}
const char* const unknown = "common.unknown_option";
const char* const superfluous = "common.superfluous_argument";
const char* const no_file = "common.no_file_in_option";
const std::string version = expected::text("common.version", "NAME", LISTS_VERSION);

class options_usage : public ::testing::TestWithParam<usage_case> {};

TEST_P(options_usage, answers_without_reading_or_refuses_with_status_2)
{
    const usage_case& c = GetParam();
    for (const listed_program& p : programs) {
        if (!takes(p, c.about)) {
            continue;
        }
        SCOPED_TRACE(p.name);
        const run_result r = run_with(p, after_operands(p, c.args));
        EXPECT_EQ(r.out, named(c.out, p.name));
        EXPECT_EQ(r.err, named(c.err, p.name));
        EXPECT_EQ(r.exit_code, c.exit_code);
        EXPECT_EQ(r.input_consumed, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    options, options_usage,
    ::testing::Values(
        usage_case{{"version"}, {"--version"}, 0, version, ""},
        usage_case{{"the_first_of_two_decides"}, {"--version", "--nope"}, 0, version, ""},
        usage_case{{"short_option"}, {"-h"}, 2, "", usage_error(unknown, "'-h'")},
        usage_case{{"mistyped_option"}, {"--halp"}, 2, "", usage_error(unknown, "'--halp'")},
        usage_case{{"option_with_a_value"}, {"--help=all"}, 2, "", usage_error(unknown, "'--help=all'")},
        usage_case{{"unknown_option_before_help"}, {"--nope", "--help"}, 2, "", usage_error(unknown, "'--nope'")},
        usage_case{{"operand"}, {"values.txt"}, 2, "", usage_error(superfluous, "'values.txt'")},
        usage_case{{"dash_is_an_operand"}, {"-"}, 2, "", usage_error(superfluous, "'-'")},
        usage_case{{"options_end_at_two_dashes"}, {"--", "--help"}, 2, "", usage_error(superfluous, "'--help'")},
        usage_case{{"draw_with_an_operand"}, {"--draw", "x"}, 2, "", usage_error(superfluous, "'x'"), "--draw"},
        // What a terminal cannot show is quoted as the shell's $'...', which
        // gives back the very bytes, so that the message stays one line.
        usage_case{{"option_with_a_line_end"}, {"--x\nfake: line"}, 2, "", usage_error(unknown, "$'--x\\nfake: line'")},
        usage_case{{"operand_with_an_escape_sequence"},
                   {"\033[31mred\t\r"},
                   2,
                   "",
                   usage_error(superfluous, "$'\\033[31mred\\t\\r'")},
        usage_case{{"operand_with_a_quote_and_a_backslash"},
                   {"it's a\\b"},
                   2,
                   "",
                   usage_error(superfluous, "$'it\\'s a\\\\b'")},
        usage_case{{"operand_in_utf8"}, {"zaż"}, 2, "", usage_error(superfluous, "$'za\\305\\274'")},
        usage_case{{"empty_operand"}, {""}, 2, "", usage_error(superfluous, "''")},
        usage_case{{"trace_without_a_file"}, {"--trace"}, 2, "", usage_error(no_file, "'--trace'"), "--trace=PLIK"},
        usage_case{
            {"trace_with_an_empty_file"}, {"--trace="}, 2, "", usage_error(no_file, "'--trace='"), "--trace=PLIK"},
        usage_case{{"page_without_a_file"}, {"--page"}, 2, "", usage_error(no_file, "'--page'"), "--page=PLIK"},
        usage_case{{"page_with_an_empty_file"}, {"--page="}, 2, "", usage_error(no_file, "'--page='"), "--page=PLIK"},
        usage_case{{"operand_of_1024_bytes"},
                   {std::string(1024, 'a')},
                   2,
                   "",
                   usage_error(superfluous, "'" + std::string(1024, 'a') + "'")},
        usage_case{{"long_operand"},
                   {std::string(1024, 'a') + "b"},
                   2,
                   "",
                   usage_error(superfluous, "'" + std::string(1024, 'a') + "'...")}),
    ::testing::PrintToStringParamName());

// Each option is matched whole and as spelled: a near miss of one, however
// near, is a usage error that names it, and nothing is read.
TEST(options, near_misses_are_usage_errors)
{
    const std::vector<std::string> near_misses = {"--dra",
                                                  "--draww",
                                                  "--draw=x",
                                                  "--draw=",
                                                  "-draw",
                                                  "--DRAW",
                                                  "--Draw",
                                                  "---draw",
                                                  "--help=",
                                                  "-help",
                                                  "--hel",
                                                  "--helpx",
                                                  "--version2",
                                                  "--ver",
                                                  "-version",
                                                  "--trac=/nonexistent/f",
                                                  "--TRACE=/nonexistent/f",
                                                  "-trace=/nonexistent/f",
                                                  "--tracex=/nonexistent/f",
                                                  "--trace-=/nonexistent/f",
                                                  "--pag=/nonexistent/f",
                                                  "--pages=/nonexistent/f",
                                                  "--PAGE=/nonexistent/f"};
    for (const std::string& arg : near_misses) {
        for (const listed_program& p : programs) {
            SCOPED_TRACE(std::string(p.name) + " " + arg);
            const run_result r = run_with(p, after_operands(p, {arg}));
            EXPECT_EQ(r.out, "");
            EXPECT_EQ(r.err, named(usage_error(unknown, "'" + arg + "'"), p.name));
            EXPECT_EQ(r.exit_code, 2);
            EXPECT_EQ(r.input_consumed, 0);
        }
    }
}

// "--" alone ends the options and changes nothing else.
TEST(options, two_dashes_alone_run_the_program_as_without_arguments)
{
    for (const listed_program& p : programs) {
        SCOPED_TRACE(p.name);
        const run_result plain = run_with(p, operands_of(p));
        const run_result dashed = run_with(p, after_operands(p, {"--"}));
        EXPECT_EQ(dashed.out, plain.out);
        EXPECT_EQ(dashed.err, plain.err);
        EXPECT_EQ(dashed.exit_code, 0);
        EXPECT_EQ(plain.exit_code, 0);
    }
}

TEST(options, help_that_cannot_be_written_fails)
{
    for (const listed_program& p : programs) {
        for (const char* option : {"--help", "--version"}) {
            SCOPED_TRACE(std::string(p.name) + " " + option);
            run_options options;
            options.args = {option};
            options.stdout_path = "/dev/full";
            const run_result r = run_program(p.path, options);
            EXPECT_EQ(r.err, dialogue::write_failed);
            EXPECT_EQ(r.exit_code, 1);
        }
    }
}

}  // namespace
