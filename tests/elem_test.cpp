#include "elem.h"
#include "elem_int.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace {

static_assert(!std::is_destructible_v<elem>, "an element is never destroyed as a bare elem");
static_assert(std::is_destructible_v<elem_int>);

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

}  // namespace
