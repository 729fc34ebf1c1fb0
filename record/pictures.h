#ifndef RECORD_PICTURES_H
#define RECORD_PICTURES_H

// Pictures of the lists of a step: every record a box holding its value and
// its link, an arrow from each link to the next box, the null link written
// as NULL. Above each row, the names of the pointers at its records; each
// list a row of its own (a list wider than the width goes on in the next
// row); a name that is NULL said below as `NAME = NULL`; the records that
// nothing reaches any more after them, dashed. A link back to a record drawn
// before in the step shows `nr N` in its cell, and every box its number
// under it. Written with stdio on one stream, flushed whole as the step
// ends; allocates nothing.
//
//   kotwica
//   +---+---+   +----+------+
//   | 0 | *---->| 10 | NULL |
//   +---+---+   +----+------+

#include "model.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace record {

// Every index below is bounded by its loop or its check.
// NOLINTBEGIN(cppcoreguidelines-pro-bounds-constant-array-index)

namespace pictures_detail {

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

// The columns of UTF-8 text: one a character.
inline int columns(const char* s, std::size_t n)
{
    int c = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xc0U) != 0x80U) {
            ++c;
        }
    }
    return c;
}

inline int value_width(const record& r)
{
    return r.empty ? 1 : columns(r.held.shown.data, r.held.shown.size);
}

// The cell of a link that goes back: " nr N ".
struct back_text {
    char text[32];
    int width;
};
inline back_text back_of(const record& r)
{
    back_text b{};
    b.width = std::snprintf(b.text, sizeof b.text, " nr %ld ", r.next);
    return b;
}

inline int link_width(const record& r)
{
    if (r.back) {
        return back_of(r).width;
    }
    return r.next != 0 ? link_cell : null_cell;
}

// Columns that a box takes with its arrow, if it has one.
inline int unit(const record& r)
{
    return value_width(r) + 2 + 3 + link_width(r) + (r.next != 0 && !r.back ? arrow : 0);
}

inline void repeat(std::FILE* f, const char* text, int times)
{
    for (int i = 0; i < times; ++i) {
        std::fputs(text, f);
    }
}

enum class line { top, middle, bottom };

// One line of a row of `count` boxes from `first`; `continued` when the row
// goes on from the row above.
inline void draw_line(std::FILE* f, const glyphs& g, const record* first, int count, bool continued, line which)
{
    if (continued) {
        if (which == line::middle) {
            repeat(f, g.shaft, arrow - 1);
            std::fputs(g.head, f);
        } else {
            repeat(f, " ", arrow);
        }
    }
    for (int i = 0; i < count; ++i) {
        const record& r = first[i];
        const bool linked = r.next != 0 && !r.back;
        const int cell = r.back ? back_of(r).width : linked ? link_cell : null_cell;
        switch (which) {
        case line::top:
        case line::bottom:
            if (i > 0) {
                repeat(f, " ", arrow);
            }
            std::fputs(which == line::top ? g.top_left : g.bottom_left, f);
            repeat(f, g.across, value_width(r) + 2);
            std::fputs(which == line::top ? g.top_middle : g.bottom_middle, f);
            repeat(f, g.across, cell);
            std::fputs(which == line::top ? g.top_right : g.bottom_right, f);
            break;
        case line::middle:
            std::fprintf(f, "%s ", g.down);
            if (r.empty) {
                std::fputc(' ', f);
            } else {
                std::fwrite(r.held.shown.data, 1, r.held.shown.size, f);
            }
            std::fprintf(f, " %s", g.down);
            if (linked) {
                // The arrow leaves the link cell through the box's border.
                std::fprintf(f, " %s", g.link);
                repeat(f, g.shaft, 1 + 1 + arrow - 1);
                std::fputs(g.head, f);
            } else if (r.back) {
                std::fprintf(f, "%s%s", back_of(r).text, g.down);
            } else {
                std::fprintf(f, " NULL %s", g.down);
            }
            break;
        }
    }
    std::fputs("\n", f);
}

// Writes `text` from column `*at` on at column `column` (one space after
// what stands before it at least).
inline void at_column(std::FILE* f, int& at, int column, const char* text, std::size_t n)
{
    if (at > 0 && column <= at) {
        column = at + 1;
    }
    repeat(f, " ", column - at);
    std::fwrite(text, 1, n, f);
    at = column + columns(text, n);
}

}  // namespace pictures_detail

// How pictures are drawn: with box-drawing characters or ASCII, and within
// how many columns.
struct style {
    bool utf8 = false;
    int width = 80;
};

// The width for pictures on `fd`: the terminal's when fd is one that reports
// a width, else COLUMNS when it holds a positive number, else 80.
inline int width_of(int fd)
{
    winsize size{};
    if (isatty(fd) == 1 && ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) {
        return size.ws_col;
    }
    if (const char* columns = std::getenv("COLUMNS")) {
        char* end = nullptr;
        errno = 0;
        const long n = std::strtol(columns, &end, 10);
        if (end != columns && *end == '\0' && errno == 0 && n > 0 && n <= INT_MAX) {
            return static_cast<int>(n);
        }
    }
    return 80;
}

