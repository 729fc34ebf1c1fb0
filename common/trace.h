#ifndef COMMON_TRACE_H
#define COMMON_TRACE_H

// The trace of a run (--trace=FILE): JSON Lines, as lists-trace(5)
// describes them, one object a line, each line written whole and flushed as
// its step ends, so that a run that is killed leaves a valid prefix.
// Allocates nothing: it writes through a stdio stream of its own.

#include "run_model.h"
#include "streams.h"

#include <cerrno>
#include <cstddef>
#include <cstdio>

namespace trace {

inline constexpr int format_version = 1;

namespace detail {

inline void escaped_char(std::FILE* f, unsigned code)
{
    switch (code) {
    case '"':
        std::fputs("\\\"", f);
        break;
    case '\\':
        std::fputs("\\\\", f);
        break;
    case '\n':
        std::fputs("\\n", f);
        break;
    case '\t':
        std::fputs("\\t", f);
        break;
    case '\r':
        std::fputs("\\r", f);
        break;
    default:
        if (code < 0x20 || code == 0x7f) {
            std::fprintf(f, "\\u%04x", code);
        } else {
            std::fputc(static_cast<int>(code), f);
        }
    }
}

// The length of the well-formed UTF-8 sequence at s (of n bytes), 0 if none.
inline std::size_t utf8_sequence(const unsigned char* s, std::size_t n)
{
    const unsigned lead = s[0];
    std::size_t length = 0;
    unsigned minimum = 0;
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
        minimum = 0x80;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        minimum = 0x800;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        minimum = 0x10000;
    } else {
        return 0;
    }
    if (n < length) {
        return 0;
    }
    unsigned code = lead & (0x7fU >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((s[i] & 0xc0U) != 0x80U) {
            return 0;
        }
        code = (code << 6U) | (s[i] & 0x3fU);
    }
    const bool surrogate = code >= 0xd800 && code <= 0xdfff;
    return code < minimum || code > 0x10ffff || surrogate ? 0 : length;
}

}  // namespace detail

// A JSON string of UTF-8 text; a byte that is not part of well-formed UTF-8
// stands as U+FFFD.
inline void utf8_string(std::FILE* f, const run_model::text& t)
{
    const auto* s =
        reinterpret_cast<const unsigned char*>(t.data);  // NOLINT(cppcoreguidelines-pro-type-reinterpret-cast)
    std::fputc('"', f);
    for (std::size_t i = 0; i < t.size;) {
        if (s[i] < 0x80) {
            detail::escaped_char(f, s[i]);
            ++i;
        } else if (const std::size_t n = detail::utf8_sequence(s + i, t.size - i); n > 0) {
            std::fwrite(s + i, 1, n, f);
            i += n;
        } else {
            std::fputs("\\ufffd", f);
            ++i;
        }
    }
    std::fputc('"', f);
}

inline void utf8_string(std::FILE* f, const char* text)
{
    std::size_t n = 0;
    while (text[n] != '\0') {
        ++n;
    }
    utf8_string(f, run_model::text{text, n});
}

// A JSON string of bytes: each byte is the character of the same number,
// U+0000 to U+00FF, so that every byte read stands as it was.
inline void byte_string(std::FILE* f, const run_model::text& t)
{
    std::fputc('"', f);
    for (std::size_t i = 0; i < t.size; ++i) {
        const auto byte = static_cast<unsigned char>(t.data[i]);  // NOLINT
        if (byte < 0x80) {
            detail::escaped_char(f, byte);
        } else {
            std::fprintf(f, "\\u%04x", static_cast<unsigned>(byte));
        }
    }
    std::fputc('"', f);
}

inline void id(std::FILE* f, int id)
{
    if (id == 0) {
        std::fputs("null", f);
    } else {
        std::fprintf(f, "%d", id);
    }
}

