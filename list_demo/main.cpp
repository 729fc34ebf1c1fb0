// Builds a list from five numbers read from standard input, lists it, then
// searches it for a sixth number, deletes the record that holds it (the one
// after the anchor when the anchor holds it) and lists the chain again.
#include "czytaj.h"
#include "func.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Writes a prompt and makes sure it is on the screen before the read waits.
void prompt(const char* text)
{
    std::printf("%s", text);
    std::fflush(stdout);
}

// Writes a message to standard error after everything written to standard
// output so far, so that the two keep their order on one terminal or file.
void report(const char* message)
{
    std::fflush(stdout);
    std::fputs(message, stderr);
}

// Reads the next number into input; a failed read says why on standard error
// and leaves input as it was.
void read_into(int& input)
{
    switch (czytaj_liczbe(stdin, input)) {
    case odczyt::ok:
        break;
    case odczyt::brak_liczby:
        report("nie odczytalem liczby \n");
        break;
    case odczyt::poza_zakresem:
        report("liczba poza zakresem \n");
        break;
    case odczyt::blad_odczytu:
        report("blad odczytu ze standardowego wejscia \n");
        break;
    }
}

}  // namespace

int main()
{
    // The anchor holds 0 and is printed and searched like any other record;
    // it is never deleted, since no record precedes it.
    auto* anchor = static_cast<element*>(std::calloc(1, sizeof(element)));
    element* last = anchor;
    int input = 0;

    for (int counter = 0; counter < 5; ++counter) {
        prompt("Podaj costam:");
        read_into(input);
        std::printf("\n");
        last = utworz_elem(input, last);
    }
    pokaz(anchor);

    prompt("Podaj nr elementu kasowanego:");
    read_into(input);
    element* found = szukaj_pelem(input, anchor);
    if (found == nullptr || found->next == nullptr) {
        report("nie mam czego kasowac \n");
    } else {
        kasuj(found);
    }
    pokaz(anchor);

    // Output that could not be written is a failure, not a finished dialogue;
    // so are input that could not be read and a message that was lost. The
    // streams keep their error flags from the first failure on.
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
        report("blad zapisu na standardowe wyjscie \n");
        return 1;
    }
    return std::ferror(stdin) == 0 && std::ferror(stderr) == 0 ? 0 : 1;
}
