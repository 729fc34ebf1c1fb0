/*
 * Runs list_demo as a child process on prepared input and compares its output, error messages,
 * exit status and the elements left allocated at exit with exact expectations. A run reads six
 * numbers: five become elements behind an anchor that holds 0, and the sixth is the value to
 * search for and delete. The expected text is put together from the pieces in namespace dialogue,
 * mostly by transcript(), which takes the list before, the value wanted, the number of elements
 * visited and the list after. Parameterized tables vary the input and the failing allocation; the
 * last tests watch when output is written.
 */
#include "dialogue.h"
#include "func.h"
#include "named_case.h"
#include "run.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace dialogue;

// The program as users run it, and its test build, which also accounts for
// every block and gives new blocks and variables a pattern instead of zeros.
const std::vector<std::string> builds = {LIST_DEMO, LIST_DEMO_CHECKED};

TEST(list_demo, deletes_the_element_holding_the_value_asked_for)
{
    // Both programs must give the same streams, so a difference between them shows up under the
    // traced program name.
    for (const std::string& program : builds) {
        SCOPED_TRACE(program);
        const run_result r = run_program(program, "10\n20\n30\n40\n50\n30\n");

        // The count 4 takes in the anchor: the search passes 0, 10 and 20 and stops at 30.
        EXPECT_EQ(r.out, transcript({0, 10, 20, 30, 40, 50}, 30, 4, {0, 10, 20, 40, 50}));
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.exit_code, 0);
        // The list is still allocated when the program ends. Of six elements the deletion freed
        // one, so five must remain; four or six would mean a wrong number of frees.
        EXPECT_TRUE(leaks_exactly(r, 5, sizeof(element)));
    }
}

struct dialogue_case : named_case {
    // Typed as one text: the first five numbers are values to store, the sixth is the one to
    // delete.
    std::string input;
    std::vector<std::string> env;  // allocation failures, for the test build only
    std::vector<int> before;       // the first listing
    // The value the search really uses, which is not always one typed for it: when the sixth read
    // fails, the fifth value is still in place and is searched instead.
    int wanted;
    // Elements visited by the search, the anchor and the match included. With 0 10 20 30 40 50,
    // looking for 30 gives 4, and looking for 99 gives 6, the whole list.
    std::size_t traced;
    std::vector<int> after;  // the second listing, which is also what stays allocated
    // The messages in the order they are written, so failed reads and creations come before a
    // search that finds nothing to delete.
    std::string err;
};

class list_demo_dialogue : public ::testing::TestWithParam<dialogue_case> {};

TEST_P(list_demo_dialogue, writes_exactly_the_expected_streams)
{
    const dialogue_case& c = GetParam();
    for (const std::string& program : builds) {
        // The other build knows nothing of the variables that make allocations fail; it would
        // build the full list and miss the shorter one expected here.
        if (!c.env.empty() && program != LIST_DEMO_CHECKED) {
            continue;
        }
        SCOPED_TRACE(program);
        const run_result r = run_program(program, c.input, c.env);

        EXPECT_EQ(r.out, transcript(c.before, c.wanted, c.traced, c.after));
        EXPECT_EQ(r.err, c.err);
        // Bad numbers, failed allocations and a search without a match are reported but still end
        // with status 0; only an input error gives 1, as tested further down.
        EXPECT_EQ(r.exit_code, 0);
        EXPECT_TRUE(leaks_exactly(r, c.after.size(), sizeof(element)));
    }
}

