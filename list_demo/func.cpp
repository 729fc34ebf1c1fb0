/*
 * Grows, prints, searches and shrinks a chain of malloc'd records; the search returns the
 * predecessor of a match because unlinking starts from the record before.
 */
#include "func.h"

#include "console.h"
#include "texts.h"

#include <cstdio>
#include <cstdlib>

element* utworz_elem(int v, element* prev)
{
    if (prev == nullptr) {
        report(texts::list_demo::nothing_to_attach_to);
        return nullptr;
    }
    auto* created = static_cast<element*>(std::malloc(sizeof(element)));
    if (created == nullptr) {
        report(texts::list_demo::not_created);
        return nullptr;
    }
    created->a = v;
    created->next = nullptr;
    prev->next = created;
    return created;
}

void pokaz(const element* first)
{
    for (const element* e = first; e != nullptr; e = e->next) {
        std::printf("%d\n", e->a);
    }
}

element* szukaj_pelem(int w, element* first)
{
    std::printf(texts::list_demo::searching, w);
    int counter = 0;
    element* before = first;
    // before trails e by one record, except at the start, where both are first: in 0 -> 10 -> 20,
    // searching for 10 returns the record holding 0.
    for (element* e = first; e != nullptr; before = e, e = e->next) {
        ++counter;
        std::printf(texts::list_demo::element_value, counter, e->a);
        if (e->a == w) {
            return before;
        }
    }
    return nullptr;
}

void kasuj(element* prev)
{
    if (prev == nullptr || prev->next == nullptr) {
        return;
    }
    element* victim = prev->next;
    // The link must move past victim before free, since victim->next cannot be read afterwards.
    prev->next = victim->next;
    std::free(victim);
}
