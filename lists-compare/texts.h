/*
 * Keeps the program's wording in one macro list and builds messages from it at run time. Each
 * entry pairs a name with a text, and expanding the list inside the namespace makes those names
 * usable by the code that parses, compares and reports. Texts with markers mostly pass through
 * `filled`, which takes values strictly by position, so the order of markers in a text and the
 * order of values at its call must change together. Nothing checks that their numbers match. The
 * help text is a printf format instead, so a literal percent sign would have to be doubled there,
 * whereas `filled` copies it as it stands.
 */
#ifndef LISTS_COMPARE_TEXTS_H
#define LISTS_COMPARE_TEXTS_H

// Every text that lists-compare writes, each spelled once (see the
// catalogues in common/polish.h): the command line's own, the files it
// refuses, the verdicts and the words they are made of. A "%s" stands for a
// value, filled in by `filled` (or by printf, for the help). The texts of
// the pictures, and the messages that it shares with the three programs,
// are common/common_texts.h's.

#include "polish.h"

#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <string>

// clang-format off
#define LISTS_COMPARE_TEXTS(X) \
    X(utf8, help, \
      "Uzycie: %s [--ignore=LISTA] [--json] OCZEKIWANY OTRZYMANY\n" \
      "Porownuje dwa przebiegi zapisane opcja --trace (man 5 lists-trace), krok po\n" \
      "kroku, i mowi, czym sie najpierw roznia: wynik 0, gdy sa zgodne, 1, gdy sie\n" \
      "roznia, 2, gdy plik nie jest przebiegiem w wersji 2.\n" \
      "Opcje:\n" \
      "  --ignore=LISTA  pomija to, co wymienia LISTA, po przecinkach: captions\n" \
      "                  (podpisy), names (wskazniki), freed (zwolnione rekordy),\n" \
      "                  streams (strumienie)\n" \
      "  --json          wypisuje werdykt w JSON\n" \
      "  --help          wypisuje ten opis i konczy dzialanie\n" \
      "  --version       wypisuje wersje programu i konczy dzialanie\n" \
      "\n" \
      "Wiecej w podreczniku: man %s\n") \
    X(utf8, unknown_word, "nieznane slowo w opcji --ignore") \
    X(utf8, no_list_in_option, "brak listy w opcji") \
    X(utf8, no_files, "brak plikow przebiegow") \
    X(utf8, no_second_file, "brak drugiego pliku przebiegu") \
    X(utf8, cannot_read, "nie moge odczytac pliku") \
    X(utf8, file, "plik") \
    X(utf8, at_line, "wiersz %s: %s") \
    X(utf8, agree, "przebiegi sa zgodne\n") \
    X(utf8, expected_caption, "Powinno byc") \
    X(utf8, got_caption, "Jest") \
    X(utf8, step_of, "%s, krok %s (%s)") \
    X(utf8, empty_list, "pusta") \
    X(utf8, none, "brak") \
    X(utf8, record_of, "rekord nr %s (%s)") \
    X(utf8, stdout_name, "standardowe wyjscie") \
    X(utf8, stderr_name, "standardowe wyjscie bledow") \
    X(utf8, stdin_name, "standardowe wejscie") \
    X(utf8, stream_differs, "%s %s rozni sie od znaku %s: powinno byc %s, jest %s") \
    X(utf8, at_step, "w kroku %s") \
    X(utf8, at_the_end, "na koncu") \
    X(utf8, value_type_differs, "typ wartosci powinien byc %s, jest %s") \
    X(utf8, list, "lista") \
    X(utf8, list_number, "lista %s") \
    X(utf8, from_record, "%s od rekordu %s") \
    X(utf8, list_differs, "%s powinna byc %s, jest %s") \
    X(utf8, names_differ, "wskazniki powinny byc %s, sa %s") \
    X(utf8, name_differs, "wskaznik %s powinien wskazywac %s, wskazuje %s") \
    X(utf8, unreachable_differ, "nieosiagalne rekordy powinny byc: %s, sa: %s") \
    X(utf8, freed_differ, "zwolnione rekordy powinny byc: %s, sa: %s") \
    X(utf8, allocation_failed, "nie udal sie") \
    X(utf8, allocation_succeeded, "udal sie") \
    X(utf8, allocation_should_fail, "przydzial pamieci powinien sie nie udac, %s") \
    X(utf8, allocation_should_succeed, "przydzial pamieci powinien sie udac, %s") \
    X(utf8, cut, "uciety") \
    X(utf8, whole, "caly") \
    X(utf8, cut_differs, "krok powinien byc %s, jest %s") \
    X(utf8, caption_differs, "podpis powinien byc %s, jest %s") \
    X(utf8, signal, "sygnal %s") \
    X(utf8, signal_named, "sygnal %s (SIG%s)") \
    X(utf8, no_end, "brak konca przebiegu") \
    X(utf8, status, "status %s") \
    X(utf8, status_null, "status null") \
    X(utf8, unreachable_mark, "%s (nieosiagalny)") \
    X(utf8, end_differs, "powinien byc %s, jest %s") \
    X(utf8, incomplete, "niepelny") \
    X(utf8, complete_should_be_whole, "przebieg powinien byc zapisany w calosci, jest %s") \
    X(utf8, complete_should_be_incomplete, "przebieg powinien byc zapisany niepelny, jest %s") \
    X(utf8, allocated_differ, "przydzielone powinny zostac: %s, sa: %s") \
    X(utf8, freed_count_differs, "zwolnionych rekordow powinno byc %s, jest %s") \
    X(utf8, step_captioned, "krok %s") \
    X(utf8, step_but_ended, "powinien byc %s, a przebieg sie skonczyl: %s") \
    X(utf8, should_have_ended, "przebieg powinien sie skonczyc: %s, jest %s") \
    X(utf8, field, "pole \"%s\"") \
    X(utf8, no_field, "brak pola \"%s\"") \
    X(utf8, field_should_be, "%s powinno byc %s") \
    X(utf8, a_text, "tekstem") \
    X(utf8, a_flag, "wartoscia logiczna") \
    X(utf8, an_array, "tablica") \
    X(utf8, a_record_number_or_null, "numerem rekordu albo null") \
    X(utf8, a_record_number, "numerem rekordu") \
    X(utf8, an_integer_or_null, "liczba calkowita albo null") \
    X(utf8, an_array_of_records, "tablica rekordow") \
    X(utf8, an_array_of_names, "tablica wskaznikow") \
    X(utf8, a_number_of_records, "liczba rekordow") \
    X(utf8, record_twice, "rekord %s stoi w \"records\" dwa razy") \
    X(utf8, name_to_nowhere, "wskaznik %s wskazuje rekord %s, ktorego nie ma w \"records\"") \
    X(utf8, link_to_nowhere, "rekord %s wskazuje rekord %s, ktorego nie ma w \"records\"") \
    X(utf8, record_unreached, "rekordu %s nie osiaga zaden wskaznik") \
    X(utf8, record_reached_and_unreachable, "rekord %s stoi w \"records\" i w \"unreachable\"") \
    X(utf8, step_number_differs, "to powinien byc krok %s, jest %s") \
    X(utf8, line_after_end, "wiersz po wierszu konca przebiegu") \
    X(utf8, not_json, "to nie jest JSON (znak %s)") \
    X(utf8, not_an_object, "to nie jest obiekt JSON") \
    X(utf8, not_a_header, "to nie jest naglowek przebiegu lists-trace") \
    X(utf8, other_version, "wersja %s formatu, czytam tylko wersje %s") \
    X(utf8, unknown_line, "nieznany rodzaj wiersza \"%s\"") \
    X(utf8, empty_file, "plik jest pusty")
