// The interface of the delivered headers as their users rely on it: the
// members with their exact types, noexcept included, and what the classes
// allow and forbid. What must not compile is in rejected.cpp.
#include "capture.h"
#include "elem.h"
#include "elem_int.h"
#include "wenzel.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace {

// wenzel: five members and a read-only accessor of the successor.
static_assert(std::is_same_v<decltype(&wenzel::set_val), void (wenzel::*)(int) noexcept>);
static_assert(std::is_same_v<decltype(&wenzel::add_next), int (wenzel::*)(int) noexcept>);
static_assert(std::is_same_v<decltype(&wenzel::get_val), int (wenzel::*)() const noexcept>);
static_assert(std::is_same_v<decltype(&wenzel::get_next), const wenzel* (wenzel::*)() const noexcept>);
static_assert(std::is_nothrow_default_constructible_v<wenzel>);
static_assert(std::is_nothrow_destructible_v<wenzel>);
static_assert(!std::is_copy_constructible_v<wenzel> && !std::is_copy_assignable_v<wenzel>);
static_assert(!std::is_move_constructible_v<wenzel> && !std::is_move_assignable_v<wenzel>);
static_assert(!std::is_polymorphic_v<wenzel>);

// elem: a link and its members; destroyed only as the class derived from it.
static_assert(std::is_same_v<decltype(&elem::insert_after), elem* (elem::*)(elem*) noexcept>);
static_assert(std::is_same_v<decltype(&elem::get_next), elem* (elem::*)() const noexcept>);
static_assert(std::is_nothrow_default_constructible_v<elem_int>);
static_assert(!std::is_destructible_v<elem>);
static_assert(!std::is_polymorphic_v<elem>);

// elem_int: an elem and an int, and nothing more.
static_assert(std::is_base_of_v<elem, elem_int> && std::is_convertible_v<elem_int*, elem*>);
static_assert(std::is_same_v<decltype(&elem_int::setval), int (elem_int::*)(int) noexcept>);
static_assert(std::is_same_v<decltype(&elem_int::getval), int (elem_int::*)() const noexcept>);
static_assert(std::is_nothrow_destructible_v<elem_int>);
static_assert(!std::is_polymorphic_v<elem_int>);
struct link_and_int {
    elem* link;
    int value;
};
static_assert(sizeof(elem_int) == sizeof(link_and_int) && alignof(elem_int) == alignof(link_and_int),
              "one link and one int, laid out as a struct of the two");

// What a user writes compiles and does what the headers say.
TEST(interface, the_members_are_called_as_the_headers_declare_them)
{
    int stored = 0;
    int placed = -1;
    const wenzel* successor = nullptr;
    capture_output([&] {
        wenzel node;
        node.set_val(3);
        placed = node.add_next(4);
        const wenzel& reading = node;
        stored = reading.get_val();
        successor = reading.get_next();
        EXPECT_NE(successor, nullptr);
        EXPECT_EQ(successor->get_next(), nullptr);
    });
    EXPECT_EQ(stored, 3);
    EXPECT_EQ(placed, 0);

    auto* head = new elem_int;
    auto* second = new elem_int;
    elem* base = head;
    EXPECT_EQ(base->insert_after(second), second);
    EXPECT_EQ(static_cast<const elem*>(head)->get_next(), second);
    EXPECT_EQ(second->setval(9), 9);
    EXPECT_EQ(static_cast<const elem_int*>(second)->getval(), 9);
    delete second;
    delete head;
}

}  // namespace
