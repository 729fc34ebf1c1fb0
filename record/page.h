#ifndef RECORD_PAGE_H
#define RECORD_PAGE_H

// The page of a run (LISTS_PAGE=FILE, --page=FILE): one self-contained HTML
// document, UTF-8, made of the template in page/ (its HTML, CSS and script,
// embedded at build time) and the steps of the run, written as the run goes.
//
// begin() writes the head of the page (the template up to the steps) and a
// provisional tail that closes the document and says that the run ended
// without its end; each step is written over that tail, followed by the
// tail anew; end() writes the account at exit (or the signal that ended the
// run) over it and cuts the file there. So the file is a whole page after
// every call: a run that crashes, is stopped or calls _exit leaves a page
// that shows every step until then. A file that cannot seek (a FIFO) gets
// the steps one after the other and the tail only at the end.
//
// The page does not know the number of steps in advance: each step says
// "Krok N", and the page's script counts them ("Krok N z M"). Every text of
// the model is escaped; a byte that is not UTF-8, or a control character,
// shows as \xNN, and the input, raw bytes, shows each byte that is not
// printable ASCII so.
//
// Nothing here allocates or uses stdio; end() calls only what a signal
// handler may call (write, lseek, ftruncate, close).

#include "common_texts.h"
#include "model.h"
#include "out.h"
#include "page_template.h"
#include "utf8.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstring>
#include <initializer_list>

namespace record {

namespace page_detail {

constexpr char hex_digits[] = "0123456789ABCDEF";

// The length of the UTF-8 character at s[0..n), or 0 when the bytes there
// are not one (overlong, a surrogate, past U+10FFFF, cut) or are a C1
// control character (U+0080 to U+009F).
inline std::size_t utf8_length(const unsigned char* s, std::size_t n)
{
    const bool c1 = s[0] == 0xc2 && n > 1 && s[1] < 0xa0;
    return c1 ? 0 : utf8_sequence(s, n);
}

// How a text is escaped: UTF-8 text on one line (its tabs and line breaks
// as \xNN), UTF-8 text whose line breaks and tabs are kept, or raw bytes,
// of which only printable ASCII shows as itself.
enum class kind { line, text, bytes };

// Writes `size` bytes of `data` as HTML or XML text, safe in an element and
// in an attribute between double quotes, to `o` unless it is null; returns
// the number of characters that it shows.
inline std::size_t escaped(out* o, const char* data, std::size_t size, kind how = kind::line)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(data);  // NOLINT(*-reinterpret-cast)
    std::size_t shown = 0;
    std::size_t plain = 0;  // where the bytes that go as they are begin
    const auto escape = [&](std::size_t at, const char* with, std::size_t length) {
        if (o != nullptr) {
            o->bytes(data + plain, at - plain);
            o->bytes(with, length);
        }
        plain = at + 1;
    };
    for (std::size_t i = 0; i < size;) {
        const unsigned char byte = bytes[i];
        const char* entity = byte == '&'   ? "&amp;"
                             : byte == '<' ? "&lt;"
                             : byte == '>' ? "&gt;"
                             : byte == '"' ? "&quot;"
                                           : nullptr;
        if (entity != nullptr) {
            escape(i, entity, std::strlen(entity));
            ++i;
            ++shown;
        } else if (how == kind::bytes && byte == '\\') {
            escape(i, "\\\\", 2);
            ++i;
            shown += 2;
        } else if (how == kind::bytes && byte == '\n') {
            escape(i, "\\n\n", 3);  // the escape, and the line break it stands for
            ++i;
            shown += 2;
        } else if (how == kind::bytes && byte == '\t') {
            escape(i, "\\t", 2);
            ++i;
            shown += 2;
        } else if ((byte >= ' ' && byte < 0x7f) || (how == kind::text && (byte == '\n' || byte == '\t'))) {
            ++i;
            ++shown;
        } else if (const std::size_t length = how == kind::bytes ? 0 : utf8_length(bytes + i, size - i)) {
            i += length;
            ++shown;
        } else {
            const char text[] = {'\\', 'x', *(hex_digits + (byte >> 4U)), *(hex_digits + (byte & 15U))};
            escape(i, text, sizeof text);
            ++i;
            shown += 4;
        }
    }
    if (o != nullptr) {
        o->bytes(data + plain, size - plain);
    }
    return shown;
}

inline std::size_t escaped(out* o, const text& t, kind how = kind::line)
{
    return t.data == nullptr ? 0 : escaped(o, t.data, t.size, how);
}

inline std::size_t escaped(out* o, const char* s)
{
    return s == nullptr ? 0 : escaped(o, s, std::strlen(s));
}

inline int digits(long long n)
{
    int count = n < 0 ? 2 : 1;
    for (unsigned long long rest = n < 0 ? 0ULL - static_cast<unsigned long long>(n)
                                         : static_cast<unsigned long long>(n);
         rest >= 10; rest /= 10) {
        ++count;
    }
    return count;
}

// The name of a signal and what it says, in Polish.
struct signal_said {
    const char* name;
    const char* meaning;
};

inline signal_said signal_of(int number)
{
    switch (number) {
    case SIGSEGV:
        return {"SIGSEGV", texts::common::signal_SIGSEGV};
    case SIGBUS:
        return {"SIGBUS", texts::common::signal_SIGBUS};
    case SIGFPE:
        return {"SIGFPE", texts::common::signal_SIGFPE};
    case SIGILL:
        return {"SIGILL", texts::common::signal_SIGILL};
    case SIGABRT:
        return {"SIGABRT", texts::common::signal_SIGABRT};
    case SIGINT:
        return {"SIGINT", texts::common::signal_SIGINT};
    case SIGTERM:
        return {"SIGTERM", texts::common::signal_SIGTERM};
    case SIGHUP:
        return {"SIGHUP", texts::common::signal_SIGHUP};
    case SIGPIPE:
        return {"SIGPIPE", texts::common::signal_SIGPIPE};
    case SIGQUIT:
        return {"SIGQUIT", texts::common::signal_SIGQUIT};
    case SIGKILL:
        return {"SIGKILL", texts::common::signal_SIGKILL};
    case SIGALRM:
        return {"SIGALRM", texts::common::signal_SIGALRM};
    case SIGTRAP:
        return {"SIGTRAP", texts::common::signal_SIGTRAP};
    case SIGXCPU:
        return {"SIGXCPU", texts::common::signal_SIGXCPU};
    case SIGXFSZ:
        return {"SIGXFSZ", texts::common::signal_SIGXFSZ};
    case SIGSYS:
        return {"SIGSYS", texts::common::signal_SIGSYS};
    case SIGUSR1:
        return {"SIGUSR1", texts::common::signal_SIGUSR1};
    case SIGUSR2:
        return {"SIGUSR2", texts::common::signal_SIGUSR2};
    default:
        return {nullptr, nullptr};
    }
}

namespace catalogue = texts::common;

// The characters of a UTF-8 text, at compile time.
constexpr int characters(const char* utf8)
{
    int n = 0;
    for (const char* c = utf8; *c != '\0'; ++c) {
        n += (static_cast<unsigned char>(*c) & 0xc0U) == 0x80U ? 0 : 1;
    }
    return n;
}

// Writes a text of the catalogue with each "%d" in turn replaced by the next
// of `values`.
inline void put_filled(out& o, const char* text, std::initializer_list<long long> values)
{
    const char* plain = text;
    for (const long long value : values) {
        const char* mark = plain;  // by hand: the page writer calls nothing but the system's calls
        while (*mark != '\0' && (mark[0] != '%' || mark[1] != 'd')) {
            ++mark;
        }
        if (*mark == '\0') {
            break;
        }
        o.bytes(plain, static_cast<std::size_t>(mark - plain));
        o.number(value);
        plain = mark + 2;
    }
    o.put(plain);
}

// The measures of the picture, in SVG user units (about CSS pixels).
constexpr int left = 26;          // room for a link back that enters the first box of a line
constexpr int advance = 9;        // of a character at the picture's font size
constexpr int small_advance = 8;  // of a character of the ids
constexpr int pad = 10;           // each side of a value
constexpr int dot_cell = 28;      // a link drawn as an arrow
constexpr int gap = 38;           // between two boxes: the arrow
constexpr int box_height = 34;
constexpr int box_top = 32;       // in a line: its names, an arrow down, then the box
constexpr int line_height = 106;  // a line of boxes with its names, its ids and the links back under it
constexpr int heading_height = 24;
constexpr int row_limit = 600;             // a line wraps when a box would pass it, as at a terminal of 80 columns
constexpr std::size_t drawn_limit = 5000;  // records drawn (and said in words) a step; the rest are counted

// The view of a step: its model and how its records are laid out.
struct view {
    const step& s;
    bool ids;  // the picture refers to ids (a link back, records that nothing reaches, freed ones): each record
               // says its id

