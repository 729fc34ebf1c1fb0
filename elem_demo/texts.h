#ifndef ELEM_DEMO_TEXTS_H
#define ELEM_DEMO_TEXTS_H

// Every text that elem_demo writes, each spelled once (see the catalogues in
// common/polish.h): the captions of the steps, the name of the head and what
// --help says of the program. The texts that the three programs share (the
// command line, the recording) are common/common_texts.h's. Inline data
// alone, so that elem_demo_main.o still links with elem.o and elem_int.o.

#include "polish.h"

// clang-format off
#define ELEM_DEMO_TEXTS(X) \
    X(spelled, built_list, "Po zbudowaniu listy") \
    X(spelled, head_deleted, "Po usunięciu głowy") \
    X(spelled, not_created, "Nie utworzyłem elementu") \
    X(spelled, stopped, "Przerwany") \
    X(utf8, head_name, "glowa") \
    X(utf8, summary, \
      "Buduje liste dziesieciu elementow klasy elem_int, pochodnej elementu listy\n" \
      "elem, numeruje je od 0 do 9 na standardowym wyjsciu, idac po ich\n" \
      "dowiazaniach od glowy, i usuwa glowe listy.\n") \
    X(utf8, draws, "liste po jej zbudowaniu i po usunieciu glowy")
// clang-format on

namespace texts::elem_demo {
ELEM_DEMO_TEXTS(LISTS_TEXT)
}  // namespace texts::elem_demo

#endif
