/*
 * Splices single elements into a chain by relinking.
 */
#include "elem.h"

#include "gdb_printers.h"

elem::elem() noexcept : next(nullptr) {}

elem::~elem() = default;

elem* elem::insert_after(elem* e) noexcept
{
    if (e == nullptr) {
        return nullptr;
    }
    // Reads next before the following line overwrites it.
    e->next = next;
    next = e;
    return e;
}
