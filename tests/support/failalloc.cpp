#include "failalloc.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The blocks a test program has allocated and not released: a few dozen at
// most. Blocks past the table's end are not accounted for, and the account
// says so by counting them as never released.
constexpr std::size_t max_blocks = 4096;

// Addresses are kept disguised, so that the table does not make the blocks
// it lists reachable in the eyes of a leak checker.
struct block {
    std::uintptr_t disguised;  // cppcheck-suppress unusedStructMember ; read through blocks.at()
    std::size_t size;          // cppcheck-suppress unusedStructMember ; read through blocks.at()
};

std::uintptr_t disguise(void* address)
{
    // The number is only compared, never turned back into a pointer.
    return ~reinterpret_cast<std::uintptr_t>(address);  // NOLINT(cppcoreguidelines-pro-type-reinterpret-cast)
}

struct state {
    long seen = 0;
    long failed = 0;
    long first_failing = 0;  // 0: none fails
    bool onwards = false;
    std::array<block, max_blocks> blocks{};
    std::size_t used = 0;  // entries of blocks in use, released ones included
    long blocks_in_use = 0;
    long bytes_in_use = 0;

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
        if (const char* path = std::getenv("FAILALLOC_REPORT")) {
            if (std::FILE* file = std::fopen(path, "w")) {
                std::fprintf(file, "%ld %ld %ld %ld\n", seen, failed, blocks_in_use, bytes_in_use);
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

// Built at start-up, so that a run that allocates nothing still reports.
const bool started = (current(), true);

}  // namespace

namespace failalloc {

void fail_at(long n)
{
    state& s = current();
    s.seen = 0;
    s.failed = 0;
    s.first_failing = n;
    s.onwards = false;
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
    const bool fails = s.onwards ? s.seen >= s.first_failing : s.seen == s.first_failing;
    if (fails) {
        ++s.failed;
    }
    return fails;
}

void handed_out(void* address, std::size_t size, bool fill)
{
    if (fill) {
        std::memset(address, 0xa5, size);
    }
    state& s = current();
    ++s.blocks_in_use;
    s.bytes_in_use += static_cast<long>(size);
    if (s.used < max_blocks) {
        s.blocks.at(s.used++) = block{disguise(address), size};
    }
}

void released(void* address)
{
    if (address == nullptr) {
        return;
    }
    state& s = current();
    for (std::size_t i = 0; i < s.used; ++i) {
        if (s.blocks.at(i).disguised == disguise(address)) {
            --s.blocks_in_use;
            s.bytes_in_use -= static_cast<long>(s.blocks.at(i).size);
            s.blocks.at(i) = s.blocks.at(--s.used);
            return;
        }
    }
}

}  // namespace failalloc
