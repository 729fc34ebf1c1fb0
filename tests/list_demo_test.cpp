#include "func.h"
#include "run.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

std::string lines(const std::vector<int>& values)
{
    std::string text;
    for (int v : values) {
        text += std::to_string(v) + "\n";
    }
    return text;
}

// The whole standard output of a run: five prompts, the list, the search for
// `wanted` through the first `traced` elements, the list after the deletion.
std::string transcript(const std::vector<int>& before, int wanted, std::size_t traced, const std::vector<int>& after)
{
    std::string text;
    for (int i = 0; i < 5; ++i) {
        text += "Podaj costam:\n";
    }
    text += lines(before);
    text += "Podaj nr elementu kasowanego:Szukam " + std::to_string(wanted) + "\n";
    for (std::size_t i = 0; i < traced; ++i) {
        text += std::to_string(i + 1) + ".a=" + std::to_string(before.at(i)) + "\n";
    }
    return text + lines(after);
}

constexpr const char* no_number = "nie odczytalem liczby \n";
constexpr const char* out_of_range = "liczba poza zakresem \n";
constexpr const char* nothing_to_delete = "nie mam czego kasowac \n";
constexpr const char* nothing_to_attach_to = "nie mam do czego podlaczyc \n";

std::string times(int n, const std::string& text)
{
    std::string result;
    for (int i = 0; i < n; ++i) {
        result += text;
    }
    return result;
}

TEST(list_demo, deletes_the_element_holding_the_value_asked_for)
{
    const run_result r = run_program(LIST_DEMO, "10\n20\n30\n40\n50\n30\n");

    EXPECT_EQ(r.out, "Podaj costam:\nPodaj costam:\nPodaj costam:\nPodaj costam:\nPodaj costam:\n"
                     "0\n10\n20\n30\n40\n50\n"
                     "Podaj nr elementu kasowanego:Szukam 30\n1.a=0\n2.a=10\n3.a=20\n4.a=30\n"
                     "0\n10\n20\n40\n50\n");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_TRUE(leaks_exactly(r, 5, sizeof(element)));
}

struct dialogue_case {
    const char* name;
    std::string input;
    std::vector<std::string> env;
    std::vector<int> before;  // the first listing
    int wanted;
    std::size_t traced;
    std::vector<int> after;  // the second listing, which is also what stays allocated
    std::string err;
};

void PrintTo(const dialogue_case& c, std::ostream* os)
{
    *os << c.name;
}

class list_demo_dialogue : public ::testing::TestWithParam<dialogue_case> {};

TEST_P(list_demo_dialogue, writes_exactly_the_expected_streams)
{
    const dialogue_case& c = GetParam();
    const run_result r = run_program(c.env.empty() ? LIST_DEMO : LIST_DEMO_FAILALLOC, c.input, c.env);

    EXPECT_EQ(r.out, transcript(c.before, c.wanted, c.traced, c.after));
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_TRUE(leaks_exactly(r, c.after.size(), sizeof(element)));
}

