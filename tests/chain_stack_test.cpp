// The stack that a chain needs, as wenzel.h states it: the teardown recurses
// once per node, 32 bytes a node in an optimised build and 48 without, so
// that a thread stack of 64 KiB holds some 1,800 nodes and one of 128 KiB
// some 3,850.
#include "run.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace {

// Whether a chain of n nodes is torn down in a thread stack of size bytes.
bool fits(long n, long size)
{
    run_options options;
    options.args = {std::to_string(n), std::to_string(size)};
    options.stderr_path = "/dev/null";
    const run_result r = run_program(STACK_PROBE, options);
    if (r.exit_code != 0 && r.signal == 0) {
        throw std::runtime_error("the probe could not start its thread");
    }
    return r.exit_code == 0;
}

// The longest chain that fits in a thread stack of size bytes.
long longest_chain(long size)
{
    long fitting = 1;
    long failing = 20000;
    while (failing - fitting > 1) {
        const long middle = (fitting + failing) / 2;
        (fits(middle, size) ? fitting : failing) = middle;
    }
    return fitting;
}

TEST(chain_stack, grows_by_the_stated_bytes_a_node)
{
    if (BYTES_A_NODE == 0) {
        GTEST_SKIP() << "this build's frames are not those of the delivered object: a sanitizer's are larger";
    }
    if (const char* memcheck = std::getenv("LISTS_TEST_MEMCHECK"); memcheck != nullptr && *memcheck != '\0') {
        GTEST_SKIP() << "valgrind gives threads stacks of its own";
    }
    const long in_64k = longest_chain(64L * 1024);
    const long in_128k = longest_chain(128L * 1024);
    EXPECT_EQ(64L * 1024 / (in_128k - in_64k), BYTES_A_NODE) << in_64k << " and " << in_128k << " nodes";
    if (BYTES_A_NODE == 32) {
        EXPECT_LE(std::labs(in_64k - 1800), 50) << in_64k;
        EXPECT_LE(std::labs(in_128k - 3850), 50) << in_128k;
    }
}

}  // namespace
