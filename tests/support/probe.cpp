// A program for the tests of the test support itself: it does, on request,
// what the nets of the harness are there to catch, so that a test can see
// them catch it.
//   probe leak [S]   allocates three blocks of S bytes (24 unless given) and
//                    frees one
//   probe overrun    writes one byte past the end of a block of 20 bytes
//   probe tidy       allocates three blocks of 24 bytes and frees them all
//   probe fill       prints the bytes of a new block of 8, then frees it
//   probe local      prints the bytes of 8 automatic bytes never set
//   probe allocate N allocates and frees N blocks, saying which failed
//   probe bytes      writes every byte value, 300 times, to standard output
//   probe read N     reads N bytes of standard input, unbuffered
//   probe quiet      writes nothing for 1.5 s, then a line to standard output
//   probe reachable  leaves a block of 24 bytes allocated and pointed to at
//                    exit, still reachable
//   probe calls N    N times: one malloc, two callocs, three reallocs (the
//                    first of a null pointer) and four frees
//   probe streams N  opens N memory streams with open_memstream, saying
//                    which could not be opened, and closes them
//   probe            writes "a", then "bc", then "\n", NUL and 0xff, each by
//                    a write(2) of its own, to standard output
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <utility>

// Reading bytes never set is what this program is for; GCC sees it too.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

namespace {

void print_bytes(const unsigned char* bytes, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i) {
        std::printf("%02x", bytes[i]);  // cppcheck-suppress uninitvar ; bytes never set are what "local" prints
    }
    std::printf("\n");
}

// Each block passes through here, so that the compiler cannot leave out an
// allocation whose block is not used; it is cleared again before the blocks
// are lost, so that a leak checker sees them lost.
void* volatile last_block = nullptr;

// The block of "reachable", which it points to until the program ends.
void* volatile kept_block = nullptr;

// Allocates n blocks of `size` bytes and frees the first `freed` of them;
// the others are lost when it returns.
void allocate(int n, int freed, std::size_t size = 24)
{
    for (int i = 0; i < n; ++i) {
        void* block = std::malloc(size);
        last_block = block;
        std::printf("%s\n", block != nullptr ? "allocated" : "failed");
        if (i < freed) {
            std::free(block);
        }
    }
    last_block = nullptr;
}

}  // namespace

int main(int argc, char** argv)
{
    const char* what = argc > 1 ? argv[1] : "";
    if (std::strcmp(what, "leak") == 0) {
        allocate(3, 1, argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 24);
    } else if (std::strcmp(what, "overrun") == 0) {
        // The C library rounds the block up to 24 bytes, so the program
        // itself goes on unharmed; a memory checker knows the 20 asked for.
        auto* block = static_cast<unsigned char*>(std::malloc(20));
        if (block == nullptr) {
            return 1;
        }
        const volatile std::size_t end = 20;
        volatile unsigned char* bytes = block;
        bytes[end] = 1;  // cppcheck-suppress arrayIndexOutOfBounds ; the overrun is what this is for
        last_block = block;
        std::free(block);
    } else if (std::strcmp(what, "tidy") == 0) {
        allocate(3, 3);
    } else if (std::strcmp(what, "fill") == 0) {
        auto* block = static_cast<unsigned char*>(std::malloc(8));
        if (block == nullptr) {
            return 1;
        }
        print_bytes(block, 8);
        std::free(block);
    } else if (std::strcmp(what, "local") == 0) {
        unsigned char never_set[8];  // NOLINT(cppcoreguidelines-init-variables): what the pattern is for
        print_bytes(never_set, sizeof never_set);
    } else if (std::strcmp(what, "allocate") == 0 && argc > 2) {
        const int n = static_cast<int>(std::strtol(argv[2], nullptr, 10));
        allocate(n, n);
    } else if (std::strcmp(what, "read") == 0 && argc > 2) {
        char byte = 0;
        for (long n = std::strtol(argv[2], nullptr, 10); n > 0; --n) {
            if (read(STDIN_FILENO, &byte, 1) != 1) {
                return 1;
            }
        }
    } else if (std::strcmp(what, "quiet") == 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        std::printf("after a quiet spell\n");
    } else if (std::strcmp(what, "reachable") == 0) {
        kept_block = std::malloc(24);
        return kept_block != nullptr ? 0 : 1;
    } else if (std::strcmp(what, "calls") == 0 && argc > 2) {
        for (long n = std::strtol(argv[2], nullptr, 10); n > 0; --n) {
            void* blocks[] = {std::malloc(8), std::calloc(1, 8), std::calloc(2, 8), nullptr};
            for (const std::size_t size : {16U, 32U, 64U}) {
                void* grown = std::realloc(blocks[3], size);
                if (grown == nullptr) {
                    return 1;
                }
                blocks[3] = grown;
            }
            for (void* block : blocks) {
                last_block = block;
                std::free(block);
            }
            last_block = nullptr;
        }
    } else if (std::strcmp(what, "streams") == 0 && argc > 2) {
        for (long n = std::strtol(argv[2], nullptr, 10); n > 0; --n) {
            char* text = nullptr;
            std::size_t size = 0;
            std::FILE* stream = open_memstream(&text, &size);
            std::printf("%s\n", stream != nullptr ? "opened" : "failed");
            if (stream != nullptr) {
                std::fclose(stream);
            }
            std::free(text);
        }
    } else if (argc == 1) {
        for (const auto& [data, size] : {std::pair{"a", 1U}, std::pair{"bc", 2U}, std::pair{"\n\0\xff", 3U}}) {
            if (write(STDOUT_FILENO, data, size) != static_cast<ssize_t>(size)) {
                return 1;
            }
        }
    } else if (std::strcmp(what, "bytes") == 0) {
        for (int round = 0; round < 300; ++round) {
            for (int c = 0; c < 256; ++c) {
                std::putchar(c);
            }
        }
    } else {
        std::fprintf(stderr, "usage: probe [leak [S]|overrun|tidy|fill|local|allocate N|bytes|read "
                             "N|quiet|reachable|calls N|streams N]\n");
        return 2;
    }
    return 0;
}
