#ifndef TESTS_SUPPORT_RUN_H
#define TESTS_SUPPORT_RUN_H

// Runs built programs as their users do and gives back what they wrote,
// byte for byte, with what the memory checkers and the allocation wrappers
// of a test build found. A test environment that cannot run a program (no
// fork, no scratch folder, no pseudo-terminal) throws std::runtime_error;
// what a run did wrong is reported by the checks at the end.

#include <gtest/gtest.h>

#include <sys/types.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The folder for scratch files: TMPDIR when it names a folder that one may
// write in, else /tmp (as GCC and Python choose; an unset, empty or missing
// TMPDIR is not an error).
std::string temporary_folder();

// The bytes of a file, and a file made of bytes; both throw
// std::runtime_error when the file cannot be read or written.
std::string read_file(const std::string& path);
void write_file(const std::string& path, const std::string& text);

// A scratch folder in the temporary folder, made with a name of its own,
// that removes itself and what it holds.
class scratch_dir {
public:
    scratch_dir();
    ~scratch_dir();
    scratch_dir(const scratch_dir&) = delete;
    scratch_dir& operator=(const scratch_dir&) = delete;
    scratch_dir(scratch_dir&&) = delete;
    scratch_dir& operator=(scratch_dir&&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    std::vector<std::string> entries() const;  // the names it holds, sorted

private:
    std::string path_;
};

// What a run of a program left behind.
struct run_result {
    std::string out;  // standard output; with both streams on one file or terminal, both
    std::string err;
    int exit_code = -1;  // -1 when the process did not exit by itself
    int signal = 0;      // the signal that ended it, 0 when it exited
    // What the memory checkers reported: the sanitizers in a sanitizer build,
    // valgrind memcheck when LISTS_TEST_MEMCHECK is set; otherwise empty.
    std::string checker_report;
    bool checked = false;  // whether a memory checker looked for leaks
    // The account of the allocation wrappers of a test build at exit: the
    // allocations asked for, those made to fail, and the blocks and bytes
    // still allocated; -1 for a program without the wrappers, or one that did
    // not exit.
    long allocations = -1;
    long failed_allocations = -1;
    long blocks_in_use = -1;
    long bytes_in_use = -1;
    bool failure_asked_for = false;  // whether the environment asked for an allocation to fail
    long input_consumed = -1;        // how far standard input was read, for input from a file
};

struct run_options {
    std::vector<std::string> args;  // arguments after the program's name
    std::string input;              // the whole of standard input
    std::vector<std::string> env;   // NAME=VALUE entries added to the environment; NAME alone removes it
    std::string stdin_path;         // when set, standard input is this file (input is ignored)
    std::string stdout_path;        // when set, standard output goes to this file
    std::string stderr_path;        // when set, standard error goes to this file
    bool close_stdin = false;       // start the program with standard input closed
    bool close_stdout = false;      // start the program with standard output closed
    bool close_stderr = false;      // start the program with standard error closed
    bool stderr_to_stdout = false;  // standard error shares standard output's file, as with 2>&1
    long file_size_limit = -1;      // when not -1, writes past this many bytes of a file fail
    bool sigxfsz_ignored = true;    // with a file size limit: whether the write fails or the signal kills
    // A pseudo-terminal of this many columns for standard output, standard
    // error, or both (then merged in out); what reaches it is taken as the
    // program wrote it, the terminal converting nothing.
    bool stdout_on_terminal = false;
    bool stderr_on_terminal = false;
    int terminal_columns = 80;
    std::string working_directory;  // when set, the program starts in this folder
    // Never under valgrind: for a tool of the tests, such as a checker, and
    // for a static program, whose C library valgrind cannot follow. A run
    // that preloads a library (LD_PRELOAD) is never under valgrind either.
    bool without_memcheck = false;
};

// Runs the program at path and waits for it to end, a minute at most. Under
// LISTS_TEST_MEMCHECK it runs under valgrind, unless a closed stream or a
// file size limit leaves valgrind no room for its own files.
run_result run_program(const std::string& path, const run_options& options = {});

// The same, with only standard input and environment entries given.
run_result run_program(const std::string& path, const std::string& input, const std::vector<std::string>& env = {});

// A program started with its standard input and output on pipes, so that a
// test can answer it prompt by prompt, under the same environment and
// memory-checker rules as run_program. The program is killed if it has not
// been waited for when this goes away.
class spawned {
public:
    // Of the options, the arguments, the environment and stderr_to_stdout
    // count: standard error goes to the same pipe, else to a file.
    explicit spawned(const std::string& path, const run_options& options = {});
    ~spawned();
    spawned(const spawned&) = delete;
    spawned& operator=(const spawned&) = delete;

