#include "run.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <stdexcept>

namespace {

bool sanitized()
{
#ifdef LISTS_SANITIZED
    return true;
#else
    return false;
#endif
}

bool memcheck()
{
    const char* value = std::getenv("LISTS_TEST_MEMCHECK");
    return value != nullptr && *value != '\0' && std::string(value) != "0";
}

// The sum of the numbers in the valgrind lines that start with label, such as
// "definitely lost: 1,024 bytes in 2 blocks".
void add_valgrind_counts(const std::string& report, const std::string& label, std::size_t& bytes, std::size_t& blocks)
{
    static const std::regex line(R"(([\d,]+) bytes in ([\d,]+) blocks)");
    for (std::size_t at = report.find(label); at != std::string::npos; at = report.find(label, at + 1)) {
        const std::string rest = report.substr(at, report.find('\n', at) - at);
        std::smatch match;
        if (std::regex_search(rest, match, line)) {
            auto number = [](std::string text) {
                text.erase(std::remove(text.begin(), text.end(), ','), text.end());
                return static_cast<std::size_t>(std::stoul(text));
            };
            bytes += number(match[1]);
            blocks += number(match[2]);
        }
    }
}

void write_file(const std::string& path, const std::string& text)
{
    std::ofstream file(path, std::ios::binary);
    file << text;
    if (!file) {
        throw std::runtime_error("cannot write " + path);
    }
}

// A scratch folder that removes itself and what it holds.
class scratch_dir {
public:
    scratch_dir()
    {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp != nullptr ? tmp : "/tmp") + "/lists-run-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("mkdtemp: " + std::string(std::strerror(errno)));
        }
        path_ = pattern;
    }
    ~scratch_dir()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    scratch_dir(const scratch_dir&) = delete;
    scratch_dir& operator=(const scratch_dir&) = delete;

    std::string file(const std::string& name) const { return path_ + "/" + name; }

    std::vector<std::string> entries() const
    {
        std::vector<std::string> names;
        std::filesystem::directory_iterator entries(path_);
        std::transform(begin(entries), end(entries), std::back_inserter(names),
                       [](const auto& entry) { return entry.path().filename().string(); });
        return names;
    }

private:
    std::string path_;
};

}  // namespace

std::string read_file(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        ADD_FAILURE() << "cannot read " << path;
        return {};
    }
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

run_result run_program(const std::string& path, const run_options& options)
{
    scratch_dir dir;
    write_file(dir.file("stdin"), options.input);

    // Later entries replace earlier ones of the same name: the test's own
    // entries win over the sanitizer settings, which win over the inherited.
    std::vector<std::string> added;
    if (sanitized()) {
        // Reports go to files of their own, so that standard error is
        // compared as the program wrote it; leaks are judged by leaks_exactly,
        // from the roots that outlive main only.
        added.push_back("ASAN_OPTIONS=detect_leaks=1:log_path=" + dir.file("san"));
        added.push_back("LSAN_OPTIONS=exitcode=0:use_stacks=0:use_registers=0");
        added.push_back("UBSAN_OPTIONS=print_stacktrace=1:log_path=" + dir.file("san"));
    }
    added.insert(added.end(), options.env.begin(), options.env.end());
    std::vector<std::string> env;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        env.emplace_back(*entry);
    }
    for (const std::string& entry : added) {
        const std::string name = entry.substr(0, entry.find('=') + 1);
        env.erase(std::remove_if(env.begin(), env.end(), [&](const std::string& e) { return e.rfind(name, 0) == 0; }),
                  env.end());
        env.push_back(entry);
    }
    std::vector<char*> envp(env.size() + 1, nullptr);
    std::transform(env.begin(), env.end(), envp.begin(), [](std::string& entry) { return entry.data(); });

    const bool under_memcheck = options.memcheck && memcheck();
    std::vector<std::string> command;
    if (under_memcheck) {
        command = {"/usr/bin/valgrind", "--error-exitcode=99", "--leak-check=full", "--errors-for-leak-kinds=none",
                   "--log-file=" + dir.file("vg.%p")};
    }
    command.push_back(path);
    command.insert(command.end(), options.args.begin(), options.args.end());
    std::vector<char*> argv(command.size() + 1, nullptr);
    std::transform(command.begin(), command.end(), argv.begin(), [](std::string& arg) { return arg.data(); });

    const std::string out_path = options.stdout_path.empty() ? dir.file("stdout") : options.stdout_path;
    const std::string err_path = options.stderr_path.empty() ? dir.file("stderr") : options.stderr_path;

    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) {
        throw std::runtime_error("fork: " + std::string(std::strerror(errno)));
    }
    if (child == 0) {
        const int in = open(dir.file("stdin").c_str(), O_RDONLY);
        const int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (in < 0 || out < 0 || err < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) {
            _exit(127);
        }
        if (options.close_stdout) {
            close(1);
        }
        if (options.close_stderr) {
            close(2);
        }
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            throw std::runtime_error("waitpid: " + std::string(std::strerror(errno)));
        }
    }

    run_result result;
    result.checked = sanitized() || under_memcheck;
    if (options.stdout_path.empty()) {
        result.out = read_file(out_path);
    }
    if (options.stderr_path.empty()) {
        result.err = read_file(err_path);
    }
    if (WIFEXITED(status)) {
        result.exit_code = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        result.signal = WTERMSIG(status);
    }
    for (const std::string& name : dir.entries()) {
        if (name.rfind("san.", 0) == 0 || name.rfind("vg.", 0) == 0) {
            result.checker_report += read_file(dir.file(name));
        }
    }
    return result;
}

