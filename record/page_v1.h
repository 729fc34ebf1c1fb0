#ifndef COMMON_PAGE_H
#define COMMON_PAGE_H

// The page of a run (--page=FILE): one self-contained HTML5 document, UTF-8,
// made of the template in page/ (its HTML, CSS and JavaScript, embedded at
// build time) and the steps of the run model. Each step shows its caption,
// its number of the whole, the list as an SVG picture (inline, and again as
// a data: address to save for slides), the list said in words, and what each
// stream received; a last view gives the account at exit. The page needs no
// script to show every step; the script only adds stepping.
//
// Nothing here allocates: the steps are gathered in two of the C library's
// memory streams until end() knows how many there are, and written to the
// file there. Every text of the model is escaped; a byte that is not UTF-8,
// or a control character, shows as \xNN, and the input, raw bytes, shows
// each byte that is not printable ASCII so. Inline, so that a delivered
// object that uses it brings no other object.

#include "page_template.h"
#include "run_model.h"
#include "trace.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace page_detail {

constexpr char hex_digits[] = "0123456789ABCDEF";

// Where the bytes go: a stream, each byte as it is or percent-encoded for a
// data: address. Bytes are written a chunk at a time, since a page is made
// of many short pieces.
struct sink {
    std::FILE* file;
    bool url;

    void bytes(const char* data, std::size_t size) const
    {
        if (!url) {
            std::fwrite(data, 1, size, file);
            return;
        }
        char chunk[256];
        char* const full = chunk + sizeof chunk - 3;  // room for one more byte, encoded
        char* at = chunk;
        for (std::size_t i = 0; i < size; ++i) {
            const auto byte = static_cast<unsigned char>(data[i]);
            if (at > full) {
                std::fwrite(chunk, 1, static_cast<std::size_t>(at - chunk), file);
                at = chunk;
            }
            if (byte > ' ' && byte < 0x7f && byte != '"' && byte != '#' && byte != '%' && byte != '&' && byte != '\'' &&
                byte != '<' && byte != '>') {
                *at++ = static_cast<char>(byte);
            } else {
                *at++ = '%';
                *at++ = *(hex_digits + (byte >> 4U));
                *at++ = *(hex_digits + (byte & 15U));
            }
        }
        if (at != chunk) {
            std::fwrite(chunk, 1, static_cast<std::size_t>(at - chunk), file);
        }
    }
    void put(const char* s) const { bytes(s, std::strlen(s)); }
    void number(long n) const
    {
        char digits[24];
        char* first = digits + sizeof digits;
        unsigned long rest = n < 0 ? 0UL - static_cast<unsigned long>(n) : static_cast<unsigned long>(n);
        do {
            *--first = static_cast<char>('0' + rest % 10);
            rest /= 10;
        } while (rest != 0);
        if (n < 0) {
            *--first = '-';
        }
        bytes(first, static_cast<std::size_t>(digits + sizeof digits - first));
    }
    void hex_byte(unsigned char byte) const
    {
        const char text[] = {'\\', 'x', *(hex_digits + (byte >> 4U)), *(hex_digits + (byte & 15U))};
        bytes(text, sizeof text);
    }
};

// The length of the UTF-8 character at data[i..size), or 0 when the bytes
// there are not one, or are a C1 control character (U+0080 to U+009F).
inline std::size_t utf8_length(const unsigned char* data, std::size_t i, std::size_t size)
{
    const bool c1 = data[i] == 0xc2 && size - i > 1 && data[i + 1] < 0xa0;
    return c1 ? 0 : ::record::trace_detail::utf8_sequence(data + i, size - i);
}

// How a text is escaped: UTF-8 text, whose line breaks and tabs are kept or
// not, or raw bytes, of which only printable ASCII shows as itself.
enum class kind { text, line, bytes };