    // Writes text to the program's standard input; fails when the program
    // does not take it whole.
    ::testing::AssertionResult send(const std::string& text) const;

    // What the program writes to standard output from now on, until text has
    // arrived or five seconds have passed without output.
    std::string read_until(const std::string& text);

    // Stops reading the program's standard output, as a reader that has gone
    // away: the program's next write to it fails, or kills it with SIGPIPE.
    void close_stdout();

    // Closes the program's standard input, waits for the program to end (a
    // minute at most, then it is killed) and gives what it left behind,
    // with the rest of its standard output.
    run_result wait();

private:
    struct scratch;
    std::unique_ptr<scratch> dir_;
    pid_t pid_ = -1;
    int to_stdin_ = -1;
    int from_stdout_ = -1;
    bool merged_ = false;
    bool leaks_checked_ = false;
    bool failure_asked_for_ = false;
};

// Succeeds when the memory checkers found no memory error and an allocation
// that the environment asked to fail did fail; leaks are not looked at.
::testing::AssertionResult no_memory_errors(const run_result& result);

// Succeeds as no_memory_errors does, and when the blocks left allocated at
// exit are exactly `blocks` allocations of `block_size` bytes each, as
// counted by the allocation wrappers of a test build and by the memory
// checker. A run with neither is not checked for leaks.
::testing::AssertionResult leaks_exactly(const run_result& result, std::size_t blocks, std::size_t block_size);

// The data of every write(2) that a run of the program at path makes to file
// descriptor fd, in order, traced with strace, and the run's exit status;
// nullopt where strace is not installed.
struct traced_run {
    std::vector<std::string> writes;
    int exit_code = -1;
};
std::optional<traced_run> traced_writes(const std::string& path, int fd, const std::string& input = "");

// A folder for LOCPATH that holds the locale pl_PL.ISO-8859-2, made with
// localedef at the first call and removed when the test process ends; empty
// where localedef or the locale's sources (Debian's locales) are missing.
std::string latin2_locales();

// The environment entries that make every allocation fail that the C
// library's function `function` asks for (newlocale, open_memstream or
// fopencookie; "open_memstream:N" for its N-th call alone), as it would with
// memory exhausted: a library preloaded into the program. Empty in a build
// whose memory checker owns the allocator.
std::vector<std::string> failing_inside(const std::string& function);

// An argument as the programs quote it in a message: between '' when it is
// all printable ASCII without a quote, else as the shell's $'...' with \n,
// \t, \r, \\, \' and three-digit octal escapes.
std::string quoted_as_said(const std::string& arg);

// The text with each span between '' that holds `placeholder` quoted as
// the programs quote it, with `placeholder` replaced by `value`: a message
// that names a file in a folder whose name is only known at run time.
std::string said_with(const std::string& text, const std::string& placeholder, const std::string& value);

// The environment entries that preload the shared library at the path
// `library` into a program, wherever the build folder is, spaces
// included (not a folder whose name has a colon).
std::vector<std::string> preloading(const std::string& library);

// A program of the build's list, by its name and the path of its build.
struct listed_program {
    std::string name;
    std::string path;
};

// The programs of a list that the build passes as NAME=PATH entries
// separated by '|' (LISTS_PROGRAM_PATHS), in its order.
std::vector<listed_program> programs_listed(const std::string& entries);

#endif
