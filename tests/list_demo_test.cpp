#include "func.h"
#include "named_case.h"
#include "run.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

// The program as users run it, and its test build, which also accounts for
// every block and gives new blocks and variables a pattern instead of zeros.
const std::vector<std::string> builds = {LIST_DEMO, LIST_DEMO_CHECKED};

std::string lines(const std::vector<int>& values)
{
    std::string text;
    for (int v : values) {
        text += std::to_string(v) + "\n";
    }
    return text;
}

std::string times(int n, const std::string& text)
{
    std::string result;
    for (int i = 0; i < n; ++i) {
        result += text;
    }
    return result;
}

// The whole standard output of a run: five prompts, the list, the search for
// `wanted` through the first `traced` elements, the list after the deletion.
std::string transcript(const std::vector<int>& before, int wanted, std::size_t traced, const std::vector<int>& after)
{
    std::string text = times(5, "Podaj costam:\n") + lines(before);
    text += "Podaj nr elementu kasowanego:Szukam " + std::to_string(wanted) + "\n";
    for (std::size_t i = 0; i < traced; ++i) {
        text += std::to_string(i + 1) + ".a=" + std::to_string(before.at(i)) + "\n";
    }
    return text + lines(after);
}

const std::string no_number = "nie odczytalem liczby \n";
const std::string out_of_range = "liczba poza zakresem \n";
const std::string read_error = "blad odczytu ze standardowego wejscia \n";
const std::string nothing_to_delete = "nie mam czego kasowac \n";
const std::string not_created = "nie utworzylem zmiennej \n";
const std::string nothing_to_attach_to = "nie mam do czego podlaczyc \n";

TEST(list_demo, deletes_the_element_holding_the_value_asked_for)
{
    for (const std::string& program : builds) {
        SCOPED_TRACE(program);
        const run_result r = run_program(program, "10\n20\n30\n40\n50\n30\n");

        EXPECT_EQ(r.out, "Podaj costam:\nPodaj costam:\nPodaj costam:\nPodaj costam:\nPodaj costam:\n"
                         "0\n10\n20\n30\n40\n50\n"
                         "Podaj nr elementu kasowanego:Szukam 30\n1.a=0\n2.a=10\n3.a=20\n4.a=30\n"
                         "0\n10\n20\n40\n50\n");
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.exit_code, 0);
        EXPECT_TRUE(leaks_exactly(r, 5, sizeof(element)));
    }
}

struct dialogue_case : named_case {
    std::string input;
    std::vector<std::string> env;  // allocation failures, for the test build only
    std::vector<int> before;       // the first listing
    int wanted;
    std::size_t traced;
    std::vector<int> after;  // the second listing, which is also what stays allocated
    std::string err;
};

class list_demo_dialogue : public ::testing::TestWithParam<dialogue_case> {};

TEST_P(list_demo_dialogue, writes_exactly_the_expected_streams)
{
    const dialogue_case& c = GetParam();
    for (const std::string& program : builds) {
        if (!c.env.empty() && program != LIST_DEMO_CHECKED) {
            continue;
        }
        SCOPED_TRACE(program);
        const run_result r = run_program(program, c.input, c.env);

        EXPECT_EQ(r.out, transcript(c.before, c.wanted, c.traced, c.after));
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.exit_code, 0);
        EXPECT_TRUE(leaks_exactly(r, c.after.size(), sizeof(element)));
    }
}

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
        dialogue_case{{"anchor_allocation_fails"},
                      "10 20 30 40 50 30\n",
                      {"FAILALLOC_AT=1"},
                      {},
                      30,
                      0,
                      {},
                      times(5, nothing_to_attach_to) + nothing_to_delete},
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

// Every allocation of a run, failing once and failing from there on, in turn.
TEST(list_demo, every_failing_allocation_ends_the_dialogue_as_documented)
{
    const std::string input = "10 20 30 40 50 30\n";
    const std::vector<int> typed = {10, 20, 30, 40, 50};
    const long allocations = run_program(LIST_DEMO_CHECKED, input).allocations;
    ASSERT_EQ(allocations, 6);  // the anchor and five elements

    for (long k = 1; k <= allocations; ++k) {
        for (const std::string mode : {"FAILALLOC_AT=", "FAILALLOC_FROM="}) {
            SCOPED_TRACE(mode + std::to_string(k));
            // The k-th allocation fails; none is tried after it, since every
            // later creation has nothing to attach to.
            std::vector<int> before;
            std::string err;
            if (k == 1) {
                err = times(5, nothing_to_attach_to);
            } else {
                before.push_back(0);
                before.insert(before.end(), typed.begin(), typed.begin() + (k - 2));
                err = not_created + times(static_cast<int>(6 - k), nothing_to_attach_to);
            }
            std::vector<int> after = before;
            std::size_t traced = before.size();
            for (std::size_t i = 0; i < before.size(); ++i) {
                if (before[i] == 30) {
                    traced = i + 1;
                    after.erase(after.begin() + static_cast<std::ptrdiff_t>(i));
                    break;
                }
            }
            if (after.size() == before.size()) {
                err += nothing_to_delete;
            }

            const run_result r = run_program(LIST_DEMO_CHECKED, input, {mode + std::to_string(k)});
            EXPECT_EQ(r.out, transcript(before, 30, traced, after));
            EXPECT_EQ(r.err, err);
            EXPECT_EQ(r.exit_code, 0);
            EXPECT_TRUE(leaks_exactly(r, after.size(), sizeof(element)));
        }
    }
}

