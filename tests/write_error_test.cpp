#include "dialogue.h"
#include "elem_int.h"
#include "func.h"
#include "named_case.h"
#include "run.h"

#include <gtest/gtest.h>

#include <csignal>
#include <optional>
#include <string>

namespace {

using namespace dialogue;

// How a stream is broken; the cut standard output of list_demo takes the
// dialogue up to its last listing and no more, and a file size limit kills
// the program unless it ignores SIGXFSZ, as a shell's ulimit -f does.
enum class broken { stdout_full, stdout_closed, stdout_cut, stdout_cut_by_signal, stderr_full, stderr_closed };

struct write_error_case : named_case {
    const char* program;
    std::string input;
    broken stream;
    std::optional<std::string> out;  // what reaches standard output, where it is checked
    std::string err;                 // what reaches standard error
    int exit_code;                   // -1 for a run that a signal ends
    std::size_t leaked_blocks;
    std::size_t block_size;
};

class write_error : public ::testing::TestWithParam<write_error_case> {};

// list_demo's output up to its last listing, for 1 2 3 4 5 9: nothing is
// deleted, so the message on standard error stands between the two.
const std::string before_last_listing =
    times(5, prompt + "\n") + lines({0, 1, 2, 3, 4, 5}) + delete_prompt + search(9, {0, 1, 2, 3, 4, 5}, 6);

TEST_P(write_error, output_that_cannot_be_written_ends_the_run_with_status_1)
{
    const write_error_case& c = GetParam();
    run_options options;
    options.input = c.input;
    options.stdout_path = c.stream == broken::stdout_full ? "/dev/full" : "";
    options.stderr_path = c.stream == broken::stderr_full ? "/dev/full" : "";
    options.close_stdout = c.stream == broken::stdout_closed;
    options.close_stderr = c.stream == broken::stderr_closed;
    const bool cut = c.stream == broken::stdout_cut || c.stream == broken::stdout_cut_by_signal;
    options.file_size_limit = cut ? static_cast<long>(before_last_listing.size()) : -1;
    options.sigxfsz_ignored = c.stream != broken::stdout_cut_by_signal;
    const run_result r = run_program(c.program, options);

    EXPECT_EQ(r.exit_code, c.exit_code);
    EXPECT_EQ(r.signal, c.exit_code < 0 ? SIGXFSZ : 0);
    EXPECT_EQ(r.err, c.err);
    if (c.out) {
        EXPECT_EQ(r.out, *c.out);
    }
    if (c.exit_code >= 0) {
        EXPECT_TRUE(leaks_exactly(r, c.leaked_blocks, c.block_size));
    }
}

const std::string dialogue_to_the_end = before_last_listing + lines({0, 1, 2, 3, 4, 5});

INSTANTIATE_TEST_SUITE_P(
    write_error, write_error,
    ::testing::Values(
        write_error_case{{"list_demo_stdout_full"},
                         LIST_DEMO,
                         "1 2 3 4 5 3\n",
                         broken::stdout_full,
                         {},
                         write_failed,
                         1,
                         5,
                         sizeof(element)},
        write_error_case{{"list_demo_stdout_closed"},
                         LIST_DEMO,
                         "1 2 3 4 5 9\n",
                         broken::stdout_closed,
                         {},
                         nothing_to_delete + write_failed,
                         1,
                         6,
                         sizeof(element)},
        write_error_case{{"list_demo_last_listing_cut_off"},
                         LIST_DEMO,
                         "1 2 3 4 5 9\n",
                         broken::stdout_cut,
                         before_last_listing,
                         nothing_to_delete + write_failed,
                         1,
                         6,
                         sizeof(element)},
        write_error_case{{"list_demo_last_listing_cut_off_by_sigxfsz"},
                         LIST_DEMO,
                         "1 2 3 4 5 9\n",
                         broken::stdout_cut_by_signal,
                         before_last_listing,
                         nothing_to_delete,
                         -1,
                         0,
                         0},
        write_error_case{{"list_demo_stderr_full"},
                         LIST_DEMO,
                         "1 2 3 4 5 9\n",
                         broken::stderr_full,
                         dialogue_to_the_end,
                         "",
                         1,
                         6,
                         sizeof(element)},
        write_error_case{{"list_demo_stderr_closed"},
                         LIST_DEMO,
                         "1 2 3 4 5 9\n",
                         broken::stderr_closed,
                         dialogue_to_the_end,
                         "",
                         1,
                         6,
                         sizeof(element)},
        write_error_case{{"list_demo_stderr_full_without_a_message"},
                         LIST_DEMO,
                         "1 2 3 4 5 3\n",
                         broken::stderr_full,
                         {},
                         "",
                         0,
                         5,
                         sizeof(element)},
        write_error_case{
            {"elem_demo_stdout_full"}, ELEM_DEMO, "", broken::stdout_full, {}, write_failed, 1, 9, sizeof(elem_int)},
        write_error_case{{"elem_demo_stdout_closed"},
                         ELEM_DEMO,
                         "",
                         broken::stdout_closed,
                         {},
                         write_failed,
                         1,
                         9,
                         sizeof(elem_int)},
        write_error_case{{"chain_demo_stderr_full"}, CHAIN_DEMO, "", broken::stderr_full, "", "", 1, 0, 0},
        write_error_case{{"chain_demo_stderr_closed"}, CHAIN_DEMO, "", broken::stderr_closed, "", "", 1, 0, 0}),
    ::testing::PrintToStringParamName());

// The error flag of standard output counts, not only the last flush: here
// the chain is empty, so nothing is left to write at the end.
TEST(write_error, a_failure_before_the_end_is_not_forgotten)
{
    run_options options;
    options.input = "1 2 3 4 5 3\n";
    options.env = {"FAILALLOC_AT=1"};
    options.stdout_path = "/dev/full";
    const run_result r = run_program(LIST_DEMO_CHECKED, options);
    EXPECT_EQ(r.err, not_created + times(5, nothing_to_attach_to) + nothing_to_delete + write_failed);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_TRUE(leaks_exactly(r, 0, 0));
}

// Input that cannot be read and output that cannot be written in one run:
// every message is due, in order.
TEST(write_error, a_read_error_and_a_write_error_are_both_said)
{
    run_options options;
    options.stdin_path = "/";
    options.stdout_path = "/dev/full";
    const run_result r = run_program(LIST_DEMO, options);
    EXPECT_EQ(r.err, times(6, read_error) + write_failed);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_TRUE(leaks_exactly(r, 5, sizeof(element)));
}

// With the reader of a pipe gone, the next write kills the program with
// SIGPIPE, as it does every tool that keeps the default action.
TEST(write_error, a_pipe_whose_reader_has_gone_ends_the_run_by_sigpipe)
{
    for (const char* program : {LIST_DEMO, ELEM_DEMO}) {
        SCOPED_TRACE(program);
        spawned run(program);
        run.close_stdout();
        ASSERT_TRUE(run.send("1 2 3 4 5 3\n"));
        const run_result r = run.wait();
        EXPECT_EQ(r.signal, SIGPIPE);
        EXPECT_EQ(r.err, "");
    }
}

}  // namespace
