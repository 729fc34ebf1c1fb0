#ifndef COMMON_CONSOLE_H
#define COMMON_CONSOLE_H

// How the three programs meet their standard streams: messages that keep
// their place among the output, and the one check, at the end, of whether
// everything written got out.

#include "common_texts.h"

#include <cstdio>

// Writes a message to standard error after everything written to standard
// output so far, so that the two keep their order on one terminal or file.
inline void report(const char* message)
{
    std::fflush(stdout);
    std::fputs(message, stderr);
}

// The exit status of a run that would end with `status`: 1 instead when
// standard output cannot be written (which is said on standard error) or a
// write to standard error has failed. The streams keep their error flags from
// the first failure on, so one call at the end sees every failure of the run.
// Standard output is flushed first, stream output included, since std::cout
// writes through it.
inline int exit_status(int status)
{
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
        std::fputs(texts::common::output_error, stderr);
        return 1;
    }
    return std::ferror(stderr) != 0 ? 1 : status;
}

#endif
