/*
 * Compares two parsed traces and returns the first disagreement as an optional difference,
 * stopping as soon as one is found. first_difference pairs the steps by position, then checks for
 * a surplus step on either side, and compares the ends only when the steps agree in number and
 * content. Within a step or an end, the order of the checks decides which of several disagreements
 * is reported. The helpers turn chains, records, names and streams into the words that the message
 * sets side by side, shortening long lists and stream texts around the point where they part.
 */
#ifndef COMPARE_DIFFERENCE_H
#define COMPARE_DIFFERENCE_H

// The first difference between two traces, in words: step by step, and in
// each step its lists, names, unreachable records, freed records, failed
// allocation, cut, caption and streams, then the end.

#include "texts.h"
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
    // Leaves out only the comparison of captions; a surplus step is still described by its
    // caption.
    bool captions = false;
    // Covers both the names themselves and the records they point at.
    bool names = false;
    // Covers the records freed in a step and the count of freed records at the end.
    bool freed = false;
    // Covers the streams kept with a step as well as those kept with the end.
    bool streams = false;
};

// For long lists and for streams, expected and got hold excerpts, not the whole texts.
struct difference {
    long step = 0;         // the step's number; 0 for the end
    std::string what;      // which of the things compared, as --json names it
    std::string expected;  // the two texts that the message sets against each other
    std::string got;
    std::string message;
};

namespace detail {

namespace text = texts::lists_compare;
using texts::lists_compare::filled;

// Puts between between the items; an empty vector gives none, so each caller chooses how "nothing"
// reads.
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
    // A null pointer stands for a list that one of the steps does not have; it counts as length 0
    // and reads as the empty list.
    const std::size_t na = a != nullptr ? a->values.size() : 0;
    const std::size_t nb = b != nullptr ? b->values.size() : 0;
    if (na <= whole && nb <= whole) {
        expected = a != nullptr ? in_words(*a) : text::empty_list;
        got = b != nullptr ? in_words(*b) : text::empty_list;
        return 1;
    }
    // at becomes the index of the first differing value, or the shorter length when one list is
    // the start of the other. Two lists of 30 that differ at index 15 give from = 12 and to = 25,
    // so records 13 to 25 are shown and 13 is returned.
    std::size_t at = 0;
    while (at < na && at < nb && a->values[at] == b->values[at]) {
        ++at;
    }
    // The test keeps the unsigned subtraction from wrapping round when the difference lies within
    // the first three records.
    const std::size_t from = at > before ? at - before : 0;
    const auto part = [&](const chain* c, std::size_t n) {
        if (c == nullptr) {
            return std::string(text::empty_list);
        }
        // at never exceeds either length, so from <= at <= to holds and the iterator range below
        // is valid for both lists.
        const std::size_t to = std::min(n, at + after);
        std::string text = from > 0 ? "... -> " : "";
        text += joined(std::vector<std::string>(c->values.begin() + static_cast<std::ptrdiff_t>(from),
                                                c->values.begin() + static_cast<std::ptrdiff_t>(to)),
                       " -> ", "");
        if (to < n) {
            return text + " -> ...";
        }
        // How the chain ends is told only when the excerpt reaches its last record. Lists with
        // equal values and different ends therefore still read differently, as at is then the full
        // length.
        return c->end > 0 ? text + " -> nr " + std::to_string(c->end) : c->end < 0 ? text + " -> ?" : text;
    };
    expected = part(a, na);
    got = part(b, nb);
    return from + 1;
}

// Chains are set apart by semicolons, since each already uses arrows between its own values.
inline std::string in_words(const std::vector<chain>& chains)
{
    std::vector<std::string> each(chains.size());
    std::transform(chains.begin(), chains.end(), each.begin(), [](const chain& c) { return in_words(c); });
    return joined(each, "; ", text::none);
}

