#include "elem_int.h"
#include "run.h"

#include <gtest/gtest.h>

#include <csignal>
#include <ostream>
#include <string>
#include <vector>

namespace {

struct build {
    const char* name;
    const char* path;  // cppcheck-suppress unusedStructMember ; read through GetParam()
};

void PrintTo(const build& b, std::ostream* os)
{
    *os << b.name;
}

class elem_demo : public ::testing::TestWithParam<build> {};

TEST_P(elem_demo, numbers_ten_elements_and_leaves_nine_allocated)
{
    const run_result r = run_program(GetParam().path, "");
    EXPECT_EQ(r.out, "0\n1\n2\n3\n4\n5\n6\n7\n8\n9\n");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_TRUE(leaks_exactly(r, 9, sizeof(elem_int)));
}

TEST_P(elem_demo, flushes_each_line_as_it_is_written)
{
    const auto writes = traced_writes(GetParam().path, 1);
    if (!writes) {
        GTEST_SKIP() << "strace is not installed";
    }
    ASSERT_EQ(writes->size(), 10U);
    for (std::size_t i = 0; i < writes->size(); ++i) {
        EXPECT_EQ((*writes)[i], std::to_string(i) + "\n");
    }
}

// An element that cannot be allocated ends the program abnormally, before it
// has written anything.
TEST(elem_demo_allocation, every_failing_allocation_ends_the_program_abnormally)
{
    const long allocations = allocation_count(ELEM_DEMO_FAILALLOC, "");
    ASSERT_EQ(allocations, 10);

    for (long k = 1; k <= allocations; ++k) {
        for (const std::string mode : {"FAILALLOC_AT=", "FAILALLOC_FROM="}) {
            SCOPED_TRACE(mode + std::to_string(k));
            const run_result r = run_program(ELEM_DEMO_FAILALLOC, "", {mode + std::to_string(k)});
            EXPECT_EQ(r.signal, SIGABRT);
            EXPECT_EQ(r.out, "");
            EXPECT_EQ(r.err, "terminate called after throwing an instance of 'std::bad_alloc'\n"
                             "  what():  std::bad_alloc\n");
            EXPECT_TRUE(no_memory_errors(r));  // what is left allocated at an abort does not count
        }
    }
}

INSTANTIATE_TEST_SUITE_P(elem_demo, elem_demo,
                         ::testing::Values(build{"delivered", ELEM_DEMO},
                                           build{"with_the_other_elem_module", ELEM_DEMO_OTHER_ELEM}),
                         [](const ::testing::TestParamInfo<build>& info) { return info.param.name; });

}  // namespace
