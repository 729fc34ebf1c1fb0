// lists-compare EXPECTED GOT: compares two traces of format version 2
// (lists-trace(5)) step by step and says the first difference in words, with
// the pictures of the two steps as --draw draws them. Exits 0 when they
// agree, 1 when they differ, 2 for a usage error or a file that is not such
// a trace.
#include "console.h"
#include "difference.h"
#include "draw.h"
#include "options.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

const char program[] = "lists-compare";

struct given {
    compare::ignored skip;
    bool json = false;
    std::vector<const char*> files;
    int exit_now = -1;
};

int usage_error()
{
    std::fprintf(stderr, "Wiecej informacji: %s --help\n", program);
    return 2;
}

// Takes the words of --ignore=WORD,...; false for a word it does not know.
bool ignore(const char* words, compare::ignored& skip)
{
    const std::string list = words;
    for (std::size_t from = 0;;) {
        const std::size_t comma = list.find(',', from);
        const std::string word = list.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
        if (word == "captions") {
            skip.captions = true;
        } else if (word == "names") {
            skip.names = true;
        } else if (word == "freed") {
            skip.freed = true;
        } else if (word == "streams") {
            skip.streams = true;
        } else {
            options_detail::name_argument(program, "nieznane slowo w opcji --ignore", word.c_str());
            return false;
        }
        if (comma == std::string::npos) {
            return true;
        }
        from = comma + 1;
    }
}

given read_arguments(int argc, char** argv)
{
    given g;
    bool options_ended = false;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];  // NOLINT(cppcoreguidelines-pro-bounds-pointer-arithmetic)
        if (options_ended || arg[0] != '-' || arg[1] == '\0') {
            if (g.files.size() == 2) {
                options_detail::name_argument(program, "zbedny argument", arg);
                g.exit_now = usage_error();
                return g;
            }
            g.files.push_back(arg);
        } else if (std::strcmp(arg, "--") == 0) {
            options_ended = true;
        } else if (std::strcmp(arg, "--json") == 0) {
            g.json = true;
        } else if (const char* words = options_detail::value_of("--ignore=", arg); words != nullptr) {
            if (*words == '\0') {
                options_detail::name_argument(program, "brak listy w opcji", arg);
                g.exit_now = usage_error();
                return g;
            }
            if (!ignore(words, g.skip)) {
                g.exit_now = usage_error();
                return g;
            }
        } else if (std::strcmp(arg, "--ignore") == 0) {
            options_detail::name_argument(program, "brak listy w opcji", arg);
            g.exit_now = usage_error();
            return g;
        } else if (std::strcmp(arg, "--help") == 0) {
            std::printf("Uzycie: %s [--ignore=LISTA] [--json] OCZEKIWANY OTRZYMANY\n"
                        "Porownuje dwa przebiegi zapisane opcja --trace (man 5 lists-trace), krok po\n"
                        "kroku, i mowi, czym sie najpierw roznia: wynik 0, gdy sa zgodne, 1, gdy sie\n"
                        "roznia, 2, gdy plik nie jest przebiegiem w wersji 2.\n"
                        "Opcje:\n"
                        "  --ignore=LISTA  pomija to, co wymienia LISTA, po przecinkach: captions\n"
                        "                  (podpisy), names (wskazniki), freed (zwolnione rekordy),\n"
                        "                  streams (strumienie)\n"
                        "  --json          wypisuje werdykt w JSON\n"
                        "  --help          wypisuje ten opis i konczy dzialanie\n"
                        "  --version       wypisuje wersje programu i konczy dzialanie\n"
                        "\n"
                        "Wiecej w podreczniku: man %s\n",
                        program, program);
            g.exit_now = exit_status(0);
            return g;
        } else if (std::strcmp(arg, "--version") == 0) {
            std::printf("%s (lists) %s\nLicencja MIT: https://opensource.org/licenses/MIT\n", program, LISTS_VERSION);
            g.exit_now = exit_status(0);
            return g;
        } else {
            options_detail::name_argument(program, "nieznana opcja", arg);
            g.exit_now = usage_error();
            return g;
        }
    }
    if (g.files.size() < 2) {
        std::fprintf(stderr, "%s: %s\n", program,
                     g.files.empty() ? "brak plikow przebiegow" : "brak drugiego pliku przebiegu");
        g.exit_now = usage_error();
    }
    return g;
}

// The trace in the file at `path`, or none when it cannot be read or is no
// trace of version 2, which is said on standard error.
std::optional<compare::trace> trace_of(const char* path, bool ascii)
{
    const compare::file_text file = compare::read_whole(path);
    if (file.error != 0) {
        options_detail::name_argument(program, file.opened ? "nie moge odczytac pliku" : "nie moge otworzyc pliku",
                                      path, std::strerror(file.error));
        return std::nullopt;
    }
    try {
        return compare::parse(file.text, ascii);
    } catch (const compare::not_a_trace& e) {
        std::string why = "wiersz " + std::to_string(e.line) + ": " + e.what();
        if (why.size() > 120) {
            why.replace(117, std::string::npos, "...");
        }
        options_detail::name_argument(program, "plik", path, why.c_str());
        return std::nullopt;
    }
}