inline void records(std::FILE* f, const run_model::records& r, const bool* reachable = nullptr)
{
    std::fputc('[', f);
    for (std::size_t i = 0; i < r.count; ++i) {
        const run_model::record& e = r.first[i];  // NOLINT(cppcoreguidelines-pro-bounds-pointer-arithmetic)
        std::fprintf(f, "%s{\"id\":%d,\"value\":%d,\"empty\":%s,\"next\":", i > 0 ? "," : "", e.id, e.value,
                     e.empty ? "true" : "false");
        id(f, e.next);
        if (reachable != nullptr) {
            std::fprintf(f, ",\"reachable\":%s", reachable[i] ? "true" : "false");  // NOLINT
        }
        std::fputc('}', f);
    }
    std::fputc(']', f);
}

inline void streams(std::FILE* f, const run_model::text& out, const run_model::text& err, const run_model::text& in,
                    bool reads_input)
{
    std::fputs(",\"stdout\":", f);
    utf8_string(f, out);
    std::fputs(",\"stderr\":", f);
    utf8_string(f, err);
    if (reads_input) {
        std::fputs(",\"stdin\":", f);
        byte_string(f, in);
    }
}

// Writes the trace to a file of its own.
class writer {
public:
    writer() = default;
    ~writer()
    {
        if (file_ != nullptr) {
            std::fclose(file_);
        }
    }
    writer(const writer&) = delete;
    writer& operator=(const writer&) = delete;
    writer(writer&&) = delete;
    writer& operator=(writer&&) = delete;

    // False, with errno set, when the file cannot be opened for writing.
    bool open(const char* path)
    {
        path_ = path;
        file_ = streams::open_record(path);
        return file_ != nullptr;
    }
    const char* path() const { return path_; }
    bool failed() const { return failed_; }
    int error() const { return error_; }  // errno of the first failure

    void begin(const char* program)
    {
        std::fprintf(file_, "{\"type\":\"run\",\"format\":\"lists-trace\",\"version\":%d,\"program\":", format_version);
        utf8_string(file_, program);
        std::fputs(",\"lists\":", file_);
        utf8_string(file_, LISTS_VERSION);
        line_done();
    }

    void step(const run_model::step& s)
    {
        std::fprintf(file_, "{\"type\":\"step\",\"step\":%d,\"caption\":", s.number);
        utf8_string(file_, s.caption);
        std::fputs(",\"label\":", file_);
        utf8_string(file_, s.label);
        std::fputs(",\"records\":", file_);
        records(file_, s.reachable);
        std::fputs(",\"unreachable\":", file_);
        records(file_, s.unreachable);
        std::fputs(",\"freed\":[", file_);
        for (std::size_t i = 0; i < s.freed_count; ++i) {
            std::fprintf(file_, "%s%d", i > 0 ? "," : "", s.freed[i]);  // NOLINT
        }
        std::fprintf(file_, "],\"allocation_failed\":%s", s.allocation_failed ? "true" : "false");
        streams(file_, s.out, s.err, s.in, s.reads_input);
        line_done();
    }

    void end(const run_model::end& e)
    {
        std::fputs("{\"type\":\"end\",\"status\":", file_);
        if (e.signal == 0) {
            std::fprintf(file_, "%d,\"signal\":null", e.status);
        } else {
            std::fprintf(file_, "null,\"signal\":%d", e.signal);
        }
        std::fputs(",\"allocated\":", file_);
        records(file_, e.allocated, e.reachable);
        std::fprintf(file_, ",\"freed\":%d", e.freed);
        streams(file_, e.out, e.err, e.in, e.reads_input);
        line_done();
        if (std::fclose(file_) != 0) {
            fail();
        }
        file_ = nullptr;
    }

private:
    void line_done()
    {
        std::fputs("}\n", file_);
        if (std::fflush(file_) != 0 || std::ferror(file_) != 0) {
            fail();
        }
    }

    void fail()
    {
        if (!failed_) {
            error_ = errno;
        }
        failed_ = true;
    }

    std::FILE* file_ = nullptr;
    const char* path_ = "";
    bool failed_ = false;
    int error_ = 0;
};

}  // namespace trace

#endif
