// Builds a list of elem_int holding 10, 20 and 30, finds the element p that
// holds 20 and inserts a new element e holding 25 after it, with
// elem::insert_after. Each step is recorded: run it with LISTS_DRAW=1,
// LISTS_TRACE=run.jsonl or LISTS_PAGE=run.html.
#include <lists/record.h>

#include "elem_int.h"

#include <cstdio>
#include <new>

namespace {

// The element after e, which in this list is always an elem_int.
elem_int* after(const elem_int* e)
{
    return static_cast<elem_int*>(e->get_next());  // NOLINT(cppcoreguidelines-pro-type-static-cast-downcast)
}

elem_int* made(int value)
{
    auto* e = new (std::nothrow) elem_int;
    if (e != nullptr) {
        e->setval(value);
    }
    return e;
}

}  // namespace

int main()
{
    elem_int* head = made(10);
    elem_int* last = head;
    for (int value = 20; last != nullptr && value <= 30; value += 10) {
        elem_int* e = made(value);
        if (e != nullptr) {
            last->insert_after(e);
        }
        last = e;
    }
    if (last == nullptr) {
        std::fputs("brak pamięci\n", stderr);
        return 1;
    }
    lists::step("Po zbudowaniu listy", {{"head", head}});

    elem_int* p = head;
    while (p != nullptr && p->getval() != 20) {
        p = after(p);
    }
    lists::step("Znalazłem p", {{"head", head}, {"p", p}});

    elem_int* e = made(25);
    if (e == nullptr) {
        std::fputs("brak pamięci\n", stderr);
        return 1;
    }
    lists::step("Nowy element e", {{"head", head}, {"p", p}, {"e", e}});

    p->insert_after(e);
    lists::step("Po wstawieniu", {{"head", head}, {"p", p}});

    for (const elem_int* i = head; i != nullptr; i = after(i)) {
        std::printf("%d\n", i->getval());
    }
    while (head != nullptr) {
        elem_int* rest = after(head);
        lists::freed(head);
        delete head;
        head = rest;
    }
    return 0;
}