    static int value_width(const value& v, bool empty)
    {
        if (empty) {
            return characters(catalogue::empty_value.utf8.data()) * advance + 2 * pad;
        }
        const std::size_t n = escaped(nullptr, v.shown) + (v.cut ? 1 : 0);
        return static_cast<int>(n > 0 ? n : 1) * advance + 2 * pad;
    }
    // The names at record `id`, and their width when joined by ", ".
    int label_width(long id) const
    {
        int width = 0;
        for (std::size_t i = 0; i < s.name_count; ++i) {
            if (s.names[i].id == id) {
                width +=
                    (width > 0 ? 2 * advance : 0) + static_cast<int>(escaped(nullptr, s.names[i].called)) * advance;
            }
        }
        return width;
    }
    bool named(long id) const
    {
        for (std::size_t i = 0; i < s.name_count; ++i) {
            if (s.names[i].id == id) {
                return true;
            }
        }
        return false;
    }
    // The link cell: an arrow (to the record that follows it in the line),
    // NULL, or the id of a record elsewhere.
    static int link_width(const record& r, bool follows)
    {
        if (r.next == 0) {
            return 4 * advance + 2 * pad;
        }
        if (follows) {
            return dot_cell;
        }
        return (3 + digits(r.next)) * advance + 2 * pad;  // "nr N"
    }
};

// Where each record of a group goes: its x, its line, and whether its line
// starts at it.
struct place {
    int x;
    int line;
    bool starts_line;
    int box_width;
    int value_width;
};

enum class group { reached, unreachable, freed };

// Whether record i of `rs` continues the chain of record i - 1 in its line.
inline bool chained(const records& rs, std::size_t i, group g)
{
    if (i == 0 || g == group::freed) {
        return false;
    }
    if (g == group::reached) {
        return !rs.first[i].first_of_list && !rs.first[i - 1].back && rs.first[i - 1].next == rs.first[i].id;
    }
    return rs.first[i - 1].next == rs.first[i].id;
}

// Walks the records of a group in order, calling each(i, place) for the
// first `count` of them (at most drawn_limit); returns the number of lines.
template <class F> int layout(const view& v, const records& rs, group g, std::size_t count, F&& each)
{
    int x = left;
    int line = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const record& r = rs.first[i];
        const bool follows = i + 1 < count && chained(rs, i + 1, g);
        const bool is_freed = g == group::freed;
        const int vw = view::value_width(r.held, r.empty);
        const int bw = vw + (is_freed ? 0 : view::link_width(r, follows));
        int label = g == group::reached ? v.label_width(r.id) : 0;
        // The id under the box: "nr 3", "nr 3 nowy", "nr 7 (było: 12)".
        const int id_width = (3 + digits(r.id) + (g == group::reached && r.is_new ? 5 : 0)) * small_advance +
                             (is_freed ? (vw - 2 * pad) * small_advance / advance + 9 * small_advance : 0);
        label = id_width > label ? id_width : label;
        const int slot = (bw > label ? bw : label) + gap;
        bool starts = i == 0;
        if (i > 0 && (!chained(rs, i, g) && g != group::freed)) {
            starts = true;
        }
        if (i > 0 && !starts && x + bw > row_limit) {
            starts = true;
        }
        if (starts && i > 0) {
            ++line;
            x = left;
        }
        each(i, place{x, line, starts, bw, vw});
        x += slot;
    }
    return count > 0 ? line + 1 : 0;
}

