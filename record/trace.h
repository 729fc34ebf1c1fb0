#ifndef RECORD_TRACE_H
#define RECORD_TRACE_H

// The trace of a run: JSON Lines, as lists-trace(5) describes them (format
// version 2), one object a line. Each step's line is made whole in the
// recorder's memory, then written at once, so that a run that is killed
// leaves whole lines; the end is written through out.h alone, since it may
// be written inside a signal handler. No stdio, no allocation of the
// program's.

#include "memory.h"
#include "model.h"
#include "out.h"
#include "utf8.h"

#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>

#ifndef LISTS_VERSION
#define LISTS_VERSION "1.0.0"
#endif

namespace record {

// Every index below is bounded by its loop or its check.
// NOLINTBEGIN(cppcoreguidelines-pro-bounds-constant-array-index)

namespace trace_detail {

inline constexpr int format_version = 2;

// The sinks: the recorder's memory, or a writer to a file.
struct to_memory {
    bytes& into;
    void put(const char* data, std::size_t n) const { into.add(data, n); }
};
struct to_file {
    out& into;
    void put(const char* data, std::size_t n) const { into.bytes(data, n); }
};

template <class Sink> void put(const Sink& s, const char* text)
{
    s.put(text, std::strlen(text));
}

template <class Sink> void number(const Sink& s, long long n)
{
    char digits[24];
    char* first = digits + sizeof digits;
    unsigned long long rest = n < 0 ? 0ULL - static_cast<unsigned long long>(n) : static_cast<unsigned long long>(n);
    do {
        *--first = static_cast<char>('0' + rest % 10);
        rest /= 10;
    } while (rest != 0);
    if (n < 0) {
        *--first = '-';
    }
    s.put(first, static_cast<std::size_t>(digits + sizeof digits - first));
}

template <class Sink> void escaped_char(const Sink& s, unsigned code)
{
    static constexpr char hex[] = "0123456789abcdef";
    switch (code) {
    case '"':
        put(s, "\\\"");
        break;
    case '\\':
        put(s, "\\\\");
        break;
    case '\n':
        put(s, "\\n");
        break;
    case '\t':
        put(s, "\\t");
        break;
    case '\r':
        put(s, "\\r");
        break;
    default:
        if (code < 0x20 || code == 0x7f || code > 0xff) {
            const char u[6] = {'\\', 'u', '0', '0', hex[(code >> 4U) & 15U], hex[code & 15U]};
            s.put(u, sizeof u);
        } else {
            const char c = static_cast<char>(code);
            s.put(&c, 1);
        }
    }
}

// A JSON string of UTF-8 text; a byte that is not part of well-formed UTF-8
// stands as U+FFFD.
template <class Sink> void utf8_string(const Sink& s, const text& t)
{
    const auto* b =
        reinterpret_cast<const unsigned char*>(t.data);  // NOLINT(cppcoreguidelines-pro-type-reinterpret-cast)
    put(s, "\"");
    std::size_t plain = 0;  // bytes at the start of the rest that go as they are
    for (std::size_t i = 0; i < t.size;) {
        if (b[i] >= 0x20 && b[i] < 0x7f && b[i] != '"' && b[i] != '\\') {
            ++i;
            ++plain;
            continue;
        }
        if (plain > 0) {
            s.put(t.data + i - plain, plain);
            plain = 0;
        }
        if (b[i] < 0x80) {
            escaped_char(s, b[i]);
            ++i;
        } else if (const std::size_t n = utf8_sequence(b + i, t.size - i); n > 0) {
            s.put(t.data + i, n);
            i += n;
        } else {
            put(s, "\\ufffd");
            ++i;
        }
    }
    if (plain > 0) {
        s.put(t.data + t.size - plain, plain);
    }
    put(s, "\"");
}

// A JSON string of bytes: each byte is the character of the same number,
// U+0000 to U+00FF, so that every byte read stands as it was.
template <class Sink> void byte_string(const Sink& s, const text& t)
{
    put(s, "\"");
    for (std::size_t i = 0; i < t.size; ++i) {
        const auto byte = static_cast<unsigned char>(t.data[i]);
        if (byte < 0x80) {
            escaped_char(s, byte);
        } else {
            static constexpr char hex[] = "0123456789abcdef";
            const char u[6] = {'\\', 'u', '0', '0', hex[byte >> 4U], hex[byte & 15U]};
            s.put(u, sizeof u);
        }
    }
    put(s, "\"");
}

template <class Sink> void id(const Sink& s, long id)
{
    if (id == 0) {
        put(s, "null");
    } else {
        number(s, id);
    }
}

template <class Sink> void value(const Sink& s, const ::record::value& v)
{
    switch (v.kind) {
    case value_kind::signed_integer:
    case value_kind::unsigned_integer:
        s.put(v.shown.data, v.shown.size);
        break;
    case value_kind::floating:
        if (v.not_finite) {
            utf8_string(s, v.shown);
        } else {
            s.put(v.shown.data, v.shown.size);
        }
        break;
    case value_kind::text:
        if (v.null_text) {
            put(s, "null");
        } else {
            utf8_string(s, v.shown);
        }
        break;
    case value_kind::none:
        put(s, "null");
        break;
    }
}

template <class Sink> void records(const Sink& s, const ::record::records& r, const bool* reachable = nullptr)
{
    put(s, "[");
    for (std::size_t i = 0; i < r.count; ++i) {
        const ::record::record& e = r.first[i];
        put(s, i > 0 ? ",{\"id\":" : "{\"id\":");
        number(s, e.id);
        put(s, ",\"value\":");
        value(s, e.held);
        put(s, e.empty ? ",\"empty\":true,\"next\":" : ",\"empty\":false,\"next\":");
        id(s, e.next);
        if (reachable != nullptr) {
            put(s, reachable[i] ? ",\"reachable\":true" : ",\"reachable\":false");
        }
        put(s, "}");
    }
    put(s, "]");
}

template <class Sink> void streams(const Sink& s, const ::record::streams& r)
{
    if (!r.recorded) {
        return;
    }
    put(s, ",\"stdout\":");
    utf8_string(s, r.out);
    put(s, ",\"stderr\":");
    utf8_string(s, r.err);
    if (r.reads_input) {
        put(s, ",\"stdin\":");
        byte_string(s, r.in);
    }
}

}  // namespace trace_detail

// The trace as an output of the recorder.
class trace {
public:
    trace() = default;
    trace(const trace&) = delete;
    trace& operator=(const trace&) = delete;
    trace(trace&&) = delete;
    trace& operator=(trace&&) = delete;
    ~trace() = default;

