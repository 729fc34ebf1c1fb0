#ifndef RECORD_UTF8_H
#define RECORD_UTF8_H

// Well-formed UTF-8, as the trace and the page read the texts they write:
// plain code without the C library, so that a signal handler may use it.

#include <cstddef>

namespace record {

// Every index below is bounded by its loop or its check.
// NOLINTBEGIN(cppcoreguidelines-pro-bounds-constant-array-index,cppcoreguidelines-pro-bounds-pointer-arithmetic)
// The length of the well-formed UTF-8 sequence at s (of n bytes), 0 if none.
inline std::size_t utf8_sequence(const unsigned char* s, std::size_t n)
{
    const unsigned lead = s[0];
    std::size_t length = 0;
    unsigned minimum = 0;
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
        minimum = 0x80;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        minimum = 0x800;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        minimum = 0x10000;
    } else {
        return 0;
    }
    if (n < length) {
        return 0;
    }
    unsigned code = lead & (0x7fU >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((s[i] & 0xc0U) != 0x80U) {
            return 0;
        }
        code = (code << 6U) | (s[i] & 0x3fU);
    }
    const bool surrogate = code >= 0xd800 && code <= 0xdfff;
    return code < minimum || code > 0x10ffff || surrogate ? 0 : length;
}

// NOLINTEND(cppcoreguidelines-pro-bounds-constant-array-index,cppcoreguidelines-pro-bounds-pointer-arithmetic)

}  // namespace record

#endif