inline std::size_t drawn(const records& rs)
{
    return rs.count < drawn_limit ? rs.count : drawn_limit;
}

// Attributes of numbers, written without stdio.
inline void attribute(out& o, const char* name, long long n)
{
    o.put(' ');
    o.put(name);
    o.put("=\"");
    o.number(n);
    o.put('"');
}

inline void text_open(out& o, int x, int y, const char* cls = nullptr)
{
    o.put("<text");
    if (cls != nullptr) {
        o.put(" class=\"");
        o.put(cls);
        o.put('"');
    }
    attribute(o, "x", x);
    attribute(o, "y", y);
    o.put('>');
}

inline void value_text(out& o, const value& v, bool empty)
{
    if (empty) {
        o.put(catalogue::empty_value.utf8.data());
        return;
    }
    escaped(&o, v.shown);
    if (v.cut) {
        o.put("…");
    }
}

// An arrow head at (x, y) pointing right, as two strokes.
inline void head_right(out& o)
{
    o.put("m-8-6l8 6-8 6");
}

// One record of a group at `p` in a picture whose lines start at `top`, in
// a group of its own whose origin is the top left corner of its box.
inline void draw_record(out& o, const view& v, const records& rs, group g, std::size_t i, const place& p, int top,
                        const place* following, const place* target)
{
    const record& r = rs.first[i];
    const int line_top = top + p.line * line_height;
    const int y = line_top + box_top;
    const int middle = box_height / 2;
    o.put("<g");
    if (g == group::reached && r.back) {
        attribute(o, "data-wstecz", r.next);
    }
    o.put(" transform=\"translate(");
    o.number(p.x);
    o.put(' ');
    o.number(y);
    o.put(")\">");
    if (g == group::reached && v.named(r.id)) {
        text_open(o, 0, 12 - box_top, "n");
        bool first = true;
        for (std::size_t k = 0; k < v.s.name_count; ++k) {
            if (v.s.names[k].id == r.id) {
                o.put(first ? "" : ", ");
                if (v.s.names[k].called.data == nullptr) {
                    o.put("?");
                } else {
                    escaped(&o, v.s.names[k].called);
                }
                first = false;
            }
        }
        o.put("</text><path d=\"M12 ");
        o.number(18 - box_top);
        o.put("V-1m-5-7l5 7 5-7\"/>");
    }
    const bool is_freed = g == group::freed;
    const char* box = is_freed ? "zw" : g == group::unreachable ? "ni" : r.is_new ? "nowy" : nullptr;
    o.put("<rect");
    if (box != nullptr) {
        o.put(" class=\"");
        o.put(box);
        o.put('"');
    }
    attribute(o, "width", p.box_width);
    o.put(" height=\"34\"/>");
    text_open(o, pad, middle + 5, r.empty ? "pusty" : nullptr);
    value_text(o, r.held, r.empty);
    o.put("</text>");
    // The id under the box, where the picture refers to ids; "nowy" for a
    // record new in the step.
    const bool new_here = g == group::reached && r.is_new;
    if (v.ids || g != group::reached || new_here) {
        o.put("<text class=\"nr\" y=\"49\">");
    }
    if (v.ids || g != group::reached) {
        o.put("nr ");
        o.number(r.id);
        o.put(new_here ? " " : "");
    }
    if (new_here) {
        o.put(catalogue::new_mark.utf8.data());
    }
    if (is_freed) {
        // Crossed out, the value it held still said under it.
        o.put(" (");
        o.put(catalogue::page_held);
        value_text(o, r.held, r.empty);
        o.put(")</text><path class=\"krzyz\" d=\"M0 0l");
        o.number(p.box_width);
        o.put(" 34m0-34l-");
        o.number(p.box_width);
        o.put(" 34\"/></g>");
        return;
    }
    if (v.ids || g != group::reached || new_here) {
        o.put("</text>");
    }
    const int link_x = p.value_width;
    if (g == group::reached && r.link_changed) {
        text_open(o, p.box_width + 4, -4, "zm");
        o.put(catalogue::page_changed);
        o.put("</text>");
    }
    const bool changed = g == group::reached && r.link_changed;
    // The line between the value and the link, then the link (an arrow in
    // the same path, unless it is marked as changed).
    o.put("<path d=\"M");
    o.number(link_x);
    o.put(" 0v34");
    if (following == nullptr || changed) {
        o.put("\"/>");
    }
    if (r.next == 0) {
        text_open(o, link_x + pad, middle + 5);
        o.put("NULL</text>");
    } else if (following != nullptr) {
        const int start = link_x + dot_cell / 2;
        const int end = following->starts_line ? p.box_width + gap / 2 : following->x - p.x;
        o.put(changed ? "<path class=\"zm\" d=\"M" : "M");
        o.number(start);
        o.put(" 17H");
        o.number(end);
        if (!following->starts_line) {
            head_right(o);
        }
        o.put("\"/><circle");
        attribute(o, "cx", start);
        o.put(" cy=\"17\" r=\"4\"/>");
    } else {
        text_open(o, link_x + pad, middle + 5);
        o.put("nr ");
        o.number(r.next);
        o.put("</text>");
        if (target != nullptr) {
            // The link back: out of the box to the right, down under the
            // line, back to the left of the record it goes to, into it.
            const int target_middle = top + target->line * line_height + box_top + middle - y;
            o.put(changed ? "<path class=\"zm w\" d=\"M" : "<path class=\"w\" d=\"M");
            o.number(p.box_width);
            o.put(" 17h12V");
            o.number(line_height - 8 - box_top);
            o.put("H");
            o.number(target->x - 14 - p.x);
            o.put("V");
            o.number(target_middle);
            o.put("H");
            o.number(target->x - p.x);
            head_right(o);
            o.put("\"/>");
        }
    }
    o.put("</g>");
}

