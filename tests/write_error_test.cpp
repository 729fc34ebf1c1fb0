#include "elem_int.h"
#include "func.h"
#include "run.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

enum class broken { stdout_full, stdout_closed, stderr_full, stderr_closed };

struct write_error_case {
    const char* name;
    const char* program;
    std::string input;
    broken stream;
    std::string err;  // what still reaches standard error
    std::size_t leaked_blocks;
    std::size_t block_size;
};

void PrintTo(const write_error_case& c, std::ostream* os)
{
    *os << c.name;
}

class write_error : public ::testing::TestWithParam<write_error_case> {};

TEST_P(write_error, output_that_cannot_be_written_ends_the_run_with_status_1)
{
    const write_error_case& c = GetParam();
    run_options options;
    options.input = c.input;
    options.stdout_path = c.stream == broken::stdout_full ? "/dev/full" : "";
    options.stderr_path = c.stream == broken::stderr_full ? "/dev/full" : "";
    options.close_stdout = c.stream == broken::stdout_closed;
    options.close_stderr = c.stream == broken::stderr_closed;
    // valgrind opens files of its own at start-up, which would take the place
    // of a closed stream.
    options.memcheck = !options.close_stdout && !options.close_stderr;
    const run_result r = run_program(c.program, options);

    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.err, c.err);
    if (c.stream == broken::stderr_full || c.stream == broken::stderr_closed) {
        EXPECT_EQ(r.out, "");
    }
    EXPECT_TRUE(leaks_exactly(r, c.leaked_blocks, c.block_size));
}

constexpr const char* message = "blad zapisu na standardowe wyjscie \n";

INSTANTIATE_TEST_SUITE_P(
    programs, write_error,
    ::testing::Values(
        write_error_case{"list_demo_stdout_full", LIST_DEMO, "1 2 3 4 5 3\n", broken::stdout_full, message, 5,
                         sizeof(element)},
        write_error_case{"list_demo_stdout_closed", LIST_DEMO, "1 2 3 4 5 9\n", broken::stdout_closed,
                         std::string("nie mam czego kasowac \n") + message, 6, sizeof(element)},
        write_error_case{"elem_demo_stdout_full", ELEM_DEMO, "", broken::stdout_full, message, 9, sizeof(elem_int)},
        write_error_case{"elem_demo_stdout_closed", ELEM_DEMO, "", broken::stdout_closed, message, 9, sizeof(elem_int)},
        write_error_case{"chain_demo_stderr_full", CHAIN_DEMO, "", broken::stderr_full, "", 0, 0},
        write_error_case{"chain_demo_stderr_closed", CHAIN_DEMO, "", broken::stderr_closed, "", 0, 0}),
    [](const ::testing::TestParamInfo<write_error_case>& info) { return info.param.name; });

}  // namespace
