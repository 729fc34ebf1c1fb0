#include "func.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Writes a message to standard error after everything written to standard
// output so far, so that the two keep their order on one terminal or file.
void report(const char* message)
{
    std::fflush(stdout);
    std::fputs(message, stderr);
}

}  // namespace

element* utworz_elem(int v, element* prev)
{
    if (prev == nullptr) {
        report("nie mam do czego podlaczyc \n");
        return nullptr;
    }
    auto* created = static_cast<element*>(std::malloc(sizeof(element)));
    if (created == nullptr) {
        report("nie utworzylem zmiennej \n");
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
    std::printf("Szukam %d\n", w);
    int counter = 0;
    element* before = first;
    for (element* e = first; e != nullptr; before = e, e = e->next) {
        ++counter;
        std::printf("%d.a=%d\n", counter, e->a);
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
    prev->next = victim->next;
    std::free(victim);
}
