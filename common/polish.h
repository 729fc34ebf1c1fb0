#ifndef COMMON_POLISH_H
#define COMMON_POLISH_H

// The ISO-8859-2 and ASCII forms of UTF-8 texts, made at compile time, so
// that a text is spelled once, readably, and still written as single Latin-2
// bytes, or as plain letters where neither UTF-8 nor Latin-2 can be shown.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdio>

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

// The letter of a code point, null for any other.
constexpr const letter* find(char32_t code)
{
    // A loop, since std::find_if is not constexpr in C++17.
    for (const letter& l : letters) {
        if (l.code == code) {  // cppcheck-suppress useStlAlgorithm
            return &l;
        }
    }
    return nullptr;
}

// Not constexpr: reached while a text is converted at compile time, it
// stops the build (with no exception, so that the recording library, built
// without them, converts its texts here too). At run time it does nothing.
inline void not_a_polish_text(const char* /*why*/) {}

// The letter of a code point. Anything else has no place in the texts and,
// at compile time, stops the build.
constexpr const letter& letter_of(char32_t code)
{
    const letter* l = find(code);
    if (l == nullptr) {
        not_a_polish_text("not a Polish letter");
        return letters[0];
    }
    return *l;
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
            not_a_polish_text("a UTF-8 sequence cut short");
            return text;
        }
        const auto trail = static_cast<unsigned char>(utf8[at + 1]);
        if ((lead & 0xe0U) != 0xc0U || (trail & 0xc0U) != 0x80U) {
            not_a_polish_text("not a two-byte UTF-8 sequence");
            return text;
        }
        const letter& l = letter_of(static_cast<char32_t>(((lead & 0x1fU) << 6U) | (trail & 0x3fU)));
        text.at(out++) = f == form::latin2 ? l.latin2 : l.ascii;
        at += 2;
    }
    return text;
}

// A text spelled once in UTF-8, with its ISO-8859-2 and ASCII forms, made
// at compile time (a letter outside the table stops the build).
template <std::size_t N> struct spelled {
    std::array<char, N> utf8;
    std::array<char, N> latin2;
    std::array<char, N> ascii;

    constexpr explicit spelled(const char (&text)[N])
        : utf8(copy(text)), latin2(in(form::latin2, text)), ascii(in(form::ascii, text))
    {
    }

private:
    static constexpr std::array<char, N> copy(const char (&text)[N])
    {
        std::array<char, N> bytes{};
        for (std::size_t i = 0; i < N; ++i) {
            bytes.at(i) = text[i];  // NOLINT(cppcoreguidelines-pro-bounds-constant-array-index)
        }
        return bytes;
    }
};

// The three forms of a spelled text, as pointers.
struct forms {
    const char* utf8;
    const char* latin2;
    const char* ascii;
};
template <std::size_t N> constexpr forms forms_of(const spelled<N>& s)
{
    return {s.utf8.data(), s.latin2.data(), s.ascii.data()};
}

// One character of UTF-8 text at `s` (n bytes left, n > 0): its code point
// and its length; a byte that starts no well-formed sequence stands alone,
// with the code point 0xfffd.
struct character {
    char32_t code;
    std::size_t length;
};
inline character character_at(const char* s, std::size_t n)
{
    const auto lead = static_cast<unsigned char>(s[0]);
    if (lead < 0x80U) {
        return {lead, 1};
    }
    const std::size_t length = lead >= 0xf0U && lead < 0xf5U ? 4 : lead >= 0xe0U ? 3 : lead >= 0xc2U ? 2 : 0;
    if (length == 0 || length > n || (lead >= 0xf5U)) {
        return {0xfffd, 1};
    }
    char32_t code = lead & (length == 2 ? 0x1fU : length == 3 ? 0x0fU : 0x07U);
    for (std::size_t i = 1; i < length; ++i) {
        const auto trail = static_cast<unsigned char>(s[i]);
        if ((trail & 0xc0U) != 0x80U) {
            return {0xfffd, 1};
        }
        code = (code << 6U) | (trail & 0x3fU);
    }
    return {code, length};
}

// Writes UTF-8 text in the ISO-8859-2 or ASCII form of its Polish letters;
// any other character outside ASCII (and any byte of malformed UTF-8) is
// written as "?", so that every character takes one byte.
inline void write_in(form f, const char* utf8, std::size_t n, std::FILE* out)
{
    for (std::size_t at = 0; at < n;) {
        const character c = character_at(utf8 + at, n - at);
        if (c.code < 0x80U) {
            std::fputc(static_cast<int>(c.code), out);
        } else if (const letter* l = find(c.code)) {
            std::fputc(f == form::latin2 ? l->latin2 : l->ascii, out);
        } else {
            std::fputc('?', out);
        }
        at += c.length;
    }
}

// The UTF-8 spelling of ISO-8859-2 text whose bytes outside ASCII are
// Polish letters: each byte of a letter as its two bytes of UTF-8, any other
// byte as it is. Gives the bytes to `put`, a piece at a time.
template <class Put> void from_latin2(const char* latin2, std::size_t n, Put put)
{
    std::size_t plain = 0;
    for (std::size_t at = 0; at < n; ++at) {
        const auto byte = static_cast<unsigned char>(latin2[at]);
        if (byte < 0x80U) {
            continue;
        }
        const auto* found = std::find_if(letters.begin(), letters.end(),
                                         [&](const letter& l) { return static_cast<unsigned char>(l.latin2) == byte; });
        if (found == letters.end()) {
            continue;
        }
        put(latin2 + plain, at - plain);
        const char pair[2] = {static_cast<char>(0xc0U | (found->code >> 6U)),
                              static_cast<char>(0x80U | (found->code & 0x3fU))};
        put(pair, 2);
        plain = at + 1;
    }
    put(latin2 + plain, n - plain);
}

}  // namespace polish

// The catalogues of texts (common/common_texts.h and each program's
// texts.h) are each one list, a macro CATALOGUE_TEXTS(X) that names every
// entry as X(kind, name, text), the text spelled once in UTF-8. The
// programs take their constants from it through LISTS_TEXT, and the test
// tool lists_texts prints the same list. The kinds:
// - spelled: a polish::spelled, with its ISO-8859-2 and ASCII forms made at
//   compile time (a letter outside the table stops the build);
// - utf8: a text written as it is spelled, an array of char (a format of
//   printf among them, which the compilers check then).
// A catalogue of its own may add a kind: LISTS_TEXT_kind(name, text).
#define LISTS_TEXT_spelled(name, text) inline constexpr ::polish::spelled name(text);
#define LISTS_TEXT_utf8(name, text) inline constexpr char name[] = text;
#define LISTS_TEXT(kind, name, text) LISTS_TEXT_##kind(name, text)

#endif
