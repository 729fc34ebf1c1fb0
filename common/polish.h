#ifndef COMMON_POLISH_H
#define COMMON_POLISH_H

// The ISO-8859-2 and ASCII forms of UTF-8 texts, made at compile time, so
// that a text is spelled once, readably, and still written as single Latin-2
// bytes, or as plain letters where neither UTF-8 nor Latin-2 can be shown.

#include <array>
#include <cstddef>
#include <stdexcept>

namespace polish {

// A Polish letter outside ASCII: its ISO-8859-2 byte and its base letter.
struct letter {
    char32_t code;
    char latin2;
    char ascii;
};

inline constexpr std::array<letter, 18> letters{{
    {U'\u0104', '\xa1', 'A'},  // Ą
    {U'\u0105', '\xb1', 'a'},  // ą
    {U'\u0106', '\xc6', 'C'},  // Ć
    {U'\u0107', '\xe6', 'c'},  // ć
    {U'\u0118', '\xca', 'E'},  // Ę
    {U'\u0119', '\xea', 'e'},  // ę
    {U'\u0141', '\xa3', 'L'},  // Ł
    {U'\u0142', '\xb3', 'l'},  // ł
    {U'\u0143', '\xd1', 'N'},  // Ń
    {U'\u0144', '\xf1', 'n'},  // ń
    {U'\u00d3', '\xd3', 'O'},  // Ó
    {U'\u00f3', '\xf3', 'o'},  // ó
    {U'\u015a', '\xa6', 'S'},  // Ś
    {U'\u015b', '\xb6', 's'},  // ś
    {U'\u0179', '\xac', 'Z'},  // Ź
    {U'\u017a', '\xbc', 'z'},  // ź
    {U'\u017b', '\xaf', 'Z'},  // Ż
    {U'\u017c', '\xbf', 'z'},  // ż
}};

// The letter of a code point. Anything else has no place in the texts and,
// at compile time, stops the build.
constexpr const letter& letter_of(char32_t code)
{
    // A loop, since std::find_if is not constexpr in C++17.
    for (const letter& l : letters) {
        if (l.code == code) {  // cppcheck-suppress useStlAlgorithm
            return l;
        }
    }
    throw std::invalid_argument("not a Polish letter");
}

enum class form { latin2, ascii };

// The ISO-8859-2 or ASCII form of a UTF-8 text (with its terminating null),
// padded with nulls to the length of the UTF-8 form. Polish letters take two
// bytes in UTF-8; any other byte outside ASCII stops the build.
template <std::size_t N> constexpr std::array<char, N> in(form f, const char (&utf8)[N])
{
    std::array<char, N> text{};
    std::size_t out = 0;
    for (std::size_t at = 0; at + 1 < N;) {
        const auto lead = static_cast<unsigned char>(utf8[at]);
        if (lead < 0x80) {
            text.at(out++) = utf8[at++];
            continue;
        }
        if (at + 2 >= N) {
            throw std::invalid_argument("a UTF-8 sequence cut short");
        }
        const auto trail = static_cast<unsigned char>(utf8[at + 1]);
        if ((lead & 0xe0U) != 0xc0U || (trail & 0xc0U) != 0x80U) {
            throw std::invalid_argument("not a two-byte UTF-8 sequence");
        }
        const letter& l = letter_of(static_cast<char32_t>(((lead & 0x1fU) << 6U) | (trail & 0x3fU)));
        text.at(out++) = f == form::latin2 ? l.latin2 : l.ascii;
        at += 2;
    }
    return text;
}

}  // namespace polish

#endif
