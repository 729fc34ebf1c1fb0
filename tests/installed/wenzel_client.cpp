// A program of a user's own, built against the installed header and object.
#include "wenzel.h"

#include <cstdio>

int main()
{
    wenzel first;
    first.set_val(4);
    first.set_val(2);
    const int placed = first.add_next(1);
    std::printf("%d %d\n", first.get_val(), placed);
    return 0;
}
