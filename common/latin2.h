#ifndef COMMON_LATIN2_H
#define COMMON_LATIN2_H

// ISO-8859-2 forms of UTF-8 texts, made at compile time, so that a text is
// spelled once, readably, and still written as single Latin-2 bytes.

#include <array>
#include <cstddef>
#include <stdexcept>

namespace latin2 {

// The ISO-8859-2 byte of a Polish letter outside ASCII. Anything else has no
// place in the texts and, at compile time, stops the build.
constexpr char byte_of(char32_t letter)
{
    switch (letter) {
    case U'\u0104':
        return '\xa1';  // Ą
    case U'\u0105':
        return '\xb1';  // ą
    case U'\u0106':
        return '\xc6';  // Ć
    case U'\u0107':
        return '\xe6';  // ć
    case U'\u0118':
        return '\xca';  // Ę
    case U'\u0119':
        return '\xea';  // ę
    case U'\u0141':
        return '\xa3';  // Ł
    case U'\u0142':
        return '\xb3';  // ł
    case U'\u0143':
        return '\xd1';  // Ń
    case U'\u0144':
        return '\xf1';  // ń
    case U'\u00d3':
        return '\xd3';  // Ó
    case U'\u00f3':
        return '\xf3';  // ó
    case U'\u015a':
        return '\xa6';  // Ś
    case U'\u015b':
        return '\xb6';  // ś
    case U'\u0179':
        return '\xac';  // Ź
    case U'\u017a':
        return '\xbc';  // ź
    case U'\u017b':
        return '\xaf';  // Ż
    case U'\u017c':
        return '\xbf';  // ż
    default:
        throw std::invalid_argument("not a Polish letter");
    }
}

// The ISO-8859-2 form of a UTF-8 text (with its terminating null), padded
// with nulls to the length of the UTF-8 form. Polish letters take two bytes
// in UTF-8; any other byte outside ASCII stops the build.
template <std::size_t N> constexpr std::array<char, N> from_utf8(const char (&utf8)[N])
{
    std::array<char, N> text{};
    std::size_t out = 0;
    for (std::size_t in = 0; in + 1 < N;) {
        const auto lead = static_cast<unsigned char>(utf8[in]);
        if (lead < 0x80) {
            text.at(out++) = utf8[in++];
            continue;
        }
        if (in + 2 >= N) {
            throw std::invalid_argument("a UTF-8 sequence cut short");
        }
        const auto trail = static_cast<unsigned char>(utf8[in + 1]);
        if ((lead & 0xe0U) != 0xc0U || (trail & 0xc0U) != 0x80U) {
            throw std::invalid_argument("not a two-byte UTF-8 sequence");
        }
        text.at(out++) = byte_of(static_cast<char32_t>(((lead & 0x1fU) << 6U) | (trail & 0x3fU)));
        in += 2;
    }
    return text;
}

}  // namespace latin2

#endif
