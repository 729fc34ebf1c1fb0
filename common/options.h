#ifndef COMMON_OPTIONS_H
#define COMMON_OPTIONS_H

// The command line of the three programs, read the GNU way: --help and
// --version answer and end the run, --draw asks for pictures of the list,
// "--" ends the options, and anything else is a usage error.

#include "common_texts.h"
#include "console.h"

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <initializer_list>

struct options {
    bool draw = false;            // --draw: draw the list on standard output after every step that changes it
    const char* trace = nullptr;  // --trace=FILE: the file of the trace of the run
    const char* page = nullptr;   // --page=FILE: the file of the page of the run
    int exit_now = -1;            // the status to end the run with at once; -1 when the program is to run
};

namespace options_detail {

// Writes "NAME: WHAT ARG\n", or "NAME: WHAT ARG: REASON\n" when a reason is
// given, to standard error with one write, the argument
// quoted so that the line shows as one line of visible characters: between
// '' when it is all printable ASCII without a quote, else as the shell's
// $'...' with \n, \t, \r, \\, \' and three-digit octal escapes, which give
// back the very bytes. An argument past 1024 bytes is shown by its first
// 1024, followed by "...".
inline void name_argument(const char* name, const char* what, const char* arg, const char* reason = nullptr)
{
    constexpr std::size_t shown = 1024;
    constexpr int head = 128;  // "NAME: WHAT " at most
    constexpr int tail = 128;  // ": REASON" at most
    char line[head + 4 * shown + 8 + tail];
    const int written = std::snprintf(line, head, "%s: %s ", name, what);
    char* out = line + (written > 0 && written < head ? written : 0);
    const std::size_t length = std::strlen(arg);
    const char* const end = arg + (length < shown ? length : shown);
    bool plain = true;
    for (const char* c = arg; c != end; ++c) {
        plain = plain && *c >= ' ' && *c <= '~' && *c != '\'';
    }
    if (!plain) {
        *out++ = '$';
    }
    *out++ = '\'';
    for (const char* c = arg; c != end; ++c) {
        const auto byte = static_cast<unsigned char>(*c);
        const char escaped = byte == '\n' ? 'n' : byte == '\t' ? 't' : byte == '\r' ? 'r' : '\0';
        if (plain || (byte >= ' ' && byte <= '~' && byte != '\\' && byte != '\'')) {
            *out++ = *c;
        } else if (escaped != '\0' || byte == '\\' || byte == '\'') {
            *out++ = '\\';
            *out++ = escaped != '\0' ? escaped : *c;
        } else {
            *out++ = '\\';
            *out++ = static_cast<char>('0' + (byte >> 6U));
            *out++ = static_cast<char>('0' + ((byte >> 3U) & 7U));
            *out++ = static_cast<char>('0' + (byte & 7U));
        }
    }
    *out++ = '\'';
    if (length > shown) {
        for (const char c : {'.', '.', '.'}) {
            *out++ = c;
        }
    }
    if (reason != nullptr) {
        const int n = std::snprintf(out, tail, ": %s", reason);
        out += n > 0 && n < tail ? n : 0;
    }
    *out++ = '\n';
    std::fwrite(line, 1, static_cast<std::size_t>(out - line), stderr);
}

// The value of an option "--NAME=VALUE" when arg is one, null otherwise.
inline const char* value_of(const char* prefix, const char* arg)
{
    const std::size_t n = std::strlen(prefix);
    return std::strncmp(arg, prefix, n) == 0 ? arg + n : nullptr;
}

}  // namespace options_detail

// What --help says of a program: its name, what it does (`summary`, in lines
// of its own) and when --draw draws (`draws`, after "rysuje ").
struct usage {
    const char* name;
    const char* summary;
    const char* draws;
};

// Reads the arguments of the program of `u`. --help writes a usage text made
// of its summary and the options to standard output, --version writes the name, the version and the
// licence; both then end the run with status 0, or 1 when standard output
// cannot be written. Any other option, and any operand, is named on standard
// error with a pointer to --help, and ends the run with status 2, before
// anything is read or written to standard output. Arguments are taken in
// order, so the first of these decides.
inline options read_options(int argc, char** argv, const usage& u)
{
    const char* const name = u.name;
    options result;
    bool options_ended = false;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];  // NOLINT(cppcoreguidelines-pro-bounds-pointer-arithmetic)
        if (options_ended || arg[0] != '-' || arg[1] == '\0') {
            options_detail::name_argument(name, texts::common::superfluous_argument, arg);
        } else if (std::strcmp(arg, "--") == 0) {
            options_ended = true;
            continue;
        } else if (std::strcmp(arg, "--draw") == 0) {
            result.draw = true;
            continue;
        } else if (const char* trace = options_detail::value_of("--trace=", arg); trace != nullptr && *trace != '\0') {
            result.trace = trace;
            continue;
        } else if (const char* page = options_detail::value_of("--page=", arg); page != nullptr && *page != '\0') {
            result.page = page;
            continue;
        } else if (std::strcmp(arg, "--trace") == 0 || std::strcmp(arg, "--page") == 0 ||
                   options_detail::value_of("--trace=", arg) != nullptr ||
                   options_detail::value_of("--page=", arg) != nullptr) {
            options_detail::name_argument(name, texts::common::no_file_in_option, arg);
        } else if (std::strcmp(arg, "--help") == 0) {
            std::printf(texts::common::help, name, u.summary, u.draws, name);
            result.exit_now = exit_status(0);
            return result;
        } else if (std::strcmp(arg, "--version") == 0) {
            std::printf(texts::common::version, name, LISTS_VERSION);
            result.exit_now = exit_status(0);
            return result;
        } else {
            options_detail::name_argument(name, texts::common::unknown_option, arg);
        }
        std::fprintf(stderr, texts::common::more_info, name);
        result.exit_now = 2;
        return result;
    }
    return result;
}

#endif