// The records of a group from `top`: lines of boxes, each chain's links as
// arrows, each line that continues a chain entered by an arrow. A record is
// drawn once the place of the one after it is known.
inline void draw_group(out& o, const view& v, const records& rs, group g, int top)
{
    const std::size_t count = drawn(rs);
    place before{};
    const auto draw = [&](std::size_t i, const place* following) {
        place target{};
        bool has_target = false;
        const record& r = rs.first[i];
        if (g == group::reached && r.back && r.next != 0) {
            for (std::size_t k = 0; k < i && !has_target; ++k) {
                if (rs.first[k].id == r.next) {
                    layout(v, rs, g, k + 1, [&](std::size_t j, const place& q) {
                        if (j == k) {
                            target = q;
                        }
                    });
                    has_target = true;
                }
            }
        }
        draw_record(o, v, rs, g, i, before, top, following, has_target ? &target : nullptr);
    };
    layout(v, rs, g, count, [&](std::size_t i, const place& p) {
        const bool continues = i > 0 && chained(rs, i, g);
        if (i > 0) {
            draw(i - 1, continues ? &p : nullptr);
        }
        if (p.starts_line && continues) {
            const int middle = top + p.line * line_height + box_top + box_height / 2;
            o.put("<path d=\"M6 ");
            o.number(middle);
            o.put("H");
            o.number(p.x);
            head_right(o);
            o.put("\"/>");
        }
        before = p;
    });
    if (count > 0) {
        draw(count - 1, nullptr);
    }
}

inline std::size_t null_names(const step& s)
{
    std::size_t n = 0;
    for (std::size_t i = 0; i < s.name_count; ++i) {
        n += s.names[i].id == 0 ? 1 : 0;
    }
    return n;
}

}  // namespace page_detail

// Writes the page of a run to a file descriptor as the run goes. Not copied
// or moved; one object for the run, which may end in a signal handler.
class page {
public:
    page() = default;
    page(const page&) = delete;
    page& operator=(const page&) = delete;
    page(page&&) = delete;
    page& operator=(page&&) = delete;
    ~page() = default;

    // The recorder has opened and truncated the file `path` as `fd` (past
    // 2): writes the head of the page and the provisional tail.
    void begin(int fd, const char* path, const char* program)
    {
        path_ = path;
        program_ = program != nullptr ? program : "";
        out_.attach(fd);
        struct stat st {};
        seekable_ = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
        begun_ = true;
        head();
        out_.flush();
        tail_at_ = out_.offset();
        head_done_ = true;
        if (seekable_) {
            tail();
        }
    }

    // One step, in order, as it ends.
    void step(const ::record::step& s)
    {
        if (!begun_ || ended_) {
            return;
        }
        if (seekable_ && !out_.seek(tail_at_)) {
            return;
        }
        one_step(s);
        if (!out_.flush()) {
            return;
        }
        tail_at_ = out_.offset();
        steps_ = s.number;
        if (seekable_) {
            tail();
        }
    }

