#include "wenzel.h"

#include <cstdio>

// Gives one node the values 9 down to 0; the chain grows to ten nodes and is
// torn down when the first node goes out of scope. The narration is the
// program's output: when standard error cannot be written, the run fails.
int main()
{
    // The root lives in a scope of its own, so that the teardown and its
    // narration are over before standard error is checked.
    {
        wenzel root;
        for (int counter = 10; counter != 0;) {
            --counter;
            root.set_val(counter);
        }
    }
    return std::ferror(stderr) != 0 ? 1 : 0;
}