    // Gets what the output needs before its file is truncated: nothing.
    static bool prepare() { return true; }

    // The file is open on fd (past 2), created or truncated.
    void begin(int fd, const char* path, const char* program)
    {
        path_ = path;
        file_.attach(fd);
        const trace_detail::to_file f{file_};
        trace_detail::put(f, "{\"type\":\"run\",\"format\":\"lists-trace\",\"version\":");
        trace_detail::number(f, trace_detail::format_version);
        trace_detail::put(f, ",\"program\":");
        trace_detail::utf8_string(f, text{program, std::strlen(program)});
        trace_detail::put(f, ",\"lists\":\"" LISTS_VERSION "\"}\n");
        file_.flush();
    }

    void step(const ::record::step& s)
    {
        if (file_.failed()) {
            return;
        }
        line_.clear();
        const trace_detail::to_memory m{line_};
        trace_detail::put(m, "{\"type\":\"step\",\"step\":");
        trace_detail::number(m, s.number);
        trace_detail::put(m, ",\"caption\":");
        trace_detail::utf8_string(m, s.caption);
        trace_detail::put(m, ",\"names\":[");
        for (std::size_t i = 0; i < s.name_count; ++i) {
            trace_detail::put(m, i > 0 ? ",{\"name\":" : "{\"name\":");
            trace_detail::utf8_string(m, s.names[i].called);
            trace_detail::put(m, ",\"id\":");
            trace_detail::id(m, s.names[i].id);
            trace_detail::put(m, "}");
        }
        trace_detail::put(m, "],\"value_type\":");
        trace_detail::utf8_string(m, s.value_type);
        trace_detail::put(m, ",\"records\":");
        trace_detail::records(m, s.reached);
        trace_detail::put(m, ",\"cycles\":[");
        bool first = true;
        for (std::size_t i = 0; i < s.reached.count; ++i) {
            const ::record::record& r = s.reached.first[i];
            if (r.back) {
                trace_detail::put(m, first ? "{\"from\":" : ",{\"from\":");
                trace_detail::number(m, r.id);
                trace_detail::put(m, ",\"to\":");
                trace_detail::number(m, r.next);
                trace_detail::put(m, "}");
                first = false;
            }
        }
        trace_detail::put(m, "],\"unreachable\":");
        trace_detail::records(m, s.unreachable);
        trace_detail::put(m, ",\"freed\":[");
        for (std::size_t i = 0; i < s.released_count; ++i) {
            if (i > 0) {
                trace_detail::put(m, ",");
            }
            trace_detail::number(m, s.released[i].id);
        }
        trace_detail::put(m, s.allocation_failed ? "],\"allocation_failed\":true" : "],\"allocation_failed\":false");
        trace_detail::put(m, s.cut ? ",\"cut\":true" : ",\"cut\":false");
        trace_detail::streams(m, s.received);
        trace_detail::put(m, "}\n");
        if (line_.lost()) {
            lost_ = true;  // a line that could not be made whole is left out
            return;
        }
        file_.bytes(line_.data(), line_.size());
        file_.flush();
    }

    void end(const ::record::end& e)
    {
        const trace_detail::to_file f{file_};
        trace_detail::put(f, "{\"type\":\"end\",\"status\":");
        if (e.how == ending::exited) {
            trace_detail::number(f, e.status);
            trace_detail::put(f, ",\"signal\":null");
        } else {
            trace_detail::put(f, "null,\"signal\":");
            trace_detail::number(f, e.signal);
        }
        trace_detail::put(f, e.complete && !lost_ && !file_.failed() ? ",\"complete\":true" : ",\"complete\":false");
        trace_detail::put(f, ",\"allocated\":");
        trace_detail::records(f, e.allocated, e.reachable);
        trace_detail::put(f, ",\"freed\":");
        trace_detail::number(f, e.freed);
        trace_detail::streams(f, e.received);
        trace_detail::put(f, "}\n");
        file_.flush();
        if (::close(file_.fd()) != 0 && errno != EINTR) {
            file_.fail(errno);
        }
    }

    bool failed() const { return file_.failed() || lost_; }
    int error() const { return file_.failed() ? file_.error() : ENOMEM; }
    const char* path() const { return path_; }

private:
    out file_;
    bytes line_;
    const char* path_ = "";
    bool lost_ = false;
};

// NOLINTEND(cppcoreguidelines-pro-bounds-constant-array-index)

}  // namespace record

#endif
