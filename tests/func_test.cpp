/*
 * Tests four functions on singly linked chains of malloc'd records: creating a record after a
 * given one, printing, searching for the record before a match, and deleting the record after a
 * given one. Most tests build a list with a small owning helper, call one function and read the
 * values back through the links, so a wrong link shows up as a wrong sequence. Output is captured
 * and compared with expected dialogue texts, and allocation failures are armed per test and
 * cleared by the fixture.
 */
#include "capture.h"
#include "dialogue.h"
#include "failalloc.h"
#include "func.h"
#include "named_case.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Owns a chain built from values; frees every record it still reaches.
class chain {
public:
    explicit chain(const std::vector<int>& values)
    {
        // Points at the link to fill next: first_ at the start, then the next field of the newest
        // record. This way the first record needs no special case, and an empty vector leaves
        // first_ null.
        element** link = &first_;
        for (int v : values) {
            // The result is not checked for null, so a list must be built before a failure is
            // armed with failalloc::fail_at.
            auto* e = static_cast<element*>(std::malloc(sizeof(element)));
            e->a = v;
            e->next = nullptr;
            *link = e;
            link = &e->next;
        }
    }
    ~chain()
    {
        while (first_ != nullptr) {
            // The successor is read before the free, because the record's memory may not be
            // touched afterwards.
            element* next = first_->next;
            std::free(first_);
            first_ = next;
        }
    }
    // A copy would hold the same first_ and free the same records a second time.
    chain(const chain&) = delete;
    chain& operator=(const chain&) = delete;

    element* first() const { return first_; }

    // Index 0 is the first record. The walk has no end check, so index must be less than the
    // number of records.
    element* at(int index) const
    {
        element* e = first_;
        for (int i = 0; i < index; ++i) {
            e = e->next;
        }
        return e;
    }

    std::vector<int> values() const
    {
        std::vector<int> result;
        for (const element* e = first_; e != nullptr; e = e->next) {
            result.push_back(e->a);
        }
        return result;
    }

private:
    element* first_ = nullptr;
};

class func : public ::testing::Test {
protected:
    // Runs even when an ASSERT leaves the test body early, so an armed failure doesn't reach the
    // next test.
    void TearDown() override { failalloc::reset(); }
};

TEST_F(func, utworz_elem_links_a_new_last_element)
{
    chain list({0, 10});
    element* created = nullptr;
    // The new record becomes reachable from the list, whose destructor then frees it.
    const captured output = capture_output([&] { created = utworz_elem(5, list.at(1)); });

    ASSERT_NE(created, nullptr);
    EXPECT_EQ(list.at(1)->next, created);
    EXPECT_EQ(created->a, 5);
    EXPECT_EQ(created->next, nullptr);
    EXPECT_EQ(list.values(), (std::vector<int>{0, 10, 5}));
    EXPECT_EQ(output.out, "");
    EXPECT_EQ(output.err, "");
}

TEST_F(func, utworz_elem_overwrites_the_successor_of_prev)
{
    chain list({0, 10});
    element* old_successor = list.at(1);
    element* created = utworz_elem(5, list.first());

    EXPECT_EQ(list.first()->next, created);
    EXPECT_EQ(list.values(), (std::vector<int>{0, 5}));
    // Record 10 is no longer reachable from the list, so its destructor will miss it and the test
    // frees it here.
    std::free(old_successor);
}

TEST_F(func, utworz_elem_without_prev_allocates_nothing)
{
    failalloc::reset();
    element unchanged{};
    // Starts non-null, so the null expected below can only come from the call.
    element* created = &unchanged;
    const captured output = capture_output([&] { created = utworz_elem(7, nullptr); });

    EXPECT_EQ(created, nullptr);
    EXPECT_EQ(failalloc::count(), 0);
    EXPECT_EQ(output.err, dialogue::nothing_to_attach_to);
    EXPECT_EQ(output.out, "");
}