    // How the run ended; completes the page and closes the file. Calls only
    // what a signal handler may call. A step that it interrupts is left out.
    void end(const ::record::end& e)
    {
        if (!begun_ || ended_) {
            return;
        }
        ended_ = true;
        if (seekable_) {
            out_.attach(out_.fd());  // drops what an interrupted step left in the buffer
            if (head_done_) {
                out_.seek(tail_at_);
            } else if (::lseek(out_.fd(), 0, SEEK_SET) == 0) {
                head();  // a signal in the middle of begin(): the head anew
            }
        }
        account(e);
        after_steps();
        out_.flush();
        if (seekable_ && !out_.failed() && ::ftruncate(out_.fd(), static_cast<off_t>(out_.offset())) != 0) {
            out_.fail(errno);
        }
        if (::close(out_.fd()) != 0 && errno != EINTR) {
            out_.fail(errno);
        }
    }

    bool failed() const { return out_.failed(); }
    int error() const { return out_.error(); }
    const char* path() const { return path_; }

private:
    // The template from `from` up to `to`, each mark <!--lists:NAME-->
    // replaced by its part; stops at the mark of the steps, whose end it
    // returns (or `to`).
    const char* template_part(const char* from, const char* to)
    {
        static constexpr char mark[] = "<!--lists:";
        constexpr std::size_t mark_size = sizeof mark - 1;
        const char* p = from;
        while (p != to) {
            const char* at = p;
            while (at != to &&
                   (static_cast<std::size_t>(to - at) < mark_size || std::memcmp(at, mark, mark_size) != 0)) {
                ++at;
            }
            out_.bytes(p, static_cast<std::size_t>(at - p));
            if (at == to) {
                return to;
            }
            const char* name = at + mark_size;
            const char* close = name;
            while (close != to && *close != '-') {
                ++close;
            }
            const std::size_t length = static_cast<std::size_t>(close - name);
            p = to - close >= 3 ? close + 3 : to;  // past "-->"
            const auto is = [name, length](const char* s) {
                return std::strlen(s) == length && std::memcmp(name, s, length) == 0;
            };
            if (is("steps")) {
                return p;
            }
            if (is("program")) {
                page_detail::escaped(&out_, program_);
            } else if (is("version")) {
                page_detail::escaped(&out_, LISTS_VERSION);
            } else if (is("summary")) {
                out_.put("lists ");
                page_detail::escaped(&out_, LISTS_VERSION);
            } else if (is("style")) {
                out_.bytes(page_template::css, sizeof page_template::css);
            } else if (is("script")) {
                out_.bytes(page_template::js, sizeof page_template::js);
            } else if (is("contents")) {
                // The script adds an entry for each step before this one.
                out_.put("<li><a href=\"#koniec\">");
                out_.put(page_detail::catalogue::page_at_the_end);
                out_.put("</a></li>");
            }
        }
        return to;
    }

    void head() { after_ = template_part(page_template::html, page_template::html + sizeof page_template::html); }

    void after_steps()
    {
        const char* const last = page_template::html + sizeof page_template::html;
        if (after_ != nullptr && after_ != last) {
            template_part(after_, last);
        }
    }

    // Closes the document for a run that has not ended (yet), at the end of
    // what is written, and cuts the file there.
    void tail()
    {
        end_heading("bez-konca", page_detail::catalogue::page_no_end);
        out_.put("<p class=\"awaria jak\">");
        page_detail::put_filled(out_, page_detail::catalogue::page_no_end_said, {steps_});
        out_.put("</p>\n</section>\n");
        after_steps();
        out_.flush();
        const long long at = out_.offset();
        if (at < file_end_ && !out_.failed() && ::ftruncate(out_.fd(), static_cast<off_t>(at)) != 0) {
            out_.fail(errno);
        }
        file_end_ = at;
    }

    void put_id(const char* prefix, long number, const char* suffix = "")
    {
        out_.put(prefix);
        out_.number(number);
        out_.put(suffix);
    }

    // The section's heading of the end: "Na koniec: " and what it is.
    void end_heading(const char* cls, const char* what)
    {
        out_.put("<section id=\"koniec\"");
        if (cls != nullptr) {
            out_.put(" class=\"");
            out_.put(cls);
            out_.put('"');
        }
        out_.put(" data-widok=\"");
        out_.put(page_detail::catalogue::page_at_the_end);
        out_.put("\" aria-labelledby=\"koniec-tytul\">\n<h2 id=\"koniec-tytul\"><span class=\"numer\">");
        out_.put(page_detail::catalogue::page_at_the_end);
        out_.put(":</span> ");
        out_.put(what);
        out_.put("</h2>\n");
    }

