// The nets of the test support, each shown to catch what it is there for: a
// block left allocated, a memory checker's counts and findings, a field read before it is set, an allocation that
// was to fail and did not, and output that differs by one byte; and each
// promise of the harness that the tests lean on, as run.h, failalloc.h and
// the preloaded libraries state it.
#include "narration.h"
#include "run.h"
#include "texts.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

#ifdef LISTS_SANITIZED
constexpr bool sanitized = true;  // the sanitizer owns the allocator: nothing else is preloaded
#else
constexpr bool sanitized = false;
#endif

run_options with_args(const std::vector<std::string>& args)
{
    run_options options;
    options.args = args;
    return options;
}

TEST(support, leaks_exactly_counts_the_blocks_left_allocated)
{
    const run_result leaky = run_program(PROBE, with_args({"leak"}));
    ASSERT_EQ(leaky.exit_code, 0);
    EXPECT_EQ(leaky.blocks_in_use, 2);
    EXPECT_EQ(leaky.bytes_in_use, 48);
    EXPECT_TRUE(leaks_exactly(leaky, 2, 24));
    EXPECT_FALSE(leaks_exactly(leaky, 0, 0));
    EXPECT_FALSE(leaks_exactly(leaky, 1, 24));
    EXPECT_FALSE(leaks_exactly(leaky, 2, 16));

    // Where a memory checker looks (the sanitizer and memcheck lanes), it
    // counts the same blocks on its own, without the wrappers' account.
    if (leaky.checked) {
        run_result checker_alone = leaky;
        checker_alone.allocations = -1;
        EXPECT_TRUE(leaks_exactly(checker_alone, 2, 24));
        EXPECT_FALSE(leaks_exactly(checker_alone, 0, 0));
    }

    const run_result tidy = run_program(PROBE, with_args({"tidy"}));
    EXPECT_TRUE(leaks_exactly(tidy, 0, 0));
    EXPECT_FALSE(leaks_exactly(tidy, 1, 24));
}

// A run of the probe that a memory checker watches: the checker of this
// build's lane (a sanitizer build, or LISTS_TEST_MEMCHECK), or else valgrind
// memcheck where it is installed; nullopt where there is none.
std::optional<run_result> checked_run(const std::vector<std::string>& args)
{
    run_result r = run_program(PROBE, with_args(args));
    if (r.checked) {
        return r;
    }
    if (access("/usr/bin/valgrind", X_OK) != 0) {
        return std::nullopt;
    }
    const char* was = std::getenv("LISTS_TEST_MEMCHECK");
    const std::optional<std::string> before = was != nullptr ? std::optional<std::string>(was) : std::nullopt;
    setenv("LISTS_TEST_MEMCHECK", "1", 1);
    r = run_program(PROBE, with_args(args));
    if (before) {
        setenv("LISTS_TEST_MEMCHECK", before->c_str(), 1);
    } else {
        unsetenv("LISTS_TEST_MEMCHECK");
    }
    return r;
}

// Leaks of more than 999 bytes, which valgrind writes with thousands
// separators, in a count of blocks that a swap with the bytes would show.
TEST(support, a_memory_checker_counts_bytes_and_blocks_of_a_large_leak)
{
    const run_result wrapped = run_program(PROBE, with_args({"leak", "1500"}));
    EXPECT_EQ(wrapped.blocks_in_use, 2);
    EXPECT_EQ(wrapped.bytes_in_use, 3000);
    EXPECT_TRUE(leaks_exactly(wrapped, 2, 1500));

    const std::optional<run_result> checked = checked_run({"leak", "1500"});
    if (!checked) {
        GTEST_SKIP() << "no memory checker here: neither a sanitizer build nor valgrind";
    }
    run_result checker_alone = *checked;
    checker_alone.allocations = -1;
    ASSERT_TRUE(checker_alone.checked);
    EXPECT_TRUE(leaks_exactly(checker_alone, 2, 1500));
    EXPECT_FALSE(leaks_exactly(checker_alone, 1500, 2));
    EXPECT_FALSE(leaks_exactly(checker_alone, 3, 1000));
    EXPECT_FALSE(leaks_exactly(checker_alone, 2, 24));
}

