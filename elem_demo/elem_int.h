#ifndef ELEM_DEMO_ELEM_INT_H
#define ELEM_DEMO_ELEM_INT_H

#include "elem.h"

// A list element that carries an int.
class elem_int : public elem {  // NOLINT(cppcoreguidelines-special-member-functions): copies keep the defaults
public:
    elem_int() noexcept;
    ~elem_int();

    int setval(int v) noexcept;  // stores v and returns it
    int getval() const noexcept;

private:
    int val = 0;
};

#endif
