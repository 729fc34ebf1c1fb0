#ifndef RECORD_PICTURES_H
#define RECORD_PICTURES_H

// Pictures of the lists of a step: every record a box holding its value and
// its link, an arrow from each link to the next box, the null link written
// as NULL. Above each row, the names of the pointers at its records; each
// list a row of its own (a list wider than the width goes on in the next
// row); a name that is NULL said below as `NAME = NULL`; the records that
// nothing reaches any more after them, dashed. A link back to a record drawn
// before in the step shows `nr N` in its cell, and every box its number
// under it. What the step changed is said under the boxes: `nowy` under a
// record met for the first time, `przepięty` under one whose link changed
// (from the second step on: the first has nothing before it), and the
// records freed in the step on a line below, `zwolniony: nr 4 (30)`.
// Written with stdio on one stream, flushed whole as the step ends;
// allocates nothing. The texts are in the encoding of the stream's
// narration: UTF-8 with box-drawing characters, or ISO-8859-2 or ASCII
// letters with ASCII boxes.
//
//   Po dołączeniu 10:
//   kotwica
//   +---+---+   +----+------+
//   | 0 | *---->| 10 | NULL |
//   +---+---+   +----+------+
//   przepięty   nowy

#include "charset.h"
#include "common_texts.h"
#include "model.h"
#include "polish.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace record {

// How pictures are drawn: in UTF-8 with box-drawing characters, or in
// ASCII boxes with the texts' Polish letters in ISO-8859-2 (latin2) or as
// plain letters; within how many columns.
struct style {
    bool utf8 = false;
    int width = 80;
    bool latin2 = false;
};

// The style of pictures on a stream whose narration is in `e`.
inline style style_for(encoding e, int width)
{
    return {e == encoding::utf8, width, e == encoding::latin2};
}

// Every index below is bounded by its loop or its check.
// NOLINTBEGIN(cppcoreguidelines-pro-bounds-constant-array-index)