// Writes `size` bytes of `data` as HTML or XML text, safe in an element and
// in an attribute between double quotes.
inline void escaped(const sink& out, const char* data, std::size_t size, kind how = kind::line)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(data);  // NOLINT(*-reinterpret-cast)
    std::size_t plain = 0;                                             // where the bytes that go as they are begin
    const auto escape = [&](std::size_t at, const char* with) {
        out.bytes(data + plain, at - plain);
        out.put(with);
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
            escape(i, entity);
            ++i;
        } else if (how == kind::bytes && byte == '\\') {
            escape(i, "\\\\");
            ++i;
        } else if (how == kind::bytes && byte == '\n') {
            escape(i, "\\n\n");  // the escape, and the line break it stands for
            ++i;
        } else if (how == kind::bytes && byte == '\t') {
            escape(i, "\\t");
            ++i;
        } else if ((byte >= ' ' && byte < 0x7f) || (how == kind::text && (byte == '\n' || byte == '\t'))) {
            ++i;
        } else if (const std::size_t length = how == kind::bytes ? 0 : utf8_length(bytes, i, size)) {
            i += length;
        } else {
            escape(i, "");
            out.hex_byte(byte);
            ++i;
        }
    }
    out.bytes(data + plain, size - plain);
}

inline void escaped(const sink& out, const char* s, kind how = kind::line)
{
    escaped(out, s, std::strlen(s), how);
}

// The picture's measures, in SVG user units (about pixels).
constexpr int margin = 10;
constexpr int digit = 9;       // the advance of a character of the font
constexpr int cell_pad = 10;   // each side of a value
constexpr int dot_cell = 28;   // a link that is drawn as an arrow
constexpr int null_cell = 52;  // "NULL"
constexpr int arrow = 34;      // between two boxes
constexpr int box_height = 34;
constexpr int row_height = 88;  // a row of boxes with its heading and ids
constexpr int font = 15;
constexpr int freed_box = 60;  // crossed out, its id under it

inline int digits_of(const run_model::record& r)
{
    if (r.empty) {
        return 5;  // "pusty"
    }
    char text[16];
    const int length = std::snprintf(text, sizeof text, "%d", r.value);
    return length > 0 ? length : 1;
}

// The link cell of a record: an arrow to the next box of its row, NULL, or
// the id of a record elsewhere ("-> nr 7").
inline int link_width(const run_model::record& r, const run_model::record* following)
{
    if (r.next == 0) {
        return null_cell;
    }
    if (following != nullptr && following->id == r.next) {
        return dot_cell;
    }
    char text[32];
    const int length = std::snprintf(text, sizeof text, "-> nr %d", r.next);
    return (length > 0 ? length : 0) * digit + 2 * cell_pad;
}

inline int box_width(const run_model::record& r, const run_model::record* following)
{
    return digits_of(r) * digit + 2 * cell_pad + link_width(r, following);
}

inline int row_width(const run_model::records& rs)
{
    int width = 0;
    for (std::size_t i = 0; i < rs.count; ++i) {
        width += box_width(rs.first[i], i + 1 < rs.count ? &rs.first[i + 1] : nullptr) + arrow;
    }
    return width;
}

inline void text_at(const sink& out, int x, int y, const char* attributes, const char* text)
{
    out.put("<text x=\"");
    out.number(x);
    out.put("\" y=\"");
    out.number(y);
    out.put("\"");
    out.put(attributes);
    out.put(">");
    escaped(out, text);
    out.put("</text>");
}

inline void rect(const sink& out, int x, int y, int width, int height, const char* attributes)
{
    out.put("<rect x=\"");
    out.number(x);
    out.put("\" y=\"");
    out.number(y);
    out.put("\" width=\"");
    out.number(width);
    out.put("\" height=\"");
    out.number(height);
    out.put("\"");
    out.put(attributes);
    out.put("/>");
}

