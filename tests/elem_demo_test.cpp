#include "elem_int.h"
#include "named_case.h"
#include "run.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>

namespace {

struct build : named_case {
    const char* path;  // cppcheck-suppress unusedStructMember ; read through GetParam()
};

class elem_demo_build : public ::testing::TestWithParam<build> {};

TEST_P(elem_demo_build, numbers_ten_elements_and_leaves_nine_allocated)
{
    const run_result r = run_program(GetParam().path, "");
    EXPECT_EQ(r.out, "0\n1\n2\n3\n4\n5\n6\n7\n8\n9\n");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_TRUE(leaks_exactly(r, 9, sizeof(elem_int)));
}

TEST_P(elem_demo_build, flushes_each_line_as_it_is_written)
{
    const auto traced = traced_writes(GetParam().path, 1);
    if (!traced) {
        GTEST_SKIP() << "strace is not installed";
    }
    EXPECT_EQ(traced->exit_code, 0);
    ASSERT_EQ(traced->writes.size(), 10U);
    for (std::size_t i = 0; i < traced->writes.size(); ++i) {
        EXPECT_EQ(traced->writes[i], std::to_string(i) + "\n");
    }
}

// The program as users run it; its test build, which also accounts for every
// element and gives new elements and variables a pattern instead of zeros;
// and the delivered main and elem_int objects with another elem module.
INSTANTIATE_TEST_SUITE_P(elem_demo, elem_demo_build,
                         ::testing::Values(build{{"delivered"}, ELEM_DEMO}, build{{"checked"}, ELEM_DEMO_CHECKED},
                                           build{{"with_the_other_elem_module"}, ELEM_DEMO_OTHER_ELEM}),
                         ::testing::PrintToStringParamName());

// An element that cannot be allocated ends the program abnormally, by the
// runtime's std::bad_alloc, before it has written anything.
TEST(elem_demo, every_failing_allocation_ends_the_program_abnormally)
{
    const long allocations = run_program(ELEM_DEMO_CHECKED, "").allocations;
    ASSERT_EQ(allocations, 10);

    for (long k = 1; k <= allocations; ++k) {
        for (const std::string mode : {"FAILALLOC_AT=", "FAILALLOC_FROM="}) {
            SCOPED_TRACE(mode + std::to_string(k));
            const run_result r = run_program(ELEM_DEMO_CHECKED, "", {mode + std::to_string(k)});
            EXPECT_EQ(r.signal, SIGABRT);
            EXPECT_EQ(r.out, "");
            EXPECT_NE(r.err.find("bad_alloc"), std::string::npos) << r.err;
            EXPECT_TRUE(no_memory_errors(r));  // what is left allocated at an abort does not count
        }
    }
}

}  // namespace
