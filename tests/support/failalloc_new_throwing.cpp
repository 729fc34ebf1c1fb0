// Wrapper for -Wl,--wrap=_Znwm, the throwing operator new(std::size_t): a
// failing allocation throws std::bad_alloc, as the real one does.
#include "failalloc.h"

#include <cstddef>
#include <new>

// NOLINTBEGIN(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp,readability-identifier-naming)
extern "C" {
void* __real__Znwm(std::size_t size);

void* __wrap__Znwm(std::size_t size)
{
    if (failalloc::next_fails()) {
        throw std::bad_alloc();
    }
    void* block = __real__Znwm(size);
    failalloc::handed_out(block, size);
    return block;
}
}
// NOLINTEND(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp,readability-identifier-naming)