// One row of boxes from (x, top): each box its value and its link, its id
// under it; dashed when `apart` (records that nothing reaches).
inline void row(const sink& out, const run_model::records& rs, int x, int top, bool apart)
{
    const char* line = apart ? " fill=\"none\" stroke=\"currentColor\" stroke-width=\"2\" stroke-dasharray=\"6 4\""
                             : " fill=\"none\" stroke=\"currentColor\" stroke-width=\"2\"";
    for (std::size_t i = 0; i < rs.count; ++i) {
        const run_model::record& r = rs.first[i];
        const run_model::record* following = i + 1 < rs.count ? &rs.first[i + 1] : nullptr;
        const int value_width = digits_of(r) * digit + 2 * cell_pad;
        const int link = link_width(r, following);
        const int middle = top + box_height / 2;
        out.put("<g class=\"rekord\" data-id=\"");
        out.number(r.id);
        out.put("\" data-wartosc=\"");
        if (!r.empty) {
            out.number(r.value);
        }
        out.put("\" data-pusty=\"");
        out.put(r.empty ? "tak" : "nie");
        out.put("\" data-nastepny=\"");
        out.number(r.next);
        out.put("\">");
        rect(out, x, top, value_width + link, box_height, line);
        out.put("<line x1=\"");
        out.number(x + value_width);
        out.put("\" y1=\"");
        out.number(top);
        out.put("\" x2=\"");
        out.number(x + value_width);
        out.put("\" y2=\"");
        out.number(top + box_height);
        out.put("\"");
        out.put(line);
        out.put("/>");
        if (r.empty) {
            text_at(out, x + cell_pad, middle + 5, " font-style=\"italic\"", "pusty");
        } else {
            char value[16];
            std::snprintf(value, sizeof value, "%d", r.value);
            text_at(out, x + cell_pad, middle + 5, "", value);
        }
        char id[24];
        std::snprintf(id, sizeof id, "nr %d", r.id);
        text_at(out, x, top + box_height + 16, " font-size=\"12\"", id);
        const int link_x = x + value_width;
        if (r.next == 0) {
            text_at(out, link_x + cell_pad - 2, middle + 5, "", "NULL");
        } else if (link == dot_cell) {
            const int start = link_x + dot_cell / 2;
            const int end = x + value_width + link + arrow;
            out.put("<circle cx=\"");
            out.number(start);
            out.put("\" cy=\"");
            out.number(middle);
            out.put("\" r=\"4\" fill=\"currentColor\"/><line x1=\"");
            out.number(start);
            out.put("\" y1=\"");
            out.number(middle);
            out.put("\" x2=\"");
            out.number(end - 9);
            out.put("\" y2=\"");
            out.number(middle);
            out.put("\" stroke=\"currentColor\" stroke-width=\"2\"/><path d=\"M");
            out.number(end);
            out.put(" ");
            out.number(middle);
            out.put(" l-10 -6 v12 z\" fill=\"currentColor\"/>");
        } else {
            char target[32];
            std::snprintf(target, sizeof target, "-> nr %d", r.next);
            text_at(out, link_x + cell_pad, middle + 5, "", target);
        }
        out.put("</g>");
        x += value_width + link + arrow;
    }
}

