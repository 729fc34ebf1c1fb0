/*
 * Runs programs under test as child processes and gathers how they ended, what they wrote and what
 * memory checkers found. A run to completion works with files or a pseudo-terminal, while spawned
 * keeps pipes open so that a test can talk to a living program; both pass three descriptors to
 * start() and finish through wait_for() and collect(). The scratch folder links these steps:
 * start() directs reports into it and collect() finds them by file name, so the names in both must
 * agree. Terminal and pipe output is drained before the wait, as a full buffer would block the
 * child. The assertions then judge the collected result.
 */
#include "run.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace {

bool sanitized()
{
#ifdef LISTS_SANITIZED
    return true;
#else
    return false;
#endif
}

// The message takes errno as it stands on entry, so this has to follow the failed call directly,
// with no other library call in between.
[[noreturn]] void broken(const std::string& what)
{
    throw std::runtime_error(what + ": " + std::strerror(errno));
}

int open_file(const std::string& path, int flags)
{
    // O_CLOEXEC keeps this descriptor out of the programs started; they get only the copies that
    // start() makes with dup2, which do not carry the flag. The mode 0600 counts only when flags
    // include O_CREAT.
    const int fd = open(path.c_str(), flags | O_CLOEXEC, 0600);
    if (fd < 0) {
        broken("open " + path);
    }
    return fd;
}

// Whether LISTS_TEST_MEMCHECK asks for valgrind, and valgrind can run: its
// own files would take the place of a closed stream, its log would not fit
// under a file size limit, and strace cannot trace through it.
bool under_memcheck(bool closed_stream, bool size_limit, bool traced)
{
    const char* value = std::getenv("LISTS_TEST_MEMCHECK");
    // Unset, empty and "0" all mean no; any other value asks for valgrind.
    const bool asked = value != nullptr && *value != '\0' && std::string(value) != "0";
    return asked && !closed_stream && !size_limit && !traced;
}

// Whether a memory checker looks for leaks in the run: a sanitizer build
// does unless a file size limit leaves no room for its report.
bool leaks_checked(bool size_limit, bool memcheck)
{
    return (sanitized() && !size_limit) || memcheck;
}

// Whether the environment entries preload a library, which valgrind's own
// preloading would undo.
bool preloads(const std::vector<std::string>& env)
{
    return std::any_of(env.begin(), env.end(), [](const std::string& e) { return e.rfind("LD_PRELOAD=", 0) == 0; });
}

// Whether the environment entries ask the allocation wrappers for a failure.
bool failure_asked_for(const std::vector<std::string>& env)
{
    return std::any_of(env.begin(), env.end(), [](const std::string& entry) {
        for (const char* name : {"FAILALLOC_AT=", "FAILALLOC_FROM="}) {
            if (entry.rfind(name, 0) == 0) {
                // A number of 0 or less makes no allocation fail, so "FAILALLOC_AT=0" is not a
                // request, while "FAILALLOC_FROM=3" is one.
                return std::strtol(entry.c_str() + std::strlen(name), nullptr, 10) > 0;
            }
        }
        return false;
    });
}

