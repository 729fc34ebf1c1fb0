#ifndef COMMON_OPTIONS_H
#define COMMON_OPTIONS_H

// The command line of the three programs, read the GNU way: --help and
// --version answer and end the run, --draw asks for pictures of the list,
// "--" ends the options, and anything else is a usage error. Inline, so that
// a delivered object that uses it brings no other object with it.

#include "console.h"

#include <cstdio>
#include <cstring>

struct options {
    bool draw = false;  // --draw: draw the list on standard output after every step that changes it
    int exit_now = -1;  // the status to end the run with at once; -1 when the program is to run
};

// Reads the arguments of the program `name`. --help writes a usage text made
// of `summary` (what the program does, in lines of its own) and the options
// to standard output, --version writes the name, the version and the
// licence; both then end the run with status 0, or 1 when standard output
// cannot be written. Any other option, and any operand, is named on standard
// error with a pointer to --help, and ends the run with status 2, before
// anything is read or written to standard output. Arguments are taken in
// order, so the first of these decides.
inline options read_options(int argc, char** argv, const char* name, const char* summary)
{
    options result;
    bool options_ended = false;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];  // NOLINT(cppcoreguidelines-pro-bounds-pointer-arithmetic)
        if (options_ended || arg[0] != '-' || arg[1] == '\0') {
            std::fprintf(stderr, "%s: zbedny argument '%s'\n", name, arg);
        } else if (std::strcmp(arg, "--") == 0) {
            options_ended = true;
            continue;
        } else if (std::strcmp(arg, "--draw") == 0) {
            result.draw = true;
            continue;
        } else if (std::strcmp(arg, "--help") == 0) {
            std::printf("Uzycie: %s [--draw]\n%s\n"
                        "Opcje:\n"
                        "  --draw     rysuje liste po kazdym kroku, ktory ja zmienia\n"
                        "  --help     wypisuje ten opis i konczy dzialanie\n"
                        "  --version  wypisuje wersje programu i konczy dzialanie\n"
                        "\n"
                        "Wiecej w podreczniku: man %s\n",
                        name, summary, name);
            result.exit_now = exit_status(0);
            return result;
        } else if (std::strcmp(arg, "--version") == 0) {
            std::printf("%s (lists) %s\nLicencja MIT: https://opensource.org/licenses/MIT\n", name, LISTS_VERSION);
            result.exit_now = exit_status(0);
            return result;
        } else {
            std::fprintf(stderr, "%s: nieznana opcja '%s'\n", name, arg);
        }
        std::fprintf(stderr, "Wiecej informacji: %s --help\n", name);
        result.exit_now = 2;
        return result;
    }
    return result;
}

#endif