// The SVG picture of a step: the label over the first box, the records that
// main reaches in a row ending in NULL, then those that nothing reaches,
// dashed, then those freed in the step, crossed out.
inline void picture(const sink& out, const run_model::step& s, const char* words)
{
    const int text_x = margin;
    int width = row_width(s.reachable);
    if (s.reachable.count == 0) {
        width = null_cell + arrow;
    }
    const int apart = row_width(s.unreachable);
    width = apart > width ? apart : width;
    const int freed = static_cast<int>(s.freed_count) * (freed_box + arrow);
    width = freed > width ? freed : width;
    width = width < 300 ? 300 : width;
    int height = margin + row_height;
    height += s.unreachable.count > 0 ? row_height : 0;
    height += s.freed_count > 0 ? row_height : 0;
    out.put("<svg xmlns=\"http://www.w3.org/2000/svg\" role=\"img\" width=\"");
    out.number(width + 2 * margin);
    out.put("\" height=\"");
    out.number(height);
    out.put("\" viewBox=\"0 0 ");
    out.number(width + 2 * margin);
    out.put(" ");
    out.number(height);
    out.put("\" aria-label=\"");
    escaped(out, words);
    out.put("\"><title>");
    escaped(out, s.caption);
    out.put(": ");
    escaped(out, words);
    out.put("</title><g font-family=\"monospace\" font-size=\"");
    out.number(font);
    out.put("\" fill=\"currentColor\">");
    int top = margin;
    out.put("<g class=\"osiagalne\">");
    text_at(out, text_x, top + 14, " font-weight=\"bold\" class=\"etykieta\"", s.label);
    if (s.reachable.count == 0) {
        text_at(out, text_x, top + 24 + box_height / 2 + 5, "", "NULL");
    }
    row(out, s.reachable, text_x, top + 24, false);
    out.put("</g>");
    top += row_height;
    if (s.unreachable.count > 0) {
        out.put("<g class=\"nieosiagalne\">");
        text_at(out, text_x, top + 14, " font-style=\"italic\"", "nieosiagalne (nic do nich nie prowadzi):");
        row(out, s.unreachable, text_x, top + 24, true);
        out.put("</g>");
        top += row_height;
    }
    if (s.freed_count > 0) {
        out.put("<g class=\"zwolnione\">");
        text_at(out, text_x, top + 14, " font-style=\"italic\"", "zwolnione w tym kroku (przekreslone):");
        int x = text_x;
        for (std::size_t i = 0; i < s.freed_count; ++i) {
            const int w = freed_box;
            const int y = top + 24;
            out.put("<g class=\"zwolniony\" data-id=\"");
            out.number(s.freed[i]);
            out.put("\">");
            rect(out, x, y, w, box_height,
                 " fill=\"none\" stroke=\"currentColor\" stroke-width=\"1\" "
                 "stroke-dasharray=\"2 3\"");
            out.put("<path d=\"M");
            out.number(x);
            out.put(" ");
            out.number(y);
            out.put(" l");
            out.number(w);
            out.put(" ");
            out.number(box_height);
            out.put(" m0 -");
            out.number(box_height);
            out.put(" l-");
            out.number(w);
            out.put(" ");
            out.number(box_height);
            out.put("\" stroke=\"currentColor\" stroke-width=\"2\"/>");
            char id[24];
            std::snprintf(id, sizeof id, "nr %d", s.freed[i]);
            text_at(out, x, y + box_height + 16, " font-size=\"12\"", id);
            out.put("</g>");
            x += w + arrow;
        }
        out.put("</g>");
    }
    out.put("</g></svg>");
}

// The list of a step in words, as "kotwica -> 0 -> 10 -> NULL", then the
// records that nothing reaches and those freed, in a buffer of the caller's;
// cut short, ending in "...", when it does not fit.
struct words {
    char text[2048]{};
    std::size_t used = 0;
    bool full = false;

    void add(const char* s)
    {
        const std::size_t length = std::strlen(s);
        if (full) {
            return;
        }
        if (used + length + 4 > sizeof text) {
            std::memcpy(text + used, "...", 4);
            used += 3;
            full = true;
            return;
        }
        std::memcpy(text + used, s, length + 1);
        used += length;
    }
    void add(const run_model::record& r)
    {
        char value[16];
        if (r.empty) {
            add("(pusty)");
            return;
        }
        std::snprintf(value, sizeof value, "%d", r.value);
        add(value);
    }
};

inline void say_list(words& w, const run_model::step& s)
{
    w.add(s.label);
    for (std::size_t i = 0; i < s.reachable.count; ++i) {
        w.add(" -> ");
        w.add(s.reachable.first[i]);
    }
    w.add(" -> NULL");
    if (s.unreachable.count > 0) {
        w.add("; nieosiagalne:");
        for (std::size_t i = 0; i < s.unreachable.count; ++i) {
            const run_model::record& r = s.unreachable.first[i];
            w.add(i == 0 ? " " : ", ");
            char text[64];
            if (r.next == 0) {
                std::snprintf(text, sizeof text, "nr %d -> NULL", r.id);
            } else {
                std::snprintf(text, sizeof text, "nr %d -> nr %d", r.id, r.next);
            }
            w.add(text);
            w.add(" (");
            w.add(r);
            w.add(")");
        }
    }
    if (s.freed_count > 0) {
        w.add("; zwolnione:");
        for (std::size_t i = 0; i < s.freed_count; ++i) {
            char text[32];
            std::snprintf(text, sizeof text, "%s nr %d", i == 0 ? "" : ",", s.freed[i]);
            w.add(text);
        }
    }
}

