#ifndef TESTS_SUPPORT_NAMED_CASE_H
#define TESTS_SUPPORT_NAMED_CASE_H

#include <ostream>

// The base of the cases of a parameterised test. gtest prints a case by its
// name, and ::testing::PrintToStringParamName() names the test after it.
struct named_case {
    const char* name;

    friend std::ostream& operator<<(std::ostream& os, const named_case& c) { return os << c.name; }
};

#endif
