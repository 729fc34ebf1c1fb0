#include "wenzel.h"

// Gives one node the values 9 down to 0; the chain grows to ten nodes and is
// torn down when the first node goes out of scope.
int main()
{
    wenzel root;
    for (int counter = 10; counter != 0;) {
        --counter;
        root.set_val(counter);
    }
    return 0;
}
