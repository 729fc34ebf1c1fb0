// A second elem module, for tests only: insert_after returns the element it
// is called on and keeps that element's former successor behind the argument,
// so that elements follow the head in the reverse order of their insertion.
#include "elem.h"

elem::elem() noexcept : next(nullptr) {}

elem::~elem() = default;

elem* elem::insert_after(elem* e) noexcept
{
    e->next = next;
    next = e;
    return this;
}
