// Gives one node the values 9 down to 0; the chain grows to ten nodes and is
// torn down when the first node goes out of scope. The narration is the
// program's output: when standard error cannot be written, the run fails.
// With --draw it also draws the chain after every value given; --trace and
// --page record every value given and the teardown.
#include "charset.h"
#include "console.h"
#include "options.h"
#include "recording.h"
#include "texts.h"
#include "wenzel.h"

#include <unistd.h>

#include <cstddef>

namespace {

namespace text = texts::chain_demo;

// The nodes as the recording reads them: a node holding 0 is empty.
const record::shape nodes{
    [](const void* n, const void* /*context*/) -> const void* { return static_cast<const wenzel*>(n)->get_next(); },
    [](const void* n, const void* /*context*/, record::reading& value) {
        value.signed_value = static_cast<const wenzel*>(n)->get_val();
        value.empty = value.signed_value == 0;
    },
    nullptr, record::value_kind::signed_integer, "int"};

std::size_t length(const wenzel& root)
{
    std::size_t n = 0;
    for (const wenzel* w = &root; w != nullptr; w = w->get_next()) {
        ++n;
    }
    return n;
}

// The encoding that the node class narrates in, decided as the class
// decides it, and only when the record of the run needs it: the recording
// decodes what standard error received from it.
encoding narrated = encoding::latin2;

// The recording of the run, in static storage: made at no cost when no
// option asks for it (its tables and buffers are there from the start).
record::session run;

}  // namespace

int main(int argc, char** argv)
{
    const options given = read_options(argc, argv, {"chain_demo", text::summary, text::draws});
    if (given.exit_now >= 0) {
        return given.exit_now;
    }
    if (given.trace != nullptr || given.page != nullptr) {
        narrated = narration_encoding(STDERR_FILENO);
    }
    if (!recording::start(run, given, {"chain_demo", true, false, encoding::ascii, narrated, {}})) {
        return 1;
    }

    // The root lives in a scope of its own, so that the teardown and its
    // narration are over before the streams are checked.
    {
        wenzel root;
        run.allocated(&root);
        for (int counter = 10; counter != 0;) {
            --counter;
            const bool passes_on = root.get_val() != 0;
            const std::size_t before = length(root);
            root.set_val(counter);
            if (passes_on && length(root) == before) {
                run.allocation_failed();
            }
            recording::step(run, nodes, {text::value_given, counter, &text::value_given_end},
                            {{text::root_name, &root}});
        }
        // Each node releases its successor; the root itself is not allocated.
        for (const wenzel* w = root.get_next(); w != nullptr; w = w->get_next()) {
            run.freed(w);
        }
        run.ended(&root);
    }
    recording::step(run, nodes, text::torn_down, {{text::root_name, nullptr}}, false);
    return run.finish(exit_status(0));
}
