// An elem module with the learner's bug of issue 28: insert_after returns e
// without linking it, so that the chain keeps its head alone and the other
// elements are reached by nothing.
#include "elem.h"

elem::elem() noexcept : next(nullptr) {}

elem::~elem() = default;

// NOLINTNEXTLINE(readability-convert-member-functions-to-static): the member that elem.h declares
elem* elem::insert_after(elem* e) noexcept
{
    return e;
}