// How a child is started, beyond its program and arguments.
pid_t start(const std::string& path, const run_options& how, bool memcheck, const scratch_dir& dir,
            std::array<int, 3> streams)
{
    // Later entries replace earlier ones of the same name: the test's own
    // entries win over the sanitizer settings, which win over the inherited.
    std::vector<std::string> added = {"FAILALLOC_REPORT=" + dir.file("failalloc")};
    if (sanitized()) {
        // Reports go to files of their own, so that standard error is
        // compared as the program wrote it; leaks are judged by leaks_exactly,
        // from the roots that outlive main only. A leak report would not fit
        // under a file size limit.
        const bool leaks = how.file_size_limit < 0;
        // The sanitizer runtime adds a dot and the process number to log_path, which gives the
        // "san." names that collect() looks for.
        added.push_back("ASAN_OPTIONS=detect_leaks=" + std::string(leaks ? "1" : "0") + ":log_path=" + dir.file("san"));
        // With exitcode=0 a leak does not replace the exit code of the program, which the test
        // wants to see as it was.
        added.push_back("LSAN_OPTIONS=exitcode=0:use_stacks=0:use_registers=0");
        added.push_back("UBSAN_OPTIONS=print_stacktrace=1:log_path=" + dir.file("san"));
    }
    if (memcheck) {
        // valgrind makes files of its own in TMPDIR, which must be a folder.
        added.push_back("TMPDIR=" + temporary_folder());
    }
    added.insert(added.end(), how.env.begin(), how.env.end());
    std::vector<std::string> env;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        env.emplace_back(*entry);
    }
    // The erasure comes first, so each name ends up in the environment once at most. An entry
    // without an equals sign only removes: "HOME" unsets the variable, "HOME=/x" replaces it.
    for (const std::string& entry : added) {
        const std::size_t equals = entry.find('=');
        const std::string name = entry.substr(0, equals) + "=";
        env.erase(std::remove_if(env.begin(), env.end(), [&](const std::string& e) { return e.rfind(name, 0) == 0; }),
                  env.end());
        if (equals != std::string::npos) {
            env.push_back(entry);
        }
    }
    // The extra element stays null and ends the array, as execve demands. The pointers lead into
    // the strings of env, which must not change from here on; the same holds for argv and command
    // below.
    std::vector<char*> envp(env.size() + 1, nullptr);
    std::transform(env.begin(), env.end(), envp.begin(), [](std::string& entry) { return entry.data(); });

    std::vector<std::string> command;
    if (memcheck) {
        // Exit code 99 stands for memory errors only: leaks are kept from counting as errors and
        // are read from the log instead. valgrind puts the process number for %p, so the logs get
        // the "vg." names that collect() looks for.
        command = {"/usr/bin/valgrind", "--error-exitcode=99", "--leak-check=full", "--errors-for-leak-kinds=none",
                   "--log-file=" + dir.file("vg.%p")};
    }
    command.push_back(path);
    command.insert(command.end(), how.args.begin(), how.args.end());
    std::vector<char*> argv(command.size() + 1, nullptr);
    std::transform(command.begin(), command.end(), argv.begin(), [](std::string& arg) { return arg.data(); });

    // Writes out what stdio still buffers, so that the child does not begin with a second copy of
    // it.
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) {
        broken("fork");
    }
    if (child == 0) {
        // Out of the way of the standard descriptors first, then onto them.
        for (int& fd : streams) {
            // Copies numbered 10 or higher cannot be hit by the dup2 calls below. Were the source
            // for standard output descriptor 0, putting standard input on 0 would destroy it
            // before its turn. A copy that fails is -1 and is caught in the next loop.
            fd = fcntl(fd, F_DUPFD_CLOEXEC, 10);
        }
        for (std::size_t i = 0; i < streams.size(); ++i) {
            if (streams.at(i) < 0 || dup2(streams.at(i), static_cast<int>(i)) < 0) {
                // _exit leaves out the exit handlers and stdio buffers inherited from the test
                // process. 127 is the status shells use for a command that could not be run, so a
                // failed start shows up as exit code 127.
                _exit(127);
            }
        }
        // The tests ignore SIGPIPE, so that writing to a program that has
        // ended fails instead of killing them; the program gets the default.
        if (std::signal(SIGPIPE, SIG_DFL) == SIG_ERR) {
            _exit(127);
        }
        // Closing comes after the dup2 loop, which would otherwise open the descriptor again; the
        // program then starts with that stream missing altogether.
        if (how.close_stdin) {
            close(0);
        }
        if (how.close_stdout) {
            close(1);
        }
        if (how.close_stderr) {
            close(2);
        }
        if (how.file_size_limit >= 0) {
            const auto limit = static_cast<rlim_t>(how.file_size_limit);
            // Soft and hard limit are the same, so an unprivileged program cannot raise it again.
            const rlimit size{limit, limit};
            // An ignored signal stays ignored across execve. With SIGXFSZ ignored, a write beyond
            // the limit fails with EFBIG; with the default action it ends the program.
            if (std::signal(SIGXFSZ, how.sigxfsz_ignored ? SIG_IGN : SIG_DFL) == SIG_ERR ||
                setrlimit(RLIMIT_FSIZE, &size) != 0) {
                _exit(127);
            }
        }
        // Comes before execve, so a relative program path is looked up from this folder and not
        // from that of the test.
        if (!how.working_directory.empty() && chdir(how.working_directory.c_str()) != 0) {
            _exit(127);
        }
        // Returns only on failure. The path is used as it stands, with no search through PATH.
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    return child;
}

