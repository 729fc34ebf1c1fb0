// Wrappers for -Wl,--wrap=malloc,--wrap=calloc,--wrap=free.
#include "failalloc.h"

#include <cstddef>

// NOLINTBEGIN(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)
extern "C" {
void* __real_malloc(std::size_t size);
void* __real_calloc(std::size_t count, std::size_t size);
void __real_free(void* block);

void* __wrap_malloc(std::size_t size)
{
    // next_fails() counts the request even when it is to fail; a forced failure does not reach the
    // real malloc.
    void* block = failalloc::next_fails() ? nullptr : __real_malloc(size);
    if (block != nullptr) {
        failalloc::handed_out(block, size);
    }
    return block;
}

void* __wrap_calloc(std::size_t count, std::size_t size)
{
    void* block = failalloc::next_fails() ? nullptr : __real_calloc(count, size);
    if (block != nullptr) {
        // The product cannot overflow here, since calloc has already refused a count and size that
        // would.
        failalloc::handed_out(block, count * size, false);  // zero-filled, as promised
    }
    return block;
}

void __wrap_free(void* block)
{
    // Taken off the account before the address can be handed out again.
    failalloc::released(block);
    __real_free(block);
}
}
// NOLINTEND(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)