// A text of the trace, as a JSON string, in ASCII alone when `ascii`.
inline std::string quoted(const std::string& text, bool ascii)
{
    // The replace handler substitutes bytes that are not valid UTF-8; the default handler would
    // throw on them.
    return json(text).dump(-1, ' ', ascii, json::error_handler_t::replace);
}

// The value of the record numbered `number` in the step.
inline std::string record_text(const step& s, long number)
{
    if (number == 0) {
        return "NULL";
    }
    // Numbers run from 1 through the lists and on through the unreachable chains. With chains of 3
    // and 2 records, number 4 passes the first chain, leaves n = 1 and picks the first value of
    // the second. A number beyond the last record, or a negative one, which turns into a huge
    // size_t, ends at "?".
    long n = number;
    for (const std::vector<chain>* all : {&s.lists, &s.unreachable}) {
        for (const chain& c : *all) {
            if (static_cast<std::size_t>(n) <= c.values.size()) {
                return filled(text::record_of, {std::to_string(number), c.values[static_cast<std::size_t>(n) - 1]});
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
    // The texts may part in the middle of a UTF-8 character, so at moves back to its first byte.
    // "ł" (C5 82) and "ś" (C5 9B) differ in their second byte, yet the difference is placed at the
    // first.
    while (at > 0 && ((at < a.size() && continuation(a[at])) || (at < b.size() && continuation(b[at])))) {
        --at;
    }
    character = 1;
    // Counts characters, not bytes: continuation bytes add nothing.
    for (std::size_t i = 0; i < at; ++i) {
        character += continuation(a[i]) ? 0U : 1U;
    }
    constexpr std::size_t before = 20;
    constexpr std::size_t after = 40;
    std::size_t start = at > before ? at - before : 0;
    // Testing a alone is enough, because both texts are equal before at. The excerpt thus starts
    // on a whole character in each of them.
    while (start > 0 && continuation(a[start])) {
        --start;
    }
    const auto excerpt = [&](const std::string& text) {
        std::size_t stop = std::min(text.size(), at + after);
        // Extends the excerpt to the end of a character that the limit would split. With at = 50
        // in a long ASCII text, bytes 30 to 89 are shown.
        while (stop < text.size() && continuation(text[stop])) {
            ++stop;
        }
        return (start > 0 ? "..." : "") + quoted(text.substr(start, stop - start), ascii) +
               (stop < text.size() ? "..." : "");
    };
    from_a = excerpt(a);
    from_b = excerpt(b);
}

// The numbers follow the order of the arrays in streams_differ: 0, 1 and 2 for output, error and
// input.
inline std::string stream_name(int which)
{
    return which == 0 ? text::stdout_name : which == 1 ? text::stderr_name : text::stdin_name;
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
        // A stream that either trace lacks is passed over, not reported; only two present texts
        // can differ.
        if (!a || !b || *a == *b) {
            continue;
        }
        difference d{step, what[i], "", "", ""};
        std::size_t character = 0;
        excerpts(*a, *b, ascii, d.expected, d.got, character);
        d.message = filled(text::stream_differs, {where, stream_name(i), std::to_string(character), d.expected, d.got});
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

// Takes its argument by value, so the caller's order survives for the message.
inline std::vector<std::string> sorted(std::vector<std::string> items)
{
    std::sort(items.begin(), items.end());
    return items;
}

// e and g are paired by position, and the number reported is that of the expected step.
inline std::optional<difference> steps_differ(const step& e, const step& g, const ignored& skip, bool ascii)
{
    const long n = e.number;
    const std::string where = filled(text::at_step, {std::to_string(n)});
    const auto said = [&](const char* what, std::string expected, std::string got, const std::string& message) {
        return difference{n, what, std::move(expected), std::move(got), where + " " + message};
    };
    if (e.value_type != g.value_type) {
        return said("value_type", e.value_type, g.value_type,
                    filled(text::value_type_differs, {e.value_type, g.value_type}));
    }
    const std::size_t lists = std::max(e.lists.size(), g.lists.size());
    for (std::size_t i = 0; i < lists; ++i) {
        // The loop runs to the longer count, so a list present on one side only is a difference;
        // the two size tests must come first to guard the indexing.
        if (i >= e.lists.size() || i >= g.lists.size() || e.lists[i] != g.lists[i]) {
            std::string a;
            std::string b;
            const std::size_t from = lists_in_words(i < e.lists.size() ? &e.lists[i] : nullptr,
                                                    i < g.lists.size() ? &g.lists[i] : nullptr, a, b);
            // The list is numbered only when there is more than one to tell apart.
            std::string which = lists > 1 ? filled(text::list_number, {std::to_string(i + 1)}) : text::list;
            if (from > 1) {
                which = filled(text::from_record, {which, std::to_string(from)});
            }
            return said("list", a, b, filled(text::list_differs, {which, a, b}));
        }
    }
    if (!skip.names) {
        // Names must agree in count, text and order here, since the loop below pairs them by
        // index.
        const bool same_names = e.names.size() == g.names.size() &&
                                std::equal(e.names.begin(), e.names.end(), g.names.begin(),
                                           [](const name& x, const name& y) { return x.text == y.text; });
        if (!same_names) {
            const std::string a = names_in_words(e.names);
            const std::string b = names_in_words(g.names);
            return said("names", a, b, filled(text::names_differ, {a, b}));
        }
        for (std::size_t i = 0; i < e.names.size(); ++i) {
            // Record numbers are compared, not values, so names on two different records that hold
            // equal values still differ.
            if (e.names[i].record != g.names[i].record) {
                const std::string a = record_text(e, e.names[i].record);
                const std::string b = record_text(g, g.names[i].record);
                return said("name", a, b, filled(text::name_differs, {e.names[i].text, a, b}));
            }
        }
    }
    if (e.unreachable != g.unreachable) {
        const std::string a = in_words(e.unreachable);
        const std::string b = in_words(g.unreachable);
        return said("unreachable", a, b, filled(text::unreachable_differ, {a, b}));
    }
    // The order of freeing within a step does not matter, but repeated values do; the message
    // keeps the order of the traces.
    if (!skip.freed && sorted(e.freed) != sorted(g.freed)) {
        const std::string a = joined(e.freed, ", ", text::none);
        const std::string b = joined(g.freed, ", ", text::none);
        return said("freed", a, b, filled(text::freed_differ, {a, b}));
    }
    if (e.allocation_failed != g.allocation_failed) {
        const char* a = e.allocation_failed ? text::allocation_failed : text::allocation_succeeded;
        const char* b = g.allocation_failed ? text::allocation_failed : text::allocation_succeeded;
        // Only the got side is filled in, because the chosen text already says what was expected.
        return said("allocation_failed", a, b,
                    filled(e.allocation_failed ? text::allocation_should_fail : text::allocation_should_succeed, {b}));
    }
    if (e.cut != g.cut) {
        const char* a = e.cut ? text::cut : text::whole;
        const char* b = g.cut ? text::cut : text::whole;
        return said("cut", a, b, filled(text::cut_differs, {a, b}));
    }
    if (!skip.captions && e.caption != g.caption) {
        const std::string a = quoted(e.caption, ascii);
        const std::string b = quoted(g.caption, ascii);
        return said("caption", a, b, filled(text::caption_differs, {a, b}));
    }
    if (!skip.streams) {
        return streams_differ(e.kept, g.kept, n, where, ascii);
    }
    return std::nullopt;
}

inline std::string signal_name(long number)
{
    // The range is checked before the cast to int; sigabbrev_np returns null for a number it has
    // no abbreviation for, and then the number stands alone.
    const char* abbreviation = number > 0 && number < NSIG ? sigabbrev_np(static_cast<int>(number)) : nullptr;
    return abbreviation != nullptr ? filled(text::signal_named, {std::to_string(number), abbreviation})
                                   : filled(text::signal, {std::to_string(number)});
}

// A missing end comes first, then a signal, which takes precedence over a status; an end with
// neither gives the text for a null status.
inline std::string how_it_ended(const std::optional<end>& e)
{
    if (!e) {
        return text::no_end;
    }
    if (e->signal) {
        return signal_name(*e->signal);
    }
    return e->status ? filled(text::status, {std::to_string(*e->status)}) : text::status_null;
}

inline std::string allocated_in_words(const std::vector<allocated>& still)
{
    std::vector<std::string> each(still.size());
    std::transform(still.begin(), still.end(), each.begin(), [](const allocated& a) {
        return a.reachable ? a.value : filled(text::unreachable_mark, {a.value});
    });
    return joined(each, ", ", text::none);
}

inline std::optional<difference> ends_differ(const std::optional<end>& e, const std::optional<end>& g,
                                             const ignored& skip, bool ascii)
{
    const auto said = [](const char* what, std::string expected, std::string got, const std::string& message) {
        return difference{0, what, std::move(expected), std::move(got), std::string(text::at_the_end) + " " + message};
    };
    const std::string a = how_it_ended(e);
    const std::string b = how_it_ended(g);
    // The ends are compared by their wording, so two traces that both lack an end agree here.
    if (a != b) {
        return said("end", a, b, filled(text::end_differs, {a, b}));
    }
    // Guards the dereferences below: past this point both ends exist.
    if (!e || !g) {
        return std::nullopt;
    }
    if (e->complete != g->complete) {
        const char* x = e->complete ? text::whole : text::incomplete;
        const char* y = g->complete ? text::whole : text::incomplete;
        return said("complete", x, y,
                    filled(e->complete ? text::complete_should_be_whole : text::complete_should_be_incomplete, {y}));
    }
    // Sorted copies make the order of the records still allocated irrelevant, while the message
    // lists them as the traces do.
    std::vector<allocated> x = e->still;
    std::vector<allocated> y = g->still;
    std::sort(x.begin(), x.end());
    std::sort(y.begin(), y.end());
    if (x != y) {
        const std::string p = allocated_in_words(e->still);
        const std::string q = allocated_in_words(g->still);
        return said("allocated", p, q, filled(text::allocated_differ, {p, q}));
    }
    if (!skip.freed && e->freed != g->freed) {
        const std::string p = std::to_string(e->freed);
        const std::string q = std::to_string(g->freed);
        return said("freed", p, q, filled(text::freed_count_differs, {p, q}));
    }
    if (!skip.streams) {
        // Step 0 marks the difference as belonging to the end.
        return streams_differ(e->kept, g->kept, 0, text::at_the_end, ascii);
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
    // Reached only when all the common steps agree. With 5 steps expected and 3 got, common is 3
    // and step 4 is reported: the caption of expected.steps[3] against how the got trace ended.
    if (expected.steps.size() != got.steps.size()) {
        const long n = static_cast<long>(common) + 1;
        namespace text = texts::lists_compare;
        using texts::lists_compare::filled;
        const std::string where = filled(text::at_step, {std::to_string(n)}) + " ";
        if (common < expected.steps.size()) {
            const std::string a = filled(text::step_captioned, {detail::quoted(expected.steps[common].caption, ascii)});
            const std::string b = detail::how_it_ended(got.ending);
            return difference{n, "steps", a, b, where + filled(text::step_but_ended, {a, b})};
        }
        // The opposite case: the got trace goes on after the expected one has ended, so its first
        // extra step is quoted.
        const std::string a = detail::how_it_ended(expected.ending);
        const std::string b = filled(text::step_captioned, {detail::quoted(got.steps[common].caption, ascii)});
        return difference{n, "steps", a, b, where + filled(text::should_have_ended, {a, b})};
    }
    return detail::ends_differ(expected.ending, got.ending, skip, ascii);
}

}  // namespace compare

#endif
