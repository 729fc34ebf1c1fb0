/*
 * Keeps the shared wording as one macro list, which emits nothing until another macro is passed in
 * as X. Each entry hands X a kind, an identifier and a literal, with adjacent literals joining
 * into one text. Placeholders are a contract with whoever fills them, so their number and order
 * must stay in step with the arguments: help takes four strings, the third finishing the --draw
 * line and the fourth following "man", and page_still_allocated takes four numbers, the allocated,
 * reachable, unreachable and freed records. Every entry but the last ends in a backslash, since a
 * line without one would end the list there.
 */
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
    X(spelled, unreachable_heading, "nieosiągalne, nigdy nie zwolnione") \
    X(spelled, freed_one, "zwolniony: ") \
    X(spelled, freed_many, "zwolnione: ") \
    X(spelled, empty_value, "pusty") \
    X(spelled, new_mark, "nowy") \
    X(spelled, relinked_mark, "przepięty") \
    X(utf8, page_held, "było: ") \
    X(utf8, page_changed, "zm.") \
    X(utf8, page_at_the_end, "Na koniec") \
    X(utf8, page_no_end, "przebieg bez końca") \
    X(utf8, page_no_end_said, \
      "Przebieg skończył się bez swojego końca (na przykład przez _exit albo SIGKILL) albo wciąż trwa: strona " \
      "pokazuje kroki zapisane do tej chwili. Zapisane kroki: %d. Zapis jest niepełny.") \
    X(utf8, page_step, "Krok %d") \
    X(utf8, page_allocation_failed, "Uwaga: w tym kroku nie udało się przydzielić pamięci.") \
    X(utf8, page_cut, "Uwaga: krok spotkał więcej niż %d rekordów i zatrzymał się na nich.") \
    X(utf8, page_in_words, "Lista słowami: ") \
    X(utf8, page_value_type, "Typ wartości: ") \
    X(utf8, page_download, "Pobierz obraz kroku %d (SVG)") \
    X(utf8, page_no_name, "(żadna nazwa nie wskazuje rekordu)") \
    X(utf8, page_drawn_first, "Rysunek pokazuje pierwsze %d rekordów z %d.") \
    X(utf8, page_freed_in_step, "zwolnione w tym kroku:") \
    X(utf8, page_new_link, "nowe dowiązanie") \
    X(utf8, page_and_more, " … (i jeszcze %d)") \
    X(utf8, page_no_names, "(brak nazwanych wskaźników)") \
    X(utf8, page_unreachable_words, "nieosiągalne:") \
    X(utf8, page_freed_words, "zwolnione:") \
    X(utf8, page_nothing, "(nic)") \
    X(utf8, page_stdin, "Wejście przeczytane (stdin, bajt po bajcie)") \
    X(utf8, page_stdout, "Standardowe wyjście (stdout)") \
    X(utf8, page_stderr, "Standardowe wyjście błędów (stderr)") \
    X(utf8, page_memory_state, "stan pamięci") \
    X(utf8, page_signalled, "Przebieg przerwał sygnał %d") \
    X(utf8, page_status, "Status wyjścia: %d.") \
    X(utf8, page_steps_recorded, "Zapisane kroki: %d") \
    X(utf8, page_step_interrupted, " (krok %d przerwany w trakcie zapisu)") \
    X(utf8, page_complete, ". Zapis jest pełny.") \
    X(utf8, page_incomplete, \
      ". Zapis jest niepełny: zapisującemu zabrakło pamięci albo rekordów było za dużo, więc część przebiegu " \
      "przepadła.") \
    X(utf8, page_still_allocated, \
      "Wciąż przydzielone rekordy: %d (osiągalne: %d, nieosiągalne: %d). Zwolnione w czasie przebiegu: %d.") \
    X(utf8, page_table_caption, "Rekordy wciąż przydzielone") \
    X(utf8, page_column_number, "nr") \
    X(utf8, page_column_value, "wartość") \
    X(utf8, page_column_next, "następny") \
    X(utf8, page_column_reachable, "osiągalny") \
    X(utf8, page_yes, "tak") \
    X(utf8, page_leak, "nie (wyciek)") \
    X(utf8, page_after_last_step, "Po ostatnim kroku:") \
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
// Turns the list into declarations, here inside the namespace, so that an entry is reached by its
// identifier: exit_status, for one, hands texts::common::output_error to fputs. LISTS_TEXT must be
// defined by this point and must accept each kind the list uses, utf8 and spelled. No semicolon
// follows, so whatever it yields for an entry has to be a complete declaration by itself.
// Identifiers must be unique within the list, while literals may repeat, as those of
// signal_SIGUSR1 and signal_SIGUSR2 do. The separate namespace lets a program's own catalogue,
// such as texts::chain_demo, choose its identifiers without clashing with these.
COMMON_TEXTS(LISTS_TEXT)
}  // namespace texts::common

#endif
