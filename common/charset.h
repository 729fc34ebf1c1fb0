#ifndef COMMON_CHARSET_H
#define COMMON_CHARSET_H

#include <langinfo.h>
#include <locale.h>

#include <cstring>

// Whether the character set of the user's locale is UTF-8: the locale that
// the environment names (LC_ALL, LC_CTYPE, LANG, as the C library resolves
// them), looked up without changing the program's own locale. A locale that
// the C library does not have counts as not UTF-8. Inline, so that a
// delivered object that uses it brings no other object with it.
inline bool user_charset_is_utf8()
{
    locale_t user = newlocale(LC_CTYPE_MASK, "", locale_t{});
    if (user == locale_t{}) {
        return false;
    }
    const char* codeset = nl_langinfo_l(CODESET, user);
    const bool utf8 = codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
    freelocale(user);
    return utf8;
}

#endif
