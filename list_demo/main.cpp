// Builds a list from five numbers read from standard input, lists it, then
// searches it for a sixth number, deletes the record that holds it (the one
// after the anchor when the anchor holds it) and lists the chain again. With
// --draw it also draws the list after every step that changes it.
#include "charset.h"
#include "console.h"
#include "czytaj.h"
#include "draw.h"
#include "func.h"
#include "messages.h"
#include "options.h"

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
// and leaves input as it was.
void read_into(int& input)
{
    switch (czytaj_liczbe(stdin, input)) {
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

// The pictures of --draw: the chain from the anchor, under a caption that
// names the step and, where it has one, the value that the step concerns.
class drawing {
public:
    explicit drawing(bool wanted) : wanted_(wanted), style_(wanted ? draw::for_standard_output(user_charset() == charset::utf8) : draw::style{}) {}

    void after(const char* step, const element* anchor) const
    {
        if (wanted_) {
            char caption[64];
            std::snprintf(caption, sizeof caption, "%s:", step);
            picture(caption, anchor);
        }
    }

    void after(const char* step, int value, const element* anchor) const
    {
        if (wanted_) {
            char caption[64];
            std::snprintf(caption, sizeof caption, "%s %d:", step, value);
            picture(caption, anchor);
        }
    }

private:
    void picture(const char* caption, const element* anchor) const
    {
        draw::picture(style_, caption, "kotwica", draw::chain<element>{anchor, show, next});
    }
    static draw::shown show(const element& e) { return {false, e.a}; }
    static const element* next(const element& e) { return e.next; }

    bool wanted_;
    draw::style style_;
};

const char summary[] = "Czyta piec liczb calkowitych ze standardowego wejscia i dolacza je po kolei\n"
                       "do listy za rekordem kotwicy, wypisuje liste, szuka szostej liczby, usuwa\n"
                       "rekord, ktory ja zawiera, i wypisuje liste jeszcze raz.\n";

}  // namespace

int main(int argc, char** argv)
{
    const options given = read_options(argc, argv, "list_demo", summary);
    if (given.exit_now >= 0) {
        return given.exit_now;
    }
    const drawing draw(given.draw);

    // The anchor holds 0 and is printed and searched like any other record;
    // it is never deleted, since no record precedes it.
    auto* anchor = static_cast<element*>(std::calloc(1, sizeof(element)));
    if (anchor == nullptr) {
        report(message::not_created);
    }
    draw.after(anchor != nullptr ? "Po utworzeniu kotwicy" : "Bez kotwicy, nie utworzylem jej", anchor);
    element* last = anchor;
    int input = 0;

    for (int counter = 0; counter < 5; ++counter) {
        prompt("Podaj costam:");
        read_into(input);
        std::printf("\n");
        last = utworz_elem(input, last);
        draw.after(last != nullptr ? "Po dolaczeniu" : "Bez zmian, nie dolaczylem", input, anchor);
    }
    pokaz(anchor);

    prompt("Podaj nr elementu kasowanego:");
    read_into(input);
    element* found = szukaj_pelem(input, anchor);
    if (found == nullptr || found->next == nullptr) {
        report(message::nothing_to_delete);
        draw.after("Bez zmian, nie bylo czego usunac", anchor);
    } else {
        const int deleted = found->next->a;
        kasuj(found);
        draw.after("Po usunieciu", deleted, anchor);
    }
    pokaz(anchor);

    // Input that could not be read fails the run as well; the stream keeps
    // its error flag from the first failure on.
    return exit_status(std::ferror(stdin) != 0 ? 1 : 0);
}
