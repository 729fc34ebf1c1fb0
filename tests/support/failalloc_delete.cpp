// Wrappers for -Wl,--wrap=_ZdlPv,--wrap=_ZdlPvm, operator delete(void*) and
// the sized operator delete(void*, std::size_t).
#include "failalloc.h"

#include <cstddef>

// NOLINTBEGIN(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp,readability-identifier-naming)
extern "C" {
void __real__ZdlPv(void* block) noexcept;
void __real__ZdlPvm(void* block, std::size_t size) noexcept;

void __wrap__ZdlPv(void* block) noexcept
{
    failalloc::released(block);
    __real__ZdlPv(block);
}

void __wrap__ZdlPvm(void* block, std::size_t size) noexcept
{
    failalloc::released(block);
    __real__ZdlPvm(block, size);
}
}
// NOLINTEND(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp,readability-identifier-naming)