// Waits for the child to end, a minute at most; then it is killed.
int wait_for(pid_t child)
{
    using clock = std::chrono::steady_clock;
    const auto deadline = clock::now() + std::chrono::minutes(1);
    int status = 0;
    for (;;) {
        // waitpid has no time limit of its own, so the child is polled without blocking, with a
        // pause of a millisecond between tries.
        const pid_t done = waitpid(child, &status, WNOHANG);
        if (done == child) {
            // This is the raw status; collect() takes it apart into exit code or signal.
            return status;
        }
        if (done < 0 && errno != EINTR) {
            broken("waitpid");
        }
        if (clock::now() > deadline) {
            kill(child, SIGKILL);
            // Reaps the killed child before throwing, so that no zombie is left behind.
            waitpid(child, &status, 0);
            throw std::runtime_error("the program did not end within a minute");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// How the child ended and what the checkers and the allocation wrappers
// left in the scratch folder.
void collect(int status, const scratch_dir& dir, bool leaks_checked, run_result& result)
{
    result.checked = leaks_checked;
    // Only one of exit_code and signal is set; the other keeps the value it had in the fresh
    // result.
    if (WIFEXITED(status)) {
        result.exit_code = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        result.signal = WTERMSIG(status);
    }
    for (const std::string& name : dir.entries()) {
        if (name.rfind("san.", 0) == 0 || name.rfind("vg.", 0) == 0) {
            // Child processes may leave reports of their own; they are joined in the order of
            // their names, since entries() sorts.
            result.checker_report += read_file(dir.file(name));
        } else if (name == "failalloc") {
            std::istringstream account(read_file(dir.file(name)));
            // The order is that in which the allocation wrappers write their account at exit. A
            // program built without them, or killed by a signal, leaves no such file, and the four
            // fields stay untouched.
            if (!(account >> result.allocations >> result.failed_allocations >> result.blocks_in_use >>
                  result.bytes_in_use)) {
                throw std::runtime_error("unreadable allocation account");
            }
        }
    }
}

// A pseudo-terminal that converts nothing on its way out, so that what the
// program writes arrives as it was written.
struct terminal {
    int master = -1;
    // Becomes -1 once read_all() has closed it, which keeps the destructor from closing the number
    // twice.
    int slave = -1;

    explicit terminal(int columns)
    {
        winsize size{};
        size.ws_col = static_cast<unsigned short>(columns);
        size.ws_row = 24;
        if (openpty(&master, &slave, nullptr, nullptr, &size) != 0) {
            broken("openpty");
        }
        termios mode{};
        if (tcgetattr(slave, &mode) != 0) {
            broken("tcgetattr");
        }
        // Raw mode switches off output processing, which would otherwise turn each "\n" into
        // "\r\n".
        cfmakeraw(&mode);
        if (tcsetattr(slave, TCSANOW, &mode) != 0) {
            broken("tcsetattr");
        }
        // openpty does not set close-on-exec, so both ends are marked here; the program is to hold
        // the terminal through its standard descriptors only.
        fcntl(master, F_SETFD, FD_CLOEXEC);
        fcntl(slave, F_SETFD, FD_CLOEXEC);
    }
    ~terminal()
    {
        close(master);
        if (slave >= 0) {
            close(slave);
        }
    }
    terminal(const terminal&) = delete;
    terminal& operator=(const terminal&) = delete;

    // Everything the program writes until it and every other holder of the
    // terminal have closed it.
    std::string read_all()
    {
        // As long as this process holds the slave end, reading the master never reports the end.
        // For the same reason run() closes its duplicates before it calls this.
        close(slave);
        slave = -1;
        std::string text;
        std::array<char, 4096> buffer{};
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        pollfd p{master, POLLIN, 0};
        while (std::chrono::steady_clock::now() < deadline) {
            // Waits a second at most, so that the deadline is looked at even when the program is
            // silent. When the deadline passes, the text so far is returned, and wait_for() deals
            // with a program still running.
            if (poll(&p, 1, 1000) == 0) {
                continue;
            }
            const ssize_t n = read(master, buffer.data(), buffer.size());
            if (n > 0) {
                text.append(buffer.data(), static_cast<std::size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                break;  // Linux says EIO once no process holds the other end
            }
        }
        return text;
    }
};

// The sum of the numbers in the valgrind lines that start with label, such as
// "definitely lost: 1,024 bytes in 2 blocks".
void add_valgrind_counts(const std::string& report, const std::string& label, std::size_t& bytes, std::size_t& blocks)
{
    static const std::regex line(R"(([\d,]+) bytes in ([\d,]+) blocks)");
    // Searching on from at + 1 finds the label again in later reports, so the counts of several
    // processes add up.
    for (std::size_t at = report.find(label); at != std::string::npos; at = report.find(label, at + 1)) {
        const std::string rest = report.substr(at, report.find('\n', at) - at);
        std::smatch match;
        if (std::regex_search(rest, match, line)) {
            auto number = [](std::string text) {
                // std::stoul stops at the first character that is no digit: "1,024" would give 1,
                // and without its comma gives 1024.
                text.erase(std::remove(text.begin(), text.end(), ','), text.end());
                return std::stoul(text);
            };
            bytes += number(match[1]);
            blocks += number(match[2]);
        }
    }
}

run_result run(const std::string& path, const run_options& options, bool traced)
{
    scratch_dir dir;
    std::string in_path = options.stdin_path;
    if (in_path.empty()) {
        in_path = dir.file("stdin");
        write_file(in_path, options.input);
    }
    const std::string out_path = options.stdout_path.empty() ? dir.file("stdout") : options.stdout_path;
    const std::string err_path = options.stderr_path.empty() ? dir.file("stderr") : options.stderr_path;
    std::optional<terminal> tty;
    if (options.stdout_on_terminal || options.stderr_on_terminal) {
        tty.emplace(options.terminal_columns);
    }
    const int in = open_file(in_path, O_RDONLY);
    // A duplicate, so that it can be closed below like a file, independently of the slave
    // descriptor that the terminal owns.
    const int out = options.stdout_on_terminal ? fcntl(tty->slave, F_DUPFD_CLOEXEC, 0)
                                               : open_file(out_path, O_WRONLY | O_CREAT | O_TRUNC);
    // Duplicating out makes both streams share one file offset, so their writes follow each other.
    // Opening the file a second time would let them overwrite each other.
    const int err = options.stderr_on_terminal ? fcntl(tty->slave, F_DUPFD_CLOEXEC, 0)
                    : options.stderr_to_stdout ? fcntl(out, F_DUPFD_CLOEXEC, 0)
                                               : open_file(err_path, O_WRONLY | O_CREAT | O_TRUNC);
    if (out < 0 || err < 0) {
        broken("dup");
    }
    const bool size_limit = options.file_size_limit >= 0;
    const bool memcheck =
        !options.without_memcheck && !preloads(options.env) &&
        under_memcheck(options.close_stdin || options.close_stdout || options.close_stderr, size_limit, traced);
    const pid_t child = start(path, options, memcheck, dir, {in, out, err});
    close(out);
    close(err);

    run_result result;
    result.failure_asked_for = failure_asked_for(options.env);
    std::string on_terminal;
    if (tty) {
        // Has to come before wait_for(): a program that fills the terminal's buffer blocks until
        // somebody reads.
        on_terminal = tty->read_all();
    }
    collect(wait_for(child), dir, leaks_checked(size_limit, memcheck), result);
    // The program shared the file's offset with the descriptor kept here.
    result.input_consumed = lseek(in, 0, SEEK_CUR);
    close(in);
    // With both streams on the terminal their texts cannot be told apart; everything goes to out
    // and err stays empty. Output sent to a path of the caller's is not read back.
    if (options.stdout_on_terminal) {
        result.out = on_terminal;
    } else if (options.stdout_path.empty()) {
        result.out = read_file(out_path);
    }
    if (options.stderr_on_terminal && !options.stdout_on_terminal) {
        result.err = on_terminal;
    } else if (!options.stderr_on_terminal && options.stderr_path.empty() && !options.stderr_to_stdout) {
        result.err = read_file(err_path);
    }
    return result;
}

}  // namespace

std::string read_file(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw std::runtime_error("cannot read " + path);
    }
    std::ostringstream text;
    // For an empty file this sets failbit on text, which does no harm: str() still returns the
    // empty string.
    text << file.rdbuf();
    return text.str();
}

void write_file(const std::string& path, const std::string& text)
{
    std::ofstream file(path, std::ios::binary);
    file << text;
    if (!file) {
        throw std::runtime_error("cannot write " + path);
    }
}

scratch_dir::scratch_dir()
{
    std::string pattern = temporary_folder() + "/lists-run-XXXXXX";
    // mkdtemp replaces the six X in place, so pattern holds the name of the new folder afterwards.
    if (mkdtemp(pattern.data()) == nullptr) {
        broken("mkdtemp");
    }
    path_ = pattern;
}

scratch_dir::~scratch_dir()
{
    std::error_code ignored;
    // The overload with an error code reports failure without throwing, as a destructor must not
    // let an exception out.
    std::filesystem::remove_all(path_, ignored);
}

std::vector<std::string> scratch_dir::entries() const
{
    std::vector<std::string> names;
    std::filesystem::directory_iterator entries(path_);
    std::transform(begin(entries), end(entries), std::back_inserter(names),
                   [](const auto& entry) { return entry.path().filename().string(); });
    // The order of a directory iterator is unspecified; sorting makes results the same from run to
    // run.
    std::sort(names.begin(), names.end());
    return names;
}

std::string temporary_folder()
{
    const char* tmp = std::getenv("TMPDIR");
    struct stat folder {};
    // Creating files in a folder takes both write and search permission. If any condition fails,
    // /tmp is used.
    const bool usable = tmp != nullptr && *tmp != '\0' && stat(tmp, &folder) == 0 && S_ISDIR(folder.st_mode) &&
                        access(tmp, W_OK | X_OK) == 0;
    return usable ? tmp : "/tmp";
}

run_result run_program(const std::string& path, const run_options& options)
{
    return run(path, options, false);
}

run_result run_program(const std::string& path, const std::string& input, const std::vector<std::string>& env)
{
    run_options options;
    options.input = input;
    options.env = env;
    return run_program(path, options);
}

struct spawned::scratch {
    scratch_dir dir;
};

spawned::spawned(const std::string& path, const run_options& options) : dir_(std::make_unique<scratch>())
{
    // This changes the whole test process and is not undone. Without it, send() to a program that
    // has ended would kill the tests; start() restores the default in the child.
    if (std::signal(SIGPIPE, SIG_IGN) == SIG_ERR) {
        broken("signal");
    }
    std::array<int, 2> to_child{};
    std::array<int, 2> from_child{};
    // With O_CLOEXEC the program does not inherit the write end of its own standard input, which
    // would keep it from ever seeing the end of input.
    if (pipe2(to_child.data(), O_CLOEXEC) != 0 || pipe2(from_child.data(), O_CLOEXEC) != 0) {
        broken("pipe");
    }
    const int err = options.stderr_to_stdout ? fcntl(from_child[1], F_DUPFD_CLOEXEC, 0)
                                             : open_file(dir_->dir.file("stderr"), O_WRONLY | O_CREAT | O_TRUNC);
    if (err < 0) {
        broken("dup");
    }
    const bool memcheck = !options.without_memcheck && !preloads(options.env) && under_memcheck(false, false, false);
    merged_ = options.stderr_to_stdout;
    leaks_checked_ = leaks_checked(false, memcheck);
    failure_asked_for_ = failure_asked_for(options.env);
    pid_ = start(path, options, memcheck, dir_->dir, {to_child[0], from_child[1], err});
    // The child's ends must be closed here: while this process holds the write end, reading the
    // program's output never comes to an end.
    close(to_child[0]);
    close(from_child[1]);
    close(err);
    to_stdin_ = to_child[1];
    from_stdout_ = from_child[0];
}

spawned::~spawned()
{
    if (to_stdin_ >= 0) {
        close(to_stdin_);
    }
    if (from_stdout_ >= 0) {
        close(from_stdout_);
    }
    // Still positive only if wait() has not reaped the child; then the program is killed, so that
    // none outlives its test.
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
}

::testing::AssertionResult spawned::send(const std::string& text) const
{
    // A single write: one that takes only part of the text counts as failure, as does an error,
    // which shows as -1 in the message.
    const ssize_t n = write(to_stdin_, text.data(), text.size());
    if (n != static_cast<ssize_t>(text.size())) {
        return ::testing::AssertionFailure()
               << "the program took " << n << " of the " << text.size() << " bytes of \"" << text << "\"";
    }
    return ::testing::AssertionSuccess();
}

std::string spawned::read_until(const std::string& text)
{
    std::string seen;
    pollfd p{from_stdout_, POLLIN, 0};
    // The five seconds apply to each wait for more output, not to the whole call. The search
    // covers all that was seen, so a text split over two reads is found. On silence, end or error
    // the text so far is returned, and the caller has to check it. Bytes after the match are part
    // of it and will be missing from wait().
    while (seen.find(text) == std::string::npos && poll(&p, 1, 5000) > 0) {
        std::array<char, 256> buffer{};
        const ssize_t n = read(from_stdout_, buffer.data(), buffer.size());
        if (n <= 0) {
            break;
        }
        seen.append(buffer.data(), static_cast<std::size_t>(n));
    }
    return seen;
}

void spawned::close_stdout()
{
    close(from_stdout_);
    // Tells wait() and the destructor that there is nothing left to read or close.
    from_stdout_ = -1;
}

run_result spawned::wait()
{
    // The program sees the end of its input here, which one that reads to the end needs before it
    // can finish.
    close(to_stdin_);
    to_stdin_ = -1;
    run_result result;
    result.failure_asked_for = failure_asked_for_;
    std::array<char, 4096> buffer{};
    for (ssize_t n = 0; from_stdout_ >= 0 && (n = read(from_stdout_, buffer.data(), buffer.size())) != 0;) {
        if (n < 0 && errno != EINTR) {
            broken("read");
        }
        // An interrupted read gives -1, which counts as no bytes, and the loop tries again.
        result.out.append(buffer.data(), static_cast<std::size_t>(std::max<ssize_t>(n, 0)));
    }
    if (from_stdout_ >= 0) {
        close(from_stdout_);
        from_stdout_ = -1;
    }
    const int status = wait_for(pid_);
    // The child is reaped and its number may be given to another process, so the destructor must
    // not send a signal to it.
    pid_ = -1;
    collect(status, dir_->dir, leaks_checked_, result);
    if (!merged_) {
        result.err = read_file(dir_->dir.file("stderr"));
    }
    return result;
}

std::optional<traced_run> traced_writes(const std::string& path, int fd, const std::string& input)
{
    const std::string strace = "/usr/bin/strace";
    if (access(strace.c_str(), X_OK) != 0) {
        return std::nullopt;
    }
    scratch_dir dir;
    run_options options;
    // -xx prints every byte in hexadecimal, which spares the parser other escapes. Of a write
    // longer than the 100000 given to -s, strace shows only the beginning.
    options.args = {"-qq", "-xx",         "-s", "100000",          "-e", "trace=write",
                    "-e",  "signal=none", "-o", dir.file("trace"), path};
    options.input = input;
    options.env = {"ASAN_OPTIONS=detect_leaks=0"};  // LeakSanitizer cannot run under ptrace
    traced_run traced;
    // strace ends with the exit code of the program it traced, so this is the program's own.
    traced.exit_code = run(strace, options, true).exit_code;

    // Lines look like: write(1, "\x30\x0a", 2) = 2
    std::istringstream trace(read_file(dir.file("trace")));
    const std::string prefix = "write(" + std::to_string(fd) + ", \"";
    for (std::string line; std::getline(trace, line);) {
        if (line.rfind(prefix, 0) != 0) {
            continue;
        }
        std::string data;
        // Each byte takes four characters, a backslash, x and two digits; the closing quote ends
        // the loop. The \x30\x0a of the line above becomes "0" and a newline.
        for (std::size_t i = prefix.size(); i + 3 < line.size() && line.compare(i, 2, "\\x") == 0; i += 4) {
            data.push_back(static_cast<char>(std::stoi(line.substr(i + 2, 2), nullptr, 16)));
        }
        // One entry for each call, so a test can see how output was divided. The result after the
        // equals sign is not looked at, so failed writes are listed too.
        traced.writes.push_back(data);
    }
    return traced;
}

::testing::AssertionResult no_memory_errors(const run_result& result)
{
    const std::string& report = result.checker_report;
    // Leaks are not findings here: a LeakSanitizer report matches none of these texts and is left
    // to leaks_exactly().
    if (report.find("ERROR: AddressSanitizer") != std::string::npos ||
        report.find("runtime error") != std::string::npos ||
        (report.find("ERROR SUMMARY:") != std::string::npos &&
         report.find("ERROR SUMMARY: 0 errors") == std::string::npos)) {
        return ::testing::AssertionFailure() << "memory checker findings:\n" << report;
    }
    // Without this, a test that asks for the failure of the 50th allocation would pass unnoticed
    // on a program that makes only 10.
    if (result.failure_asked_for && result.failed_allocations == 0) {
        return ::testing::AssertionFailure()
               << "an allocation was to fail, but none of the " << result.allocations << " allocations of the run did";
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult leaks_exactly(const run_result& result, std::size_t blocks, std::size_t block_size)
{
    if (::testing::AssertionResult errors = no_memory_errors(result); !errors) {
        return errors;
    }
    const auto expected_bytes = static_cast<long>(blocks * block_size);
    // The wrappers' account is compared on its own, before the checker's: 2 blocks of 24 bytes
    // call for 2 blocks and 48 bytes. A negative allocation count skips the comparison.
    if (result.allocations >= 0 &&
        (result.blocks_in_use != static_cast<long>(blocks) || result.bytes_in_use != expected_bytes)) {
        return ::testing::AssertionFailure()
               << "the allocation wrappers count " << result.bytes_in_use << " bytes in " << result.blocks_in_use
               << " blocks still allocated, expected " << expected_bytes << " bytes in " << blocks;
    }

    const std::string& report = result.checker_report;
    std::size_t leaked_bytes = 0;
    std::size_t leaked_blocks = 0;
    static const std::regex summary(R"(SUMMARY: AddressSanitizer: (\d+) byte\(s\) leaked in (\d+) allocation\(s\))");
    std::smatch match;
    if (std::regex_search(report, match, summary)) {
        leaked_bytes = std::stoul(match[1]);
        leaked_blocks = std::stoul(match[2]);
    } else if (report.find("HEAP SUMMARY:") != std::string::npos) {
        // Reachable blocks are included, as the question is what was still allocated at exit, not
        // only what was lost.
        for (const char* label : {"definitely lost:", "indirectly lost:", "possibly lost:", "still reachable:"}) {
            add_valgrind_counts(report, label, leaked_bytes, leaked_blocks);
        }
    } else if (!report.empty()) {
        return ::testing::AssertionFailure() << "unexpected memory checker output:\n" << report;
    }
    // An empty report leaves both counts at 0, so a checked run passes only if no leak was
    // expected. Without a checker the comparison above has to suffice.
    if (!result.checked || (leaked_blocks == blocks && leaked_bytes == blocks * block_size)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "the memory checker found " << leaked_bytes << " bytes in " << leaked_blocks
                                         << " blocks still allocated, expected " << blocks * block_size << " bytes in "
                                         << blocks << ":\n"
                                         << report;
}

std::string latin2_locales()
{
    // The locale is compiled on the first call only; later calls get the same folder, which is
    // removed when the test process exits. A null pointer is remembered as well, so a failed
    // attempt is not repeated.
    static const std::unique_ptr<scratch_dir> folder = []() -> std::unique_ptr<scratch_dir> {
        if (access("/usr/share/i18n/locales/pl_PL", R_OK) != 0) {
            return nullptr;
        }
        auto made = std::make_unique<scratch_dir>();
        run_options options;
        options.args = {"-i", "pl_PL", "-f", "ISO-8859-2", made->file("pl_PL.ISO-8859-2")};
        options.without_memcheck = true;
        for (const char* localedef : {"/usr/bin/localedef", "/usr/sbin/localedef"}) {
            if (access(localedef, X_OK) == 0 && run_program(localedef, options).exit_code == 0) {
                return made;
            }
        }
        return nullptr;
    }();
    return folder ? folder->path() : "";
}

std::vector<std::string> failing_inside(const std::string& function)
{
    // An empty list tells the caller that this cannot be done here: the sanitizer brings its own
    // malloc, which the preloaded one would clash with.
    if (sanitized()) {
        return {};
    }
    std::vector<std::string> env = preloading(FAILING_INSIDE);
    // The text is passed on unchanged, so "mmap:2" picks the second call alone.
    env.push_back("LISTS_FAIL_INSIDE=" + function);
    return env;
}

std::string quoted_as_said(const std::string& arg)
{
    // A backslash counts as plain, since it means itself between ordinary single quotes; only in
    // the $'...' form below is it doubled.
    const bool plain = std::all_of(arg.begin(), arg.end(), [](char c) { return c >= ' ' && c <= '~' && c != '\''; });
    if (plain) {
        return "'" + arg + "'";
    }
    std::string quoted = "$'";
    for (const char c : arg) {
        // char may be signed, and the shifts below need the value from 0 to 255.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n' || c == '\t' || c == '\r') {
            quoted += c == '\n' ? "\\n" : c == '\t' ? "\\t" : "\\r";
        } else if (c == '\\' || c == '\'') {
            quoted += std::string("\\") + c;
        } else if (byte >= ' ' && byte <= '~') {
            quoted += c;
        } else {
            // Always three octal digits, so that a digit following in the text is not taken for
            // part of the escape. Byte 0xb1, 177, gives 2, 6 and 1: \261.
            quoted += {'\\', static_cast<char>('0' + (byte >> 6U)), static_cast<char>('0' + ((byte >> 3U) & 7U)),
                       static_cast<char>('0' + (byte & 7U))};
        }
    }
    return quoted + "'";
}

std::string said_with(const std::string& text, const std::string& placeholder, const std::string& value)
{
    std::string said;
    std::size_t from = 0;
    // Takes the quoted parts one by one and requotes those that hold the placeholder. With FILE as
    // placeholder and a'b as value, cannot open 'FILE' becomes cannot open $'a\'b'.
    for (std::size_t open = text.find('\''); open != std::string::npos; open = text.find('\'', from)) {
        const std::size_t close = text.find('\'', open + 1);
        if (close == std::string::npos) {
            // A quote without a partner, such as an apostrophe, ends the search; the rest is
            // copied unchanged by the return.
            break;
        }
        std::string arg = text.substr(open + 1, close - open - 1);
        said += text.substr(from, open - from);
        if (arg.find(placeholder) == std::string::npos) {
            said += text.substr(open, close + 1 - open);
        } else {
            // Goes on behind the inserted value, so a value that contains the placeholder is not
            // replaced again without end.
            for (std::size_t at = arg.find(placeholder); at != std::string::npos;
                 at = arg.find(placeholder, at + value.size())) {
                arg.replace(at, placeholder.size(), value);
            }
            said += quoted_as_said(arg);
        }
        from = close + 1;
    }
    return said + text.substr(from);
}

std::vector<std::string> preloading(const std::string& library)
{
    // The dynamic loader splits LD_PRELOAD at spaces and colons, with no
    // escape: the library is named alone and found through
    // LD_LIBRARY_PATH, which is split at colons only, so that a build
    // folder with spaces works.
    const std::filesystem::path path(library);
    // "/b/my build/x.so" gives LD_PRELOAD=x.so and LD_LIBRARY_PATH=/b/my build. As start()
    // replaces entries of the same name, an inherited LD_LIBRARY_PATH is lost to the program.
    return {"LD_PRELOAD=" + path.filename().string(), "LD_LIBRARY_PATH=" + path.parent_path().string()};
}

std::vector<listed_program> programs_listed(const std::string& entries)
{
    std::vector<listed_program> found;
    std::istringstream in(entries);
    for (std::string entry; std::getline(in, entry, '|');) {
        const std::string::size_type equals = entry.find('=');
        // Splits at the first equals sign, so the second part may contain others: "a=/x=1|b=/y"
        // gives a with /x=1 and b with /y. Without one, npos + 1 wraps to 0 and both fields get
        // the whole entry.
        found.push_back({entry.substr(0, equals), entry.substr(equals + 1)});
    }
    return found;
}
