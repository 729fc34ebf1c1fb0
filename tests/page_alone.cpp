// record::page alone, in an object of its own, for page.needs_nothing_but_system_calls: what the page
// writer needs from outside is a few system calls, memcpy and strlen, no allocation, no stdio, nothing
// of the C++ runtime, no initialisation at run time, so that it may end a page in a signal handler and
// a C program links it with cc alone.
#include "record/page.h"

namespace {
record::page the_page;
}  // namespace

extern "C" int lists_page_alone(int fd, const record::step* s, const record::end* e)
{
    the_page.begin(fd, "page.html", "page_alone");
    the_page.step(*s);
    the_page.end(*e);
    return the_page.failed() ? the_page.error() : 0;
}