    void one_step(const ::record::step& s)
    {
        namespace catalogue = page_detail::catalogue;
        out_.put("<section id=\"krok-");
        out_.number(s.number);
        out_.put("\" data-widok=\"");
        page_detail::put_filled(out_, catalogue::page_step, {s.number});
        put_id("\" aria-labelledby=\"krok-", s.number, "-tytul\">\n");
        put_id("<h2 id=\"krok-", s.number, "-tytul\">");
        out_.put("<span class=\"numer\">");
        page_detail::put_filled(out_, catalogue::page_step, {s.number});
        out_.put(":</span> ");
        page_detail::escaped(&out_, s.caption);
        out_.put("</h2>\n");
        if (s.allocation_failed) {
            out_.put("<p class=\"awaria\">");
            out_.put(catalogue::page_allocation_failed);
            out_.put("</p>\n");
        }
        if (s.cut) {
            out_.put("<p class=\"awaria ciecie\">");
            page_detail::put_filled(out_, catalogue::page_cut, {static_cast<long long>(record_limit)});
            out_.put("</p>\n");
        }
        out_.put("<figure>\n<div class=\"obrazek\">");
        picture(s);
        out_.put("</div>\n<figcaption><span class=\"slowami\">");
        out_.put(catalogue::page_in_words);
        put_id("<code id=\"krok-", s.number, "-slowami\">");
        words(s);
        out_.put("</code></span>");
        if (s.value_type.size > 0) {
            out_.put("<br>\n<span class=\"typ\">");
            out_.put(catalogue::page_value_type);
            out_.put("<code>");
            page_detail::escaped(&out_, s.value_type);
            out_.put("</code></span>");
        }
        out_.put("<br>\n<a class=\"pobierz\" hidden download=\"");
        page_detail::escaped(&out_, program_);
        put_id("-krok-", s.number, ".svg\"");
        put_id(" href=\"#krok-", s.number, "\">");
        page_detail::put_filled(out_, catalogue::page_download, {s.number});
        out_.put("</a></figcaption>\n</figure>\n");
        streams(s.received);
        out_.put("</section>\n");
    }

    // The SVG picture of a step: each list a line (wrapping when long), the
    // names over their records, then the NULL names, the records that
    // nothing reaches (dashed) and those freed in the step (crossed out).
    void picture(const ::record::step& s)
    {
        using namespace page_detail;
        bool has_back = false;
        for (std::size_t i = 0; i < drawn(s.reached); ++i) {
            has_back = has_back || s.reached.first[i].back;
        }
        const view v{s, has_back || s.unreachable.count > 0 || s.released_count > 0};
        int width = 300;
        const auto widest = [&width](std::size_t, const place& p) {
            const int right = p.x + p.box_width + gap;
            width = right > width ? right : width;
        };
        const int reached_lines = layout(v, s.reached, group::reached, drawn(s.reached), widest);
        const int apart_lines = layout(v, s.unreachable, group::unreachable, drawn(s.unreachable), widest);
        const records freed = freed_as_records(s);
        const int freed_lines = layout(v, freed, group::freed, freed.count, widest);
        const std::size_t nulls = null_names(s);
        int nulls_width = 0;
        for (std::size_t i = 0; i < s.name_count; ++i) {
            if (s.names[i].id == 0) {
                nulls_width += static_cast<int>(escaped(nullptr, s.names[i].called) + 9) * advance;
            }
        }
        width = nulls_width + left > width ? nulls_width + left : width;
        const int headings = (freed.count > 0   ? characters(catalogue::page_freed_in_step)
                              : apart_lines > 0 ? characters(catalogue::unreachable_heading.utf8.data()) + 1
                                                : 0) *
                                 advance +
                             left;
        width = headings > width ? headings : width;
        int height = 8 + reached_lines * line_height;
        height += nulls > 0 || s.reached.count == 0 ? heading_height + 8 : 0;
        height += apart_lines > 0 ? heading_height - 20 + apart_lines * line_height : 0;
        height += freed_lines > 0 ? heading_height - 20 + freed_lines * line_height : 0;
        height += drawn(s.reached) < s.reached.count || drawn(s.unreachable) < s.unreachable.count ? heading_height : 0;

        out_.put("<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"obraz\" role=\"img\"");
        attribute(out_, "width", width);
        attribute(out_, "height", height);
        out_.put(" viewBox=\"0 0 ");
        out_.number(width);
        out_.put(' ');
        out_.number(height);
        put_id("\" aria-labelledby=\"krok-", s.number, "-slowami\">");
        out_.put("<title>");
        put_filled(out_, catalogue::page_step, {s.number});
        out_.put(": ");
        escaped(&out_, s.caption);
        out_.put("</title>");
        int top = 8;
        out_.put("<g class=\"osiagalne\">");
        draw_group(out_, v, s.reached, group::reached, top);
        out_.put("</g>");
        top += reached_lines * line_height;
        if (nulls > 0 || s.reached.count == 0) {
            text_open(out_, left, top + 16, "n zera");
            if (s.reached.count == 0 && nulls == 0) {
                out_.put(catalogue::page_no_name);
            }
            bool first = true;
            for (std::size_t i = 0; i < s.name_count; ++i) {
                if (s.names[i].id == 0) {
                    out_.put(first ? "" : ", ");
                    escaped(&out_, s.names[i].called);
                    out_.put(" = NULL");
                    first = false;
                }
            }
            out_.put("</text>");
            top += heading_height + 8;
        }
        if (drawn(s.reached) < s.reached.count || drawn(s.unreachable) < s.unreachable.count) {
            text_open(out_, left, top + 16, "uwaga");
            put_filled(out_, catalogue::page_drawn_first,
                       {static_cast<long long>(drawn_limit),
                        static_cast<long long>(s.reached.count) + static_cast<long long>(s.unreachable.count)});
            out_.put("</text>");
            top += heading_height;
        }
        if (apart_lines > 0) {
            out_.put("<g class=\"nieosiagalne\">");
            text_open(out_, left, top + 16, "h");
            out_.put(catalogue::unreachable_heading.utf8.data());
            out_.put(":</text>");
            draw_group(out_, v, s.unreachable, group::unreachable, top + heading_height - 20);
            out_.put("</g>");
            top += heading_height - 20 + apart_lines * line_height;
        }
        if (freed_lines > 0) {
            out_.put("<g class=\"zwolnione\">");
            text_open(out_, left, top + 16, "h");
            out_.put(catalogue::page_freed_in_step);
            out_.put("</text>");
            draw_group(out_, v, freed, group::freed, top + heading_height - 20);
            out_.put("</g>");
        }
        out_.put("</svg>");
    }

