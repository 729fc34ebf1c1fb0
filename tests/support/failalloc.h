#ifndef TESTS_SUPPORT_FAILALLOC_H
#define TESTS_SUPPORT_FAILALLOC_H

#include <cstddef>

// Wrappers for the allocation functions that a program's own code calls, for
// test builds linked with -Wl,--wrap (malloc, calloc and free; operator new
// and delete). They make allocations fail on request, fill every block that
// malloc or new hands out with a pattern, so that a field left unset shows,
// and keep the account of the blocks still allocated. The calls of the C and
// C++ libraries themselves are not affected.
//
// Programs are steered through the environment:
//   FAILALLOC_AT=k      the k-th allocation fails, the others succeed
//   FAILALLOC_FROM=k    the k-th and every later allocation fail
//   FAILALLOC_REPORT=f  at exit, the account is written to file f as
//                       "ALLOCATIONS FAILED BLOCKS BYTES\n": the allocations
//                       asked for, those made to fail, and the blocks and
//                       bytes still allocated
namespace failalloc {

void fail_at(long n);  // the n-th allocation from now on fails
void reset();          // nothing fails; the count restarts
long count();          // allocations asked for since the last call above

// Called by the wrappers: counts one allocation and says whether it fails;
// records a block handed out, filling it with the pattern unless asked not
// to; and takes a released block off the account.
bool next_fails();
void handed_out(void* address, std::size_t size, bool fill = true);
void released(void* address);

}  // namespace failalloc

#endif
