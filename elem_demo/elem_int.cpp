/*
 * Stores an int beside the inherited link and checks the object's size at compile time.
 */
#include "elem_int.h"

#include "gdb_printers.h"

#include <type_traits>

namespace {
// Its sizeof includes any tail padding, so the check needs no fixed number.
struct link_and_int {
    elem* link;
    int value;
};
}  // namespace

static_assert(sizeof(elem_int) == sizeof(link_and_int), "an elem_int is one link and one int and nothing more");
static_assert(!std::is_polymorphic_v<elem_int>, "no virtual members");

elem_int::elem_int() noexcept = default;

elem_int::~elem_int() = default;

int elem_int::setval(int v) noexcept
{
    val = v;
    return val;
}

int elem_int::getval() const noexcept
{
    return val;
}