// Standard input that cannot be read: each read says so, keeps the value
// before, and the run ends with status 1.
TEST(list_demo, an_input_error_is_reported_at_every_read_and_fails_the_run)
{
    run_options directory;
    directory.stdin_path = "/";
    run_options closed;
    closed.close_stdin = true;
    closed.memcheck = false;  // valgrind's own files would take the free descriptor
    for (const run_options& options : {directory, closed}) {
        for (const std::string& program : builds) {
            SCOPED_TRACE(program + (options.close_stdin ? " with standard input closed" : " reading a directory"));
            const run_result r = run_program(program, options);
            EXPECT_EQ(r.out, transcript({0, 0, 0, 0, 0, 0}, 0, 1, {0, 0, 0, 0, 0}));
            EXPECT_EQ(r.err, times(6, read_error));
            EXPECT_EQ(r.exit_code, 1);
            EXPECT_TRUE(leaks_exactly(r, 5, sizeof(element)));
        }
    }
}

void send(int fd, const std::string& text)
{
    ASSERT_EQ(write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
}

// With both streams on one pipe, as with 2>&1 | less, every message stands
// where the program wrote it, as on a terminal.
struct merged_case : named_case {
    std::string input;
    std::vector<std::string> env;
    std::string log;
};

class list_demo_merged : public ::testing::TestWithParam<merged_case> {};

TEST_P(list_demo_merged, keeps_every_message_in_its_place)
{
    const merged_case& c = GetParam();
    run_options options;
    options.env = c.env;
    options.stderr_to_stdout = true;
    spawned program(LIST_DEMO_CHECKED, options);
    send(program.to_stdin(), c.input);
    const run_result r = program.wait();
    EXPECT_EQ(r.out, c.log);
    EXPECT_EQ(r.exit_code, 0);
}

const std::string prompt = "Podaj costam:";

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
                    prompt + "\n" + times(4, prompt + no_number + "\n") + lines({0, 7, 7, 7, 7, 7}) +
                        "Podaj nr elementu kasowanego:" + no_number + "Szukam 7\n1.a=0\n2.a=7\n" +
                        lines({0, 7, 7, 7, 7})},
        merged_case{{"a_failed_creation_is_reported_after_the_line_end_of_its_prompt"},
                    "10 20 30 40 50 10\n",
                    {"FAILALLOC_AT=3"},
                    prompt + "\n" + prompt + "\n" + not_created + times(3, prompt + "\n" + nothing_to_attach_to) +
                        "0\n10\nPodaj nr elementu kasowanego:Szukam 10\n1.a=0\n2.a=10\n0\n"}),
    ::testing::PrintToStringParamName());

// Standard output is flushed at each prompt and at the end, and nowhere else
// while no message is written: seven writes in all.
TEST(list_demo, writes_its_output_in_seven_writes)
{
    const auto traced = traced_writes(LIST_DEMO, 1, "10 20 30 40 50 30\n");
    if (!traced) {
        GTEST_SKIP() << "strace is not installed";
    }
    EXPECT_EQ(traced->exit_code, 0);
    EXPECT_EQ(traced->writes, (std::vector<std::string>{
                                  "Podaj costam:",
                                  "\nPodaj costam:",
                                  "\nPodaj costam:",
                                  "\nPodaj costam:",
                                  "\nPodaj costam:",
                                  "\n0\n10\n20\n30\n40\n50\nPodaj nr elementu kasowanego:",
                                  "Szukam 30\n1.a=0\n2.a=10\n3.a=20\n4.a=30\n0\n10\n20\n40\n50\n",
                              }));
}

// Reads from fd until text has arrived or a few seconds have passed.
std::string read_until(int fd, const std::string& text)
{
    std::string seen;
    pollfd p{fd, POLLIN, 0};
    while (seen.find(text) == std::string::npos && poll(&p, 1, 5000) > 0) {
        std::string buffer(256, '\0');
        const ssize_t n = read(fd, buffer.data(), buffer.size());
        if (n <= 0) {
            break;
        }
        seen.append(buffer, 0, static_cast<std::size_t>(n));
    }
    return seen;
}

TEST(list_demo, each_prompt_is_written_before_the_program_waits_for_input)
{
    spawned program(LIST_DEMO);

    // Standard output is a pipe here, not a terminal, so nothing but an
    // explicit flush gets a prompt out while the program waits.
    EXPECT_EQ(read_until(program.from_stdout(), prompt), prompt);
    send(program.to_stdin(), "1\n");
    EXPECT_EQ(read_until(program.from_stdout(), "\n" + prompt), "\n" + prompt);
    send(program.to_stdin(), "2 3 4 5\n");
    EXPECT_EQ(read_until(program.from_stdout(), "kasowanego:"),
              times(3, "\n" + prompt) + "\n0\n1\n2\n3\n4\n5\nPodaj nr elementu kasowanego:");
    send(program.to_stdin(), "3\n");

    const run_result r = program.wait();
    EXPECT_EQ(r.out, "Szukam 3\n1.a=0\n2.a=1\n3.a=2\n4.a=3\n0\n1\n2\n4\n5\n");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_TRUE(leaks_exactly(r, 5, sizeof(element)));
}

}  // namespace