    // The freed records of a step as records, in storage of the writer's
    // own (at most as many as it holds; the words say every one).
    records freed_as_records(const ::record::step& s)
    {
        std::size_t n = 0;
        for (; n < s.released_count && n < sizeof freed_ / sizeof freed_[0]; ++n) {
            record& r = *(freed_ + n);
            r = record{};
            r.id = s.released[n].id;
            r.held = s.released[n].held;
            r.empty = s.released[n].empty;
        }
        return records{freed_, n};
    }

    // A value in words; "(pusty)" for none, or "pusty" when `bare`, in
    // parentheses of the caller's.
    void value_words(const value& v, bool empty, bool bare = false)
    {
        if (empty) {
            out_.put(bare ? "" : "(");
            out_.put(page_detail::catalogue::empty_value.utf8.data());
            out_.put(bare ? "" : ")");
            return;
        }
        page_detail::value_text(out_, v, false);
    }

    // The step in words: each list as "head -> 3 -> [p] 2 -> 1 -> NULL",
    // a link back as "-> nr 1", then the NULL names, the records that
    // nothing reaches and those freed with the values they held.
    void words(const ::record::step& s)
    {
        using namespace page_detail;
        bool has_back = false;
        for (std::size_t i = 0; i < s.reached.count && i < drawn_limit; ++i) {
            has_back = has_back || s.reached.first[i].back;
        }
        bool any = false;
        const auto names_at = [&](long id, const char* open, const char* close) {
            bool first = true;
            for (std::size_t k = 0; k < s.name_count; ++k) {
                if (s.names[k].id == id) {
                    out_.put(first ? open : ", ");
                    escaped(&out_, s.names[k].called);
                    first = false;
                }
            }
            if (!first) {
                out_.put(close);
            }
        };
        const std::size_t reached = drawn(s.reached);
        for (std::size_t i = 0; i < reached; ++i) {
            const record& r = s.reached.first[i];
            if (i == 0 || r.first_of_list || !chained(s.reached, i, group::reached)) {
                if (i > 0) {
                    out_.put("; ");
                }
                names_at(r.id, "", "");
                out_.put(" -> ");
            } else {
                out_.put(" -> ");
                names_at(r.id, "[", "] ");
            }
            value_words(r.held, r.empty);
            const bool marks = has_back || r.is_new || r.link_changed;
            if (marks) {
                out_.put(" (");
                bool first = true;
                if (has_back) {
                    out_.put("nr ");
                    out_.number(r.id);
                    first = false;
                }
                if (r.is_new) {
                    out_.put(first ? "" : ", ");
                    out_.put(catalogue::new_mark.utf8.data());
                    first = false;
                }
                if (r.link_changed) {
                    out_.put(first ? "" : ", ");
                    out_.put(catalogue::page_new_link);
                }
                out_.put(")");
            }
            if (r.next == 0) {
                out_.put(" -> NULL");
            } else if (r.back || i + 1 == s.reached.count || !chained(s.reached, i + 1, group::reached)) {
                out_.put(" -> nr ");
                out_.number(r.next);
            }
            any = true;
        }
        if (reached < s.reached.count) {
            put_filled(out_, catalogue::page_and_more, {static_cast<long long>(s.reached.count - reached)});
        }
        for (std::size_t k = 0; k < s.name_count; ++k) {
            if (s.names[k].id == 0) {
                out_.put(any ? "; " : "");
                escaped(&out_, s.names[k].called);
                out_.put(" = NULL");
                any = true;
            }
        }
        if (!any) {
            out_.put(catalogue::page_no_names);
        }
        if (s.unreachable.count > 0) {
            out_.put("; ");
            out_.put(catalogue::page_unreachable_words);
            const std::size_t apart = drawn(s.unreachable);
            for (std::size_t i = 0; i < apart; ++i) {
                const record& r = s.unreachable.first[i];
                out_.put(i == 0 ? " nr " : ", nr ");
                out_.number(r.id);
                out_.put(" (");
                value_words(r.held, r.empty, true);
                out_.put(r.next == 0 ? ") -> NULL" : ") -> nr ");
                if (r.next != 0) {
                    out_.number(r.next);
                }
            }
            if (apart < s.unreachable.count) {
                put_filled(out_, catalogue::page_and_more, {static_cast<long long>(s.unreachable.count - apart)});
            }
        }
        if (s.released_count > 0) {
            out_.put("; ");
            out_.put(catalogue::page_freed_words);
            for (std::size_t i = 0; i < s.released_count; ++i) {
                out_.put(i == 0 ? " nr " : ", nr ");
                out_.number(s.released[i].id);
                out_.put(" (");
                value_words(s.released[i].held, s.released[i].empty, true);
                out_.put(")");
            }
        }
    }

