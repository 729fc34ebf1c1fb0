#ifndef COMMON_CHARSET_H
#define COMMON_CHARSET_H

// The character set of the user's locale, and the encoding that follows from
// it for the narration of a stream.

#include <langinfo.h>
#include <locale.h>
#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

enum class charset { utf8, latin2, other };

namespace charset_detail {

// The character set that a codeset name stands for, the way the C library
// spells it ("UTF-8", "ISO-8859-2") or the way locale names do ("utf8",
// "iso88592"): case and punctuation do not count.
inline charset named(const char* codeset)
{
    char letters[16] = {};
    char* out = letters;
    for (const char* c = codeset; *c != '\0' && out + 1 < letters + sizeof letters; ++c) {
        if ((*c >= '0' && *c <= '9') || (*c >= 'a' && *c <= 'z')) {
            *out++ = *c;
        } else if (*c >= 'A' && *c <= 'Z') {
            *out++ = static_cast<char>(*c - 'A' + 'a');
        }
    }
    if (std::strcmp(letters, "utf8") == 0) {
        return charset::utf8;
    }
    return std::strcmp(letters, "iso88592") == 0 ? charset::latin2 : charset::other;
}

// The character set that the environment names for LC_CTYPE, read from the
// names alone, as the C library picks them: the first of LC_ALL, LC_CTYPE and
// LANG that is set and not empty, and in it the codeset between "." and "@".
inline charset by_name()
{
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* name = std::getenv(variable);
        if (name == nullptr || *name == '\0') {
            continue;
        }
        const char* dot = std::strchr(name, '.');
        if (dot == nullptr) {
            return charset::other;
        }
        char codeset[32] = {};
        char* out = codeset;
        for (const char* c = dot + 1; *c != '\0' && *c != '@' && out + 1 < codeset + sizeof codeset; ++c) {
            *out++ = *c;
        }
        return named(codeset);
    }
    return charset::other;
}

}  // namespace charset_detail

// The character set of the user's locale: the LC_CTYPE category that the
// environment names (LC_ALL, LC_CTYPE, LANG, as the C library resolves
// them), looked up without changing the program's own locale. Every locale
// of a program linked statically counts as other, since its C library loads
// none (the lookup gives the C locale). When the lookup fails, the character
// set is read from the names themselves, which needs no memory: a lookup
// that lost one of its allocations may fail with ENOENT, or with no errno at
// all, like the lookup of a locale that the C library does not have (the C
// library then fails the later lookups of that name too), so that the two
// cannot be told apart; and the name is what the user gave the terminal. A
// locale that the C library does not have counts as its name says, then.
inline charset user_charset()
{
    locale_t user = newlocale(LC_CTYPE_MASK, "", locale_t{});
    if (user == locale_t{}) {
        return charset_detail::by_name();
    }
    const char* codeset = nl_langinfo_l(CODESET, user);
    const charset found = codeset != nullptr ? charset_detail::named(codeset) : charset::other;
    freelocale(user);
    return found;
}

// How the Polish letters of a text are written to a stream.
enum class encoding {
    utf8,    // as they are spelled
    latin2,  // one ISO-8859-2 byte each
    ascii    // each as its base letter: a for ą, l for ł, z for ż
};

// The encoding of narration written to the file descriptor fd: into files
// and pipes ISO-8859-2; to a terminal, the character set of the user's
// locale when it is UTF-8 or ISO-8859-2, and ASCII for any other, which
// every terminal shows. The locale's character set comes from `locale`:
// user_charset, or charset_detail::by_name for a caller that may not
// allocate (the recording library, inside a learner's program).
inline encoding narration_encoding(int fd, charset (*locale)() = user_charset)
{
    if (isatty(fd) != 1) {
        return encoding::latin2;
    }
    switch (locale()) {
    case charset::utf8:
        return encoding::utf8;
    case charset::latin2:
        return encoding::latin2;
    case charset::other:
        break;
    }
    return encoding::ascii;
}

#endif
