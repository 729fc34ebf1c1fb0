/*
 * Checks a self-narrating linked chain of integers through what it writes to standard error, what
 * its calls return and how it is torn down. A table of cases drives one parameterized test: each
 * case's operations run on a fresh node inside a capture, and the captured text, the return codes
 * and an injected allocation failure are weighed together. Two further tests read a chain built on
 * the heap and require the reading itself to be silent. Expected texts are composed from the
 * narration helpers, so a case states the order of events rather than the wording.
 */
#include "capture.h"
#include "failalloc.h"
#include "named_case.h"
#include "narration.h"
#include "wenzel.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

namespace {

using namespace narration;

static_assert(!std::is_copy_constructible_v<wenzel> && !std::is_copy_assignable_v<wenzel>,
              "a successor has exactly one owner");
// This also rules out a virtual destructor, since one alone would make the type polymorphic.
static_assert(!std::is_polymorphic_v<wenzel>, "no virtual members");

struct op {
    enum { set, add } member;
    int value;
};

struct chain_case : named_case {
    std::vector<op> ops;           // applied to a fresh node, which is then destroyed
    long failing_allocation;       // the successor allocation that fails, 1-based; 0 for none
    // set_val adds no entry here, so when its successor cannot be allocated only the narration
    // shows it. An add_next gives 0 on success and 1 on a failed allocation.
    std::vector<int> add_results;  // what each add_next returned, in order
    std::string narration;         // standard error, teardown included
};

class wenzel_chain : public ::testing::TestWithParam<chain_case> {
protected:
    // Runs even when an assertion fails, so a failure still armed by one case cannot reach the
    // next.
    void TearDown() override { failalloc::reset(); }
};

TEST_P(wenzel_chain, narrates_every_step_and_tears_down_from_the_front)
{
    const chain_case& c = GetParam();
    std::vector<int> results;
    const captured output = capture_output([&] {
        // The node lives inside the lambda so that its destructor runs, and narrates, before the
        // capture ends. The failure is armed only after it is constructed, which leaves successors
        // as what the count is meant for.
        wenzel root;
        failalloc::fail_at(c.failing_allocation);
        for (const op& o : c.ops) {
            if (o.member == op::set) {
                root.set_val(o.value);
            } else {
                results.push_back(root.add_next(o.value));
            }
        }
    });

    EXPECT_EQ(output.err, latin2(c.narration));
    EXPECT_EQ(output.out, "");
    EXPECT_EQ(results, c.add_results);
}

// A stored 0 leaves a node empty: after set 0 and set 4 the single node holds 4. add_next never
// fills the node it is called on, so add 8 then set 4 tears down as 4, 8. Only one allocation
// fails per case: with 5, 3 in place, add 1 fails at the second successor and returns 1 through
// the root, then set 2 succeeds and the chain ends as 5, 3, 2.
INSTANTIATE_TEST_SUITE_P(
    wenzel, wenzel_chain,
    ::testing::Values(
        chain_case{{"fresh_node"}, {}, 0, {}, created() + teardown({0})},
        chain_case{{"empty_node_stores_the_value"}, {{op::set, 5}}, 0, {}, created() + stored(5) + teardown({5})},
        chain_case{{"zero_counts_as_empty"},
                   {{op::set, 0}, {op::set, 4}},
                   0,
                   {},
                   created() + stored(0) + stored(4) + teardown({4})},
        chain_case{{"negative_value_is_stored"},
                   {{op::set, -3}, {op::set, 2}},
                   0,
                   {},
                   created() + stored(-3) + appended(2, 1) + teardown({-3, 2})},
        chain_case{{"full_node_creates_a_successor"},
                   {{op::set, 5}, {op::set, 3}},
                   0,
                   {},
                   created() + stored(5) + found_a_value() + created() + stored(3) + teardown({5, 3})},
        chain_case{{"value_travels_to_the_end"},
                   {{op::set, 5}, {op::set, 3}, {op::set, 1}},
                   0,
                   {},
                   created() + stored(5) + appended(3, 1) + found_a_value() + passed_on(1) + created() + stored(1) +
                       teardown({5, 3, 1})},
        chain_case{{"add_next_on_an_empty_node"},
                   {{op::add, 8}, {op::set, 4}},
                   0,
                   {0},
                   created() + created() + stored(8) + stored(4) + teardown({4, 8})},
        chain_case{{"add_next_delegates_to_the_end"},
                   {{op::set, 9}, {op::set, 8}, {op::add, 7}},
                   0,
                   {0},
                   created() + stored(9) + appended(8, 1) + passed_on(7) + created() + stored(7) + teardown({9, 8, 7})},
        chain_case{{"first_successor_cannot_be_allocated"},
                   {{op::set, 5}, {op::set, 3}, {op::add, 3}},
                   1,
                   {0},
                   created() + stored(5) + found_a_value() + no_new_node() + created() + stored(3) + teardown({5, 3})},
        chain_case{{"failure_is_passed_back_through_delegation"},
                   {{op::set, 5}, {op::set, 3}, {op::add, 1}, {op::set, 2}},
                   2,
                   {1},
                   created() + stored(5) + appended(3, 1) + passed_on(1) + no_new_node() + appended(2, 2) +
                       teardown({5, 3, 2})},
        chain_case{{"node_recovers_after_a_failed_allocation"},
                   {{op::set, 5}, {op::add, 1}, {op::set, 2}, {op::add, 3}},
                   1,
                   {1, 0},
                   created() + stored(5) + no_new_node() + appended(2, 1) + passed_on(3) + created() + stored(3) +
                       teardown({5, 2, 3})}),
    ::testing::PrintToStringParamName());

TEST(wenzel, get_val_returns_the_value_of_this_node_and_writes_nothing)
{
    // Heap nodes outlive the capture that builds them, which keeps the narration of construction
    // and teardown out of the one around the reads.
    wenzel* root = nullptr;
    wenzel* fresh = nullptr;
    capture_output([&] {
        root = new wenzel;
        root->set_val(5);
        root->set_val(3);
        fresh = new wenzel;
    });
    // Starting from -1 lets the expected 0 of the fresh node prove that get_val supplied it.
    int value = -1;
    int fresh_value = -1;
    const captured reading = capture_output([&] {
        value = root->get_val();
        fresh_value = fresh->get_val();
    });
    capture_output([&] {
        delete root;
        delete fresh;
    });

    EXPECT_EQ(value, 5);
    EXPECT_EQ(fresh_value, 0);
    EXPECT_EQ(reading.err, "");
    EXPECT_EQ(reading.out, "");
}

TEST(wenzel, get_next_walks_the_chain_to_null_at_the_last_node_and_writes_nothing)
{
    wenzel* root = nullptr;
    capture_output([&] {
        root = new wenzel;
        root->set_val(5);
        root->set_val(3);
        root->add_next(1);
    });
    std::vector<int> values;
    const wenzel* last = nullptr;
    const captured reading = capture_output([&] {
        for (const wenzel* node = root; node != nullptr; node = node->get_next()) {
            values.push_back(node->get_val());
            last = node;
        }
    });
    // Must be read before the chain is deleted. The root is not null, so the loop ran at least
    // once and last points to a node.
    const wenzel* after_last = last->get_next();
    // Deleting the root is enough, as each node's successor goes with it; the checks below use
    // only copied values and a pointer that is compared, not followed.
    capture_output([&] { delete root; });

    EXPECT_EQ(values, (std::vector<int>{5, 3, 1}));
    EXPECT_EQ(after_last, nullptr);
    EXPECT_EQ(reading.err, "");
    EXPECT_EQ(reading.out, "");
}

}  // namespace
