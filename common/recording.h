#ifndef COMMON_RECORDING_H
#define COMMON_RECORDING_H

// The recording of the three programs' runs through the recorder of
// record/: their options (--draw, --trace, --page) chose the outputs, and a
// step's caption is made into one text only when an output needs it.

#include "charset.h"
#include "options.h"
#include "polish.h"
#include "session.h"

#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <initializer_list>

// The caption of a step: a text, or a value within text, each text spelled
// once in UTF-8 with its other forms made at compile time
// (polish::spelled); the trace and the page take it in UTF-8, the pictures
// in their encoding.
struct caption {
    polish::forms before;
    bool with_value = false;
    int value = 0;
    polish::forms after{"", "", ""};

    template <std::size_t N>
    // cppcheck-suppress noExplicitConstructor ; a caption is its text
    constexpr caption(const polish::spelled<N>& text)  // NOLINT(google-explicit-constructor)
        : before(polish::forms_of(text))
    {
    }
    template <std::size_t N, std::size_t M = 1>
    constexpr caption(const polish::spelled<N>& text, int v, const polish::spelled<M>* rest = nullptr)
        : before(polish::forms_of(text)), with_value(true), value(v),
          after(rest != nullptr ? polish::forms_of(*rest) : polish::forms{"", "", ""})
    {
    }
};

namespace recording {

// Takes the options: the pictures on standard output, in the encoding of
// the narration's rule for it (charset.h), which is then standard output's
// encoding in `how`, and the files of the trace and the page. False, with
// the reason said, for a refused run.
inline bool start(record::session& run, const options& given, record::session::settings how)
{
    record::style drawn{};
    if (given.draw) {
        how.out = narration_encoding(STDOUT_FILENO);
        drawn = record::style_for(how.out, record::width_of(STDOUT_FILENO));
    }
    const char* const paths[record::outputs::size] = {nullptr, given.trace, given.page};
    return run.open(how, given.draw ? STDOUT_FILENO : -1, drawn, paths);
}

// A step: its caption, and the named pointers of the moment.
inline void step(record::session& run, const record::shape& type, const caption& said,
                 std::initializer_list<record::root> roots, bool drawn = true)
{
    if (!run.active()) {
        return;
    }
    const auto make = [&](char(&text)[128], const char* polish::forms::*form) {
        if (said.with_value) {
            std::snprintf(text, sizeof text, "%s%d%s", said.before.*form, said.value, said.after.*form);
        } else {
            std::snprintf(text, sizeof text, "%s", said.before.*form);
        }
    };
    char text[128];
    make(text, &polish::forms::utf8);
    const record::style& style = run.drawing();
    char pictured[128];
    make(pictured, style.utf8 ? &polish::forms::utf8 : style.latin2 ? &polish::forms::latin2 : &polish::forms::ascii);
    run.step(type, text, roots.begin(), roots.size(), drawn, pictured);
}

}  // namespace recording

#endif