INSTANTIATE_TEST_SUITE_P(
    list_demo, list_demo_dialogue,
    ::testing::Values(
        dialogue_case{
            "all_values_on_one_line", "10 20 30 40 50 30", {}, {0, 10, 20, 30, 40, 50}, 30, 4, {0, 10, 20, 40, 50}, ""},
        dialogue_case{"any_white_space_separates",
                      "1\t2\r\n3\v4\f5\n\n\n  3\n",
                      {},
                      {0, 1, 2, 3, 4, 5},
                      3,
                      4,
                      {0, 1, 2, 4, 5},
                      ""},
        dialogue_case{"zero_matches_the_anchor_and_deletes_the_first_value",
                      "5 0 6 0 7 0\n",
                      {},
                      {0, 5, 0, 6, 0, 7},
                      0,
                      1,
                      {0, 0, 6, 0, 7},
                      ""},
        dialogue_case{"first_value_is_found_after_the_anchor",
                      "10 20 30 40 50 10\n",
                      {},
                      {0, 10, 20, 30, 40, 50},
                      10,
                      2,
                      {0, 20, 30, 40, 50},
                      ""},
        dialogue_case{
            "a_value_typed_twice_is_deleted_once", "7 8 7 9 7 7\n", {}, {0, 7, 8, 7, 9, 7}, 7, 2, {0, 8, 7, 9, 7}, ""},
        dialogue_case{
            "negative_values", "-1 -2 -3 -4 -5 -5\n", {}, {0, -1, -2, -3, -4, -5}, -5, 6, {0, -1, -2, -3, -4}, ""},
        dialogue_case{"value_in_no_element_deletes_nothing",
                      "1 2 3 4 5 99\n",
                      {},
                      {0, 1, 2, 3, 4, 5},
                      99,
                      6,
                      {0, 1, 2, 3, 4, 5},
                      nothing_to_delete},
        dialogue_case{"input_ending_early_searches_the_last_value",
                      "10 20 30 40 50",
                      {},
                      {0, 10, 20, 30, 40, 50},
                      50,
                      6,
                      {0, 10, 20, 30, 40},
                      no_number},
        dialogue_case{"number_followed_by_letters",
                      "12abc\n",
                      {},
                      {0, 12, 12, 12, 12, 12},
                      12,
                      2,
                      {0, 12, 12, 12, 12},
                      times(5, no_number)},
        dialogue_case{"word_in_place_of_the_second_value",
                      "10 abc 20 30 40 50\n",
                      {},
                      {0, 10, 10, 10, 10, 10},
                      10,
                      2,
                      {0, 10, 10, 10, 10},
                      times(5, no_number)},
        dialogue_case{"no_input_at_all_keeps_the_start_value_zero",
                      "",
                      {},
                      {0, 0, 0, 0, 0, 0},
                      0,
                      1,
                      {0, 0, 0, 0, 0},
                      times(6, no_number)},
        dialogue_case{"lone_sign_is_not_a_number",
                      "1 - 2 3 4 5\n",
                      {},
                      {0, 1, 1, 2, 3, 4},
                      5,
                      6,
                      {0, 1, 1, 2, 3, 4},
                      std::string(no_number) + nothing_to_delete},
        dialogue_case{"number_out_of_range_keeps_the_value_before",
                      "1 2 99999999999 4 5 4\n",
                      {},
                      {0, 1, 2, 2, 4, 5},
                      4,
                      5,
                      {0, 1, 2, 2, 5},
                      out_of_range},
        dialogue_case{"limits_of_int",
                      "2147483647 -2147483648 2147483648 -2147483649 +5 -2147483648\n",
                      {},
                      {0, 2147483647, -2147483647 - 1, -2147483647 - 1, -2147483647 - 1, 5},
                      -2147483647 - 1,
                      3,
                      {0, 2147483647, -2147483647 - 1, -2147483647 - 1, 5},
                      std::string(out_of_range) + out_of_range},
        dialogue_case{"leading_zeros_and_long_numbers",
                      "0000000000000000000000012 " + std::string(100, '9') + " 3 4 5 12\n",
                      {},
                      {0, 12, 12, 3, 4, 5},
                      12,
                      2,
                      {0, 12, 3, 4, 5},
                      out_of_range},
        dialogue_case{"anchor_allocation_fails",
                      "10 20 30 40 50 30\n",
                      {"FAILALLOC_AT=1"},
                      {},
                      30,
                      0,
                      {},
                      times(5, nothing_to_attach_to) + nothing_to_delete},
        dialogue_case{"second_element_allocation_fails",
                      "10 20 30 40 50 10\n",
                      {"FAILALLOC_AT=3"},
                      {0, 10},
                      10,
                      2,
                      {0},
                      "nie utworzylem zmiennej \n" + times(3, nothing_to_attach_to)},
        dialogue_case{"last_element_allocation_fails",
                      "10 20 30 40 50 60\n",
                      {"FAILALLOC_AT=6"},
                      {0, 10, 20, 30, 40},
                      60,
                      5,
                      {0, 10, 20, 30, 40},
                      std::string("nie utworzylem zmiennej \n") + nothing_to_delete},
        dialogue_case{"anchor_found_without_a_successor",
                      "10 20 30 40 50 0\n",
                      {"FAILALLOC_FROM=2"},
                      {0},
                      0,
                      1,
                      {0},
                      "nie utworzylem zmiennej \n" + times(4, nothing_to_attach_to) + nothing_to_delete}),
    [](const ::testing::TestParamInfo<dialogue_case>& info) { return info.param.name; });