// clang-format on

namespace texts::lists_compare {
// One expansion covers the whole list, so a new entry needs no second declaration here. The
// namespace keeps short names such as `list`, `file` and `cut` apart from others. Some entries are
// fragments inflected to fit a sentence: `a_record_number` goes into `field_should_be` after the
// field's name, giving: pole "id" powinno byc numerem rekordu. Rewording either one means checking
// the other.
LISTS_COMPARE_TEXTS(LISTS_TEXT)

// A text of the catalogue with each "%s" in turn replaced by the next of
// `values`.
inline std::string filled(const char* text, std::initializer_list<std::string> values)
{
    std::string out;
    // Walks the values in step with the markers. The list's strings live until the call ends, and
    // the result holds copies, so nothing returned points into them.
    const auto* value = values.begin();
    // `at` is the start of the template not yet copied. A text that ends in a marker leaves it on
    // the terminating zero, which ends the loop; an empty text gives an empty string.
    for (const char* at = text; *at != '\0';) {
        const char* mark = std::strstr(at, "%s");
        // Too few values leave the later markers in the message as they are, and surplus values
        // are dropped. The test for the end of the list must come before the dereference below.
        if (mark == nullptr || value == values.end()) {
            out += at;
            break;
        }
        // Copies the literal part before the marker, which is empty when two markers touch or the
        // text starts with one.
        out.append(at, static_cast<std::size_t>(mark - at));
        // The value goes straight to the output and is not searched, so a caption or name from a
        // trace that itself contains "%s" appears unchanged and uses up no later value.
        out += *value++;
        // Skips the two characters of the marker. With "wiersz %s: %s" and the values 7 and X, the
        // first marker is at offset 7, so the scan resumes at 9, copies ": ", and stops at 13 with
        // "wiersz 7: X".
        at = mark + 2;
    }
    return out;
}
}  // namespace texts::lists_compare

#endif
