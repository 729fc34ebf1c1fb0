// Wrapper for -Wl,--wrap=_ZnwmRKSt9nothrow_t, the non-throwing
// operator new(std::size_t, const std::nothrow_t&).
#include "failalloc.h"

#include <cstddef>
#include <new>

// NOLINTBEGIN(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp,readability-identifier-naming)
extern "C" {
void* __real__ZnwmRKSt9nothrow_t(std::size_t size, const std::nothrow_t& tag) noexcept;

void* __wrap__ZnwmRKSt9nothrow_t(std::size_t size, const std::nothrow_t& tag) noexcept
{
    // This form of new reports failure by returning null, so a forced failure does the same
    // without calling the real operator.
    void* block = failalloc::next_fails() ? nullptr : __real__ZnwmRKSt9nothrow_t(size, tag);
    // Null stays off the account; handed_out() would write its fill pattern through it.
    if (block != nullptr) {
        failalloc::handed_out(block, size);
    }
    return block;
}
}
// NOLINTEND(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp,readability-identifier-naming)
