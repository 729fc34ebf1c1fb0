// lists-compare EXPECTED GOT: compares two traces of format version 2
// (lists-trace(5)) step by step and says the first difference in words, with
// the pictures of the two steps as --draw draws them. Exits 0 when they
// agree, 1 when they differ, 2 for a usage error or a file that is not such
// a trace.
#include "charset.h"
#include "console.h"
#include "difference.h"
#include "options.h"
#include "pictures.h"
#include "texts.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

namespace text = texts::lists_compare;

const char program[] = "lists-compare";

struct given {
    compare::ignored skip;
    bool json = false;
    std::vector<const char*> files;
    int exit_now = -1;
};

int usage_error()
{
    std::fprintf(stderr, texts::common::more_info, program);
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
            options_detail::name_argument(program, text::unknown_word, word.c_str());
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
                options_detail::name_argument(program, texts::common::superfluous_argument, arg);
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
                options_detail::name_argument(program, text::no_list_in_option, arg);
                g.exit_now = usage_error();
                return g;
            }
            if (!ignore(words, g.skip)) {
                g.exit_now = usage_error();
                return g;
            }
        } else if (std::strcmp(arg, "--ignore") == 0) {
            options_detail::name_argument(program, text::no_list_in_option, arg);
            g.exit_now = usage_error();
            return g;
        } else if (std::strcmp(arg, "--help") == 0) {
            std::printf(text::help, program, program);
            g.exit_now = exit_status(0);
            return g;
        } else if (std::strcmp(arg, "--version") == 0) {
            std::printf(texts::common::version, program, LISTS_VERSION);
            g.exit_now = exit_status(0);
            return g;
        } else {
            options_detail::name_argument(program, texts::common::unknown_option, arg);
            g.exit_now = usage_error();
            return g;
        }
    }
    if (g.files.size() < 2) {
        std::fprintf(stderr, "%s: %s\n", program, g.files.empty() ? text::no_files : text::no_second_file);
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
        options_detail::name_argument(program, file.opened ? text::cannot_read : texts::common::cannot_open, path,
                                      std::strerror(file.error));
        return std::nullopt;
    }
    try {
        return compare::parse(file.text, ascii);
    } catch (const compare::not_a_trace& e) {
        std::string why = text::filled(text::at_line, {std::to_string(e.line), e.what()});
        if (why.size() > 120) {
            why.replace(117, std::string::npos, "...");
        }
        options_detail::name_argument(program, text::file, path, why.c_str());
        return std::nullopt;
    }
}

// The pictures of a step, as --draw draws them: the step as the recorder's
// model holds it, each record numbered in the step, which the pictures show
// where a link goes back.
void draw_step(const record::style& style, const char* whose, const compare::step& s)
{
    const std::string caption = text::filled(text::step_of, {whose, std::to_string(s.number), s.caption});
    std::vector<record::record> reached;
    std::vector<record::record> lost;
    long number = 0;
    for (auto [chains, into] : {std::pair{&s.lists, &reached}, std::pair{&s.unreachable, &lost}}) {
        for (const compare::chain& c : *chains) {
            for (std::size_t i = 0; i < c.values.size(); ++i) {
                const std::string& shown = c.pictured[i];
                record::record r{};
                r.id = ++number;
                r.held.kind = record::value_kind::signed_integer;
                r.held.shown = {shown.data(), shown.size()};
                r.empty = shown.empty();
                const bool last = i + 1 == c.values.size();
                r.next = !last ? number + 1 : c.end > 0 ? c.end : 0;
                r.back = last && c.end > 0;
                r.first_of_list = i == 0;
                into->push_back(r);
            }
        }
    }
    std::vector<record::name> names(s.names.size());
    std::transform(s.names.begin(), s.names.end(), names.begin(), [](const compare::name& n) {
        return record::name{{n.text.data(), n.text.size()}, n.record};
    });
    record::step model{};
    model.number = s.number;
    model.caption = {caption.data(), caption.size()};
    model.value_type = {s.value_type.data(), s.value_type.size()};
    model.names = names.data();
    model.name_count = names.size();
    model.reached = {reached.data(), reached.size()};
    model.unreachable = {lost.data(), lost.size()};
    model.allocation_failed = s.allocation_failed;
    model.cut = s.cut;
    record::pictures pictures;
    pictures.begin(STDOUT_FILENO, "", program);
    pictures.set_style(style);
    pictures.step(model);
}

void draw_steps(const compare::trace& expected, const compare::trace& got, long step)
{
    if (step <= 0) {
        return;
    }
    record::style style;
    style.utf8 = user_charset() == charset::utf8;
    style.width = record::width_of(STDOUT_FILENO);
    const auto at = static_cast<std::size_t>(step - 1);
    if (at < expected.steps.size()) {
        draw_step(style, text::expected_caption, expected.steps[at]);
    }
    if (at < got.steps.size()) {
        draw_step(style, text::got_caption, got.steps[at]);
    }
}

}  // namespace

// Without the memory to hold the two traces, std::bad_alloc ends the run by
// SIGABRT, as the page says.
int main(int argc, char** argv)  // NOLINT(bugprone-exception-escape)
{
    const given g = read_arguments(argc, argv);
    if (g.exit_now >= 0) {
        return g.exit_now;
    }
    // Texts of the traces in a message keep their letters where the locale
    // is UTF-8, as the pictures keep their box-drawing characters; JSON is
    // UTF-8 always.
    const bool ascii = !g.json && user_charset() != charset::utf8;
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
        std::fputs(text::agree, stdout);
    } else {
        std::printf("%s\n\n", d->message.c_str());
        draw_steps(*expected, *got, d->step);
    }
    // A verdict that cannot be written is no verdict.
    return exit_status(0) != 0 ? 2 : d ? 1 : 0;
}