// A failed read keeps the previous value, which is then stored again. What the read leaves in the
// input decides the rest: in "12abc" the letters stay, so the other five reads all fail on them,
// while a lone sign or a number out of range is used up and the next read goes on behind it. Thus
// "1 - 2 3 4 5" stores 1 1 2 3 4 and searches for 5. A match on the anchor deletes its successor:
// with 5 0 6 0 7 and 0 wanted, 5 goes after one visit. The lowest int is written -2147483647 - 1
// because 2147483648 does not fit an int.
INSTANTIATE_TEST_SUITE_P(
    list_demo, list_demo_dialogue,
    ::testing::Values(
        dialogue_case{{"all_values_on_one_line"},
                      "10 20 30 40 50 30",
                      {},
                      {0, 10, 20, 30, 40, 50},
                      30,
                      4,
                      {0, 10, 20, 40, 50},
                      ""},
        dialogue_case{{"any_white_space_separates"},
                      "1\t2\r\n3\v4\f5\n\n\n  3\n",
                      {},
                      {0, 1, 2, 3, 4, 5},
                      3,
                      4,
                      {0, 1, 2, 4, 5},
                      ""},
        dialogue_case{{"zero_matches_the_anchor_and_deletes_the_first_value"},
                      "5 0 6 0 7 0\n",
                      {},
                      {0, 5, 0, 6, 0, 7},
                      0,
                      1,
                      {0, 0, 6, 0, 7},
                      ""},
        dialogue_case{{"first_value_is_found_after_the_anchor"},
                      "10 20 30 40 50 10\n",
                      {},
                      {0, 10, 20, 30, 40, 50},
                      10,
                      2,
                      {0, 20, 30, 40, 50},
                      ""},
        dialogue_case{{"a_value_typed_twice_is_deleted_once"},
                      "7 8 7 9 7 7\n",
                      {},
                      {0, 7, 8, 7, 9, 7},
                      7,
                      2,
                      {0, 8, 7, 9, 7},
                      ""},
        dialogue_case{
            {"negative_values"}, "-1 -2 -3 -4 -5 -5\n", {}, {0, -1, -2, -3, -4, -5}, -5, 6, {0, -1, -2, -3, -4}, ""},
        dialogue_case{{"value_in_no_element_deletes_nothing"},
                      "1 2 3 4 5 99\n",
                      {},
                      {0, 1, 2, 3, 4, 5},
                      99,
                      6,
                      {0, 1, 2, 3, 4, 5},
                      nothing_to_delete},
        dialogue_case{{"input_ending_early_searches_the_last_value"},
                      "10 20 30 40 50",
                      {},
                      {0, 10, 20, 30, 40, 50},
                      50,
                      6,
                      {0, 10, 20, 30, 40},
                      no_number},
        dialogue_case{{"number_followed_by_letters"},
                      "12abc\n",
                      {},
                      {0, 12, 12, 12, 12, 12},
                      12,
                      2,
                      {0, 12, 12, 12, 12},
                      times(5, no_number)},
        dialogue_case{{"word_in_place_of_the_second_value"},
                      "10 abc 20 30 40 50\n",
                      {},
                      {0, 10, 10, 10, 10, 10},
                      10,
                      2,
                      {0, 10, 10, 10, 10},
                      times(5, no_number)},
        dialogue_case{{"no_input_at_all_keeps_the_start_value_zero"},
                      "",
                      {},
                      {0, 0, 0, 0, 0, 0},
                      0,
                      1,
                      {0, 0, 0, 0, 0},
                      times(6, no_number)},
        dialogue_case{{"lone_sign_is_not_a_number"},
                      "1 - 2 3 4 5\n",
                      {},
                      {0, 1, 1, 2, 3, 4},
                      5,
                      6,
                      {0, 1, 1, 2, 3, 4},
                      no_number + nothing_to_delete},
        dialogue_case{{"number_out_of_range_keeps_the_value_before"},
                      "1 2 99999999999 4 5 4\n",
                      {},
                      {0, 1, 2, 2, 4, 5},
                      4,
                      5,
                      {0, 1, 2, 2, 5},
                      out_of_range},
        dialogue_case{{"limits_of_int"},
                      "2147483647 -2147483648 2147483648 -2147483649 +5 -2147483648\n",
                      {},
                      {0, 2147483647, -2147483647 - 1, -2147483647 - 1, -2147483647 - 1, 5},
                      -2147483647 - 1,
                      3,
                      {0, 2147483647, -2147483647 - 1, -2147483647 - 1, 5},
                      out_of_range + out_of_range},
        dialogue_case{{"leading_zeros_and_long_numbers"},
                      "0000000000000000000000012 " + std::string(100, '9') + " 3 4 5 12\n",
                      {},
                      {0, 12, 12, 3, 4, 5},
                      12,
                      2,
                      {0, 12, 3, 4, 5},
                      out_of_range},
        dialogue_case{{"second_element_allocation_fails"},
                      "10 20 30 40 50 10\n",
                      {"FAILALLOC_AT=3"},
                      {0, 10},
                      10,
                      2,
                      {0},
                      not_created + times(3, nothing_to_attach_to)},
        dialogue_case{{"last_element_allocation_fails"},
                      "10 20 30 40 50 60\n",
                      {"FAILALLOC_AT=6"},
                      {0, 10, 20, 30, 40},
                      60,
                      5,
                      {0, 10, 20, 30, 40},
                      not_created + nothing_to_delete},
        dialogue_case{{"anchor_found_without_a_successor"},
                      "10 20 30 40 50 0\n",
                      {"FAILALLOC_FROM=2"},
                      {0},
                      0,
                      1,
                      {0},
                      not_created + times(4, nothing_to_attach_to) + nothing_to_delete}),
    ::testing::PrintToStringParamName());