// A record of a picture: what its box shows and the record after it.
struct box {
    draw::shown shown;
    const box* next;
};

draw::shown show(const box& b)
{
    return b.shown;
}

const box* next(const box& b)
{
    return b.next;
}

// The boxes of a chain, or none when a value is not one that the pictures
// draw (an integer of int's range, or an empty record).
bool boxes_of(const compare::chain& c, std::vector<box>& boxes)
{
    boxes.clear();
    for (const std::string& value : c.values) {
        draw::shown s{true, 0};
        if (value != "pusty") {
            const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), s.value);
            if (error != std::errc() || end != value.data() + value.size()) {
                return false;
            }
            s.empty = false;
        }
        boxes.push_back({s, nullptr});
    }
    for (std::size_t i = 0; i + 1 < boxes.size(); ++i) {
        boxes[i].next = &boxes[i + 1];
    }
    return true;
}

// The pictures of a step, as --draw draws them: each list with the names
// at its first record over it, the unreachable records in dashed boxes,
// then what the other names point to.
void draw_step(const draw::style& style, const char* whose, const compare::step& s)
{
    const std::string caption = std::string(whose) + ", krok " + std::to_string(s.number) + " (" + s.caption + "):";
    std::vector<box> boxes;
    long first = 1;
    bool captioned = false;
    const auto one = [&](const compare::chain& c, const std::string& label, bool unreachable) {
        if (!boxes_of(c, boxes)) {
            std::printf("%s\n%s: %s\n\n", captioned ? "" : caption.c_str(), label.c_str(),
                        compare::detail::in_words(c).c_str());
        } else {
            draw::picture(style, captioned ? "" : caption.c_str(), label.c_str(),
                          draw::chain<box>{boxes.empty() ? nullptr : boxes.data(), show, next}, unreachable);
        }
        if (c.end != 0) {
            std::printf("ostatni rekord wskazuje %s\n\n",
                        c.end > 0 ? ("rekord nr " + std::to_string(c.end)).c_str() : "rekord spoza kroku");
        }
        captioned = true;
        first += static_cast<long>(c.values.size());
    };
    for (const compare::chain& c : s.lists) {
        std::string label;
        for (const compare::name& n : s.names) {
            if (n.record == first) {
                label += (label.empty() ? "" : ", ") + n.text;
            }
        }
        one(c, label, false);
    }
    if (s.lists.empty()) {
        std::printf("%s\nbrak list\n\n", caption.c_str());
        captioned = true;
    }
    for (const compare::chain& c : s.unreachable) {
        one(c, "nieosiagalne, nigdy nie zwolnione", true);
    }
    for (const compare::name& n : s.names) {
        if (n.record == 0) {
            std::printf("%s = NULL\n", n.text.c_str());
        }
    }
    std::fflush(stdout);
}

void draw_steps(const compare::trace& expected, const compare::trace& got, long step)
{
    if (step <= 0) {
        return;
    }
    const draw::style style = draw::for_standard_output(draw::in_utf8_locale());
    const auto at = static_cast<std::size_t>(step - 1);
    if (at < expected.steps.size()) {
        draw_step(style, "Powinno byc", expected.steps[at]);
    }
    if (at < got.steps.size()) {
        draw_step(style, "Jest", got.steps[at]);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    const given g = read_arguments(argc, argv);
    if (g.exit_now >= 0) {
        return g.exit_now;
    }
    // Texts of the traces in a message keep their letters where the locale
    // is UTF-8, as the pictures keep their box-drawing characters; JSON is
    // UTF-8 always.
    const bool ascii = !g.json && !draw::in_utf8_locale();
    const std::optional<compare::trace> expected = trace_of(g.files[0], ascii);
    if (!expected) {
        return 2;
    }
    const std::optional<compare::trace> got = trace_of(g.files[1], ascii);
    if (!got) {
        return 2;
    }
    const std::optional<compare::difference> d = compare::first_difference(*expected, *got, g.skip, ascii);
    if (g.json) {
        nlohmann::ordered_json verdict;
        if (!d) {
            verdict = {{"verdict", "agree"}, {"steps", expected->steps.size()}};
        } else {
            verdict = {{"verdict", "differ"},
                       {"step", d->step > 0 ? nlohmann::ordered_json(d->step) : nlohmann::ordered_json()},
                       {"what", d->what},
                       {"expected", d->expected},
                       {"got", d->got},
                       {"message", d->message}};
        }
        std::printf("%s\n", verdict.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace).c_str());
    } else if (!d) {
        std::printf("przebiegi sa zgodne\n");
    } else {
        std::printf("%s\n\n", d->message.c_str());
        draw_steps(*expected, *got, d->step);
    }
    // A verdict that cannot be written is no verdict.
    return exit_status(0) != 0 ? 2 : d ? 1 : 0;
}
