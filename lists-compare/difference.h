#ifndef COMPARE_DIFFERENCE_H
#define COMPARE_DIFFERENCE_H

// The first difference between two traces, in words: step by step, and in
// each step its lists, names, unreachable records, freed records, failed
// allocation, cut, caption and streams, then the end.

#include "trace_file.h"

#include <signal.h>
#include <string.h>

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace compare {

// What a grader leaves out, from --ignore.
struct ignored {
    bool captions = false;
    bool names = false;
    bool freed = false;
    bool streams = false;
};

struct difference {
    long step = 0;         // the step's number; 0 for the end
    std::string what;      // which of the things compared, as --json names it
    std::string expected;  // the two texts that the message sets against each other
    std::string got;
    std::string message;
};

namespace detail {

inline std::string joined(const std::vector<std::string>& items, const char* between, const char* none)
{
    if (items.empty()) {
        return none;
    }
    std::string text;
    for (const std::string& item : items) {
        text += (text.empty() ? "" : between) + item;
    }
    return text;
}

// A chain in words: "0 -> 10 -> 20", and where it ends when not at NULL.
inline std::string in_words(const chain& c)
{
    std::string text = joined(c.values, " -> ", "");
    if (c.end > 0) {
        text += " -> nr " + std::to_string(c.end);
    } else if (c.end < 0) {
        text += " -> ?";
    }
    return text;
}

// Two lists in words, each whole when neither is longer than `whole`
// records, else from a little before the first record where they differ
// to a little after it; gives the number of the first record shown, 1 for
// the whole.
inline std::size_t lists_in_words(const chain* a, const chain* b, std::string& expected, std::string& got)
{
    constexpr std::size_t whole = 20;
    constexpr std::size_t before = 3;
    constexpr std::size_t after = 10;
    const std::size_t na = a != nullptr ? a->values.size() : 0;
    const std::size_t nb = b != nullptr ? b->values.size() : 0;
    if (na <= whole && nb <= whole) {
        expected = a != nullptr ? in_words(*a) : "pusta";
        got = b != nullptr ? in_words(*b) : "pusta";
        return 1;
    }
    std::size_t at = 0;
    while (at < na && at < nb && a->values[at] == b->values[at]) {
        ++at;
    }
    const std::size_t from = at > before ? at - before : 0;
    const auto part = [&](const chain* c, std::size_t n) {
        if (c == nullptr) {
            return std::string("pusta");
        }
        const std::size_t to = std::min(n, at + after);
        std::string text = from > 0 ? "... -> " : "";
        text += joined(std::vector<std::string>(c->values.begin() + static_cast<std::ptrdiff_t>(from),
                                                c->values.begin() + static_cast<std::ptrdiff_t>(to)),
                       " -> ", "");
        if (to < n) {
            return text + " -> ...";
        }
        return c->end > 0 ? text + " -> nr " + std::to_string(c->end) : c->end < 0 ? text + " -> ?" : text;
    };
    expected = part(a, na);
    got = part(b, nb);
    return from + 1;
}

inline std::string in_words(const std::vector<chain>& chains)
{
    std::vector<std::string> each(chains.size());
    std::transform(chains.begin(), chains.end(), each.begin(), [](const chain& c) { return in_words(c); });
    return joined(each, "; ", "brak");
}

// A text of the trace, as a JSON string, in ASCII alone when `ascii`.
inline std::string quoted(const std::string& text, bool ascii)
{
    return json(text).dump(-1, ' ', ascii, json::error_handler_t::replace);
}

// The value of the record numbered `number` in the step.
inline std::string record_text(const step& s, long number)
{
    if (number == 0) {
        return "NULL";
    }
    long n = number;
    for (const std::vector<chain>* all : {&s.lists, &s.unreachable}) {
        for (const chain& c : *all) {
            if (static_cast<std::size_t>(n) <= c.values.size()) {
                return "rekord nr " + std::to_string(number) + " (" + c.values[static_cast<std::size_t>(n) - 1] + ")";
            }
            n -= static_cast<long>(c.values.size());
        }
    }
    return "?";
}

// Where two texts first differ, as excerpts around it, and the number of
// the character, from 1.
inline void excerpts(const std::string& a, const std::string& b, bool ascii, std::string& from_a, std::string& from_b,
                     std::size_t& character)
{
    std::size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at]) {
        ++at;
    }
    const auto continuation = [](char c) { return (static_cast<unsigned char>(c) & 0xc0U) == 0x80U; };
    while (at > 0 && ((at < a.size() && continuation(a[at])) || (at < b.size() && continuation(b[at])))) {
        --at;
    }
    character = 1;
    for (std::size_t i = 0; i < at; ++i) {
        character += continuation(a[i]) ? 0U : 1U;
    }
    constexpr std::size_t before = 20;
    constexpr std::size_t after = 40;
    std::size_t start = at > before ? at - before : 0;
    while (start > 0 && continuation(a[start])) {
        --start;
    }
    const auto excerpt = [&](const std::string& text) {
        std::size_t stop = std::min(text.size(), at + after);
        while (stop < text.size() && continuation(text[stop])) {
            ++stop;
        }
        return (start > 0 ? "..." : "") + quoted(text.substr(start, stop - start), ascii) +
               (stop < text.size() ? "..." : "");
    };
    from_a = excerpt(a);
    from_b = excerpt(b);
}