    // What one stream received, under a heading that names it; "(nic)" when
    // nothing.
    void stream(const char* heading, const char* name, const text& t, page_detail::kind how)
    {
        out_.put("<h3>");
        out_.put(heading);
        out_.put("</h3>\n<pre class=\"");
        out_.put(name);
        out_.put("\">");
        if (t.size == 0 || t.data == nullptr) {
            out_.put("<span class=\"nic\">");
            out_.put(page_detail::catalogue::page_nothing);
            out_.put("</span>");
        } else {
            page_detail::escaped(&out_, t.data, t.size, how);
        }
        out_.put("</pre>\n");
    }

    void streams(const ::record::streams& r)
    {
        if (!r.recorded) {
            return;
        }
        if (r.reads_input) {
            stream(page_detail::catalogue::page_stdin, "stdin", r.in, page_detail::kind::bytes);
        }
        stream(page_detail::catalogue::page_stdout, "stdout", r.out, page_detail::kind::text);
        stream(page_detail::catalogue::page_stderr, "stderr", r.err, page_detail::kind::text);
    }

    // The account at exit, or how the run ended.
    void account(const ::record::end& e)
    {
        namespace catalogue = page_detail::catalogue;
        using page_detail::put_filled;
        end_heading(nullptr, catalogue::page_memory_state);
        if (e.how == ending::signalled) {
            const page_detail::signal_said said = page_detail::signal_of(e.signal);
            out_.put("<p class=\"awaria jak\">");
            put_filled(out_, catalogue::page_signalled, {e.signal});
            if (said.name != nullptr) {
                out_.put(" (");
                out_.put(said.name);
                out_.put(", ");
                out_.put(said.meaning);
                out_.put(")");
            }
            out_.put(".</p>\n");
        } else {
            out_.put("<p class=\"jak\">");
            put_filled(out_, catalogue::page_status, {e.status});
            out_.put("</p>\n");
        }
        out_.put("<p class=\"zapis\">");
        put_filled(out_, catalogue::page_steps_recorded, {steps_});
        if (e.steps > steps_) {
            put_filled(out_, catalogue::page_step_interrupted, {steps_ + 1});
        }
        out_.put(e.complete ? catalogue::page_complete : catalogue::page_incomplete);
        out_.put("</p>\n<p>");
        long long reached = 0;
        for (std::size_t i = 0; i < e.allocated.count; ++i) {
            reached += e.reachable != nullptr && e.reachable[i] ? 1 : 0;
        }
        put_filled(out_, catalogue::page_still_allocated,
                   {static_cast<long long>(e.allocated.count), reached,
                    static_cast<long long>(e.allocated.count) - reached, e.freed});
        out_.put("</p>\n");
        if (e.allocated.count > 0) {
            out_.put("<table>\n<caption>");
            out_.put(catalogue::page_table_caption);
            out_.put("</caption>\n<thead><tr>");
            for (const char* column : {catalogue::page_column_number, catalogue::page_column_value,
                                       catalogue::page_column_next, catalogue::page_column_reachable}) {
                out_.put("<th scope=\"col\">");
                out_.put(column);
                out_.put("</th>");
            }
            out_.put("</tr></thead>\n<tbody>\n");
            for (std::size_t i = 0; i < e.allocated.count; ++i) {
                const record& r = e.allocated.first[i];
                put_id("<tr data-id=\"", r.id, "\"><td>");
                out_.number(r.id);
                out_.put("</td><td>");
                value_words(r.held, r.empty);
                out_.put("</td><td>");
                if (r.next == 0) {
                    out_.put("NULL");
                } else {
                    put_id("nr ", r.next);
                }
                out_.put("</td><td>");
                out_.put(e.reachable != nullptr && e.reachable[i] ? catalogue::page_yes : catalogue::page_leak);
                out_.put("</td></tr>\n");
            }
            out_.put("</tbody>\n</table>\n");
        }
        const ::record::streams& r = e.received;
        if (r.recorded && (r.out.size > 0 || r.err.size > 0 || (r.reads_input && r.in.size > 0))) {
            out_.put("<p>");
            out_.put(catalogue::page_after_last_step);
            out_.put("</p>\n");
            streams(r);
        }
        out_.put("</section>\n");
    }

    out out_;
    const char* path_ = nullptr;
    const char* program_ = "";
    const char* after_ = nullptr;  // the template after the mark of the steps
    long long tail_at_ = 0;        // where the tail begins, after the last whole step
    long long file_end_ = 0;       // where the file ends
    long steps_ = 0;               // the steps written whole
    bool seekable_ = false;
    bool begun_ = false;
    bool head_done_ = false;
    bool ended_ = false;
    record freed_[64]{};
};

}  // namespace record

#endif