// The programs run under valgrind exactly in the memcheck lane.
TEST(support, the_programs_run_under_valgrind_exactly_in_the_memcheck_lane)
{
    const char* memcheck = std::getenv("LISTS_TEST_MEMCHECK");
    const bool lane = memcheck != nullptr && std::string(memcheck) == "1";
    const run_result r = run_program(PROBE, with_args({"leak"}));
    EXPECT_EQ(r.checker_report.find("HEAP SUMMARY:") != std::string::npos, lane) << r.checker_report;
    if (lane) {
        EXPECT_TRUE(r.checked);
    }
}

// A block still pointed to at exit counts as left allocated, for the
// wrappers and for valgrind, which calls it still reachable; LeakSanitizer
// looks for lost blocks alone.
TEST(support, leaks_exactly_counts_a_block_still_reachable)
{
    const run_result wrapped = run_program(PROBE, with_args({"reachable"}));
    ASSERT_EQ(wrapped.exit_code, 0);
    EXPECT_EQ(wrapped.blocks_in_use, 1);
    EXPECT_EQ(wrapped.bytes_in_use, 24);

    const std::optional<run_result> checked = checked_run({"reachable"});
    if (!checked || checked->checker_report.find("HEAP SUMMARY:") == std::string::npos) {
        GTEST_SKIP() << "no valgrind here";
    }
    EXPECT_TRUE(leaks_exactly(*checked, 1, 24));
    EXPECT_FALSE(leaks_exactly(*checked, 0, 0));
    run_result checker_alone = *checked;
    checker_alone.allocations = -1;
    EXPECT_TRUE(leaks_exactly(checker_alone, 1, 24));
    EXPECT_FALSE(leaks_exactly(checker_alone, 0, 0));
}

TEST(support, a_memory_checker_reports_a_memory_error)
{
    const std::optional<run_result> overrun = checked_run({"overrun"});
    if (!overrun) {
        GTEST_SKIP() << "no memory checker here: neither a sanitizer build nor valgrind";
    }
    EXPECT_FALSE(no_memory_errors(*overrun));
    const std::optional<run_result> tidy = checked_run({"tidy"});
    ASSERT_TRUE(tidy);
    EXPECT_TRUE(no_memory_errors(*tidy));
}

TEST(support, new_blocks_of_a_test_build_hold_the_pattern)
{
    const run_result r = run_program(PROBE, with_args({"fill"}));
    EXPECT_EQ(r.out, "a5a5a5a5a5a5a5a5\n");
    EXPECT_EQ(r.exit_code, 0);
}

TEST(support, automatic_variables_of_a_test_build_start_as_a_pattern)
{
    const run_result r = run_program(PROBE, with_args({"local"}));
    const std::string byte = r.out.substr(0, 2);
    std::string repeated;
    for (int i = 0; i < 8; ++i) {
        repeated += byte;
    }
    EXPECT_EQ(r.out, repeated + "\n");
    EXPECT_NE(byte, "00");
}

TEST(support, an_allocation_that_was_to_fail_and_did_not_is_reported)
{
    run_options options = with_args({"allocate", "2"});
    options.env = {"FAILALLOC_AT=2"};
    const run_result failing = run_program(PROBE, options);
    EXPECT_EQ(failing.out, "allocated\nfailed\n");
    EXPECT_EQ(failing.failed_allocations, 1);
    EXPECT_TRUE(no_memory_errors(failing));

    options.env = {"FAILALLOC_AT=3"};
    const run_result missed = run_program(PROBE, options);
    EXPECT_EQ(missed.out, "allocated\nallocated\n");
    EXPECT_FALSE(no_memory_errors(missed));
    EXPECT_FALSE(leaks_exactly(missed, 0, 0));

    options.env = {"FAILALLOC_FROM=2"};
    options.args = {"allocate", "4"};
    const run_result onwards = run_program(PROBE, options);
    EXPECT_EQ(onwards.out, "allocated\nfailed\nfailed\nfailed\n");
    EXPECT_EQ(onwards.failed_allocations, 3);
}

