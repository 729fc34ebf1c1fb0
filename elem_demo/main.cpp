// Builds a list of ten elements, numbers them by walking their links and
// deletes the head; the nine other elements stay allocated until the process
// ends. With --draw it also draws the list once it is built, and the nine
// elements that nothing reaches once the head is deleted.
#include "charset.h"
#include "console.h"
#include "draw.h"
#include "elem.h"
#include "elem_int.h"
#include "options.h"

#include <iostream>

namespace {

// Every element of the chain is an elem_int.
draw::shown show(const elem& e)
{
    return {false,
            static_cast<const elem_int&>(e).getval()};  // NOLINT(cppcoreguidelines-pro-type-static-cast-downcast)
}

const elem* next(const elem& e)
{
    return e.get_next();
}

const char summary[] = "Buduje liste dziesieciu elementow klasy elem_int, pochodnej elementu listy\n"
                       "elem, numeruje je od 0 do 9 na standardowym wyjsciu, idac po ich\n"
                       "dowiazaniach od glowy, i usuwa glowe listy.\n";

}  // namespace

int main(int argc, char** argv)
{
    const options given = read_options(argc, argv, "elem_demo", summary);
    if (given.exit_now >= 0) {
        return given.exit_now;
    }

    auto* head = new elem_int;
    elem* current = head;
    for (int counter = 0; counter <= 8; ++counter) {
        current = current->insert_after(new elem_int);
        // insert_after returns one of the chain's elements, all of them elem_int.
        static_cast<elem_int*>(current)->setval(1);  // NOLINT(cppcoreguidelines-pro-type-static-cast-downcast)
    }
    const draw::style style = given.draw ? draw::for_standard_output(user_charset() == charset::utf8) : draw::style{};
    if (given.draw) {
        draw::picture(style, "Po zbudowaniu listy:", "glowa", draw::chain<elem>{head, show, next});
    }

    int counter = 0;
    current = head;
    do {
        std::cout << counter << std::endl;
        ++counter;
        current = current->get_next();
    } while (current != nullptr);

    const elem* rest = head->get_next();
    delete head;
    if (given.draw) {
        draw::picture(style, "Po usunieciu glowy:", "nieosiagalne, nigdy nie zwolnione",
                      draw::chain<elem>{rest, show, next}, true);
    }
    return exit_status(0);
}
