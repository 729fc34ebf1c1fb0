#include "elem.h"
#include "elem_int.h"

#include <iostream>

// Builds a list of ten elements, numbers them by walking their links and
// deletes the head; the nine other elements stay allocated until the process
// ends.
int main()
{
    auto* head = new elem_int;
    elem* current = head;
    for (int counter = 0; counter <= 8; ++counter) {
        current = current->insert_after(new elem_int);
        // insert_after returns one of the chain's elements, all of them elem_int.
        static_cast<elem_int*>(current)->setval(1);  // NOLINT(cppcoreguidelines-pro-type-static-cast-downcast)
    }

    int counter = 0;
    current = head;
    do {
        std::cout << counter << std::endl;
        ++counter;
        current = current->get_next();
    } while (current != nullptr);

    delete head;

    // Output that could not be written is a failure, not a finished listing.
    if (!std::cout.flush()) {
        std::cerr << "blad zapisu na standardowe wyjscie \n";
        return 1;
    }
    return 0;
}