// Every allocation of a run, failing once and failing from there on, in
// turn: no allocation is tried after a failure, since every later creation
// has nothing to attach to.
struct failing_case : named_case {
    long allocation;  // the allocation that fails, 1-based
    std::vector<int> before;
    // 0 when the anchor itself could not be created and there is no element to visit.
    std::size_t traced;
    std::vector<int> after;
    std::string err;
};

class list_demo_failing_allocation : public ::testing::TestWithParam<failing_case> {};

TEST_P(list_demo_failing_allocation, ends_the_dialogue_with_the_chain_made_so_far)
{
    const failing_case& c = GetParam();
    // Both modes must give the same result. If a later allocation were tried, the first mode would
    // let it succeed and lengthen the list, and the second would report another failed creation.
    for (const std::string mode : {"FAILALLOC_AT=", "FAILALLOC_FROM="}) {
        SCOPED_TRACE(mode);
        const run_result r =
            run_program(LIST_DEMO_CHECKED, "10 20 30 40 50 30\n", {mode + std::to_string(c.allocation)});
        EXPECT_EQ(r.out, transcript(c.before, 30, c.traced, c.after));
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.exit_code, 0);
        EXPECT_TRUE(leaks_exactly(r, c.after.size(), sizeof(element)));
    }
}

// Allocation 1 is the anchor and allocation n + 1 the nth value. The value that fails gives one
// not_created and each value after it one nothing_to_attach_to: for allocation 4 that is one and
// two. The search is for 30, the third value, so a deletion happens only when allocation 5 or 6 is
// the one that fails.
INSTANTIATE_TEST_SUITE_P(
    list_demo, list_demo_failing_allocation,
    ::testing::Values(
        failing_case{{"the_anchor"}, 1, {}, 0, {}, not_created + times(5, nothing_to_attach_to) + nothing_to_delete},
        failing_case{
            {"the_first_value"}, 2, {0}, 1, {0}, not_created + times(4, nothing_to_attach_to) + nothing_to_delete},
        failing_case{{"the_second_value"},
                     3,
                     {0, 10},
                     2,
                     {0, 10},
                     not_created + times(3, nothing_to_attach_to) + nothing_to_delete},
        failing_case{{"the_third_value"},
                     4,
                     {0, 10, 20},
                     3,
                     {0, 10, 20},
                     not_created + times(2, nothing_to_attach_to) + nothing_to_delete},
        failing_case{{"the_fourth_value"}, 5, {0, 10, 20, 30}, 4, {0, 10, 20}, not_created + nothing_to_attach_to},
        failing_case{{"the_fifth_value"}, 6, {0, 10, 20, 30, 40}, 4, {0, 10, 20, 40}, not_created}),
    ::testing::PrintToStringParamName());

// The table above has a case for every allocation of the run.
TEST(list_demo, allocates_the_anchor_and_one_record_per_value)
{
    // The anchor and five values; reading the sixth number allocates nothing. If this count
    // changes, the table above needs a case for each new allocation.
    EXPECT_EQ(run_program(LIST_DEMO_CHECKED, "10 20 30 40 50 30\n").allocations, 6);
}

// Standard input that cannot be read: each read says so, keeps the value
// before, and the run ends with status 1.
TEST(list_demo, an_input_error_is_reported_at_every_read_and_fails_the_run)
{
    // A directory can be opened but not read, and a closed descriptor cannot be read at all. Both
    // are errors rather than an end of input, which would give no_number and status 0.
    run_options directory;
    directory.stdin_path = "/";
    run_options closed;
    closed.close_stdin = true;
    for (const run_options& options : {directory, closed}) {
        for (const std::string& program : builds) {
            SCOPED_TRACE(program + (options.close_stdin ? " with standard input closed" : " reading a directory"));
            const run_result r = run_program(program, options);
            // The value starts at 0 and no read changes it, so five zeros are stored and 0 is
            // searched. The anchor matches at once and its successor is deleted, leaving five
            // elements.
            EXPECT_EQ(r.out, transcript({0, 0, 0, 0, 0, 0}, 0, 1, {0, 0, 0, 0, 0}));
            EXPECT_EQ(r.err, times(6, read_error));
            EXPECT_EQ(r.exit_code, 1);
            EXPECT_TRUE(leaks_exactly(r, 5, sizeof(element)));
        }
    }
}

