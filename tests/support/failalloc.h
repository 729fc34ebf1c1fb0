#ifndef TESTS_SUPPORT_FAILALLOC_H
#define TESTS_SUPPORT_FAILALLOC_H

// Makes the allocations of a program's own code fail on request. A test build
// links the code under test with -Wl,--wrap for the allocation functions it
// calls (malloc and calloc, or the non-throwing operator new); the calls of
// the C and C++ libraries themselves are not affected.
//
// Programs are steered through the environment:
//   FAILALLOC_AT=k     the k-th allocation fails, the others succeed
//   FAILALLOC_FROM=k   the k-th and every later allocation fail
//   FAILALLOC_COUNT=f  at exit, the number of allocations is written to file f
namespace failalloc {

void fail_at(long n);    // the n-th allocation from now on fails
void fail_from(long n);  // the n-th allocation from now on and all after it fail
void reset();            // nothing fails; the count restarts
long count();            // allocations asked for since the last call above

// Called by the wrappers: counts one allocation and says whether it fails.
bool next_fails();

}  // namespace failalloc

#endif