TEST(support, input_consumed_tells_how_far_standard_input_was_read)
{
    run_options options = with_args({"read", "3"});
    options.input = "12345";
    EXPECT_EQ(run_program(PROBE, options).input_consumed, 3);
    options.args = {"read", "0"};
    EXPECT_EQ(run_program(PROBE, options).input_consumed, 0);
}

// Every byte arrives as it was written, from a file, a pipe and a terminal.
TEST(support, output_is_taken_byte_for_byte)
{
    std::string all;
    for (int round = 0; round < 300; ++round) {
        for (int c = 0; c < 256; ++c) {
            all.push_back(static_cast<char>(c));
        }
    }
    std::string one_off = all;
    one_off[all.size() / 2] = 'x';

    const run_result from_file = run_program(PROBE, with_args({"bytes"}));
    EXPECT_TRUE(from_file.out == all);
    EXPECT_FALSE(from_file.out == one_off);

    run_options pipe;
    pipe.args = {"bytes"};
    spawned program(PROBE, pipe);
    EXPECT_TRUE(program.wait().out == all);

    run_options terminal = with_args({"bytes"});
    terminal.stdout_on_terminal = true;
    EXPECT_TRUE(run_program(PROBE, terminal).out == all);
}

// The terminal is read until the program closes it, however long the
// program keeps quiet first.
TEST(support, a_terminal_is_read_past_a_quiet_spell)
{
    run_options options = with_args({"quiet"});
    options.stdout_on_terminal = true;
    EXPECT_EQ(run_program(PROBE, options).out, "after a quiet spell\n");
}

