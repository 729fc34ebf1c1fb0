// Writes to FILE a page of fabricated steps that no program makes: texts to
// escape, bytes that are not UTF-8, every byte value as input, records that
// nothing reaches and freed ones, a failed allocation, an empty, a wide and a
// looping list, a run ended by a signal. Exits 0 when the page is written, 1
// (saying why) when it cannot be.
// Usage: page_driver FILE
#include "page_v1.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

run_model::text text_of(const char* s)
{
    return run_model::text{s, std::strlen(s)};
}

struct recorder {
    page_writer& page;
    int number = 0;

    void step(const char* caption, const char* label, run_model::records reachable, run_model::records unreachable,
              const char* out, const char* err, run_model::text in, bool reads_input, const int* freed = nullptr,
              std::size_t freed_count = 0, bool failed = false)
    {
        run_model::step s{};
        s.number = ++number;
        s.caption = caption;
        s.label = label;
        s.reachable = reachable;
        s.unreachable = unreachable;
        s.freed = freed;
        s.freed_count = freed_count;
        s.allocation_failed = failed;
        s.out = text_of(out);
        s.err = text_of(err);
        s.in = in;
        s.reads_input = reads_input;
        page.step(s);
    }
};

void edges(page_writer& page)
{
    page.begin("edges <&\">");
    recorder r{page};
    r.step("Pusta lista", "glowa", {nullptr, 0}, {nullptr, 0}, "", "", text_of("\xc5\xbc 7\r\n\\"), true);
    const run_model::record some[] = {{1, -2147483647 - 1, false, 2}, {2, 0, true, 3}, {3, 2147483647, false, 0}};
    const run_model::record apart[] = {{4, 7, false, 5}, {5, 8, false, 2}, {6, 9, false, 6}};
    const int freed[] = {7, 8};
    r.step("Tekst <script>alert(1)</script> & \"cudzyslow\" 'apostrof' 100% #1", "g\xc5\x82owa <b>", {some, 3},
           {apart, 3},
           "wyjscie \xc5\xbc\xc3\xb3\xc5\x82w \x01\x1b[31m \xff\xfe \xc0\xaf \xed\xa0\x80 \xc2\x85 koniec\n",
           "bledy\t<i>kursywa</i>\n", text_of(""), false, freed, 2, true);
    std::array<char, 256> every_byte{};
    for (std::size_t b = 0; b < every_byte.size(); ++b) {
        every_byte.at(b) = static_cast<char>(b);
    }
    std::array<run_model::record, 40> wide{};
    for (int i = 0; i < 40; ++i) {
        wide.at(static_cast<std::size_t>(i)) = run_model::record{i + 1, (i + 1) * 1000, false, i + 1 < 40 ? i + 2 : 0};
    }
    r.step("Szeroka lista", "korzen", {wide.data(), wide.size()}, {nullptr, 0}, "", "",
           run_model::text{every_byte.data(), every_byte.size()}, true);
    const run_model::record looped[] = {{1, 1, false, 2}, {2, 2, false, 1}};
    r.step("Petla", "glowa", {looped, 2}, {nullptr, 0}, "", "", text_of(""), false);
    const bool reachable[] = {true, false};
    run_model::end e{};
    e.status = -1;
    e.signal = 11;
    e.allocated = {looped, 2};
    e.reachable = reachable;
    e.freed = 3;
    e.out = text_of("");
    e.err = text_of("Segmentation fault?\n");
    e.in = text_of("");
    e.reads_input = false;
    page.end(e);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("Usage: page_driver FILE\n", stderr);
        return 2;
    }
    page_writer page;
    if (!page.open(argv[1])) {
        std::fprintf(stderr, "page_driver: cannot open '%s': %s\n", argv[1], std::strerror(errno));
        return 1;
    }
    edges(page);
    if (page.failed()) {
        std::fprintf(stderr, "page_driver: cannot write '%s'\n", page.path());
        return 1;
    }
    return 0;
}
