#ifndef CHAIN_DEMO_TEXTS_H
#define CHAIN_DEMO_TEXTS_H

// Every text that chain_demo writes, each spelled once (see the catalogues
// in common/polish.h): the narration of the wenzel module, kept in the three
// encodings it is written in (UTF-8 or ISO-8859-2 for a terminal that shows
// them, ASCII for any other terminal, and ISO-8859-2 into files and pipes);
// the captions of the steps, the name of the root and what --help says of
// the program. The texts that the three programs share are
// common/common_texts.h's. Inner to the program, not installed.

#include "charset.h"
#include "polish.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdio>

namespace message {

template <std::size_t N> constexpr std::array<char, N> copy_of(const char (&utf8)[N])
{
    std::array<char, N> bytes{};
    for (std::size_t i = 0; i < N; ++i) {
        bytes.at(i) = utf8[i];  // NOLINT(cppcoreguidelines-pro-bounds-constant-array-index)
    }
    return bytes;
}

// One encoding of a message: its text, and where "%d" stands in it for a
// value, if it does.
template <std::size_t N> class text {
public:
    constexpr explicit text(const std::array<char, N>& bytes) : bytes_(bytes)
    {
        while (bytes_.at(length_) != '\0') {
            ++length_;
        }
        for (std::size_t i = 0; i + 1 < length_; ++i) {
            if (bytes_.at(i) == '%' && bytes_.at(i + 1) == 'd') {
                value_at_ = i;
                break;
            }
        }
    }

    constexpr const char* data() const { return bytes_.data(); }
    constexpr std::size_t length() const { return length_; }
    constexpr bool shows_value() const { return value_at_ != N; }
    // For a text that shows a value: the part before "%d", and the part after.
    constexpr std::size_t before() const { return value_at_; }
    constexpr const char* after() const { return bytes_.data() + value_at_ + 2; }
    constexpr std::size_t after_length() const { return length_ - value_at_ - 2; }

private:
    std::array<char, N> bytes_;
    std::size_t length_ = 0;
    std::size_t value_at_ = N;  // N when the text shows no value
};

// A message in each encoding.
template <std::size_t N> class message {
public:
    constexpr explicit message(const char (&utf8)[N])
        : utf8_(copy_of(utf8)), latin2_(polish::in(polish::form::latin2, utf8)),
          ascii_(polish::in(polish::form::ascii, utf8))
    {
    }

    constexpr const text<N>& in(encoding e) const
    {
        return e == encoding::utf8 ? utf8_ : e == encoding::latin2 ? latin2_ : ascii_;
    }

private:
    text<N> utf8_;
    text<N> latin2_;
    text<N> ascii_;
};

// Writes a message whole, with one write to the unbuffered standard error.
// The functions have internal linkage, as the messages do.
template <std::size_t N> static void write(const text<N>& text) noexcept
{
    std::fwrite(text.data(), 1, text.length(), stderr);
}

// A message that shows a value is made whole in a buffer first, the value in
// signed decimal as "%d" writes it. Not inlined, so that the buffer takes no
// room in the frames of wenzel's members, which recurse once per node.
template <std::size_t N> [[gnu::noinline]] static void write(const text<N>& text, int value) noexcept
{
    std::array<char, N + 11> line{};  // "-2147483648" in place of "%d" at most
    char* out = std::copy_n(text.data(), text.before(), line.begin());
    std::array<char, 10> digits{};
    auto* first = digits.end();
    auto magnitude = value < 0 ? 0U - static_cast<unsigned>(value) : static_cast<unsigned>(value);
    do {
        *--first = static_cast<char>('0' + magnitude % 10U);
        magnitude /= 10U;
    } while (magnitude != 0U);
    if (value < 0) {
        *out++ = '-';
    }
    out = std::copy(first, digits.end(), out);
    out = std::copy_n(text.after(), text.after_length(), out);
    std::fwrite(line.data(), 1, static_cast<std::size_t>(out - line.data()), stderr);
}

}  // namespace message

// The narration's messages have internal linkage: the module exports nothing
// but the members of wenzel.
#define LISTS_TEXT_narration(name, text) constexpr ::message::message name(text);

// clang-format off
#define CHAIN_DEMO_TEXTS(X) \
    X(narration, created, "(wenzel) utworzono nowy obiekt\n") \
    X(narration, stored, "*set_val***Ustawiam wartość w obiekcie VAL=%d\n") \
    X(narration, found_a_value, \
      "*set_val***Wykryłem jakąś wartość w istniejącym obiekcie , próbuje utworzyć inny***\n") \
    X(narration, passed_on, \
      "add_next<NR=%dNie utworzono nowego węzła bo ten już istnieje , każe to zrobić mojemu potomkowi>\n") \
    X(narration, no_new_node, "add_next<Nie utworzono nowego węzła>\n") \
    X(narration, killing, " (~wenzel) Zabijam obiekt NR=%d\n") \
    X(narration, has_a_successor, " (~wenzel) a chwileczke , ja ma potomka , najpierw go wykończe \n") \
    X(narration, farewell, " (~wenzel) czas na moje samobojstwo ,zegnajcie\n") \
    X(spelled, value_given, "Po set_val(") \
    X(spelled, value_given_end, ")") \
    X(spelled, torn_down, "Po rozebraniu łańcucha") \
    X(utf8, root_name, "korzen") \
    X(utf8, summary, \
      "Daje jednemu wezlowi klasy wenzel po kolei wartosci od 9 do 0. Wezel, ktory\n" \
      "juz ma wartosc, przekazuje nowa w dol lancucha, az przyjmie ja nowy wezel\n" \
      "na jego koncu; lancuch rosnie do dziesieciu wezlow, a na koniec pierwszy\n" \
      "wezel go rozbiera. Kazdy krok opisuje na standardowym wyjsciu bledow.\n") \
    X(utf8, draws, "lancuch po kazdej podanej wartosci")
// clang-format on

namespace texts::chain_demo {
CHAIN_DEMO_TEXTS(LISTS_TEXT)
}  // namespace texts::chain_demo

#endif
