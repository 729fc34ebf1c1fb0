// A C++ program of a user's own that records its list through the installed
// lists-record, found by CMake as lists::record.
#include <lists/record.h>

struct node {
    long value;
    node* next;
};

int main()
{
    node second{2, nullptr};
    node first{1, &second};
    lists::step(lists::type(&node::next, &node::value), "Dwa wezly", {{"head", &first}});
    return 0;
}