// What one stream received, under a heading that names it; "(nic)" when
// nothing.
inline void stream(const sink& out, const char* heading, const char* name, const run_model::text& t, kind how)
{
    out.put("<h3>");
    out.put(heading);
    out.put("</h3>\n<pre class=\"");
    out.put(name);
    out.put("\">");
    if (t.size == 0) {
        out.put("<span class=\"nic\">(nic)</span>");
    } else {
        escaped(out, t.data, t.size, how);
    }
    out.put("</pre>\n");
}

inline void streams(const sink& out, const run_model::text& in, bool reads_input, const run_model::text& output,
                    const run_model::text& errors)
{
    if (reads_input) {
        stream(out, "Wejscie przeczytane (stdin, bajt po bajcie)", "stdin", in, kind::bytes);
    }
    stream(out, "Standardowe wyjscie (stdout)", "stdout", output, kind::text);
    stream(out, "Standardowe wyjscie bledow (stderr)", "stderr", errors, kind::text);
}

// Stands for the number of steps in the gathered text, until end() knows it;
// an escaped text never holds a control character.
constexpr char total_mark = '\x01';

// Writes `size` bytes of `data` to `file`, each total_mark as `total`.
inline void with_total(std::FILE* file, const char* data, std::size_t size, int total)
{
    for (const char* p = data; p != data + size;) {
        const void* found = std::memchr(p, total_mark, static_cast<std::size_t>(data + size - p));
        const char* mark = found != nullptr ? static_cast<const char*>(found) : data + size;
        std::fwrite(p, 1, static_cast<std::size_t>(mark - p), file);
        if (mark == data + size) {
            break;
        }
        std::fprintf(file, "%d", total);
        p = mark + 1;
    }
}

}  // namespace page_detail

// Writes the page of a run to a file, step by step as the run goes; the file
// is complete when end() returns. Not copied or moved: the memory streams
// point into it.
class page_writer {
public:
    page_writer() = default;
    page_writer(const page_writer&) = delete;
    page_writer& operator=(const page_writer&) = delete;
    page_writer(page_writer&&) = delete;
    page_writer& operator=(page_writer&&) = delete;
    ~page_writer() { discard(); }

    // Gets the memory streams that gather the steps; false, with errno set,
    // when there is no memory for them.
    bool prepare()
    {
        contents_ = open_memstream(&contents_data_, &contents_size_);
        steps_ = contents_ == nullptr ? nullptr : open_memstream(&steps_data_, &steps_size_);
        if (steps_ == nullptr) {
            const int saved = errno != 0 ? errno : ENOMEM;
            discard();
            errno = saved;
            return false;
        }
        return true;
    }

    // Opens the page file for writing (created or truncated); false, with
    // errno set, when it cannot be opened or there is no memory.
    bool open(const char* path)
    {
        const int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (fd < 0) {
            path_ = path;
            return false;
        }
        return adopt(fd, path);
    }

    // Takes the file open on fd, created or truncated; false, with errno
    // set, when there is no memory to gather the steps in.
    bool adopt(int fd, const char* path)
    {
        path_ = path;
        if (steps_ == nullptr) {
            prepare();
        }
        file_ = steps_ == nullptr ? nullptr : fdopen(fd, "w");
        if (file_ == nullptr) {
            const int saved = errno != 0 ? errno : ENOMEM;
            discard();
            ::close(fd);
            fail(saved);
            return false;
        }
        return true;
    }

    // The program's name; the version is LISTS_VERSION.
    void begin(const char* program) { program_ = program; }

