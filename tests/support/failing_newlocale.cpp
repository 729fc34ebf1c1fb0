// Preloaded into a program (LD_PRELOAD), makes every allocation that
// newlocale(3) asks for fail, as it would with memory exhausted: newlocale
// itself is the C library's, called through, with malloc, calloc and
// realloc failing while it runs. The programs are single-threaded.
#include <dlfcn.h>
#include <locale.h>

#include <cerrno>
#include <cstddef>

// NOLINTBEGIN(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp,readability-inconsistent-declaration-parameter-name)
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
}

namespace {
bool failing = false;

void* failed()
{
    errno = ENOMEM;
    return nullptr;
}
}  // namespace

extern "C" {
void* malloc(std::size_t size)
{
    return failing ? failed() : __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size)
{
    return failing ? failed() : __libc_calloc(count, size);
}

void* realloc(void* block, std::size_t size)
{
    return failing ? failed() : __libc_realloc(block, size);
}

locale_t newlocale(int mask, const char* name, locale_t base)
{
    using function = locale_t (*)(int, const char*, locale_t);
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): dlsym's own type
    static const auto real = reinterpret_cast<function>(dlsym(RTLD_NEXT, "newlocale"));
    failing = true;
    const locale_t made = real(mask, name, base);
    failing = false;
    return made;
}
}
// NOLINTEND(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp,readability-inconsistent-declaration-parameter-name)
