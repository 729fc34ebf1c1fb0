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

// Reads the next number into input; a failed read says why on standard error
// and leaves input as it was.
void read_into(int& input)
{
    switch (czytaj_liczbe(stdin, input)) {
    case odczyt::ok:
        break;
    case odczyt::brak_liczby:
        std::fprintf(stderr, "nie odczytalem liczby \n");
        break;
    case odczyt::poza_zakresem:
        std::fprintf(stderr, "liczba poza zakresem \n");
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
        std::fprintf(stderr, "nie mam czego kasowac \n");
    } else {
        kasuj(found);
    }
    pokaz(anchor);

    // Output that could not be written is a failure, not a finished dialogue.
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
        std::fprintf(stderr, "blad zapisu na standardowe wyjscie \n");
        return 1;
    }
    return 0;
}
