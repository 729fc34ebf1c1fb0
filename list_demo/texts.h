#ifndef LIST_DEMO_TEXTS_H
#define LIST_DEMO_TEXTS_H

// Every text that list_demo writes, each spelled once (see the catalogues in
// common/polish.h): the messages of the dialogue and of the list operations,
// each one line on standard error that ends with a blank before its line
// end; the prompts; the captions of the steps; the name of the anchor; and
// what --help says of the program. The texts that the three programs share
// (the command line, the recording) are common/common_texts.h's.

#include "polish.h"

// clang-format off
#define LIST_DEMO_TEXTS(X) \
    X(utf8, no_number, "nie odczytalem liczby \n") \
    X(utf8, out_of_range, "liczba poza zakresem \n") \
    X(utf8, read_error, "blad odczytu ze standardowego wejscia \n") \
    X(utf8, nothing_to_delete, "nie mam czego kasowac \n") \
    X(utf8, not_created, "nie utworzylem zmiennej \n") \
    X(utf8, nothing_to_attach_to, "nie mam do czego podlaczyc \n") \
    X(utf8, searching, "Szukam %d\n") \
    X(utf8, element_value, "%d.a=%d\n") \
    X(utf8, prompt_value, "Podaj costam:") \
    X(utf8, prompt_deleted, "Podaj nr elementu kasowanego:") \
    X(spelled, anchor_created, "Po utworzeniu kotwicy") \
    X(spelled, anchor_not_created, "Bez kotwicy, nie utworzyłem jej") \
    X(spelled, appended, "Po dołączeniu ") \
    X(spelled, not_appended, "Bez zmian, nie dołączyłem ") \
    X(spelled, nothing_deleted, "Bez zmian, nie było czego usunąć") \
    X(spelled, deleted_value, "Po usunięciu ") \
    X(utf8, anchor_name, "kotwica") \
    X(utf8, summary, \
      "Czyta piec liczb calkowitych ze standardowego wejscia i dolacza je po kolei\n" \
      "do listy za rekordem kotwicy, wypisuje liste, szuka szostej liczby, usuwa\n" \
      "rekord, ktory ja zawiera, i wypisuje liste jeszcze raz.\n") \
    X(utf8, draws, "liste po kazdym kroku, ktory ja zmienia")
// clang-format on

namespace texts::list_demo {
LIST_DEMO_TEXTS(LISTS_TEXT)
}  // namespace texts::list_demo

#endif
