#include "failalloc.h"

#include <cstdio>
#include <cstdlib>

namespace {

struct state {
    long seen = 0;
    long first_failing = 0;  // 0: none fails
    bool onwards = false;

    state() noexcept
    {
        if (const char* at = std::getenv("FAILALLOC_AT")) {
            first_failing = std::strtol(at, nullptr, 10);
        } else if (const char* from = std::getenv("FAILALLOC_FROM")) {
            first_failing = std::strtol(from, nullptr, 10);
            onwards = true;
        }
    }
    ~state()
    {
        if (const char* path = std::getenv("FAILALLOC_COUNT")) {
            if (std::FILE* file = std::fopen(path, "w")) {
                std::fprintf(file, "%ld\n", seen);
                std::fclose(file);
            }
        }
    }
    state(const state&) = delete;
    state& operator=(const state&) = delete;
};

state& current() noexcept
{
    static state instance;
    return instance;
}

// Built at start-up, so that a run that allocates nothing still reports its count.
const bool started = (current(), true);

}  // namespace

namespace failalloc {

void fail_at(long n)
{
    state& s = current();
    s.seen = 0;
    s.first_failing = n;
    s.onwards = false;
}

void fail_from(long n)
{
    fail_at(n);
    current().onwards = true;
}

void reset()
{
    fail_at(0);
}

long count()
{
    return current().seen;
}

bool next_fails()
{
    state& s = current();
    ++s.seen;
    if (s.first_failing <= 0) {
        return false;
    }
    return s.onwards ? s.seen >= s.first_failing : s.seen == s.first_failing;
}

}  // namespace failalloc