// The plain letters of a text with a letter outside Polish are refused, not
// guessed.
TEST(support, ascii_refuses_a_letter_that_is_not_polish)
{
    EXPECT_EQ(narration::ascii("Wykryłem jakąś wartość"), "Wykrylem jakas wartosc");
    for (const char* text : {"Gr\u00fc\u00df", "\u00e9", "k\u00f6\u00f1"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(narration::ascii(text), std::runtime_error);
    }
}

// "NAME=PATH entries separated by '|', in its order": every entry, the last
// and a lone one included, split at its first '='.
TEST(support, programs_listed_gives_every_entry_in_order)
{
    const auto listed = [](const std::string& entries) {
        std::string said;
        for (const listed_program& p : programs_listed(entries)) {
            said += "[" + p.name + "][" + p.path + "]";
        }
        return said;
    };
    EXPECT_EQ(listed("a=/x/a|b=/y z/b|c=/c=d"), "[a][/x/a][b][/y z/b][c][/c=d]");
    EXPECT_EQ(listed("lone=/p"), "[lone][/p]");
    EXPECT_EQ(listed(""), "");
}

// "exit_code -1 when the process did not exit by itself", "the signal that
// ended it, 0 when it exited".
TEST(support, a_run_ended_by_a_signal_has_its_signal_and_no_exit_code)
{
    run_options options = with_args({"-c", "kill -TERM $$"});
    options.without_memcheck = true;  // a tool of the tests
    const run_result killed = run_program("/bin/sh", options);
    EXPECT_EQ(killed.exit_code, -1);
    EXPECT_EQ(killed.signal, SIGTERM);
    options.args = {"-c", "exit 3"};
    const run_result exited = run_program("/bin/sh", options);
    EXPECT_EQ(exited.exit_code, 3);
    EXPECT_EQ(exited.signal, 0);
}

// "fails when the program does not take it whole": a program that reads five
// bytes and ends takes a part of a mebibyte, the pipe's worth.
TEST(support, send_fails_when_the_program_takes_a_part)
{
    spawned partly(PROBE, with_args({"read", "5"}));
    EXPECT_FALSE(partly.send(std::string(1 << 20, 'x')));
    EXPECT_EQ(partly.wait().exit_code, 0);
    spawned wholly(PROBE, with_args({"read", "3"}));
    EXPECT_TRUE(wholly.send("abc"));
    EXPECT_EQ(wholly.wait().exit_code, 0);
}

// "until text has arrived or five seconds have passed without output": a
// program quiet for one and a half seconds is waited for.
TEST(support, read_until_waits_through_a_quiet_spell)
{
    spawned program(PROBE, with_args({"quiet"}));
    EXPECT_EQ(program.read_until("spell\n"), "after a quiet spell\n");
    EXPECT_EQ(program.wait().exit_code, 0);
}

// "removes itself and what it holds": a file and a folder with a file in it.
TEST(support, a_scratch_folder_removes_itself_and_what_it_holds)
{
    std::string path;
    {
        const scratch_dir dir;
        path = dir.path();
        write_file(dir.file("a"), "a");
        std::filesystem::create_directory(dir.file("inner"));
        write_file(dir.file("inner/b"), "b");
        EXPECT_EQ(dir.entries(), (std::vector<std::string>{"a", "inner"}));
    }
    EXPECT_FALSE(std::filesystem::exists(path)) << path;
}

// The scratch folder of the test scripts, "made by mktemp -d and removed on
// exit": a folder of its own in TMPDIR for each script, gone when it ends.
TEST(support, each_test_script_has_a_scratch_folder_of_its_own)
{
    const scratch_dir tmp;
    run_options options = with_args({"-c", "source \"$0\" && echo \"$work\" && [[ -d $work ]]", SCRATCH_SH});
    options.env = {"TMPDIR=" + tmp.path()};
    options.without_memcheck = true;  // a tool of the tests
    const run_result first = run_program("/bin/bash", options);
    const run_result second = run_program("/bin/bash", options);
    ASSERT_EQ(first.exit_code, 0) << first.err;
    ASSERT_EQ(second.exit_code, 0) << second.err;
    EXPECT_NE(first.out, second.out);
    for (const std::string& work : {first.out, second.out}) {
        EXPECT_EQ(work.rfind(tmp.path() + "/", 0), 0U) << work;
        EXPECT_FALSE(std::filesystem::exists(work.substr(0, work.size() - 1))) << work;
    }
    EXPECT_EQ(tmp.entries(), std::vector<std::string>{});
}

// "The data of every write(2) ... in order": the probe's three writes, each
// whole.
TEST(support, traced_writes_gives_every_write_whole_in_order)
{
    const std::optional<traced_run> traced = traced_writes(PROBE, 1);
    if (!traced) {
        GTEST_SKIP() << "strace is not installed";
    }
    EXPECT_EQ(traced->exit_code, 0);
    EXPECT_EQ(traced->writes, (std::vector<std::string>{"a", "bc", std::string("\n\0\xff", 3)}));
}

// "NAME:N for its N-th call alone", and NAME for every call.
TEST(support, failing_inside_fails_the_call_it_names)
{
    if (failing_inside("open_memstream").empty()) {
        GTEST_SKIP() << "the memory checker of this build owns the allocator";
    }
    run_options options = with_args({"streams", "3"});
    options.env = failing_inside("open_memstream:2");
    EXPECT_EQ(run_program(PROBE, options).out, "opened\nfailed\nopened\n");
    options.env = failing_inside("open_memstream");
    EXPECT_EQ(run_program(PROBE, options).out, "failed\nfailed\nfailed\n");
    options.env = {};
    EXPECT_EQ(run_program(PROBE, options).out, "opened\nopened\nopened\n");
}

// count_allocations "counts its calls of malloc, calloc, realloc and free":
// three more rounds of the probe's calls, three more of each, the probe's
// own (one, two, three and four a round) told apart.
TEST(support, count_allocations_counts_the_calls_of_each_of_the_four)
{
    if (sanitized) {
        GTEST_SKIP() << "a sanitizer build";
    }
    const auto counted = [](const char* rounds) {
        const scratch_dir dir;
        run_options options = with_args({"calls", rounds});
        options.env = preloading(COUNT_ALLOCATIONS);
        options.env.push_back("LISTS_COUNT_FILE=" + dir.file("counts"));
        EXPECT_EQ(run_program(PROBE, options).exit_code, 0);
        std::istringstream counts(read_file(dir.file("counts")));
        std::vector<long> calls(4, -1);
        counts >> calls[0] >> calls[1] >> calls[2] >> calls[3];
        return calls;
    };
    const std::vector<long> one = counted("1");
    const std::vector<long> four = counted("4");
    EXPECT_EQ((std::vector<long>{four[0] - one[0], four[1] - one[1], four[2] - one[2], four[3] - one[3]}),
              (std::vector<long>{3, 6, 9, 12}));
}

// The scratch files go to TMPDIR when it names a folder that one may enter
// and write in, else to /tmp, alike for the tests in C++ (temporary_folder(),
// scratch_dir) and for the scripts (scratch.sh): an unset, empty or missing
// TMPDIR, one that names a file (a program among them), and a folder that one may not enter or not
// write in, which root may (.ci/machines runs this as another user too).
TEST(support, scratch_files_pass_over_a_tmpdir_that_cannot_hold_them)
{
    const scratch_dir dir;
    const std::string file = dir.file("a file");
    write_file(file, "");
    const std::string program = dir.file("a program");  // which one may write in and "enter"
    write_file(program, "");
    ASSERT_EQ(chmod(program.c_str(), 0700), 0);
    const bool root = geteuid() == 0;
    struct folder_case {
        const char* name;
        mode_t mode;  // 0 for no folder
        bool usable_by_others;
    };
    std::vector<std::pair<std::optional<std::string>, std::string>> cases = {
        {std::nullopt, "/tmp"}, {"", "/tmp"}, {dir.file("no such folder"), "/tmp"}, {file, "/tmp"}, {program, "/tmp"}};
    for (const folder_case& c : {folder_case{"closed", 0000, false}, folder_case{"read only", 0500, false},
                                 folder_case{"write only", 0200, false}, folder_case{"write and enter", 0300, true},
                                 folder_case{"open", 0700, true}}) {
        const std::string folder = dir.file(c.name);
        ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
        ASSERT_EQ(chmod(folder.c_str(), c.mode), 0);
        cases.emplace_back(folder, c.usable_by_others || root ? folder : "/tmp");
    }
    const char* saved = std::getenv("TMPDIR");
    const std::optional<std::string> before = saved ? std::optional<std::string>(saved) : std::nullopt;
    for (const auto& [tmpdir, expected] : cases) {
        SCOPED_TRACE(tmpdir ? "TMPDIR=" + *tmpdir : "TMPDIR unset");
        if (tmpdir) {
            ASSERT_EQ(setenv("TMPDIR", tmpdir->c_str(), 1), 0);
        } else {
            ASSERT_EQ(unsetenv("TMPDIR"), 0);
        }
        EXPECT_EQ(temporary_folder(), expected);
        {
            const scratch_dir made;
            EXPECT_EQ(made.path().rfind(expected + "/lists-run-", 0), 0U) << made.path();
        }
        run_options script;
        script.args = {"-c", "source \"$0\" && printf '%s\\n' \"$TMPDIR\" \"${work%/*}\" && test -d \"$work\"",
                       SCRATCH_SH};
        script.env = {tmpdir ? "TMPDIR=" + *tmpdir : "TMPDIR"};
        script.without_memcheck = true;
        const run_result sourced = run_program("/bin/bash", script);
        EXPECT_EQ(sourced.exit_code, 0) << sourced.err;
        std::string twice = expected;
        twice.append("\n").append(expected).append("\n");
        EXPECT_EQ(sourced.out, twice) << sourced.err;
    }
    if (before) {
        setenv("TMPDIR", before->c_str(), 1);
    } else {
        unsetenv("TMPDIR");
    }
    for (const char* name : {"closed", "read only", "write only", "write and enter"}) {
        chmod(dir.file(name).c_str(), 0700);
    }
}

// The expected texts are read as written, or not at all: a line that is not
// KEY<TAB>TEXT, an escape of another kind, keys out of order or twice.
TEST(support, expected_texts_are_read_strictly)
{
    EXPECT_EQ(expected::read_texts("a.b\tx\\ny\\tz\\\\\nc.d\t\n"),
              (std::map<std::string, std::string>{{"a.b", "x\ny\tz\\"}, {"c.d", ""}}));
    for (const char* bad : {"a.b x\n", "ab\tx\n", "\tx\n", "a.b\tx\\q\n", "a.b\tx\\\n", "c.d\tx\na.b\ty\n",
                            "a.b\tx\na.b\ty\n", "a.b\tx"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(expected::read_texts(bad), std::runtime_error);
    }
    const std::map<std::string, std::string>& all = expected::texts();
    EXPECT_EQ(expected::read_texts(expected::written_texts(all)), all);
    EXPECT_THROW(expected::raw("no.such_text"), std::out_of_range);
}

// Conversions are filled in order, as printf(3) reads them.
TEST(support, expected_texts_are_filled_in_order)
{
    EXPECT_EQ(expected::filled("%s: %d%% of %zu, %5.2f", {"a", "7", "9", "x"}), "a: 7% of 9, x");
    EXPECT_EQ(expected::filled("NR=%d, %s", {"3"}, "..."), "NR=3, ...");
    EXPECT_THROW(expected::filled("%d and %d", {"1"}), std::invalid_argument);
    EXPECT_THROW(expected::filled("%d", {"1", "2"}), std::invalid_argument);
    EXPECT_THROW(expected::filled("100%", {}), std::runtime_error);
}

// The shell's and Python's reader gives the same texts, in the same forms,
// as the C++ one.
TEST(support, expected_texts_are_the_same_for_python)
{
    if (access("/usr/bin/python3", X_OK) != 0) {
        GTEST_SKIP() << "no /usr/bin/python3";
    }
    const std::string reader = std::string(EXPECTED_TEXTS_PY);
    for (const char* form : {"", "--latin2", "--ascii"}) {
        // The texts with Polish letters, a few of them.
        int tried = 0;
        for (const auto& [key, text] : expected::texts()) {
            // Letters of two bytes at most, as the Polish ones are.
            const bool polish =
                std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0xe0U; });
            if (text.find('%') != std::string::npos || !polish || expected::ascii(text) == text || ++tried > 6) {
                continue;
            }
            SCOPED_TRACE(std::string(form) + " " + key);
            run_options options;
            options.args = {reader};
            if (*form != '\0') {
                options.args.emplace_back(form);
            }
            options.args.push_back(key);
            const run_result r = run_program("/usr/bin/python3", options);
            ASSERT_EQ(r.exit_code, 0) << r.err;
            EXPECT_EQ(r.out, std::string(form).empty() ? text : expected::in(std::string(form).substr(2), text));
        }
    }
    run_options filled;
    filled.args = {reader, "chain_demo.stored", "9"};
    EXPECT_EQ(run_program("/usr/bin/python3", filled).out, expected::text("chain_demo.stored", 9));
}

}  // namespace