run_result run_program(const std::string& path, const std::string& input, const std::vector<std::string>& env)
{
    run_options options;
    options.input = input;
    options.env = env;
    return run_program(path, options);
}

std::optional<std::vector<std::string>> traced_writes(const std::string& path, int fd)
{
    const std::string strace = "/usr/bin/strace";
    if (access(strace.c_str(), X_OK) != 0) {
        return std::nullopt;
    }
    scratch_dir dir;
    run_options options;
    options.args = {"-qq", "-xx",         "-s", "100000",          "-e", "trace=write",
                    "-e",  "signal=none", "-o", dir.file("trace"), path};
    options.env = {"ASAN_OPTIONS=detect_leaks=0"};  // LeakSanitizer cannot run under ptrace
    options.memcheck = false;
    const run_result r = run_program(strace, options);
    EXPECT_EQ(r.exit_code, 0) << r.err;

    // Lines look like: write(1, "\x30\x0a", 2) = 2
    std::vector<std::string> writes;
    std::istringstream trace(read_file(dir.file("trace")));
    const std::string prefix = "write(" + std::to_string(fd) + ", \"";
    for (std::string line; std::getline(trace, line);) {
        if (line.rfind(prefix, 0) != 0) {
            continue;
        }
        std::string data;
        for (std::size_t i = prefix.size(); i + 3 < line.size() && line.compare(i, 2, "\\x") == 0; i += 4) {
            data.push_back(static_cast<char>(std::stoi(line.substr(i + 2, 2), nullptr, 16)));
        }
        writes.push_back(data);
    }
    return writes;
}

long allocation_count(const std::string& path, const std::string& input)
{
    scratch_dir dir;
    run_options options;
    options.input = input;
    options.env = {"FAILALLOC_COUNT=" + dir.file("count")};
    options.memcheck = false;
    const run_result r = run_program(path, options);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    const std::string count = read_file(dir.file("count"));
    return count.empty() ? -1 : std::stol(count);
}

::testing::AssertionResult no_memory_errors(const run_result& result)
{
    const std::string& report = result.checker_report;
    if (report.find("ERROR: AddressSanitizer") != std::string::npos ||
        report.find("runtime error") != std::string::npos ||
        (report.find("ERROR SUMMARY:") != std::string::npos &&
         report.find("ERROR SUMMARY: 0 errors") == std::string::npos)) {
        return ::testing::AssertionFailure() << "memory checker findings:\n" << report;
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult leaks_exactly(const run_result& result, std::size_t blocks, std::size_t block_size)
{
    const std::string& report = result.checker_report;
    if (::testing::AssertionResult errors = no_memory_errors(result); !errors) {
        return errors;
    }
    std::size_t leaked_bytes = 0;
    std::size_t leaked_blocks = 0;
    static const std::regex summary(R"(SUMMARY: AddressSanitizer: (\d+) byte\(s\) leaked in (\d+) allocation\(s\))");
    std::smatch match;
    if (std::regex_search(report, match, summary)) {
        leaked_bytes = std::stoul(match[1]);
        leaked_blocks = std::stoul(match[2]);
    } else if (report.find("HEAP SUMMARY:") != std::string::npos) {
        for (const char* label : {"definitely lost:", "indirectly lost:", "possibly lost:", "still reachable:"}) {
            add_valgrind_counts(report, label, leaked_bytes, leaked_blocks);
        }
    } else if (!report.empty()) {
        return ::testing::AssertionFailure() << "unexpected memory checker output:\n" << report;
    }
    if (!result.checked || (leaked_blocks == blocks && leaked_bytes == blocks * block_size)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "leaked " << leaked_bytes << " bytes in " << leaked_blocks
                                         << " allocations, expected " << blocks * block_size << " bytes in " << blocks
                                         << ":\n"
                                         << report;
}
