// Writes to FILE the page of a run of fabricated steps, through record::page
// as the recorder drives it, with what no program makes. CASE is one of:
//   edges        texts to escape, bytes that are not UTF-8, every byte value
//                as input, several names at one record and a NULL name, a
//                cycle, two lists, records that nothing reaches, freed ones,
//                a failed allocation, a cut step, values of each kind, a wide
//                list; the run ends with status 3, its record incomplete
//   signal       four steps, then SIGSEGV, whose handler ends the page
//   interrupted  steps without end, until SIGALRM ends the page in the
//                middle of one
//   no-end       three steps, then _exit(0) without end
//   large        1,000 steps of 100 records
//   traced       four steps that follow one from another (a list built, a
//                record freed, a cycle), and their trace into TRACE
// Usage: page_driver CASE FILE, or page_driver traced FILE TRACE
// FILE may be a FIFO. Exits 0 when the page is written (or by the signal),
// 1 (saying why) when it cannot be.
#include "record/page.h"

#include <fcntl.h>
#include <sys/time.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <cstdio>
#include <cstring>

namespace {

record::page the_page;
long steps_made = 0;  // for the handler, which says how many steps the run made

record::text text_of(const char* s)
{
    return record::text{s, std::strlen(s)};
}

record::value number(const char* shown)
{
    return record::value{record::value_kind::signed_integer, false, false, false, text_of(shown)};
}

record::record node(long id, const char* shown, long next, bool first = false)
{
    record::record r{};
    r.id = id;
    r.held = number(shown);
    r.next = next;
    r.first_of_list = first;
    return r;
}

record::streams streams_of(const char* out, const char* err, record::text in, bool reads_input)
{
    return record::streams{true, text_of(out), text_of(err), reads_input, in};
}

struct run {
    long number = 0;