TEST_F(func, utworz_elem_reports_a_failed_allocation_and_changes_nothing)
{
    chain list({0, 10});
    failalloc::fail_at(1);
    element* created = list.first();
    const captured output = capture_output([&] { created = utworz_elem(5, list.at(1)); });

    EXPECT_EQ(created, nullptr);
    EXPECT_EQ(output.err, dialogue::not_created);
    EXPECT_EQ(output.out, "");
    EXPECT_EQ(list.values(), (std::vector<int>{0, 10}));
}

// Nothing is changed: a record that already has a successor keeps it.
TEST_F(func, utworz_elem_that_fails_after_a_record_with_a_successor_keeps_the_chain)
{
    chain list({0, 10, 20});
    failalloc::fail_at(1);
    element* created = list.first();
    const captured output = capture_output([&] { created = utworz_elem(5, list.first()); });

    EXPECT_EQ(created, nullptr);
    EXPECT_EQ(output.err, dialogue::not_created);
    EXPECT_EQ(list.first()->next, list.at(1));
    EXPECT_EQ(list.values(), (std::vector<int>{0, 10, 20}));
}

TEST_F(func, pokaz_writes_one_value_per_line)
{
    chain list({0, -10, 20});
    EXPECT_EQ(capture_output([&] { pokaz(list.first()); }).out, "0\n-10\n20\n");
    EXPECT_EQ(capture_output([] { pokaz(nullptr); }).out, "");
}

struct search_case : named_case {
    std::vector<int> values;
    int wanted;
    std::string trace;
    // A match at index 2 gives 1; a match at index 0 has no predecessor and gives 0, the first
    // element itself.
    int returned;  // index of the element returned, -1 for null
};

class szukaj_pelem_test : public ::testing::TestWithParam<search_case> {};

TEST_P(szukaj_pelem_test, traces_the_visited_elements_and_returns_the_one_before_the_match)
{
    const search_case& c = GetParam();
    chain list(c.values);
    element* found = list.first();
    const captured output = capture_output([&] { found = szukaj_pelem(c.wanted, list.first()); });

    EXPECT_EQ(output.out, c.trace);
    EXPECT_EQ(output.err, "");
    EXPECT_EQ(found, c.returned < 0 ? nullptr : list.at(c.returned));
    EXPECT_EQ(list.values(), c.values);
}

INSTANTIATE_TEST_SUITE_P(
    func, szukaj_pelem_test,
    ::testing::Values(
        search_case{{"match_in_the_middle"}, {0, 10, 20, 30}, 20, dialogue::search(20, {0, 10, 20, 30}, 3), 1},
        search_case{{"no_match"}, {0, 10, 20}, 99, dialogue::search(99, {0, 10, 20}, 3), -1},
        search_case{{"first_element_matches"}, {0, 10}, 0, dialogue::search(0, {0, 10}, 1), 0},
        search_case{{"second_element_matches"}, {0, 10}, 10, dialogue::search(10, {0, 10}, 2), 0},
        search_case{{"first_of_several_matches"}, {0, 7, 8, 7}, 7, dialogue::search(7, {0, 7, 8, 7}, 2), 0},
        search_case{{"last_element_matches"}, {1, 2, 3}, 3, dialogue::search(3, {1, 2, 3}, 3), 1},
        search_case{{"negative_value"}, {0, -5}, -5, dialogue::search(-5, {0, -5}, 2), 0},
        search_case{{"empty_list"}, {}, 5, dialogue::search(5, {}, 0), -1}),
    ::testing::PrintToStringParamName());

TEST_F(func, kasuj_unlinks_and_frees_the_element_after_prev)
{
    chain list({0, 10, 20, 30});
    kasuj(list.at(1));
    EXPECT_EQ(list.values(), (std::vector<int>{0, 10, 30}));

    // The successor of 10 is now 30, the last record, so this call must leave 10 ending the list.
    kasuj(list.at(1));
    EXPECT_EQ(list.values(), (std::vector<int>{0, 10}));
    EXPECT_EQ(list.at(1)->next, nullptr);
}

TEST_F(func, kasuj_without_a_successor_changes_nothing)
{
    chain list({0, 10});
    kasuj(list.at(1));
    kasuj(nullptr);
    EXPECT_EQ(list.values(), (std::vector<int>{0, 10}));
}

}  // namespace
