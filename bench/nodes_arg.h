#ifndef BENCH_NODES_ARG_H
#define BENCH_NODES_ARG_H

#include <cstdio>
#include <cstdlib>

// The number of nodes asked for on the command line: 1 to 10000, 10 when
// none is given. Anything else ends the program with a usage message.
inline int nodes_arg(int argc, char** argv)
{
    if (argc < 2) {
        return 10;
    }
    char* end = nullptr;
    const long n = std::strtol(argv[1], &end, 10);
    if (*end != '\0' || n < 1 || n > 10000) {
        std::fprintf(stderr, "usage: %s [NODES from 1 to 10000]\n", argv[0]);
        std::exit(2);
    }
    return static_cast<int>(n);
}

#endif
