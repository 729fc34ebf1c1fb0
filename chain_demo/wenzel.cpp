#include "wenzel.h"

#include <cstdio>
#include <new>

// The narration is in ISO-8859-2; each message is one whole write to the
// unbuffered standard error.

wenzel::wenzel() noexcept : next(nullptr), val(0)
{
    std::fprintf(stderr, "(wenzel) utworzono nowy obiekt\n");
}

wenzel::~wenzel()
{
    std::fprintf(stderr, " (~wenzel) Zabijam obiekt NR=%d\n", val);
    if (next != nullptr) {
        std::fprintf(stderr, " (~wenzel) a chwileczke , ja ma potomka , najpierw go wyko\361cze \n");
        delete next;
    } else {
        std::fprintf(stderr, " (~wenzel) czas na moje samobojstwo ,zegnajcie\n");
    }
}

void wenzel::set_val(int v) noexcept
{
    if (val != 0) {
        std::fprintf(stderr, "*set_val***Wykry\263em jak\261\266 warto\266\346 w istniej\261cym obiekcie , "
                             "pr\363buje utworzy\346 inny***\n");
        add_next(v);
    } else {
        std::fprintf(stderr, "*set_val***Ustawiam warto\266\346 w obiekcie VAL=%d\n", v);
        val = v;
    }
}

int wenzel::add_next(int v) noexcept
{
    if (next != nullptr) {
        std::fprintf(stderr,
                     "add_next<NR=%dNie utworzono nowego w\352z\263a bo ten ju\277 istnieje , "
                     "ka\277e to zrobi\346 mojemu potomkowi>\n",
                     v);
        return next->add_next(v);
    }
    next = new (std::nothrow) wenzel;
    if (next == nullptr) {
        std::fprintf(stderr, "add_next<Nie utworzono nowego w\352z\263a>\n");
        return 1;
    }
    next->set_val(v);
    return 0;
}

int wenzel::get_val() const noexcept
{
    return val;
}
