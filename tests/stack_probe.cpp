// Grows a chain of N nodes and tears it down, in a thread whose stack has
// SIZE bytes: the run ends with status 0 when the chain fits, and by
// SIGSEGV when its teardown overflows the stack. With "add", the chain is
// grown and torn down outside the thread, and the thread places one value
// more at its end from its first node, through add_next.
// Usage: stack_probe N SIZE [add]
#include "wenzel.h"

#include <pthread.h>

#include <cstdlib>
#include <cstring>

namespace {

long nodes = 0;

// A chain of `nodes` nodes, from `root`.
void grow(wenzel& root)
{
    const wenzel* last = &root;
    for (long i = 1; i < nodes; ++i) {
        // The nodes are made by add_next, not const: one call on the last
        // node appends to it without walking the chain.
        const_cast<wenzel*>(last)->add_next(1);  // NOLINT(cppcoreguidelines-pro-type-const-cast)
        last = last->get_next();
    }
}

void* grow_and_tear_down(void* /*unused*/)
{
    wenzel root;
    grow(root);
    return nullptr;
}

void* add_at_the_end(void* root)
{
    static_cast<wenzel*>(root)->add_next(1);
    return nullptr;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3 && !(argc == 4 && std::strcmp(argv[3], "add") == 0)) {
        return 2;
    }
    nodes = std::atol(argv[1]);                                      // NOLINT(cert-err34-c)
    const auto size = static_cast<std::size_t>(std::atol(argv[2]));  // NOLINT(cert-err34-c)
    wenzel root;
    void* (*const work)(void*) = argc == 4 ? add_at_the_end : grow_and_tear_down;
    if (argc == 4) {
        grow(root);
    }
    pthread_attr_t attributes{};
    pthread_t thread{};
    if (pthread_attr_init(&attributes) != 0 || pthread_attr_setstacksize(&attributes, size) != 0 ||
        pthread_create(&thread, &attributes, work, &root) != 0 || pthread_join(thread, nullptr) != 0) {
        return 3;
    }
    return 0;
}