inline std::string stream_name(int which)
{
    return which == 0 ? "standardowe wyjscie" : which == 1 ? "standardowe wyjscie bledow" : "standardowe wejscie";
}

inline std::optional<difference> streams_differ(const streams& e, const streams& g, long step, const std::string& where,
                                                bool ascii)
{
    const std::optional<std::string>* expected[] = {&e.out, &e.err, &e.in};
    const std::optional<std::string>* got[] = {&g.out, &g.err, &g.in};
    static const char* const what[] = {"stdout", "stderr", "stdin"};
    for (int i = 0; i < 3; ++i) {
        const auto& a = *expected[i];
        const auto& b = *got[i];
        if (!a || !b || *a == *b) {
            continue;
        }
        difference d{step, what[i], "", "", ""};
        std::size_t character = 0;
        excerpts(*a, *b, ascii, d.expected, d.got, character);
        d.message = where + " " + stream_name(i) + " rozni sie od znaku " + std::to_string(character) +
                    ": powinno byc " + d.expected + ", jest " + d.got;
        return d;
    }
    return std::nullopt;
}

inline std::string names_in_words(const std::vector<name>& names)
{
    std::vector<std::string> each(names.size());
    std::transform(names.begin(), names.end(), each.begin(), [](const name& n) { return n.text; });
    return "(" + joined(each, ", ", "") + ")";
}

inline std::vector<std::string> sorted(std::vector<std::string> items)
{
    std::sort(items.begin(), items.end());
    return items;
}

inline std::optional<difference> steps_differ(const step& e, const step& g, const ignored& skip, bool ascii)
{
    const long n = e.number;
    const std::string where = "w kroku " + std::to_string(n);
    const auto said = [&](const char* what, std::string expected, std::string got, const std::string& message) {
        return difference{n, what, std::move(expected), std::move(got), where + " " + message};
    };
    if (e.value_type != g.value_type) {
        return said("value_type", e.value_type, g.value_type,
                    "typ wartosci powinien byc " + e.value_type + ", jest " + g.value_type);
    }
    const std::size_t lists = std::max(e.lists.size(), g.lists.size());
    for (std::size_t i = 0; i < lists; ++i) {
        if (i >= e.lists.size() || i >= g.lists.size() || e.lists[i] != g.lists[i]) {
            std::string a;
            std::string b;
            const std::size_t from = lists_in_words(i < e.lists.size() ? &e.lists[i] : nullptr,
                                                    i < g.lists.size() ? &g.lists[i] : nullptr, a, b);
            std::string which = lists > 1 ? "lista " + std::to_string(i + 1) : "lista";
            if (from > 1) {
                which += " od rekordu " + std::to_string(from);
            }
            return said("list", a, b, which + " powinna byc " + a + ", jest " + b);
        }
    }
    if (!skip.names) {
        const bool same_names = e.names.size() == g.names.size() &&
                                std::equal(e.names.begin(), e.names.end(), g.names.begin(),
                                           [](const name& x, const name& y) { return x.text == y.text; });
        if (!same_names) {
            const std::string a = names_in_words(e.names);
            const std::string b = names_in_words(g.names);
            return said("names", a, b, "wskazniki powinny byc " + a + ", sa " + b);
        }
        for (std::size_t i = 0; i < e.names.size(); ++i) {
            if (e.names[i].record != g.names[i].record) {
                const std::string a = record_text(e, e.names[i].record);
                const std::string b = record_text(g, g.names[i].record);
                return said("name", a, b,
                            "wskaznik " + e.names[i].text + " powinien wskazywac " + a + ", wskazuje " + b);
            }
        }
    }
    if (e.unreachable != g.unreachable) {
        const std::string a = in_words(e.unreachable);
        const std::string b = in_words(g.unreachable);
        return said("unreachable", a, b, "nieosiagalne rekordy powinny byc: " + a + ", sa: " + b);
    }
    if (!skip.freed && sorted(e.freed) != sorted(g.freed)) {
        const std::string a = joined(e.freed, ", ", "brak");
        const std::string b = joined(g.freed, ", ", "brak");
        return said("freed", a, b, "zwolnione rekordy powinny byc: " + a + ", sa: " + b);
    }
    if (e.allocation_failed != g.allocation_failed) {
        const char* a = e.allocation_failed ? "nie udal sie" : "udal sie";
        const char* b = g.allocation_failed ? "nie udal sie" : "udal sie";
        return said("allocation_failed", a, b,
                    std::string("przydzial pamieci powinien sie ") + (e.allocation_failed ? "nie udac" : "udac") +
                        ", " + b);
    }
    if (e.cut != g.cut) {
        const char* a = e.cut ? "uciety" : "caly";
        const char* b = g.cut ? "uciety" : "caly";
        return said("cut", a, b, std::string("krok powinien byc ") + a + ", jest " + b);
    }
    if (!skip.captions && e.caption != g.caption) {
        const std::string a = quoted(e.caption, ascii);
        const std::string b = quoted(g.caption, ascii);
        return said("caption", a, b, "podpis powinien byc " + a + ", jest " + b);
    }
    if (!skip.streams) {
        return streams_differ(e.kept, g.kept, n, where, ascii);
    }
    return std::nullopt;
}

