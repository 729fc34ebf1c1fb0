#ifndef COMMON_RECORDING_H
#define COMMON_RECORDING_H

// The recording of the three programs' runs through the recorder of
// record/: their options (--draw, --trace, --page) chose the outputs, and a
// step's caption is made into one text only when an output needs it.

#include "charset.h"
#include "options.h"
#include "session.h"

#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <initializer_list>

// The caption of a step: a text, or a value within text.
struct caption {
    const char* before;
    bool with_value = false;
    int value = 0;
    const char* after = "";

    // cppcheck-suppress noExplicitConstructor ; a caption is its text
    caption(const char* text) : before(text) {}  // NOLINT(google-explicit-constructor)
    caption(const char* text, int v, const char* rest = "") : before(text), with_value(true), value(v), after(rest) {}
};

namespace recording {

// Whether pictures are drawn in box-drawing characters for a program that
// narrates nothing: when the character set of the user's locale is UTF-8.
inline bool in_utf8_locale()
{
    return user_charset() == charset::utf8;
}

// Takes the options: the pictures on standard output, the files of the
// trace and the page. False, with the reason said, for a refused run.
inline bool start(record::session& run, const options& given, const record::session::settings& how,
                  bool (*utf8_pictures)())
{
    record::style drawn{};
    if (given.draw) {
        drawn.utf8 = utf8_pictures();
        drawn.width = record::width_of(STDOUT_FILENO);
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
    char text[64];
    if (said.with_value) {
        std::snprintf(text, sizeof text, "%s%d%s", said.before, said.value, said.after);
    } else {
        std::snprintf(text, sizeof text, "%s", said.before);
    }
    run.step(type, text, roots.begin(), roots.size(), drawn);
}

}  // namespace recording

#endif
