// An elem module of one's own, written to elem.h: the delivered
// elem_demo_main.o and elem_int.o link with it in place of elem.o.
#include "elem.h"

#include <utility>

elem::elem() noexcept : next(nullptr) {}

elem::~elem() = default;

elem* elem::insert_after(elem* e) noexcept
{
    if (e != nullptr) {
        e->next = std::exchange(next, e);
    }
    return e;
}