    void step(record::step s)
    {
        s.number = ++number;
        steps_made = number;
        if (s.value_type.data == nullptr) {
            s.value_type = text_of("int");
        }
        the_page.step(s);
    }
};

template <std::size_t N> record::records all(const std::array<record::record, N>& rs)
{
    return record::records{rs.data(), rs.size()};
}

void edges(run& r)
{
    record::step empty{};
    const record::name nobody[] = {{text_of("head"), 0}};
    empty.caption = text_of("Pusta lista");
    empty.names = nobody;
    empty.name_count = 1;
    empty.received = streams_of("", "", text_of("\xc5\xbc 7\r\n\\"), true);
    r.step(empty);

    // Two lists, the second linked into the first; names at one record, a
    // NULL name; records that nothing reaches, freed ones.
    std::array<record::record, 5> lists = {node(1, "-2147483648", 2, true), node(2, "0", 3), node(3, "2147483647", 0),
                                           node(10, "7", 11, true), node(11, "8", 2)};
    lists[0].is_new = true;
    lists[1].empty = true;
    lists[1].link_changed = true;
    lists[4].back = true;
    const std::array<record::record, 3> apart = {node(4, "40", 5), node(5, "50", 2), node(6, "60", 6)};
    const record::freed freed[] = {{7, number("12"), false}, {8, number("0"), true}};
    const record::name names[] = {
        {text_of("g\xc5\x82owa <b>"), 1}, {text_of("p"), 1},         {text_of("q"), 3}, {text_of("r"), 0},
        {text_of("druga"), 10},           {text_of("z\xff\xfe"), 11}};
    record::step texts{};
    texts.caption = text_of("Tekst <script>alert(1)</script> & \"cudzysłów\" 'apostrof' 100% #1 \xc3\x28");
    texts.names = names;
    texts.name_count = sizeof names / sizeof names[0];
    texts.reached = all(lists);
    texts.unreachable = all(apart);
    texts.released = freed;
    texts.released_count = 2;
    texts.allocation_failed = true;
    texts.received =
        streams_of("wyjście \xc5\xbc\xc3\xb3\xc5\x82w \x01\x1b[31m \xff\xfe \xc0\xaf \xed\xa0\x80 \xc2\x85 koniec\n",
                   "błędy\t<i>kursywa</i>\n", text_of(""), false);
    r.step(texts);

    // Every byte value as input; a list that wraps.
    std::array<char, 256> every_byte{};
    for (std::size_t b = 0; b < every_byte.size(); ++b) {
        every_byte.at(b) = static_cast<char>(b);
    }
    static std::array<char[8], 40> values{};
    std::array<record::record, 40> wide{};
    for (std::size_t i = 0; i < wide.size(); ++i) {
        std::snprintf(values.at(i), sizeof values.at(i), "%zu", (i + 1) * 1000);
        wide.at(i) =
            node(static_cast<long>(i + 1), values.at(i), i + 1 < wide.size() ? static_cast<long>(i + 2) : 0, i == 0);
    }
    const record::name root[] = {{text_of("korzen"), 1}};
    record::step w{};
    w.caption = text_of("Szeroka lista");
    w.names = root;
    w.name_count = 1;
    w.reached = all(wide);
    w.received = streams_of("", "", record::text{every_byte.data(), every_byte.size()}, true);
    r.step(w);

    // A cycle: 1 -> 2 -> 3 -> back to 1.
    std::array<record::record, 3> looped = {node(1, "1", 2, true), node(2, "2", 3), node(3, "3", 1)};
    looped[2].back = true;
    looped[2].link_changed = true;
    const record::name loop_names[] = {{text_of("head"), 1}, {text_of("cur"), 3}};
    record::step loop{};
    loop.caption = text_of("Pętla");
    loop.names = loop_names;
    loop.name_count = 2;
    loop.reached = all(looped);
    loop.received = streams_of("", "", text_of(""), false);
    r.step(loop);

    // Text values: one to escape, a null one, bytes that are not UTF-8, a
    // cut one; then doubles; then records without a value, of a program
    // that does not record its streams.
    std::array<record::record, 4> words = {node(1, "", 2, true), node(2, "", 3), node(3, "", 4), node(4, "", 0)};
    const std::array<const char*, 4> shown = {"ala <ma> \"kota\" & psa", "NULL", "z\xff\xc5", "bardzo długi tekst"};
    for (std::size_t i = 0; i < words.size(); ++i) {
        words.at(i).held = record::value{record::value_kind::text, i == 1, false, i == 3, text_of(shown.at(i))};
    }
    const record::name first[] = {{text_of("head"), 1}};
    record::step t{};
    t.caption = text_of("Wartości tekstowe");
    t.value_type = text_of("char *");
    t.names = first;
    t.name_count = 1;
    t.reached = all(words);
    t.received = streams_of("", "", text_of(""), false);
    r.step(t);

    std::array<record::record, 3> doubles = {node(1, "-2.5", 2, true), node(2, "NaN", 3), node(3, "-Infinity", 0)};
    for (record::record& d : doubles) {
        d.held.kind = record::value_kind::floating;
    }
    doubles[1].held.not_finite = true;
    doubles[2].held.not_finite = true;
    record::step d{};
    d.caption = text_of("Liczby zmiennoprzecinkowe");
    d.value_type = text_of("double");
    d.names = first;
    d.name_count = 1;
    d.reached = all(doubles);
    d.received = streams_of("", "", text_of(""), false);
    r.step(d);

    std::array<record::record, 2> bare = {node(1, "", 2, true), node(2, "", 0)};
    for (record::record& b : bare) {
        b.held = record::value{record::value_kind::none, false, false, false, text_of("")};
        b.empty = true;
    }
    record::step c{};
    c.caption = text_of("Za dużo rekordów");
    c.value_type = text_of("struct elem");
    c.names = first;
    c.name_count = 1;
    c.reached = all(bare);
    c.cut = true;
    r.step(c);

    const std::array<record::record, 2> left = {node(1, "-2147483648", 2), node(10, "7", 0)};
    const bool reachable[] = {true, false};
    record::end e{};
    e.how = record::ending::exited;
    e.status = 3;
    e.steps = r.number;
    e.allocated = all(left);
    e.reachable = reachable;
    e.freed = 3;
    e.complete = false;
    e.received = streams_of("", "Naruszenie ochrony pamięci?\n", text_of(""), false);
    the_page.end(e);
}

// A list of `n` records whose values all say `shown`.
void steps_of(run& r, long n, const char* caption)
{
    steps_made = r.number + 1;  // the step is made from here, its records gathered first
    constexpr long most = 200;
    static std::array<record::record, most> list{};
    const auto count = static_cast<std::size_t>(n < most ? n : most);
    // cppcheck-suppress knownConditionTrueFalse ; n is at least 1 (cppcheck takes it for less)
    for (std::size_t i = 0; i < count; ++i) {
        // cppcheck-suppress knownConditionTrueFalse
        list.at(i) = node(static_cast<long>(i + 1), "42", i + 1 < count ? static_cast<long>(i + 2) : 0, i == 0);
    }
    static const record::name names[] = {{text_of("head"), 1}, {text_of("p"), 0}};
    record::step s{};
    s.caption = text_of(caption);
    s.names = names;
    s.name_count = 2;
    s.reached = record::records{list.data(), count};
    r.step(s);
}

// A run whose model follows from step to step as the recorder makes it, and
// its trace (version 2) as the trace writer would write it, for the browser
// test to hold the one against the other: a list built, a record freed, a
// cycle.
void traced(run& r, const char* trace_path)
{
    std::FILE* trace = std::fopen(trace_path, "w");
    if (trace == nullptr) {
        return;
    }
    std::fputs("{\"type\":\"run\",\"format\":\"lists-trace\",\"version\":2,\"program\":\"page_driver\","
               "\"lists\":\"" LISTS_VERSION "\"}\n",
               trace);
    const char* const rest = "\"unreachable\":[],\"allocation_failed\":false,\"cut\":false}\n";

    std::array<record::record, 1> one = {node(1, "0", 0, true)};
    one[0].is_new = true;
    const record::name head[] = {{text_of("head"), 1}, {text_of("p"), 0}};
    record::step s{};
    s.caption = text_of("Po utworzeniu głowy");
    s.names = head;
    s.name_count = 2;
    s.reached = all(one);
    r.step(s);
    std::fprintf(trace,
                 "{\"type\":\"step\",\"step\":1,\"caption\":\"Po utworzeniu głowy\",\"names\":[{\"name\":\"head\","
                 "\"id\":1},{\"name\":\"p\",\"id\":null}],\"value_type\":\"int\",\"records\":[{\"id\":1,\"value\":0,"
                 "\"empty\":false,\"next\":null}],\"cycles\":[],\"freed\":[],%s",
                 rest);

    std::array<record::record, 2> two = {node(1, "0", 2, true), node(2, "10", 0)};
    two[0].link_changed = true;
    two[1].is_new = true;
    const record::name both[] = {{text_of("head"), 1}, {text_of("p"), 2}};
    s.caption = text_of("Po dołączeniu 10");
    s.names = both;
    s.reached = all(two);
    r.step(s);
    std::fprintf(trace,
                 "{\"type\":\"step\",\"step\":2,\"caption\":\"Po dołączeniu 10\",\"names\":[{\"name\":\"head\","
                 "\"id\":1},{\"name\":\"p\",\"id\":2}],\"value_type\":\"int\",\"records\":[{\"id\":1,\"value\":0,"
                 "\"empty\":false,\"next\":2},{\"id\":2,\"value\":10,\"empty\":false,\"next\":null}],\"cycles\":[],"
                 "\"freed\":[],%s",
                 rest);

    std::array<record::record, 1> alone = {node(1, "0", 0, true)};
    alone[0].link_changed = true;
    const record::freed gone[] = {{2, number("10"), false}};
    s.caption = text_of("Po usunięciu 10");
    s.names = head;
    s.reached = all(alone);
    s.released = gone;
    s.released_count = 1;
    r.step(s);
    std::fprintf(trace,
                 "{\"type\":\"step\",\"step\":3,\"caption\":\"Po usunięciu 10\",\"names\":[{\"name\":\"head\","
                 "\"id\":1},{\"name\":\"p\",\"id\":null}],\"value_type\":\"int\",\"records\":[{\"id\":1,\"value\":0,"
                 "\"empty\":false,\"next\":null}],\"cycles\":[],\"freed\":[2],%s",
                 rest);

    std::array<record::record, 2> loop = {node(1, "0", 3, true), node(3, "30", 1)};
    loop[0].link_changed = true;
    loop[1].is_new = true;
    loop[1].back = true;
    s.caption = text_of("Po zapętleniu");
    s.names = head;
    s.reached = all(loop);
    s.released = nullptr;
    s.released_count = 0;
    s.allocation_failed = true;
    r.step(s);
    std::fprintf(trace,
                 "{\"type\":\"step\",\"step\":4,\"caption\":\"Po zapętleniu\",\"names\":[{\"name\":\"head\","
                 "\"id\":1},{\"name\":\"p\",\"id\":null}],\"value_type\":\"int\",\"records\":[{\"id\":1,\"value\":0,"
                 "\"empty\":false,\"next\":3},{\"id\":3,\"value\":30,\"empty\":false,\"next\":1}],\"cycles\":"
                 "[{\"from\":3,\"to\":1}],\"freed\":[],\"unreachable\":[],\"allocation_failed\":true,\"cut\":false}\n");

    const bool reachable[] = {true, true};
    record::end e{};
    e.how = record::ending::exited;
    e.steps = r.number;
    e.allocated = all(loop);
    e.reachable = reachable;
    e.freed = 1;
    e.complete = true;
    the_page.end(e);
    std::fputs("{\"type\":\"end\",\"status\":0,\"signal\":null,\"complete\":true,\"allocated\":[{\"id\":1,"
               "\"value\":0,\"empty\":false,\"next\":3,\"reachable\":true},{\"id\":3,\"value\":30,\"empty\":false,"
               "\"next\":1,\"reachable\":true}],\"freed\":1}\n",
               trace);
    std::fclose(trace);
}

void on_signal(int number)
{
    record::end e{};
    e.how = record::ending::signalled;
    e.signal = number;
    e.steps = steps_made;
    e.complete = true;
    the_page.end(e);
    std::signal(number, SIG_DFL);
    std::raise(number);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3 && !(argc == 4 && std::strcmp(argv[1], "traced") == 0)) {
        std::fputs("Usage: page_driver CASE FILE, page_driver traced FILE TRACE\n", stderr);
        return 2;
    }
    const char* const which = argv[1];
    const char* const path = argv[2];
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        std::fprintf(stderr, "page_driver: cannot open '%s': %s\n", path, std::strerror(errno));
        return 1;
    }
    the_page.begin(fd, path, std::strcmp(which, "edges") == 0 ? "edges <&\">" : "page_driver");
    run r;
    if (std::strcmp(which, "edges") == 0) {
        edges(r);
    } else if (std::strcmp(which, "signal") == 0) {
        std::signal(SIGSEGV, on_signal);
        for (const char* caption : {"Po utworzeniu", "Po dołączeniu 1", "Po dołączeniu 2", "Przed błędem"}) {
            steps_of(r, r.number + 1, caption);
        }
        std::raise(SIGSEGV);
    } else if (std::strcmp(which, "interrupted") == 0) {
        std::signal(SIGALRM, on_signal);
        const itimerval every{{0, 200}, {0, 200}};
        for (int i = 0; i < 5; ++i) {
            steps_of(r, 200, "Przed budzikiem");
        }
        setitimer(ITIMER_REAL, &every, nullptr);
        for (;;) {
            steps_of(r, 200, "Aż zadzwoni budzik");
        }
    } else if (std::strcmp(which, "traced") == 0) {
        traced(r, argv[3]);
    } else if (std::strcmp(which, "large") == 0) {
        // 1,000 steps of 100 records, as the measures of the page take them.
        for (int i = 0; i < 1000; ++i) {
            steps_of(r, 100, "Krok duzej listy");
        }
        record::end e{};
        e.how = record::ending::exited;
        e.steps = r.number;
        e.complete = true;
        the_page.end(e);
    } else if (std::strcmp(which, "no-end") == 0) {
        for (const char* caption : {"Pierwszy", "Drugi", "Trzeci"}) {
            steps_of(r, r.number + 1, caption);
        }
        if (the_page.failed()) {
            _exit(1);
        }
        _exit(0);
    } else {
        std::fprintf(stderr, "page_driver: no case '%s'\n", which);
        return 2;
    }
    if (the_page.failed()) {
        std::fprintf(stderr, "page_driver: cannot write '%s': %s\n", the_page.path(), std::strerror(the_page.error()));
        return 1;
    }
    return 0;
}