namespace pictures_detail {

// Writes UTF-8 text in the style's encoding.
inline void put(std::FILE* f, bool utf8, bool latin2, const char* text, std::size_t n)
{
    if (utf8) {
        std::fwrite(text, 1, n, f);
    } else {
        polish::write_in(latin2 ? polish::form::latin2 : polish::form::ascii, text, n, f);
    }
}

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

// The texts of the pictures, each spelled once in common/common_texts.h.
using texts::common::empty_value;
using texts::common::freed_many;
using texts::common::freed_one;
using texts::common::new_mark;
using texts::common::relinked_mark;
using texts::common::unreachable_heading;

// The columns of UTF-8 text: one a character.
inline int columns(const char* s, std::size_t n)
{
    int c = 0;
    for (std::size_t at = 0; at < n; at += polish::character_at(s + at, n - at).length) {
        ++c;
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
inline void draw_line(std::FILE* f, const style& s, const glyphs& g, const record* first, int count, bool continued,
                      line which)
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
                put(f, s.utf8, s.latin2, r.held.shown.data, r.held.shown.size);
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
inline void at_column(std::FILE* f, const style& s, int& at, int column, const char* text, std::size_t n)
{
    if (at > 0 && column <= at) {
        column = at + 1;
    }
    repeat(f, " ", column - at);
    put(f, s.utf8, s.latin2, text, n);
    at = column + columns(text, n);
}

// A text of the pictures in the style's encoding.
inline const char* in_style(const style& s, const polish::forms& text)
{
    return s.utf8 ? text.utf8 : s.latin2 ? text.latin2 : text.ascii;
}

}  // namespace pictures_detail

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

// Draws one row of records (of one list, or one unreachable chain) and the
// rows it goes on in; `marked` when the records new in the step, and those
// whose link changed, are to be said under their boxes. A box takes 12
// columns at least with its arrow, so the marks, of 9 at most, never meet.
inline void draw_rows(std::FILE* f, const style& s, const record* first, std::size_t count, const ::record::step* names,
                      bool dashed, bool numbered, bool marked = false)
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
                        d::put(f, s.utf8, s.latin2, called.called.data, called.called.size);
                        at += d::columns(called.called.data, called.called.size);
                    } else {
                        d::at_column(f, s, at, column, called.called.data, called.called.size);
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
            d::draw_line(f, s, g, first + row, static_cast<int>(n), continued, which);
        }
        if (numbered) {
            int at = 0;
            int column = continued ? d::arrow : 0;
            for (std::size_t i = 0; i < n; ++i) {
                char number[32];
                const int w = std::snprintf(number, sizeof number, "nr %ld", first[row + i].id);
                d::at_column(f, s, at, column, number, static_cast<std::size_t>(w));
                column += d::unit(first[row + i]);
            }
            std::fputs("\n", f);
        }
        if (marked) {
            int at = 0;
            int column = continued ? d::arrow : 0;
            for (std::size_t i = 0; i < n; ++i) {
                const record& r = first[row + i];
                if (r.is_new || r.link_changed) {
                    // In UTF-8: at_column writes it in the style's encoding.
                    const char* mark = r.is_new ? d::new_mark.utf8.data() : d::relinked_mark.utf8.data();
                    d::at_column(f, s, at, column, mark, std::strlen(mark));
                }
                column += d::unit(r);
            }
            if (at > 0) {
                std::fputs("\n", f);
            }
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
    const style& drawn() const { return style_; }
    // The caption of the next step as drawn, already in the style's
    // encoding (a program's caption, whose forms are made at compile time);
    // without it, the step's UTF-8 caption is written in the encoding.
    void caption_as(const char* text) { caption_ = text; }

    void step(const ::record::step& s)
    {
        namespace d = pictures_detail;
        // The stream as it is now: the program's, or one that keeps a copy.
        std::FILE* f = fd_ == STDOUT_FILENO ? stdout : stderr;
        if (fd_ != STDOUT_FILENO) {
            std::fflush(stdout);  // so that a run saved with both streams in one file reads as it ran
        }
        if (caption_ != nullptr) {
            std::fputs(caption_, f);
            caption_ = nullptr;
        } else {
            d::put(f, style_.utf8, style_.latin2, s.caption.data, s.caption.size);
        }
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
            draw_rows(f, style_, s.reached.first + i, n, &s, false, numbered, s.number > 1);
            i += n;
        }
        for (std::size_t k = 0; k < s.name_count; ++k) {
            if (s.names[k].id == 0) {
                d::put(f, style_.utf8, style_.latin2, s.names[k].called.data, s.names[k].called.size);
                std::fputs(" = NULL\n", f);
            }
        }
        say_freed(f, s);
        if (s.unreachable.count > 0) {
            std::fputs(d::in_style(style_, polish::forms_of(d::unreachable_heading)), f);
            std::fputs("\n", f);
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
    // The records freed in the step, each by its number and the value it
    // held: `zwolniony: nr 4 (30)`, or `zwolnione: nr 2 (20), nr 3 (30)`,
    // going on in lines of their own within the width.
    void say_freed(std::FILE* f, const ::record::step& s) const
    {
        namespace d = pictures_detail;
        if (s.released_count == 0) {
            return;
        }
        const char* label = d::in_style(style_, s.released_count == 1 ? polish::forms_of(d::freed_one)
                                                                      : polish::forms_of(d::freed_many));
        std::fputs(label, f);
        const int indent = static_cast<int>(std::strlen(label));
        int at = indent;
        for (std::size_t k = 0; k < s.released_count; ++k) {
            const ::record::freed& r = s.released[k];
            char number[32];
            const int n = std::snprintf(number, sizeof number, "nr %ld (", r.id);
            const char* held = r.empty ? d::in_style(style_, polish::forms_of(d::empty_value)) : r.held.shown.data;
            const std::size_t held_size = r.empty ? std::strlen(held) : r.held.shown.size;
            const int width = n + d::columns(held, held_size) + 1;
            if (k > 0) {
                std::fputc(',', f);
                ++at;
                if (at + 1 + width > style_.width) {
                    std::fputc('\n', f);
                    d::repeat(f, " ", indent);
                    at = indent;
                } else {
                    std::fputc(' ', f);
                    ++at;
                }
            }
            std::fwrite(number, 1, static_cast<std::size_t>(n), f);
            if (r.empty) {
                std::fputs(held, f);
            } else {
                d::put(f, style_.utf8, style_.latin2, held, held_size);
            }
            std::fputc(')', f);
            at += width;
        }
        std::fputc('\n', f);
    }

    int fd_ = STDOUT_FILENO;
    style style_{};
    const char* caption_ = nullptr;
};

// NOLINTEND(cppcoreguidelines-pro-bounds-constant-array-index)

}  // namespace record

#endif
