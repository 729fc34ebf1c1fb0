#ifndef COMMON_COMMON_TEXTS_H
#define COMMON_COMMON_TEXTS_H

// The texts that more than one program writes, each spelled once (see the
// catalogues in common/polish.h): the command line's (common/options.h),
// the check of the output's (common/console.h), the recording's messages
// (record/session.h, record/record.cpp), the texts of the pictures
// (record/pictures.h), what the page says (record/page.h, which keeps the
// markup) and what it says of each signal. Each program's own texts are in
// its folder's texts.h.

#include "polish.h"

// clang-format off
#define COMMON_TEXTS(X) \
    X(utf8, superfluous_argument, "zbedny argument") \
    X(utf8, no_file_in_option, "brak pliku w opcji") \
    X(utf8, unknown_option, "nieznana opcja") \
    X(utf8, more_info, "Wiecej informacji: %s --help\n") \
    X(utf8, help, \
      "Uzycie: %s [--draw] [--trace=PLIK] [--page=PLIK]\n%s\n" \
      "Opcje:\n" \
      "  --draw         rysuje %s\n" \
      "  --trace=PLIK   zapisuje przebieg w PLIK, w JSON Lines (man 5 lists-trace)\n" \
      "  --page=PLIK    zapisuje przebieg w PLIK jako strone HTML do przegladarki\n" \
      "  --help         wypisuje ten opis i konczy dzialanie\n" \
      "  --version      wypisuje wersje programu i konczy dzialanie\n" \
      "\n" \
      "Wiecej w podreczniku: man %s\n") \
    X(utf8, version, "%s (lists) %s\nLicencja MIT: https://opensource.org/licenses/MIT\n") \
    X(utf8, output_error, "blad zapisu na standardowe wyjscie \n") \
    X(utf8, cannot_open, "nie moge otworzyc pliku") \
    X(utf8, trace_file_is_a_stream, "plik zapisu przebiegu jest standardowym strumieniem") \
    X(utf8, same_file_twice, "ten sam plik podany dwa razy do zapisu przebiegu") \
    X(utf8, no_memory_for_record, "%s: brak pamieci na zapis przebiegu\n") \
    X(utf8, write_error_in_file, "blad zapisu do pliku") \
    X(utf8, unnamed_program, "program") \
    X(spelled, unreachable_heading, "nieosiągalne, nigdy nie zwolnione\n") \
    X(spelled, freed_one, "zwolniony: ") \
    X(spelled, freed_many, "zwolnione: ") \
    X(spelled, empty_value, "pusty") \
    X(spelled, new_mark, "nowy") \
    X(spelled, relinked_mark, "przepięty") \
    X(utf8, signal_SIGSEGV, "naruszenie ochrony pamięci") \
    X(utf8, signal_SIGBUS, "błąd dostępu do pamięci") \
    X(utf8, signal_SIGFPE, "błąd arytmetyczny") \
    X(utf8, signal_SIGILL, "niedozwolona instrukcja") \
    X(utf8, signal_SIGABRT, "przerwanie przez abort()") \
    X(utf8, signal_SIGINT, "przerwanie z klawiatury") \
    X(utf8, signal_SIGTERM, "prośba o zakończenie") \
    X(utf8, signal_SIGHUP, "zerwane połączenie z terminalem") \
    X(utf8, signal_SIGPIPE, "zapis do potoku bez czytelnika") \
    X(utf8, signal_SIGQUIT, "wyjście z klawiatury") \
    X(utf8, signal_SIGKILL, "zabicie procesu") \
    X(utf8, signal_SIGALRM, "budzik") \
    X(utf8, signal_SIGTRAP, "pułapka") \
    X(utf8, signal_SIGXCPU, "przekroczony czas procesora") \
    X(utf8, signal_SIGXFSZ, "przekroczony rozmiar pliku") \
    X(utf8, signal_SIGSYS, "niedozwolone wywołanie systemowe") \
    X(utf8, signal_SIGUSR1, "sygnał użytkownika") \
    X(utf8, signal_SIGUSR2, "sygnał użytkownika")
// clang-format on

namespace texts::common {
COMMON_TEXTS(LISTS_TEXT)
}  // namespace texts::common

#endif