// Every allocation of a run, failing once and failing from there on, in turn.
TEST(list_demo, every_failing_allocation_ends_the_dialogue_as_documented)
{
    const std::string input = "10 20 30 40 50 30\n";
    const std::vector<int> typed = {10, 20, 30, 40, 50};
    const long allocations = allocation_count(LIST_DEMO_FAILALLOC, input);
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
                err = "nie utworzylem zmiennej \n" + times(static_cast<int>(6 - k), nothing_to_attach_to);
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

            const run_result r = run_program(LIST_DEMO_FAILALLOC, input, {mode + std::to_string(k)});
            EXPECT_EQ(r.out, transcript(before, 30, traced, after));
            EXPECT_EQ(r.err, err);
            EXPECT_EQ(r.exit_code, 0);
            EXPECT_TRUE(leaks_exactly(r, after.size(), sizeof(element)));
        }
    }
}

// Reads from fd until text has arrived or a few seconds have passed.
std::string read_until(int fd, const std::string& text)
{
    std::string seen;
    pollfd p{fd, POLLIN, 0};
    while (seen.find(text) == std::string::npos && poll(&p, 1, 5000) > 0) {
        char buffer[256];
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0) {
            break;
        }
        seen.append(buffer, static_cast<std::size_t>(n));
    }
    return seen;
}

TEST(list_demo, each_prompt_is_written_before_the_program_waits_for_input)
{
    int to_child[2];
    int from_child[2];
    ASSERT_EQ(pipe(to_child), 0);
    ASSERT_EQ(pipe(from_child), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        dup2(to_child[0], 0);
        dup2(from_child[1], 1);
        close(to_child[1]);
        close(from_child[0]);
        setenv("ASAN_OPTIONS", "detect_leaks=0", 1);  // leaks are checked elsewhere
        execl(LIST_DEMO, LIST_DEMO, static_cast<char*>(nullptr));
        _exit(127);
    }
    close(to_child[0]);
    close(from_child[1]);

    // Standard output is a pipe here, not a terminal, so nothing but an
    // explicit flush gets a prompt out while the program waits.
    EXPECT_EQ(read_until(from_child[0], "Podaj costam:"), "Podaj costam:");
    ASSERT_EQ(write(to_child[1], "1\n", 2), 2);
    EXPECT_EQ(read_until(from_child[0], "\nPodaj costam:"), "\nPodaj costam:");
    ASSERT_EQ(write(to_child[1], "2 3 4 5\n", 8), 8);
    EXPECT_EQ(read_until(from_child[0], "kasowanego:"),
              "\nPodaj costam:\nPodaj costam:\nPodaj costam:\n0\n1\n2\n3\n4\n5\nPodaj nr elementu kasowanego:");

    ASSERT_EQ(write(to_child[1], "3\n", 2), 2);
    close(to_child[1]);
    EXPECT_EQ(read_until(from_child[0], "0\n1\n2\n4\n5\n"), "Szukam 3\n1.a=0\n2.a=1\n3.a=2\n4.a=3\n0\n1\n2\n4\n5\n");
    close(from_child[0]);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace
