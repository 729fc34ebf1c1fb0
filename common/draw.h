#ifndef COMMON_DRAW_H
#define COMMON_DRAW_H

// Pictures of a singly linked list on standard output: every record a box
// holding its value and its link, an arrow from each link to the next box,
// and the null link written as NULL. A chain wider than the output goes on
// in the next row. The pictures write with stdio alone and allocate nothing.
//
//   kotwica
//   +---+---+   +----+------+
//   | 0 | *---->| 10 | NULL |
//   +---+---+   +----+------+

#include "charset.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

namespace draw {

// How pictures are drawn: with box-drawing characters or ASCII, and within
// how many columns.
struct style {
    bool utf8 = false;
    int width = 80;
};

// The style for standard output: box-drawing characters when `utf8`, else
// ASCII; the width of the terminal when standard output is one that reports
// a width, else COLUMNS when it holds a positive number, else 80.
inline style for_standard_output(bool utf8)
{
    style s;
    s.utf8 = utf8;
    winsize size{};
    if (isatty(STDOUT_FILENO) == 1 && ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) {
        s.width = size.ws_col;
    } else if (const char* columns = std::getenv("COLUMNS")) {
        char* end = nullptr;
        errno = 0;
        const long n = std::strtol(columns, &end, 10);
        if (end != columns && *end == '\0' && errno == 0 && n > 0 && n <= INT_MAX) {
            s.width = static_cast<int>(n);
        }
    }
    return s;
}

// Whether pictures are drawn in box-drawing characters for a program that
// narrates nothing: when the character set of the user's locale is UTF-8.
inline bool in_utf8_locale()
{
    return user_charset() == charset::utf8;
}

// What a box shows of its record.
struct shown {
    bool empty;  // a record that holds no value shows an empty box
    int value;
};

// A chain as a program walks it: its first record (null for none), what each
// record shows, and the record after it (null after the last).
template <class Record> struct chain {
    const Record* first;
    shown (*show)(const Record&);
    const Record* (*next)(const Record&);
};

namespace detail {

// The glyphs are held in arrays, not pointed to, so that the tables need no
// relocation when a program starts.
using glyph = char[4];  // one character, in UTF-8 up to three bytes
struct glyphs {
    glyph across;  // the lines of a box
    glyph down;
    glyph top_left;
    glyph top_middle;
    glyph top_right;
    glyph bottom_left;
    glyph bottom_middle;
    glyph bottom_right;
    glyph link;  // a link that points somewhere, and the arrow that leaves it
    glyph shaft;
    glyph head;
};

inline constexpr glyphs ascii{"-", "|", "+", "+", "+", "+", "+", "+", "*", "-", ">"};
inline constexpr glyphs ascii_dashed{".", ":", "+", "+", "+", "+", "+", "+", "*", "-", ">"};
inline constexpr glyphs utf8{"─", "│", "┌", "┬", "┐", "└", "┴", "┘", "●", "─", "▶"};
inline constexpr glyphs utf8_dashed{"┄", "┆", "┌", "┬", "┐", "└", "┴", "┘", "●", "─", "▶"};

// Columns of a value's cell inside its borders, and of the two kinds of link
// cell; a box with its arrow, or the last box, takes the value's cell and 9
// columns, and a row that goes on from the row above starts with an arrow.
constexpr int link_cell = 3;  // " * "
constexpr int null_cell = 6;  // " NULL "
constexpr int arrow = 3;      // "-->" between two boxes
constexpr int box_and_arrow = 9;

struct value_text {
    char text[12];  // "-2147483648" and its null at most
    int width;
};

inline value_text text_of(shown s)
{
    value_text t{};
    if (s.empty) {
        t.text[0] = ' ';
        t.width = 1;
    } else {
        t.width = std::snprintf(t.text, sizeof t.text, "%d", s.value);
    }
    return t;
}

inline void repeat(const char* text, int times)
{
    for (int i = 0; i < times; ++i) {
        std::fputs(text, stdout);
    }
}

enum class line { top, middle, bottom };

// One line of a row of `count` boxes from `first` on; `continued` when the
// row goes on from the row above.
template <class Record>
void draw_line(const glyphs& g, const chain<Record>& c, const Record* first, int count, bool continued, line which)
{
    if (continued) {
        if (which == line::middle) {
            repeat(g.shaft, arrow - 1);
            std::fputs(g.head, stdout);
        } else {
            repeat(" ", arrow);
        }
    }
    const Record* r = first;
    for (int i = 0; i < count; ++i, r = c.next(*r)) {
        const value_text t = text_of(c.show(*r));
        const bool linked = c.next(*r) != nullptr;
        const int link_width = linked ? link_cell : null_cell;
        switch (which) {
        case line::top:
        case line::bottom:
            if (i > 0) {
                repeat(" ", arrow);
            }
            std::fputs(which == line::top ? g.top_left : g.bottom_left, stdout);
            repeat(g.across, t.width + 2);
            std::fputs(which == line::top ? g.top_middle : g.bottom_middle, stdout);
            repeat(g.across, link_width);
            std::fputs(which == line::top ? g.top_right : g.bottom_right, stdout);
            break;
        case line::middle:
            std::printf("%s %s %s", g.down, t.text, g.down);
            if (linked) {
                // The arrow leaves the link cell through the box's border.
                std::printf(" %s", g.link);
                repeat(g.shaft, 1 + 1 + arrow - 1);
                std::fputs(g.head, stdout);
            } else {
                std::printf(" NULL %s", g.down);
            }
            break;
        }
    }
    std::fputs("\n", stdout);
}

}  // namespace detail

// Draws the caption line, then the chain c with `label` over its first box,
// in boxes of dashed lines when `unreachable` (records that no pointer of the
// program reaches), then an empty line. A row holds as many boxes as fit in
// the style's width, one at least. The picture is flushed whole to the file
// descriptor, so that it keeps its place before whatever the program writes
// next on standard error, in one file or pipe as on a terminal.
template <class Record>
void picture(const style& s, const char* caption, const char* label, const chain<Record>& c, bool unreachable = false)
{
    const detail::glyphs& g = s.utf8 ? (unreachable ? detail::utf8_dashed : detail::utf8)
                                     : (unreachable ? detail::ascii_dashed : detail::ascii);
    std::printf("%s\n%s\n", caption, label);
    if (c.first == nullptr) {
        std::fputs("NULL\n\n", stdout);
        std::fflush(stdout);
        return;
    }
    bool continued = false;
    for (const Record* row = c.first; row != nullptr;) {
        int used = continued ? detail::arrow : 0;
        int count = 0;
        const Record* after = row;
        for (; after != nullptr; after = c.next(*after)) {
            const int unit = detail::text_of(c.show(*after)).width + 2 + detail::box_and_arrow;
            if (count > 0 && used + unit > s.width) {
                break;
            }
            used += unit;
            ++count;
        }
        for (const detail::line which : {detail::line::top, detail::line::middle, detail::line::bottom}) {
            detail::draw_line(g, c, row, count, continued, which);
        }
        row = after;
        continued = true;
    }
    std::fputs("\n", stdout);
    std::fflush(stdout);
}

}  // namespace draw

#endif
