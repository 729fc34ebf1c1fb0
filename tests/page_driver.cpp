// Writes a page from fabricated steps, for the tests of the page alone:
//   page_driver list_demo FILE   the steps of list_demo with the input
//                                "10 20 30 40 50\n30\n"
//   page_driver edges FILE       texts to escape, bytes that are not UTF-8,
//                                records that nothing reaches, freed ones, a
//                                failed allocation, an empty and a wide list
// Exits 0 when the page is written, 1 (saying why) when it cannot be.
#include "page.h"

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

void list_demo(page_writer& page)
{
    page.begin("list_demo");
    recorder r{page};
    // The records as they are after the last step; each step sees a prefix.
    const run_model::record all[] = {{1, 0, false, 2}, {2, 10, false, 3}, {3, 20, false, 4}, {4, 30, false, 5},
                                     {5, 40, false, 6}, {6, 50, false, 0}};
    run_model::record growing[6];
    const char* captions[] = {"Po utworzeniu kotwicy", "Po dolaczeniu 10", "Po dolaczeniu 20", "Po dolaczeniu 30",
                              "Po dolaczeniu 40", "Po dolaczeniu 50"};
    const char* inputs[] = {"", "10", " 20", " 30", " 40", " 50"};
    for (std::size_t n = 1; n <= 6; ++n) {
        for (std::size_t i = 0; i < n; ++i) {
            growing[i] = all[i];
        }
        growing[n - 1].next = 0;
        r.step(captions[n - 1], "kotwica", {growing, n}, {nullptr, 0}, n == 1 ? "" : "Podaj costam:", "",
               text_of(inputs[n - 1]), true);
    }
    const run_model::record rest[] = {{1, 0, false, 2}, {2, 10, false, 3}, {3, 20, false, 5}, {5, 40, false, 6},
                                      {6, 50, false, 0}};
    const int freed[] = {4};
    r.step("Po usunieciu 30", "kotwica", {rest, 5}, {nullptr, 0}, "Podaj nr elementu kasowanego:Szukam 30\n", "",
           text_of("\n30\n"), true, freed, 1);
    const bool reachable[] = {true, true, true, true, true};
    run_model::end e{};
    e.status = 0;
    e.allocated = {rest, 5};
    e.reachable = reachable;
    e.freed = 1;
    e.out = text_of("0\n10\n20\n40\n50\n");
    e.err = text_of("");
    e.in = text_of("");
    e.reads_input = true;
    page.end(e);
}

void edges(page_writer& page)
{
    page.begin("edges <&\">");
    recorder r{page};
    r.step("Pusta lista", "glowa", {nullptr, 0}, {nullptr, 0}, "", "", text_of(""), false);
    const run_model::record some[] = {{1, -2147483647 - 1, false, 2}, {2, 0, true, 3}, {3, 2147483647, false, 0}};
    const run_model::record apart[] = {{4, 7, false, 5}, {5, 8, false, 2}, {6, 9, false, 6}};
    const int freed[] = {7, 8};
    r.step("Tekst <script>alert(1)</script> & \"cudzyslow\" 'apostrof'", "g\xc5\x82owa <b>", {some, 3}, {apart, 3},
           "wyjscie \xc5\xbc\xc3\xb3\xc5\x82w \x01\x1b[31m \xff\xfe \xc0\xaf \xed\xa0\x80 \xc2\x85 koniec\n",
           "bledy\t<i>kursywa</i>\n", text_of(""), false, freed, 2, true);
    char every_byte[256];
    for (int b = 0; b < 256; ++b) {
        every_byte[b] = static_cast<char>(b);
    }
    run_model::record wide[40];
    for (int i = 0; i < 40; ++i) {
        wide[i] = run_model::record{i + 1, (i + 1) * 1000, false, i + 1 < 40 ? i + 2 : 0};
    }
    r.step("Szeroka lista", "korzen", {wide, 40}, {nullptr, 0}, "", "", run_model::text{every_byte, 256}, true);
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
    if (argc != 3 || (std::strcmp(argv[1], "list_demo") != 0 && std::strcmp(argv[1], "edges") != 0)) {
        std::fputs("Usage: page_driver list_demo|edges FILE\n", stderr);
        return 2;
    }
    page_writer page;
    if (!page.open(argv[2])) {
        std::fprintf(stderr, "page_driver: cannot open '%s': %s\n", argv[2], std::strerror(errno));
        return 1;
    }
    if (std::strcmp(argv[1], "list_demo") == 0) {
        list_demo(page);
    } else {
        edges(page);
    }
    if (page.failed()) {
        std::fprintf(stderr, "page_driver: cannot write '%s'\n", page.path());
        return 1;
    }
    return 0;
}