// With both streams on one pipe, as with 2>&1 | less, every message stands
// where the program wrote it, as on a terminal.
struct merged_case : named_case {
    std::string input;
    std::vector<std::string> env;
    // Both streams in one text, in the order written; there is no separate error text to compare.
    std::string log;
};

class list_demo_merged : public ::testing::TestWithParam<merged_case> {};

TEST_P(list_demo_merged, keeps_every_message_in_its_place)
{
    const merged_case& c = GetParam();
    run_options options;
    options.env = c.env;
    options.stderr_to_stdout = true;
    // The test build serves all the cases because one of them makes an allocation fail.
    spawned program(LIST_DEMO_CHECKED, options);
    ASSERT_TRUE(program.send(c.input));
    const run_result r = program.wait();
    EXPECT_EQ(r.out, c.log);
    EXPECT_EQ(r.exit_code, 0);
}

// When a message falls inside the dialogue, transcript() cannot supply the whole text. The first
// case gives it an empty second listing and adds the message and the listing by hand; the others
// are built prompt by prompt. A read error message stands before the line end of its prompt, a
// creation error after it.
INSTANTIATE_TEST_SUITE_P(
    list_demo, list_demo_merged,
    ::testing::Values(
        merged_case{{"nothing_to_delete_follows_the_search"},
                    "1 2 3 4 5 9\n",
                    {},
                    transcript({0, 1, 2, 3, 4, 5}, 9, 6, {}) + nothing_to_delete + lines({0, 1, 2, 3, 4, 5})},
        merged_case{{"a_failed_read_is_reported_before_the_line_end_of_its_prompt"},
                    "7 x\n",
                    {},
                    prompt + "\n" + times(4, prompt + no_number + "\n") + lines({0, 7, 7, 7, 7, 7}) + delete_prompt +
                        no_number + search(7, {0, 7}, 2) + lines({0, 7, 7, 7, 7})},
        merged_case{{"a_failed_creation_is_reported_after_the_line_end_of_its_prompt"},
                    "10 20 30 40 50 10\n",
                    {"FAILALLOC_AT=3"},
                    prompt + "\n" + prompt + "\n" + not_created + times(3, prompt + "\n" + nothing_to_attach_to) +
                        "0\n10\n" + delete_prompt + search(10, {0, 10}, 2) + "0\n"}),
    ::testing::PrintToStringParamName());

// Standard output is flushed at each prompt and at the end, and nowhere else
// while no message is written: seven writes in all.
TEST(list_demo, writes_its_output_in_seven_writes)
{
    const auto traced = traced_writes(LIST_DEMO, 1, "10 20 30 40 50 30\n");
    // The skip leaves the test here, so the result is used below only when there is one.
    if (!traced) {
        GTEST_SKIP() << "strace is not installed";
    }
    EXPECT_EQ(traced->exit_code, 0);
    // The line end after each prompt is not flushed by itself but goes out with the next prompt,
    // which is why the later writes begin with one.
    EXPECT_EQ(traced->writes, (std::vector<std::string>{
                                  prompt,
                                  "\n" + prompt,
                                  "\n" + prompt,
                                  "\n" + prompt,
                                  "\n" + prompt,
                                  "\n0\n10\n20\n30\n40\n50\n" + delete_prompt,
                                  search(30, {0, 10, 20, 30}, 4) + lines({0, 10, 20, 40, 50}),
                              }));
}

TEST(list_demo, each_prompt_is_written_before_the_program_waits_for_input)
{
    spawned program(LIST_DEMO);

    // Standard output is a pipe here, not a terminal, so nothing but an
    // explicit flush gets a prompt out while the program waits.
    EXPECT_EQ(program.read_until(prompt), prompt);
    ASSERT_TRUE(program.send("1\n"));
    EXPECT_EQ(program.read_until("\n" + prompt), "\n" + prompt);
    ASSERT_TRUE(program.send("2 3 4 5\n"));
    // Four values arrive at once, but the prompt for the second was already read above. Three
    // prompts remain, for the third to the fifth, and then the line end of the last one before the
    // listing.
    EXPECT_EQ(program.read_until(delete_prompt), times(3, "\n" + prompt) + "\n0\n1\n2\n3\n4\n5\n" + delete_prompt);
    ASSERT_TRUE(program.send("3\n"));

    const run_result r = program.wait();
    // Only what read_until() has not already taken is left in the output here: the search and the
    // second listing.
    EXPECT_EQ(r.out, search(3, {0, 1, 2, 3}, 4) + lines({0, 1, 2, 4, 5}));
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_TRUE(leaks_exactly(r, 5, sizeof(element)));
}

}  // namespace
