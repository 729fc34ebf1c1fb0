#include "elem.h"
#include "elem_int.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <type_traits>
#include <utility>

namespace {

static_assert(!std::is_destructible_v<elem>, "an element is never destroyed as a bare elem");
static_assert(std::is_destructible_v<elem_int>);
static_assert(std::is_nothrow_copy_constructible_v<elem_int> && std::is_nothrow_copy_assignable_v<elem_int>,
              "copying keeps its defaults");

TEST(elem, setval_stores_and_returns_the_value)
{
    elem_int e;
    EXPECT_EQ(e.getval(), 0);
    EXPECT_EQ(e.setval(7), 7);
    EXPECT_EQ(e.getval(), 7);
    EXPECT_EQ(e.setval(-2147483647 - 1), -2147483647 - 1);
    EXPECT_EQ(e.getval(), -2147483647 - 1);
}

TEST(elem, a_new_element_ends_its_chain)
{
    const elem_int e;
    EXPECT_EQ(e.get_next(), nullptr);
}

TEST(elem, insert_after_the_last_element_appends)
{
    elem_int a;
    elem_int b;
    EXPECT_EQ(a.insert_after(&b), &b);
    EXPECT_EQ(a.get_next(), &b);
    EXPECT_EQ(b.get_next(), nullptr);
}

TEST(elem, insert_after_in_the_middle_keeps_the_rest_behind_the_new_element)
{
    elem_int a;
    elem_int b;
    elem_int c;
    a.insert_after(&c);
    EXPECT_EQ(a.insert_after(&b), &b);
    EXPECT_EQ(a.get_next(), &b);
    EXPECT_EQ(b.get_next(), &c);
    EXPECT_EQ(c.get_next(), nullptr);
}

TEST(elem, insert_after_with_null_changes_nothing)
{
    elem_int a;
    elem_int b;
    a.insert_after(&b);
    EXPECT_EQ(a.insert_after(nullptr), nullptr);
    EXPECT_EQ(a.get_next(), &b);
    EXPECT_EQ(b.get_next(), nullptr);
}

// Copying keeps the defaults, and moving is copying: the copy holds the
// value and links to the successor of the original, and the chain is as
// it was, nothing linking to the copy.
TEST(elem, a_copy_or_a_move_takes_the_value_and_the_link_and_leaves_the_chain)
{
    elem_int a;
    elem_int b;
    a.insert_after(&b);
    a.setval(4);

    const elem_int copy(a);
    elem_int assigned;
    assigned.setval(9);
    assigned = a;
    elem_int source(a);
    const elem_int moved(std::move(source));  // NOLINT(performance-move-const-arg): a move is a copy here
    elem_int move_assigned;
    elem_int other(a);
    move_assigned = std::move(other);  // NOLINT(performance-move-const-arg): a move is a copy here

    for (const elem_int* e : std::initializer_list<const elem_int*>{&copy, &assigned, &moved, &move_assigned}) {
        EXPECT_EQ(e->getval(), 4);
        EXPECT_EQ(e->get_next(), &b);
    }
    EXPECT_EQ(a.getval(), 4);
    EXPECT_EQ(a.get_next(), &b);
    EXPECT_EQ(b.get_next(), nullptr);
}

}  // namespace
