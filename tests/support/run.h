#ifndef TESTS_SUPPORT_RUN_H
#define TESTS_SUPPORT_RUN_H

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// What a run of a program left behind.
struct run_result {
    std::string out;
    std::string err;
    int exit_code = -1;  // -1 when the process did not exit by itself
    int signal = 0;      // the signal that ended it, 0 when it exited
    // What the memory checkers reported: the sanitizers in a sanitizer build,
    // valgrind memcheck when LISTS_TEST_MEMCHECK is set; otherwise empty.
    std::string checker_report;
    bool checked = false;  // whether a memory checker watched the run
};

struct run_options {
    std::vector<std::string> args;  // arguments after the program's name
    std::string input;              // the whole of standard input
    std::vector<std::string> env;   // NAME=VALUE entries added to the environment
    std::string stdout_path;        // when set, standard output goes to this file
    std::string stderr_path;        // when set, standard error goes to this file
    bool close_stdout = false;      // start the program with standard output closed
    bool close_stderr = false;      // start the program with standard error closed
    bool memcheck = true;           // run under memcheck when LISTS_TEST_MEMCHECK is set
};

// Runs the program at path and waits for it to end.
run_result run_program(const std::string& path, const run_options& options = {});

// The same, with only standard input and environment entries given.
run_result run_program(const std::string& path, const std::string& input, const std::vector<std::string>& env = {});

// Succeeds when the memory checkers found no memory error; leaks are not
// looked at.
::testing::AssertionResult no_memory_errors(const run_result& result);

// Succeeds when the memory checkers found nothing but leaks, and the leaks
// are exactly `blocks` allocations of `block_size` bytes each. Without a
// checker (a plain build, LISTS_TEST_MEMCHECK unset) it checks nothing.
::testing::AssertionResult leaks_exactly(const run_result& result, std::size_t blocks, std::size_t block_size);

// The data of every write(2) that the program at path makes to file
// descriptor fd, in order, traced with strace; nullopt where strace is not
// installed. A run that does not end with status 0 fails the test.
std::optional<std::vector<std::string>> traced_writes(const std::string& path, int fd);

// How many allocations the program's own code makes, as counted by a test
// build linked with the failalloc wrappers.
long allocation_count(const std::string& path, const std::string& input);

// Reads a whole file; fails the test when it cannot.
std::string read_file(const std::string& path);

#endif
