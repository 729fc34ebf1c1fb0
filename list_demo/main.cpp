// Builds a list from five numbers read from standard input, lists it, then
// searches it for a sixth number, deletes the record that holds it (the one
// after the anchor when the anchor holds it) and lists the chain again. With
// --draw it also draws the list after every step that changes it; --trace
// and --page record the same steps.
#include "console.h"
#include "czytaj.h"
#include "func.h"
#include "options.h"
#include "recording.h"
#include "texts.h"

#include <cstdio>
#include <cstdlib>

namespace {

namespace text = texts::list_demo;

// Writes a prompt and makes sure it is on the screen before the read waits.
void prompt(const char* what)
{
    std::printf("%s", what);
    std::fflush(stdout);
}

// Reads the next number into input; a failed read says why on standard error
// and leaves input as it was. What it consumes is also written to consumed,
// when that is not null.
void read_into(int& input, std::FILE* consumed)
{
    switch (czytaj_liczbe(stdin, input, consumed)) {
    case odczyt::ok:
        break;
    case odczyt::brak_liczby:
        report(text::no_number);
        break;
    case odczyt::poza_zakresem:
        report(text::out_of_range);
        break;
    case odczyt::blad_odczytu:
        report(text::read_error);
        break;
    }
}

// The records as the recording reads them.
const record::shape records{
    [](const void* r, const void* /*context*/) -> const void* { return static_cast<const element*>(r)->next; },
    [](const void* r, const void* /*context*/, record::reading& value) {
        value.signed_value = static_cast<const element*>(r)->a;
    },
    nullptr, record::value_kind::signed_integer, "int"};

// A step: the chain from the anchor.
void step(record::session& run, const caption& said, const element* anchor)
{
    recording::step(run, records, said, {{text::anchor_name, anchor}});
}

// The recording of the run, in static storage: made at no cost when no
// option asks for it (its tables and buffers are there from the start).
record::session run;

}  // namespace

int main(int argc, char** argv)
{
    const options given = read_options(argc, argv, {"list_demo", text::summary, text::draws});
    if (given.exit_now >= 0) {
        return given.exit_now;
    }
    if (!recording::start(run, given, {"list_demo", true, true, encoding::ascii, encoding::ascii, {}})) {
        return 1;
    }

    // The anchor holds 0 and is printed and searched like any other record;
    // it is never deleted, since no record precedes it.
    auto* anchor = static_cast<element*>(std::calloc(1, sizeof(element)));
    if (anchor == nullptr) {
        report(text::not_created);
        run.allocation_failed();
    }
    run.allocated(anchor);
    step(run, anchor != nullptr ? caption(text::anchor_created) : caption(text::anchor_not_created), anchor);
    element* last = anchor;
    int input = 0;

    for (int counter = 0; counter < 5; ++counter) {
        prompt(text::prompt_value);
        read_into(input, run.input_copy());
        std::printf("\n");
        element* const before = last;
        last = utworz_elem(input, last);
        if (last != nullptr) {
            run.allocated(last);
        } else if (before != nullptr) {
            run.allocation_failed();
        }
        step(run, last != nullptr ? caption(text::appended, input) : caption(text::not_appended, input), anchor);
    }
    pokaz(anchor);

    prompt(text::prompt_deleted);
    read_into(input, run.input_copy());
    element* found = szukaj_pelem(input, anchor);
    if (found == nullptr || found->next == nullptr) {
        report(text::nothing_to_delete);
        step(run, text::nothing_deleted, anchor);
    } else {
        const int deleted = found->next->a;
        run.freed(found->next);
        kasuj(found);
        step(run, {text::deleted_value, deleted}, anchor);
    }
    pokaz(anchor);

    // Input that could not be read fails the run as well; the stream keeps
    // its error flag from the first failure on.
    return run.finish(exit_status(std::ferror(stdin) != 0 ? 1 : 0));
}
