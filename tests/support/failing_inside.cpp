// Preloaded into a program (LD_PRELOAD), makes every allocation fail that
// one function of the C library asks for, as it would with memory
// exhausted: LISTS_FAIL_INSIDE names the function, newlocale,
// open_memstream or fopencookie, for every call of it, or as NAME:N for its
// N-th call alone. LISTS_FAIL_INSIDE=mmap, or mmap:N, fails the calls of mmap
// and mremap (counted together) that the program makes, as the recorder
// does for its memory, with ENOMEM. The function itself is the C library's, called through,
// with malloc, calloc and realloc failing while it runs. The programs are
// single-threaded.
#include <dlfcn.h>
#include <locale.h>
#include <sys/mman.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// NOLINTBEGIN(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp,readability-inconsistent-declaration-parameter-name,cppcoreguidelines-pro-type-reinterpret-cast)
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
}

namespace {

bool failing = false;
long mapped = 0;  // calls of mmap and mremap

void* failed()
{
    errno = ENOMEM;
    return nullptr;
}

// The C library's own function of that name, called with allocations
// failing when LISTS_FAIL_INSIDE names it.
// Whether the call of the function name that is being made now fails.
bool chosen(const char* name, long call)
{
    const char* setting = std::getenv("LISTS_FAIL_INSIDE");
    const std::size_t n = std::strlen(name);
    if (setting == nullptr || std::strncmp(setting, name, n) != 0) {
        return false;
    }
    return setting[n] == '\0' || (setting[n] == ':' && std::strtol(setting + n + 1, nullptr, 10) == call);
}

template <class Function, class... Args> auto through(const char* name, long& calls, Args... args)
{
    static_assert(sizeof(Function) == sizeof(void*));
    auto* real = reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
    failing = chosen(name, ++calls);
    auto made = real(args...);
    failing = false;
    return made;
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
    static long calls = 0;
    return through<locale_t (*)(int, const char*, locale_t)>("newlocale", calls, mask, name, base);
}

FILE* open_memstream(char** data, std::size_t* size)
{
    static long calls = 0;
    return through<FILE* (*)(char**, std::size_t*)>("open_memstream", calls, data, size);
}

void* mmap(void* address, std::size_t size, int protection, int flags, int fd, off_t offset)
{
    if (chosen("mmap", ++mapped)) {
        errno = ENOMEM;
        return MAP_FAILED;
    }
    using real_mmap = void* (*)(void*, std::size_t, int, int, int, off_t);
    return reinterpret_cast<real_mmap>(dlsym(RTLD_NEXT, "mmap"))(address, size, protection, flags, fd, offset);
}

void* mremap(void* old, std::size_t old_size, std::size_t size, int flags, ...)
{
    if (chosen("mmap", ++mapped)) {
        errno = ENOMEM;
        return MAP_FAILED;
    }
    using real_mremap = void* (*)(void*, std::size_t, std::size_t, int, ...);
    return reinterpret_cast<real_mremap>(dlsym(RTLD_NEXT, "mremap"))(old, old_size, size, flags);
}

FILE* fopencookie(void* cookie, const char* mode, cookie_io_functions_t functions)
{
    static long calls = 0;
    return through<FILE* (*)(void*, const char*, cookie_io_functions_t)>("fopencookie", calls, cookie, mode, functions);
}
}
// NOLINTEND(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp,readability-inconsistent-declaration-parameter-name,cppcoreguidelines-pro-type-reinterpret-cast)
