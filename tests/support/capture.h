#ifndef TESTS_SUPPORT_CAPTURE_H
#define TESTS_SUPPORT_CAPTURE_H

#include <functional>
#include <string>

struct captured {
    std::string out;
    std::string err;
};

// Calls f with standard output and standard error (the file descriptors, so
// stdio and streams alike) sent to files, and returns what it wrote there.
captured capture_output(const std::function<void()>& f);

#endif