    // One step, in order.
    void step(const run_model::step& s)
    {
        if (steps_ == nullptr) {
            return;
        }
        count_ = s.number;
        page_detail::words w;
        page_detail::say_list(w, s);
        const page_detail::sink contents{contents_, false};
        const page_detail::sink out{steps_, false};
        char id[32];
        std::snprintf(id, sizeof id, "krok-%d", s.number);

        contents.put("<li><a href=\"#");
        contents.put(id);
        contents.put("\">Krok ");
        contents.number(s.number);
        contents.put(": ");
        page_detail::escaped(contents, s.caption);
        contents.put("</a></li>\n");

        out.put("<section id=\"");
        out.put(id);
        out.put("\" data-widok=\"Krok ");
        out.number(s.number);
        out.put(" z ");
        out.bytes(&page_detail::total_mark, 1);
        out.put("\" aria-labelledby=\"");
        out.put(id);
        out.put("-tytul\">\n<h2 id=\"");
        out.put(id);
        out.put("-tytul\"><span class=\"numer\">Krok ");
        out.number(s.number);
        out.put(" z ");
        out.bytes(&page_detail::total_mark, 1);
        out.put(":</span> ");
        page_detail::escaped(out, s.caption);
        out.put("</h2>\n");
        if (s.allocation_failed) {
            out.put("<p class=\"awaria\">Uwaga: w tym kroku nie udalo sie przydzielic pamieci.</p>\n");
        }
        out.put("<figure>\n<div class=\"przewijanie\">");
        page_detail::picture(out, s, w.text);
        out.put("</div>\n<figcaption><span class=\"slowami\">Lista slowami: <code>");
        page_detail::escaped(out, w.text);
        out.put("</code></span><br>\n<a class=\"pobierz\" download=\"");
        page_detail::escaped(out, program_);
        out.put("-");
        out.put(id);
        out.put(".svg\" href=\"data:image/svg+xml;charset=utf-8,");
        page_detail::picture(page_detail::sink{steps_, true}, s, w.text);
        out.put("\">Pobierz obraz kroku ");
        out.number(s.number);
        out.put(" (SVG)</a></figcaption>\n</figure>\n");
        page_detail::streams(out, s.in, s.reads_input, s.out, s.err);
        out.put("</section>\n");
    }

    // The account at exit; completes and closes the file.
    void end(const run_model::end& e)
    {
        if (steps_ == nullptr) {
            return;
        }
        account(e);
        if (std::fflush(contents_) != 0 || std::fflush(steps_) != 0 || std::ferror(contents_) != 0 ||
            std::ferror(steps_) != 0) {
            fail(ENOMEM);  // a memory stream fails only for want of memory
        } else {
            write_page(e);
            if (std::fflush(file_) != 0 || std::ferror(file_) != 0) {
                fail(errno);
            }
        }
        if (std::fclose(file_) != 0) {
            fail(errno);
        }
        file_ = nullptr;
        discard();
    }

    // Whether a write (or the close) has failed so far, and the errno of the
    // first failure: ENOMEM when the steps outgrew the memory to gather them.
    bool failed() const { return failed_; }
    int error() const { return error_; }
    const char* path() const { return path_; }

private:
    void fail(int error)
    {
        if (!failed_) {
            failed_ = true;
            error_ = error != 0 ? error : EIO;
        }
    }

    void account(const run_model::end& e)
    {
        const page_detail::sink contents{contents_, false};
        const page_detail::sink out{steps_, false};
        contents.put("<li><a href=\"#koniec\">Na koniec: stan pamieci</a></li>\n");
        out.put("<section id=\"koniec\" data-widok=\"Na koniec\" aria-labelledby=\"koniec-tytul\">\n"
                "<h2 id=\"koniec-tytul\"><span class=\"numer\">Na koniec:</span> stan pamieci</h2>\n<p>");
        if (e.signal != 0) {
            out.put("Przebieg przerwal sygnal ");
            out.number(e.signal);
        } else {
            out.put("Status wyjscia: ");
            out.number(e.status);
        }
        out.put(".</p>\n<p>Wciaz przydzielone rekordy: ");
        out.number(static_cast<long>(e.allocated.count));
        int reached = 0;
        for (std::size_t i = 0; i < e.allocated.count; ++i) {
            reached += e.reachable[i] ? 1 : 0;
        }
        out.put(" (osiagalne: ");
        out.number(reached);
        out.put(", nieosiagalne: ");
        out.number(static_cast<long>(e.allocated.count) - reached);
        out.put("). Zwolnione w czasie przebiegu: ");
        out.number(e.freed);
        out.put(".</p>\n");
        if (e.allocated.count > 0) {
            out.put("<table>\n<caption>Rekordy wciaz przydzielone</caption>\n<thead><tr><th scope=\"col\">nr</th>"
                    "<th scope=\"col\">wartosc</th><th scope=\"col\">nastepny</th><th scope=\"col\">osiagalny</th>"
                    "</tr></thead>\n<tbody>\n");
            for (std::size_t i = 0; i < e.allocated.count; ++i) {
                const run_model::record& r = e.allocated.first[i];
                out.put("<tr data-id=\"");
                out.number(r.id);
                out.put("\"><td>");
                out.number(r.id);
                out.put("</td><td>");
                if (r.empty) {
                    out.put("(pusty)");
                } else {
                    out.number(r.value);
                }
                out.put("</td><td>");
                if (r.next == 0) {
                    out.put("NULL");
                } else {
                    out.put("nr ");
                    out.number(r.next);
                }
                out.put("</td><td>");
                out.put(e.reachable[i] ? "tak" : "nie (wyciek)");
                out.put("</td></tr>\n");
            }
            out.put("</tbody>\n</table>\n");
        }
        const bool after = e.out.size > 0 || e.err.size > 0 || e.in.size > 0;
        if (after) {
            out.put("<p>Po ostatnim kroku:</p>\n");
            page_detail::streams(out, e.in, e.reads_input, e.out, e.err);
        }
        out.put("</section>\n");
    }

