// An elem module with the other bug of issue 28: insert_after links e back
// to this element instead of after it, so that each new element points to
// the one before and nothing reaches them from the head.
#include "elem.h"

elem::elem() noexcept : next(nullptr) {}

elem::~elem() = default;

elem* elem::insert_after(elem* e) noexcept
{
    if (e != nullptr) {
        e->next = this;
    }
    return e;
}