// Whether the locale that the environment names for LC_CTYPE (the first of
// LC_ALL, LC_CTYPE and LANG that is set and not empty) is of UTF-8, read
// from the names alone.
inline bool utf8_named()
{
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* name = std::getenv(variable);
        if (name == nullptr || *name == '\0') {
            continue;
        }
        const char* dot = std::strchr(name, '.');
        if (dot == nullptr) {
            return false;
        }
        char letters[8] = {};
        std::size_t n = 0;
        for (const char* c = dot + 1; *c != '\0' && *c != '@' && n + 1 < sizeof letters; ++c) {
            if ((*c >= '0' && *c <= '9') || (*c >= 'a' && *c <= 'z')) {
                letters[n++] = *c;
            } else if (*c >= 'A' && *c <= 'Z') {
                letters[n++] = static_cast<char>(*c - 'A' + 'a');
            }
        }
        return std::strcmp(letters, "utf8") == 0;
    }
    return false;
}

// Draws one row of records (of one list, or one unreachable chain) and the
// rows it goes on in.
inline void draw_rows(std::FILE* f, const style& s, const record* first, std::size_t count, const ::record::step* names,
                      bool dashed, bool numbered)
{
    namespace d = pictures_detail;
    const d::glyphs& g = s.utf8 ? (dashed ? d::utf8_dashed : d::utf8) : (dashed ? d::ascii_dashed : d::ascii);
    bool continued = false;
    for (std::size_t row = 0; row < count;) {
        int used = continued ? d::arrow : 0;
        std::size_t n = 0;
        for (; row + n < count; ++n) {
            const int u = d::unit(first[row + n]);
            if (n > 0 && used + u > s.width) {
                break;
            }
            used += u;
        }
        // The names of the row's records, each at its box.
        if (names != nullptr) {
            int at = 0;
            int column = continued ? d::arrow : 0;
            for (std::size_t i = 0; i < n; ++i) {
                const record& r = first[row + i];
                bool any = false;
                for (std::size_t k = 0; k < names->name_count; ++k) {
                    const name& called = names->names[k];
                    if (called.id != r.id) {
                        continue;
                    }
                    if (any) {
                        std::fputs(", ", f);
                        at += 2;
                        std::fwrite(called.called.data, 1, called.called.size, f);
                        at += d::columns(called.called.data, called.called.size);
                    } else {
                        d::at_column(f, at, column, called.called.data, called.called.size);
                    }
                    any = true;
                }
                column += d::unit(r);
            }
            if (at > 0) {
                std::fputs("\n", f);
            }
        }
        for (const d::line which : {d::line::top, d::line::middle, d::line::bottom}) {
            d::draw_line(f, g, first + row, static_cast<int>(n), continued, which);
        }
        if (numbered) {
            int at = 0;
            int column = continued ? d::arrow : 0;
            for (std::size_t i = 0; i < n; ++i) {
                char number[32];
                const int w = std::snprintf(number, sizeof number, "nr %ld", first[row + i].id);
                d::at_column(f, at, column, number, static_cast<std::size_t>(w));
                column += d::unit(first[row + i]);
            }
            std::fputs("\n", f);
        }
        row += n;
        continued = true;
    }
}

// The pictures as an output of the recorder.
class pictures {
public:
    static bool prepare() { return true; }
    // Pictures go to `fd` (1 or 2), through its stdio stream.
    void begin(int fd, const char* /*path*/, const char* /*program*/) { fd_ = fd; }
    void set_style(const style& s) { style_ = s; }

    void step(const ::record::step& s) const
    {
        // The stream as it is now: the program's, or one that keeps a copy.
        std::FILE* f = fd_ == STDOUT_FILENO ? stdout : stderr;
        if (fd_ != STDOUT_FILENO) {
            std::fflush(stdout);  // so that a run saved with both streams in one file reads as it ran
        }
        std::fwrite(s.caption.data, 1, s.caption.size, f);
        std::fputs(":\n", f);
        bool numbered = false;
        for (std::size_t i = 0; i < s.reached.count; ++i) {
            numbered = numbered || s.reached.first[i].back;
        }
        for (std::size_t i = 0; i < s.unreachable.count; ++i) {
            numbered = numbered || s.unreachable.first[i].back;
        }
        // A single name at the first record: its name above the first row.
        for (std::size_t i = 0; i < s.reached.count;) {
            std::size_t n = 1;
            while (i + n < s.reached.count && !s.reached.first[i + n].first_of_list) {
                ++n;
            }
            draw_rows(f, style_, s.reached.first + i, n, &s, false, numbered);
            i += n;
        }
        for (std::size_t k = 0; k < s.name_count; ++k) {
            if (s.names[k].id == 0) {
                std::fwrite(s.names[k].called.data, 1, s.names[k].called.size, f);
                std::fputs(" = NULL\n", f);
            }
        }
        if (s.unreachable.count > 0) {
            std::fputs("nieosiagalne, nigdy nie zwolnione\n", f);
            for (std::size_t i = 0; i < s.unreachable.count;) {
                std::size_t n = 1;
                while (i + n < s.unreachable.count && !s.unreachable.first[i + n].first_of_list) {
                    ++n;
                }
                draw_rows(f, style_, s.unreachable.first + i, n, nullptr, true, numbered);
                i += n;
            }
        }
        std::fputs("\n", f);
        std::fflush(f);
    }
    void end(const ::record::end& /*e*/) const {}

    static bool failed() { return false; }
    static int error() { return 0; }
    static const char* path() { return ""; }

private:
    int fd_ = STDOUT_FILENO;
    style style_{};
};

// NOLINTEND(cppcoreguidelines-pro-bounds-constant-array-index)

}  // namespace record

#endif
