// Builds a list from five numbers read from standard input, lists it, then
// searches it for a sixth number, deletes the record that holds it (the one
// after the anchor when the anchor holds it) and lists the chain again. With
// --draw it also draws the list after every step that changes it; --trace
// and --page record the same steps.
#include "console.h"
#include "czytaj.h"
#include "draw.h"
#include "func.h"
#include "messages.h"
#include "options.h"
#include "steps.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Writes a prompt and makes sure it is on the screen before the read waits.
void prompt(const char* text)
{
    std::printf("%s", text);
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
        report(message::no_number);
        break;
    case odczyt::poza_zakresem:
        report(message::out_of_range);
        break;
    case odczyt::blad_odczytu:
        report(message::read_error);
        break;
    }
}

draw::shown show(const element& e)
{
    return {false, e.a};
}

const element* next(const element& e)
{
    return e.next;
}

// The chain from the anchor, as a step shows it.
held<element> from(const element* anchor)
{
    return {draw::chain<element>{anchor, show, next}};
}

const char summary[] = "Czyta piec liczb calkowitych ze standardowego wejscia i dolacza je po kolei\n"
                       "do listy za rekordem kotwicy, wypisuje liste, szuka szostej liczby, usuwa\n"
                       "rekord, ktory ja zawiera, i wypisuje liste jeszcze raz.\n";

}  // namespace

int main(int argc, char** argv)
{
    const options given = read_options(argc, argv, {"list_demo", summary, "liste po kazdym kroku, ktory ja zmienia"});
    if (given.exit_now >= 0) {
        return given.exit_now;
    }
    steps run;
    if (!run.start(given, {"list_demo", "kotwica", draw::in_utf8_locale, true, nullptr})) {
        return 1;
    }

    // The anchor holds 0 and is printed and searched like any other record;
    // it is never deleted, since no record precedes it.
    auto* anchor = static_cast<element*>(std::calloc(1, sizeof(element)));
    if (anchor == nullptr) {
        report(message::not_created);
        run.allocation_failed();
    }
    run.allocated(anchor);
    run.step(anchor != nullptr ? "Po utworzeniu kotwicy" : "Bez kotwicy, nie utworzylem jej", from(anchor));
    element* last = anchor;
    int input = 0;

    for (int counter = 0; counter < 5; ++counter) {
        prompt("Podaj costam:");
        read_into(input, run.input_copy());
        std::printf("\n");
        element* const before = last;
        last = utworz_elem(input, last);
        if (last != nullptr) {
            run.allocated(last);
        } else if (before != nullptr) {
            run.allocation_failed();
        }
        run.step({last != nullptr ? "Po dolaczeniu " : "Bez zmian, nie dolaczylem ", input}, from(anchor));
    }
    pokaz(anchor);

    prompt("Podaj nr elementu kasowanego:");
    read_into(input, run.input_copy());
    element* found = szukaj_pelem(input, anchor);
    if (found == nullptr || found->next == nullptr) {
        report(message::nothing_to_delete);
        run.step("Bez zmian, nie bylo czego usunac", from(anchor));
    } else {
        const int deleted = found->next->a;
        run.freed(found->next);
        kasuj(found);
        run.step({"Po usunieciu ", deleted}, from(anchor));
    }
    pokaz(anchor);

    // Input that could not be read fails the run as well; the stream keeps
    // its error flag from the first failure on.
    return run.finish(exit_status(std::ferror(stdin) != 0 ? 1 : 0));
}