    // The template, each of its marks <!--lists:NAME--> replaced by its part.
    void write_page(const run_model::end& e)
    {
        const page_detail::sink out{file_, false};
        static constexpr char mark[] = "<!--lists:";
        const char* p = page_template::html;
        const char* const last = page_template::html + sizeof page_template::html;
        while (p != last) {
            const char* at = p;
            while (at != last && (static_cast<std::size_t>(last - at) < sizeof mark - 1 ||
                                  std::memcmp(at, mark, sizeof mark - 1) != 0)) {
                ++at;
            }
            out.bytes(p, static_cast<std::size_t>(at - p));
            if (at == last) {
                break;
            }
            const char* name = at + sizeof mark - 1;
            const char* close = name;
            while (close != last && *close != '-') {
                ++close;
            }
            part(e, name, static_cast<std::size_t>(close - name));
            p = close + 3 <= last ? close + 3 : last;  // past "-->"
        }
    }

    void part(const run_model::end& e, const char* name, std::size_t length)
    {
        const page_detail::sink out{file_, false};
        const auto is = [name, length](const char* s) {
            return std::strlen(s) == length && std::memcmp(name, s, length) == 0;
        };
        if (is("program")) {
            page_detail::escaped(out, program_);
        } else if (is("version")) {
            page_detail::escaped(out, LISTS_VERSION);
        } else if (is("summary")) {
            out.put("lists ");
            page_detail::escaped(out, LISTS_VERSION);
            out.put(", krokow: ");
            out.number(count_);
            out.put(e.signal != 0 ? ", przerwany sygnalem " : ", status wyjscia ");
            out.number(e.signal != 0 ? e.signal : e.status);
            out.put(".");
        } else if (is("style")) {
            out.bytes(page_template::css, sizeof page_template::css);
        } else if (is("script")) {
            out.bytes(page_template::js, sizeof page_template::js);
        } else if (is("contents")) {
            out.bytes(contents_data_, contents_size_);
        } else if (is("steps")) {
            page_detail::with_total(file_, steps_data_, steps_size_, count_);
        }
    }

    void discard()
    {
        for (std::FILE** stream : {&contents_, &steps_, &file_}) {
            if (*stream != nullptr) {
                std::fclose(*stream);
                *stream = nullptr;
            }
        }
        std::free(contents_data_);
        std::free(steps_data_);
        contents_data_ = nullptr;
        steps_data_ = nullptr;
    }

    const char* path_ = nullptr;
    const char* program_ = "";
    std::FILE* file_ = nullptr;
    std::FILE* contents_ = nullptr;  // the entries of the contents
    std::FILE* steps_ = nullptr;     // the views of the steps
    char* contents_data_ = nullptr;
    std::size_t contents_size_ = 0;
    char* steps_data_ = nullptr;
    std::size_t steps_size_ = 0;
    int count_ = 0;
    bool failed_ = false;
    int error_ = 0;
};

#endif