inline std::string signal_name(long number)
{
    const char* abbreviation = number > 0 && number < NSIG ? sigabbrev_np(static_cast<int>(number)) : nullptr;
    return "sygnal " + std::to_string(number) +
           (abbreviation != nullptr ? std::string(" (SIG") + abbreviation + ")" : std::string());
}

inline std::string how_it_ended(const std::optional<end>& e)
{
    if (!e) {
        return "brak konca przebiegu";
    }
    if (e->signal) {
        return signal_name(*e->signal);
    }
    return e->status ? "status " + std::to_string(*e->status) : "status null";
}

inline std::string allocated_in_words(const std::vector<allocated>& still)
{
    std::vector<std::string> each(still.size());
    std::transform(still.begin(), still.end(), each.begin(),
                   [](const allocated& a) { return a.value + (a.reachable ? "" : " (nieosiagalny)"); });
    return joined(each, ", ", "brak");
}

inline std::optional<difference> ends_differ(const std::optional<end>& e, const std::optional<end>& g,
                                             const ignored& skip, bool ascii)
{
    const auto said = [](const char* what, std::string expected, std::string got, const std::string& message) {
        return difference{0, what, std::move(expected), std::move(got), "na koncu " + message};
    };
    const std::string a = how_it_ended(e);
    const std::string b = how_it_ended(g);
    if (a != b) {
        return said("end", a, b, "powinien byc " + a + ", jest " + b);
    }
    if (!e || !g) {
        return std::nullopt;
    }
    if (e->complete != g->complete) {
        const char* x = e->complete ? "caly" : "niepelny";
        const char* y = g->complete ? "caly" : "niepelny";
        return said("complete", x, y,
                    std::string("przebieg powinien byc zapisany ") + (e->complete ? "w calosci" : "niepelny") +
                        ", jest " + y);
    }
    std::vector<allocated> x = e->still;
    std::vector<allocated> y = g->still;
    std::sort(x.begin(), x.end());
    std::sort(y.begin(), y.end());
    if (x != y) {
        const std::string p = allocated_in_words(e->still);
        const std::string q = allocated_in_words(g->still);
        return said("allocated", p, q, "przydzielone powinny zostac: " + p + ", sa: " + q);
    }
    if (!skip.freed && e->freed != g->freed) {
        const std::string p = std::to_string(e->freed);
        const std::string q = std::to_string(g->freed);
        return said("freed", p, q, "zwolnionych rekordow powinno byc " + p + ", jest " + q);
    }
    if (!skip.streams) {
        return streams_differ(e->kept, g->kept, 0, "na koncu", ascii);
    }
    return std::nullopt;
}

}  // namespace detail

// The first difference of `got` from `expected`, or none when they agree in
// all that is not left out. Texts of the traces are quoted in ASCII alone
// when `ascii`.
inline std::optional<difference> first_difference(const trace& expected, const trace& got, const ignored& skip,
                                                  bool ascii)
{
    const std::size_t common = std::min(expected.steps.size(), got.steps.size());
    for (std::size_t i = 0; i < common; ++i) {
        if (auto d = detail::steps_differ(expected.steps[i], got.steps[i], skip, ascii)) {
            return d;
        }
    }
    if (expected.steps.size() != got.steps.size()) {
        const long n = static_cast<long>(common) + 1;
        const std::string where = "w kroku " + std::to_string(n) + " ";
        if (common < expected.steps.size()) {
            const std::string a = "krok " + detail::quoted(expected.steps[common].caption, ascii);
            const std::string b = detail::how_it_ended(got.ending);
            return difference{n, "steps", a, b, where + "powinien byc " + a + ", a przebieg sie skonczyl: " + b};
        }
        const std::string a = detail::how_it_ended(expected.ending);
        const std::string b = "krok " + detail::quoted(got.steps[common].caption, ascii);
        return difference{n, "steps", a, b, where + "przebieg powinien sie skonczyc: " + a + ", jest " + b};
    }
    return detail::ends_differ(expected.ending, got.ending, skip, ascii);
}

}  // namespace compare

#endif
