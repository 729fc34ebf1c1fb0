// The texts of the trace as a JSON reader gets them back: Python's json
// module decodes what the trace writes, and each text must come back as
// it should, every byte value included.
#include "run.h"
#include "trace.h"

#include <fcntl.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// The trace's writers of texts, writing to a stdio stream.
struct file_sink {
    std::FILE* file;
    void put(const char* data, std::size_t n) const { std::fwrite(data, 1, n, file); }
};

struct text_case {
    std::string written;
    std::string read;  // as UTF-8 text, or, for bytes, one byte a character
};

// What Python's json.loads makes of each line of the file at path, encoded
// as `encoding`: the line's string, or the member `member` of its object.
std::vector<std::string> decoded(const std::string& path, const char* encoding, const char* member = "")
{
    run_options options;
    options.args = {"-c",
                    "import json, sys\n"
                    "for line in open(sys.argv[1], encoding='utf-8').read().split('\\n')[:-1]:\n"
                    "    value = json.loads(line)\n"
                    "    data = (value[sys.argv[3]] if sys.argv[3] else value).encode(sys.argv[2])\n"
                    "    sys.stdout.buffer.write(b'%d\\n' % len(data) + data)\n",
                    path, encoding, member};
    options.without_memcheck = true;
    const run_result r = run_program("/usr/bin/python3", options);
    if (r.exit_code != 0) {
        throw std::runtime_error("json could not read the texts: " + r.err);
    }
    // Each text as its length, a line end, and its bytes.
    std::vector<std::string> read;
    for (std::size_t at = 0; at < r.out.size();) {
        const std::size_t end = r.out.find('\n', at);
        const std::size_t length = std::stoul(r.out.substr(at, end - at));
        read.push_back(r.out.substr(end + 1, length));
        at = end + 1 + length;
    }
    return read;
}

// Writes each text with `write`, a line each, and gives back what Python's
// json.loads makes of each line, encoded as `encoding`.
template <class Write>
std::vector<std::string> read_back(const std::vector<text_case>& cases, Write write, const char* encoding)
{
    const scratch_dir dir;
    std::FILE* file = std::fopen(dir.file("texts").c_str(), "w");
    if (file == nullptr) {
        throw std::runtime_error("cannot write the texts");
    }
    for (const text_case& c : cases) {
        write(file, record::text{c.written.data(), c.written.size()});
        std::fputc('\n', file);
    }
    std::fclose(file);
    return decoded(dir.file("texts"), encoding);
}

const std::string replacement = "\xef\xbf\xbd";  // U+FFFD

TEST(trace_text, keeps_utf8_and_stands_u_fffd_for_each_byte_of_no_character)
{
    std::vector<text_case> cases = {
        {"Wykryłem jakąś wartość, węzła, każe, wykończe", "Wykryłem jakąś wartość, węzła, każe, wykończe"},
        {"┌───┬───┐ │ ● ▶ ┄ ┆", "┌───┬───┐ │ ● ▶ ┄ ┆"},
        {"\"quoted\" \\ back", "\"quoted\" \\ back"},
        {"\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80"},                                     // four bytes, past the plane
        {"a\x80z", "a" + replacement + "z"},                                          // a lone continuation byte
        {"\xc0\xaf", replacement + replacement},                                      // an overlong form
        {"\xed\xa0\x80", replacement + replacement + replacement},                    // a surrogate
        {"\xe2\x94", replacement + replacement},                                      // cut short
        {"\xf4\x90\x80\x80", replacement + replacement + replacement + replacement},  // past U+10FFFF
        {"\xff\xfe", replacement + replacement},
    };
    std::string controls;
    for (int c = 0; c < 0x20; ++c) {
        controls.push_back(static_cast<char>(c));
    }
    controls.push_back('\x7f');
    cases.push_back({controls, controls});
    const std::vector<std::string> read = read_back(
        cases, [](std::FILE* f, const record::text& t) { record::trace_detail::utf8_string(file_sink{f}, t); },
        "utf-8");
    ASSERT_EQ(read.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(read[i], cases[i].read) << "case " << i;
    }
}

TEST(trace_text, gives_back_every_byte_value_read)
{
    std::string every;
    for (int b = 0; b < 256; ++b) {
        every.push_back(static_cast<char>(b));
    }
    const std::vector<std::string> read = read_back(
        {{every, every}},
        [](std::FILE* f, const record::text& t) { record::trace_detail::byte_string(file_sink{f}, t); }, "latin-1");
    ASSERT_EQ(read.size(), 1U);
    EXPECT_EQ(read[0], every);
}

// The input that a step and the end consumed, as the trace writes their
// lines: each byte the character of its number, not UTF-8 read as text.
TEST(trace_text, gives_back_the_input_of_a_step_byte_for_byte)
{
    const std::string in = "\xc3\xa9 \xff";
    const record::text none{"", 0};
    const record::streams received{true, none, none, true, {in.data(), in.size()}};
    const scratch_dir dir;
    const std::string path = dir.file("trace.jsonl");
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    // cppcheck-suppress resourceLeak ; nothing is open when it fails, and the trace closes fd
    ASSERT_GE(fd, 0);
    record::trace trace;
    trace.begin(fd, path.c_str(), "trace_text_test");
    trace.step(record::step{
        1, {"Krok", 4}, {"int", 3}, nullptr, 0, {nullptr, 0}, {nullptr, 0}, nullptr, 0, false, false, received});
    trace.end(record::end{record::ending::exited, 0, 0, 1, {nullptr, 0}, nullptr, 0, true, received});
    ASSERT_FALSE(trace.failed());
    // The step and the end, without the first line.
    const std::string lines = read_file(path);
    write_file(path, lines.substr(lines.find('\n') + 1));
    EXPECT_EQ(decoded(path, "latin-1", "stdin"), (std::vector<std::string>{in, in}));
}

}  // namespace
