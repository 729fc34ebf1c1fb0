#include "elem_int.h"
#include "func.h"
#include "named_case.h"
#include "run.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// How a stream is broken; the cut standard output of list_demo takes the
// dialogue up to its last listing and no more.
enum class broken { stdout_full, stdout_closed, stdout_cut, stderr_full, stderr_closed };

struct write_error_case : named_case {
    const char* program;
    std::string input;
    broken stream;
    std::optional<std::string> out;  // what reaches standard output, where it is checked
    std::string err;                 // what reaches standard error
    int exit_code;
    std::size_t leaked_blocks;
    std::size_t block_size;
};

class write_error : public ::testing::TestWithParam<write_error_case> {};

// list_demo's output up to its last listing, for 1 2 3 4 5 9: nothing is
// deleted, so the message on standard error stands between the two.
const std::string before_last_listing = "Podaj costam:\nPodaj costam:\nPodaj costam:\nPodaj costam:\nPodaj costam:\n"
                                        "0\n1\n2\n3\n4\n5\n"
                                        "Podaj nr elementu kasowanego:Szukam 9\n"
                                        "1.a=0\n2.a=1\n3.a=2\n4.a=3\n5.a=4\n6.a=5\n";

TEST_P(write_error, output_that_cannot_be_written_ends_the_run_with_status_1)
{
    const write_error_case& c = GetParam();
    run_options options;
    options.input = c.input;
    options.stdout_path = c.stream == broken::stdout_full ? "/dev/full" : "";
    options.stderr_path = c.stream == broken::stderr_full ? "/dev/full" : "";
    options.close_stdout = c.stream == broken::stdout_closed;
    options.close_stderr = c.stream == broken::stderr_closed;
    const bool cut = c.stream == broken::stdout_cut;
    options.file_size_limit = cut ? static_cast<long>(before_last_listing.size()) : -1;
    // valgrind opens files of its own at start-up, which would take the place
    // of a closed stream, and its log would not fit under a file size limit.
    options.memcheck = !options.close_stdout && !options.close_stderr && !cut;
    const run_result r = run_program(c.program, options);

    EXPECT_EQ(r.exit_code, c.exit_code);
    EXPECT_EQ(r.err, c.err);
    if (c.out) {
        EXPECT_EQ(r.out, *c.out);
    }
    EXPECT_TRUE(leaks_exactly(r, c.leaked_blocks, c.block_size));
}

const std::string message = "blad zapisu na standardowe wyjscie \n";
const std::string nothing_to_delete = "nie mam czego kasowac \n";
const std::string dialogue = before_last_listing + "0\n1\n2\n3\n4\n5\n";

INSTANTIATE_TEST_SUITE_P(
    programs, write_error,
    ::testing::Values(
        write_error_case{{"list_demo_stdout_full"},
                         LIST_DEMO,
                         "1 2 3 4 5 3\n",
                         broken::stdout_full,
                         {},
                         message,
                         1,
                         5,
                         sizeof(element)},
        write_error_case{{"list_demo_stdout_closed"},
                         LIST_DEMO,
                         "1 2 3 4 5 9\n",
                         broken::stdout_closed,
                         {},
                         nothing_to_delete + message,
                         1,
                         6,
                         sizeof(element)},
        write_error_case{{"list_demo_last_listing_cut_off"},
                         LIST_DEMO,
                         "1 2 3 4 5 9\n",
                         broken::stdout_cut,
                         before_last_listing,
                         nothing_to_delete + message,
                         1,
                         6,
                         sizeof(element)},
        write_error_case{{"list_demo_stderr_full"},
                         LIST_DEMO,
                         "1 2 3 4 5 9\n",
                         broken::stderr_full,
                         dialogue,
                         "",
                         1,
                         6,
                         sizeof(element)},
        write_error_case{{"list_demo_stderr_closed"},
                         LIST_DEMO,
                         "1 2 3 4 5 9\n",
                         broken::stderr_closed,
                         dialogue,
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
            {"elem_demo_stdout_full"}, ELEM_DEMO, "", broken::stdout_full, {}, message, 1, 9, sizeof(elem_int)},
        write_error_case{
            {"elem_demo_stdout_closed"}, ELEM_DEMO, "", broken::stdout_closed, {}, message, 1, 9, sizeof(elem_int)},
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
    std::string err;
    for (int i = 0; i < 5; ++i) {
        err += "nie mam do czego podlaczyc \n";
    }
    EXPECT_EQ(r.err, err + nothing_to_delete + message);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_TRUE(leaks_exactly(r, 0, 0));
}

}  // namespace
