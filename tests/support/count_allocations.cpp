// Preloaded into a program (LD_PRELOAD), counts its calls of malloc, calloc,
// realloc and free and writes the four numbers, at exit, to the file that
// LISTS_COUNT_FILE names: for the test that recording takes no memory of the
// program's.
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>

// NOLINTBEGIN(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp,readability-inconsistent-declaration-parameter-name)
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void __libc_free(void* block);
}

namespace {

long counts[4];

struct report {
    report() = default;
    report(const report&) = delete;
    report& operator=(const report&) = delete;
    report(report&&) = delete;
    report& operator=(report&&) = delete;
    ~report()
    {
        const char* path = std::getenv("LISTS_COUNT_FILE");
        if (path == nullptr) {
            return;
        }
        char line[128];
        const int n = std::snprintf(line, sizeof line, "%ld %ld %ld %ld\n", counts[0], counts[1], counts[2], counts[3]);
        const int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0 && n > 0) {
            (void)!::write(fd, line, static_cast<std::size_t>(n));
            ::close(fd);
        }
    }
} at_exit;

}  // namespace

extern "C" {
void* malloc(std::size_t size)
{
    ++counts[0];
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size)
{
    ++counts[1];
    return __libc_calloc(count, size);
}
void* realloc(void* block, std::size_t size)
{
    ++counts[2];
    return __libc_realloc(block, size);
}
void free(void* block)
{
    ++counts[3];
    __libc_free(block);
}
}
// NOLINTEND(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp,readability-inconsistent-declaration-parameter-name)
