// The manual pages and the README checked against the programs: every
// message a page quotes is one that its program writes on standard error,
// and every one it writes is quoted; the exit statuses and their conditions
// are those of real runs; every example that shows a command and its output
// is run and its output compared, byte for byte.
#include "elem_int.h"
#include "named_case.h"
#include "narration.h"
#include "run.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

std::vector<std::string> lines_of(const std::string& path)
{
    std::istringstream file(read_file(path));
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) {
        lines.push_back(line);
    }
    return lines;
}

void append_utf8(std::string& text, unsigned long code)
{
    if (code < 0x80) {
        text.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        text.push_back(static_cast<char>(0xc0 | (code >> 6)));
        text.push_back(static_cast<char>(0x80 | (code & 0x3f)));
    } else {
        text.push_back(static_cast<char>(0xe0 | (code >> 12)));
        text.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3f)));
        text.push_back(static_cast<char>(0x80 | (code & 0x3f)));
    }
}

// The text of a line of roff source, with the escapes that the pages use;
// any other escape is a mistake of the page.
std::string unescaped(const std::string& roff)
{
    std::string text;
    for (std::size_t i = 0; i < roff.size(); ++i) {
        if (roff[i] != '\\') {
            text.push_back(roff[i]);
            continue;
        }
        const std::string rest = roff.substr(i + 1);
        if (rest.rfind('e', 0) == 0) {
            text.push_back('\\');
            i += 1;
        } else if (rest.rfind('&', 0) == 0) {
            i += 1;
        } else if (rest.rfind('-', 0) == 0) {
            text.push_back('-');
            i += 1;
        } else if (rest.rfind("(aq", 0) == 0) {
            text.push_back('\'');
            i += 3;
        } else if (rest.rfind("[u", 0) == 0 && rest.size() >= 7 && rest[6] == ']') {
            append_utf8(text, std::stoul(rest.substr(2, 4), nullptr, 16));
            i += 7;
        } else {
            throw std::runtime_error("an escape the check does not know: " + roff);
        }
    }
    return text;
}

// A manual page as the lines of each of its sections.
struct page {
    std::string name;
    std::string os;
    std::map<std::string, std::vector<std::string>> sections;
};

// The file of a page: NAME.1 for a program's, else the name as given.
std::string page_file(const std::string& name)
{
    return name.find('.') == std::string::npos ? name + ".1" : name;
}

page read_page(const std::string& name)
{
    page p;
    p.name = name;
    std::vector<std::string>* section = nullptr;
    for (const std::string& line : lines_of(std::string(PAGES) + "/" + page_file(name))) {
        if (line.rfind(".Os ", 0) == 0) {
            p.os = line.substr(4);
        } else if (line.rfind(".Sh ", 0) == 0) {
            section = &p.sections[line.substr(4)];
        } else if (section != nullptr) {
            section->push_back(line);
        }
    }
    return p;
}

// Every line of a page's sections, in their order on the page.
std::vector<std::string> all_lines(const page& p)
{
    return lines_of(std::string(PAGES) + "/" + page_file(p.name));
}

// The argument of a macro line: a quoted string, or the rest of the line.
std::string argument(const std::string& rest)
{
    if (rest.empty() || rest[0] != '"') {
        return unescaped(rest);
    }
    std::string text;
    for (std::size_t i = 1; i < rest.size(); ++i) {
        if (rest[i] == '"' && i + 1 < rest.size() && rest[i + 1] == '"') {
            text.push_back('"');
            ++i;
        } else if (rest[i] == '"') {
            break;
        } else {
            text.push_back(rest[i]);
        }
    }
    return unescaped(text);
}

// Every message the page quotes: the items of its lists that are quoted.
std::set<std::string> quoted_messages(const page& p)
{
    std::set<std::string> messages;
    for (const auto& [name, lines] : p.sections) {
        for (const std::string& line : lines) {
            if (line.rfind(".It Ql ", 0) == 0) {
                messages.insert(argument(line.substr(7)));
            }
        }
    }
    return messages;
}

// EXIT STATUS: each status of the outer list with the conditions of the
// lists inside it, one line of text each.
std::map<int, std::set<std::string>> exit_conditions(const page& p)
{
    std::map<int, std::set<std::string>> conditions;
    int depth = 0;
    int status = -1;
    bool condition_follows = false;
    for (const std::string& line : p.sections.at("EXIT STATUS")) {
        if (line.rfind(".Bl", 0) == 0) {
            ++depth;
        } else if (line.rfind(".El", 0) == 0) {
            --depth;
        } else if (depth == 1 && line.rfind(".It ", 0) == 0) {
            status = std::stoi(line.substr(4));
            conditions[status];
        } else if (depth == 2 && line == ".It") {
            condition_follows = true;
        } else if (condition_follows) {
            conditions[status].insert(unescaped(line));
            condition_follows = false;
        }
    }
    return conditions;
}

// A command shown with its output; or a file that a page shows and names,
// for the commands after it (command empty, output its text).
struct example {
    std::string command;
    std::string output;
    std::string file{};
};

// The commands of the literal displays of the given lines: each line
// "$ command", then the lines it writes, if any.
std::vector<example> examples(const std::vector<std::string>& lines, const std::string& start, const std::string& end,
                              bool roff)
{
    std::vector<example> found;
    bool in_display = false;
    bool commands = false;
    std::string text;  // of the last display without commands
    static const std::regex source_file(R"(^\.Pa ([^ ]+\.(cpp|h|c))\b)");
    for (const std::string& raw : lines) {
        std::smatch named;
        if (!in_display && std::regex_search(raw, named, source_file) && !text.empty()) {
            found.push_back({"", text, named[1].str()});
            text.clear();
        }
        if (!in_display) {
            in_display = raw.rfind(start, 0) == 0;
            if (in_display) {
                commands = false;
                text.clear();
            }
            continue;
        }
        if (raw == end) {
            in_display = false;
            if (commands) {
                text.clear();
            }
            continue;
        }
        const std::string line = roff ? unescaped(raw) : raw;
        if (line.rfind("$ ", 0) == 0) {
            found.push_back({line.substr(2), ""});
            commands = true;
        } else if (commands) {
            found.back().output += line + "\n";
        } else {
            text += line + "\n";
        }
    }
    return found;
}

// Runs a command as a user at a UTF-8 terminal of 80 columns would, the
// programs found on PATH, and gives what the terminal shows.
run_result run_shown(const std::string& command, const std::string& folder, bool installed = false)
{
    run_options options;
    options.args = {"-c", command};
    const char* path = std::getenv("PATH");
    options.env = {"PATH=" + std::string(PROGRAM_FOLDERS) + ":" + (path != nullptr ? path : "/usr/bin:/bin"),
                   "LC_ALL=C.UTF-8", "COLUMNS"};
    if (*LINK_FLAG != '\0') {
        // A crash shown is the program's own, as without the sanitizers.
        options.env.emplace_back("ASAN_OPTIONS=handle_segv=0:detect_leaks=0");
    }
    if (installed) {
        options.env.insert(options.env.end(),
                           {"PKG_CONFIG_PATH=usr/" INSTALL_LIBDIR "/pkgconfig", "PKG_CONFIG_LIBDIR"});
    }
    options.stdout_on_terminal = true;
    options.stderr_on_terminal = true;
    options.working_directory = folder;
    // bash, the shell of a user's terminal: the commands may use its braces.
    return run_program("/bin/bash", options);
}

// A scratch folder whose build/ is the build tree, as in a clone after the
// Quick start.
class clone_like {
public:
    clone_like()
    {
        std::string pattern = temporary_folder() + "/lists-docs-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("mkdtemp " + pattern + ": " + std::strerror(errno));
        }
        path_ = pattern;
        std::filesystem::create_directory_symlink(BUILD_DIR, path_ / "build");
    }
    ~clone_like()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    clone_like(const clone_like&) = delete;
    clone_like& operator=(const clone_like&) = delete;
    std::string path() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

// The README's clone after the Quick start: the sources beside build/.
void lay_out_clone(const std::string& folder)
{
    for (const auto& entry : std::filesystem::directory_iterator(SOURCE_DIR)) {
        const std::string name = entry.path().filename().string();
        const std::filesystem::path link = std::filesystem::path(folder) / name;
        if (name != ".git" && name.rfind("build", 0) != 0 && !std::filesystem::exists(link)) {
            std::filesystem::create_symlink(entry.path(), link);
        }
    }
}

std::string quoted_for_shell(const std::string& text)
{
    std::string quoted = "'";
    for (const char c : text) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

// An install of the build tree, made once, for the commands that name the
// installed files.
std::string installed_tree()
{
    struct tree {
        std::string path;
        tree()
        {
            std::string pattern = temporary_folder() + "/lists-docs-install-XXXXXX";
            if (mkdtemp(pattern.data()) == nullptr) {
                throw std::runtime_error("mkdtemp failed");
            }
            path = pattern;
            run_options install;
            install.args = {"--install", BUILD_DIR, "--prefix", path + "/DIR"};
            const run_result r = run_program(CMAKE_COMMAND, install);
            if (r.exit_code != 0) {
                throw std::runtime_error("cmake --install failed: " + r.out + r.err);
            }
        }
        ~tree()
        {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
        tree(const tree&) = delete;
        tree& operator=(const tree&) = delete;
    };
    static const tree made;
    return made.path + "/DIR";
}

// The pages' commands are those of a user of the Debian package: they run
// against an install of this build, seen as usr/ in their folder, its
// pkg-config files found there; the objects of a sanitizer build link with
// the sanitizers' runtime (and, for a C program, the C++ runtime).
const std::string debian_libdir = "/usr/lib/x86_64-linux-gnu/";

std::string against_this_build(std::string command)
{
    for (std::size_t at = command.find(debian_libdir); at != std::string::npos; at = command.find(debian_libdir)) {
        command.replace(at, debian_libdir.size(), "usr/" INSTALL_LIBDIR "/");
    }
    if (*LINK_FLAG != '\0' && command.rfind("c++ ", 0) == 0) {
        command.insert(3, std::string(" ") + LINK_FLAG);
    } else if (*LINK_FLAG != '\0' && command.rfind("cc ", 0) == 0) {
        // The sanitizers' checks of the library's C++ need the C++ runtime.
        command.insert(2, std::string(" ") + LINK_FLAG);
        command += " -lstdc++";
    }
    return command;
}

void check_made(const std::string& made);

// Runs the commands in order, as one session in one folder: each writes
// what is shown after it, byte for byte; one that shows nothing succeeds,
// and a program it makes runs as the one it stands for.
// What the README's commands leave at the top of a clone, beside the
// sources: each is ignored by the project's .gitignore, so that a reader's
// clone stays clean (asked of git, where it is installed).
void expect_left_ignored(const std::string& folder)
{
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (!entry.is_symlink()) {
            left.push_back(entry.path().filename().string());
        }
    }
    if (left.empty() || run_shown("command -v git", folder).exit_code != 0) {
        return;
    }
    const clone_like repository;
    std::filesystem::copy_file(std::string(SOURCE_DIR) + "/.gitignore", repository.path() + "/.gitignore");
    std::string names;
    for (const std::string& name : left) {
        const std::filesystem::path path = std::filesystem::path(repository.path()) / name;
        if (std::filesystem::is_directory(std::filesystem::path(folder) / name)) {
            std::filesystem::create_directory(path);
        } else {
            write_file(path.string(), "");
        }
        names += " " + quoted_for_shell(name);
    }
    const run_result ignored =
        run_shown("git init -q && git -c core.excludesFile=/dev/null check-ignore --" + names, repository.path());
    for (const std::string& name : left) {
        EXPECT_NE(ignored.out.find(name + "\n"), std::string::npos)
            << name << ", left by the README's commands, is not in .gitignore";
    }
}

void check_examples(const std::vector<example>& shown, std::size_t at_least, bool in_clone = true)
{
    EXPECT_GE(shown.size(), at_least);
    const clone_like folder;
    if (in_clone) {
        lay_out_clone(folder.path());
    } else {
        std::filesystem::create_directory_symlink(installed_tree(), std::filesystem::path(folder.path()) / "usr");
    }
    for (const example& e : shown) {
        if (!e.file.empty()) {
            write_file(folder.path() + "/" + e.file, e.output);
            continue;
        }
        SCOPED_TRACE(e.command);
        const std::string command = in_clone ? e.command : against_this_build(e.command);
        const run_result r = run_shown(command, folder.path(), !in_clone);
        EXPECT_EQ(r.out, e.output);
        if (e.output.empty()) {
            EXPECT_EQ(r.exit_code, 0);
            static const std::regex output(R"((^| )-o ([^ ]+))");
            std::smatch made;
            if (std::regex_search(command, made, output)) {
                check_made(folder.path() + "/" + made[2].str());
            }
        }
    }
    if (in_clone) {
        expect_left_ignored(folder.path());
    }
}

// A run that makes a program write messages or end with a status.
struct run_of {
    const char* path = nullptr;
    std::vector<std::string> args{};
    std::string input{};
    std::vector<std::string> env{};
    std::string stdin_path{};
    std::string stdout_path{};
    std::string stderr_path{};
    bool preloads = false;  // makes the C library's allocations fail, which a sanitizer build cannot
    // The folder the run starts in, where the file names it is given that are
    // not absolute lead; when empty, a scratch folder of its own, removed
    // after the run, so that what it writes there is no other run's.
    std::string folder{};
};

// Whether the build can run a run that preloads.
bool can_run(const run_of& how)
{
    return !how.preloads || !failing_inside("mmap").empty();
}

run_result run(const run_of& how, bool on_terminal = false)
{
    run_options options;
    options.args = how.args;
    options.input = how.input;
    options.env = how.env;
    options.env.emplace_back("LC_ALL=C.UTF-8");
    options.stdin_path = how.stdin_path;
    options.stdout_path = how.stdout_path;
    options.stderr_path = how.stderr_path;
    options.stderr_on_terminal = on_terminal;
    const scratch_dir scratch;
    options.working_directory = how.folder.empty() ? scratch.path() : how.folder;
    return run_program(how.path, options);
}

// The lines a run writes on standard error, as a page quotes them: the
// argument of a usage error, the file of an option, the reason of a failure
// and every number stand as "...".
std::set<std::string> messages_of(const run_of& how, bool on_terminal)
{
    const run_result r = run(how, on_terminal);
    std::set<std::string> messages;
    std::istringstream lines(r.err);
    static const std::regex number("-?[0-9]+");
    for (std::string line; std::getline(lines, line);) {
        for (const std::string& arg : how.args) {
            for (const std::string& quoted : {"'" + arg + "'", "'" + arg.substr(arg.find('=') + 1) + "'"}) {
                if (const std::size_t at = line.find(quoted); at != std::string::npos) {
                    line.replace(at, quoted.size(), "'...'");
                }
            }
        }
        if (const std::size_t at = line.find("'...': "); at != std::string::npos) {
            line.replace(at + 7, std::string::npos, "...");
        }
        messages.insert(std::regex_replace(line, number, "..."));
    }
    return messages;
}

struct program_facts : named_case {
    bool narrates;                // writes UTF-8 on a terminal, so its messages are read there
    std::vector<run_of> writing;  // runs that, between them, write every message
    std::map<int, std::map<std::string, run_of>> statuses;
    std::size_t examples;  // cppcheck-suppress unusedStructMember ; read through GetParam()
};

const std::string values = "10 20 30 40 50 30\n";

std::vector<program_facts> facts()
{
    const run_of usage{LIST_DEMO, {"--nope"}};
    return {
        {{"list_demo"},
         false,
         {{LIST_DEMO, {}, "1 99999999999 x"},
          {LIST_DEMO, {}, "", {}, "/"},
          {LIST_DEMO, {}, "1 2 3 4 5 99"},
          {LIST_DEMO_CHECKED, {}, values, {"FAILALLOC_AT=3"}},
          {LIST_DEMO, {}, values, {}, "", "/dev/full"},
          {LIST_DEMO, {"--nope"}},
          {LIST_DEMO, {"x"}}},
         {{0,
           {{"a word, or other text, where a number was due", {LIST_DEMO, {}, "1 x"}},
            {"the end of input before the sixth number", {LIST_DEMO, {}, "1 2"}},
            {"a number out of range", {LIST_DEMO, {}, "1 99999999999 2 3 4 5"}},
            {"a record that could not be allocated", {LIST_DEMO_CHECKED, {}, values, {"FAILALLOC_AT=2"}}},
            {"a value that no record holds", {LIST_DEMO, {}, "1 2 3 4 5 99"}},
            {"the usage text or the version was written", {LIST_DEMO, {"--help"}}}}},
          {1,
           {{"standard output could not be written", {LIST_DEMO, {}, values, {}, "", "/dev/full"}},
            {"standard error could not be written", {LIST_DEMO, {}, "1 x", {}, "", "", "/dev/full"}},
            {"reading standard input failed", {LIST_DEMO, {}, "", {}, "/"}},
            {"the usage text or the version could not be written", {LIST_DEMO, {"--help"}, "", {}, "", "/dev/full"}}}},
          {2, {{"an option that the program does not have", usage}, {"an operand", {LIST_DEMO, {"x"}}}}}},
         5},
        {{"chain_demo"},
         true,
         {{CHAIN_DEMO},
          {CHAIN_DEMO_CHECKED, {}, "", {"FAILALLOC_AT=3"}},
          {CHAIN_DEMO, {"--draw"}, "", {}, "", "/dev/full"},
          {CHAIN_DEMO, {"--nope"}},
          {CHAIN_DEMO, {"x"}}},
         {{0,
           {{"a node that could not be allocated", {CHAIN_DEMO_CHECKED, {}, "", {"FAILALLOC_AT=3"}}},
            {"the usage text or the version was written", {CHAIN_DEMO, {"--version"}}}}},
          {1,
           {{"standard error could not be written", {CHAIN_DEMO, {}, "", {}, "", "", "/dev/full"}},
            {"standard output could not be written, with --draw", {CHAIN_DEMO, {"--draw"}, "", {}, "", "/dev/full"}},
            {"the usage text or the version could not be written",
             {CHAIN_DEMO, {"--version"}, "", {}, "", "/dev/full"}}}},
          {2,
           {{"an option that the program does not have", {CHAIN_DEMO, {"--nope"}}},
            {"an operand", {CHAIN_DEMO, {"x"}}}}}},
         4},
        {{"elem_demo"},
         false,
         {{ELEM_DEMO, {}, "", {}, "", "/dev/full"}, {ELEM_DEMO, {"--nope"}}, {ELEM_DEMO, {"x"}}},
         {{0,
           {{"the elements were numbered", {ELEM_DEMO}},
            {"the usage text or the version was written", {ELEM_DEMO, {"--help"}}}}},
          {1,
           {{"standard output could not be written", {ELEM_DEMO, {}, "", {}, "", "/dev/full"}},
            {"the usage text or the version could not be written", {ELEM_DEMO, {"--help"}, "", {}, "", "/dev/full"}}}},
          {2,
           {{"an option that the program does not have", {ELEM_DEMO, {"--nope"}}},
            {"an operand", {ELEM_DEMO, {"x"}}}}}},
         2},
    };
}

// The runs of --trace, the same for each program.
std::vector<program_facts> with_trace_runs(std::vector<program_facts> programs)
{
    for (program_facts& f : programs) {
        const char* path = f.writing.front().path;
        const run_of no_folder{path, {"--trace=/no/such/folder/trace"}, values};
        const run_of full{path, {"--trace=/dev/full"}, values};
        const run_of no_memory{path, {"--trace=/dev/null"}, values, failing_inside("mmap"), "", "", "", true};
        f.writing.insert(f.writing.end(), {no_folder, full, no_memory, {path, {"--trace"}}});
        f.statuses[1]["its file could not be opened, and nothing was run"] = no_folder;
        f.statuses[1]["its file could not be written in full"] = full;
        f.statuses[1]["there was no memory to keep what the streams received"] = no_memory;
        const run_of standard{path, {"--trace=/dev/stdout"}, values};
        // The one file named twice, in the run's own scratch folder.
        const run_of twice{path, {"--trace=same", "--page=same"}, values};
        f.writing.insert(f.writing.end(), {standard, twice});
        f.statuses[1]["its file is the file of a standard stream or of the page, and nothing was run"] = standard;
        const run_of page_no_folder{path, {"--page=/no/such/folder/page.html"}, values};
        const run_of page_full{path, {"--page=/dev/full"}, values};
        f.writing.insert(f.writing.end(), {page_no_folder, page_full, {path, {"--page"}}});
        f.statuses[1]["its page could not be opened, and nothing was run"] = page_no_folder;
        f.statuses[1]["its page could not be written in full"] = page_full;
    }
    return programs;
}

class pages : public ::testing::TestWithParam<program_facts> {};

TEST_P(pages, quote_every_message_the_program_writes_and_no_other)
{
    const program_facts& f = GetParam();
    std::set<std::string> written;
    std::set<std::string> quoted = quoted_messages(read_page(f.name));
    for (const run_of& how : f.writing) {
        if (!can_run(how)) {
            quoted.erase(std::string(f.name) + ": brak pamieci na zapis przebiegu");
            continue;
        }
        const std::set<std::string> messages = messages_of(how, f.narrates);
        written.insert(messages.begin(), messages.end());
    }
    EXPECT_EQ(quoted, written);
}

TEST_P(pages, state_the_exit_statuses_of_real_runs)
{
    const program_facts& f = GetParam();
    const auto stated = exit_conditions(read_page(f.name));
    std::map<int, std::set<std::string>> known;
    for (const auto& [status, conditions] : f.statuses) {
        for (const auto& [condition, how] : conditions) {
            known[status].insert(condition);
            SCOPED_TRACE(condition);
            if (can_run(how)) {
                EXPECT_EQ(run(how).exit_code, status);
            }
        }
    }
    EXPECT_EQ(stated, known);
}

TEST_P(pages, show_examples_that_run_as_shown)
{
    check_examples(examples(all_lines(read_page(GetParam().name)), ".Bd -literal", ".Ed", true), GetParam().examples,
                   false);
}

TEST_P(pages, name_the_project_and_its_version)
{
    EXPECT_EQ(read_page(GetParam().name).os, "lists " LISTS_VERSION);
}

INSTANTIATE_TEST_SUITE_P(docs, pages, ::testing::ValuesIn(with_trace_runs(facts())),
                         ::testing::PrintToStringParamName());

// The pages that are not a program's: their displays run as well.
TEST(docs, the_other_pages_show_commands_that_run_as_shown)
{
    std::size_t pages = 0;
    for (const auto& entry : std::filesystem::directory_iterator(PAGES)) {
        const std::string file = entry.path().filename().string();
        if (file.size() > 2 && file.substr(file.size() - 2) == ".1") {
            continue;
        }
        SCOPED_TRACE(file);
        ++pages;
        check_examples(examples(all_lines(read_page(file)), ".Bd -literal", ".Ed", true), 0, false);
    }
    EXPECT_GE(pages, 1U);
}

TEST(docs, the_readme_shows_commands_that_run_as_shown)
{
    check_examples(examples(lines_of(README), "```console", "```", false), 3);
}

// The README's gdb session, its ```text block that starts with "$ gdb":
// the command, the commands typed at "(gdb) ", and the values that gdb
// prints, the only lines of its output that the block shows.
struct gdb_session {
    std::string command;
    std::string typed;
    std::string printed;
};

gdb_session readme_gdb_session()
{
    gdb_session session;
    bool in_block = false;
    for (const std::string& line : lines_of(README)) {
        if (line.rfind("```", 0) == 0) {
            if (in_block && !session.command.empty()) {
                break;
            }
            in_block = line == "```text";
        } else if (in_block && session.command.empty() && line.rfind("$ gdb ", 0) == 0) {
            session.command = line.substr(2);
        } else if (in_block && !session.command.empty()) {
            (line.rfind("(gdb) ", 0) == 0 ? session.typed : session.printed) +=
                line.substr(line.rfind("(gdb) ", 0) == 0 ? 6 : 0) + "\n";
        }
    }
    return session;
}

// The session runs as the README shows it, in a clone after the Quick
// start: the command with what is typed at the prompt as a file of
// commands, and gdb prints what the README says, the pretty-printers
// loaded from the objects as the README says.
TEST(docs, the_readme_shows_a_gdb_session_that_runs_as_shown)
{
    const gdb_session session = readme_gdb_session();
    ASSERT_FALSE(session.command.empty()) << "the README shows no gdb session";
    ASSERT_FALSE(session.typed.empty());
    ASSERT_FALSE(session.printed.empty());
    const clone_like clone;
    lay_out_clone(clone.path());
    if (run_shown("gdb -batch -nx -ex 'python print(1)'", clone.path()).out != "1\n") {
        GTEST_SKIP() << "gdb, or its Python, is not installed";
    }
    if (std::string(INSTALL_LIBDIR) != "lib" || *LINK_FLAG != '\0') {
        GTEST_SKIP() << "the session is that of the Quick start's build: the objects of the build for the packages "
                        "name the printers where they are installed, and a sanitizer moves the locals that gdb reads";
    }
    write_file(clone.path() + "/session.gdb", session.typed);
    const run_result r = run_shown(session.command + " -batch -x session.gdb </dev/null 2>/dev/null", clone.path());
    std::string printed;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.rfind('$', 0) == 0) {
            printed += line + "\n";
        }
    }
    EXPECT_EQ(printed, session.printed) << r.out;
}

// The README names the packages of each task as .ci/run installs them.
// Every folder that the README's Installing paragraph names is in an install
// of this build, in the library folder of the build where it says lib.
TEST(docs, the_readme_names_the_folders_of_an_install)
{
    const std::string readme = read_file(README);
    const std::size_t start = readme.find("\n## Installing\n");
    ASSERT_NE(start, std::string::npos);
    const std::string paragraph = readme.substr(start, readme.find("\n## ", start + 1) - start);
    static const std::regex folder("`DIR/([^`]+)`");
    std::size_t named = 0;
    for (std::sregex_iterator m(paragraph.begin(), paragraph.end(), folder), end; m != end; ++m, ++named) {
        std::string path = (*m)[1];
        if (path.rfind("lib/", 0) == 0) {
            path.replace(0, 3, INSTALL_LIBDIR);
        }
        EXPECT_TRUE(std::filesystem::is_directory(installed_tree() + "/" + path)) << "DIR/" << (*m)[1];
    }
    EXPECT_GE(named, 10U);
}

// Every environment variable that HACKING.md sets for a command is one that
// a test reads.
TEST(docs, hacking_sets_only_variables_that_the_tests_read)
{
    const std::string hacking = read_file(HACKING);
    std::string sources;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(std::string(SOURCE_DIR) + "/tests")) {
        if (entry.path().extension() == ".cpp" || entry.path().extension() == ".h") {
            sources += read_file(entry.path().string());
        }
    }
    static const std::regex variable(R"((^|[`\s])([A-Z][A-Z0-9_]*)=)");
    std::size_t named = 0;
    for (std::sregex_iterator m(hacking.begin(), hacking.end(), variable), end; m != end; ++m, ++named) {
        EXPECT_NE(sources.find("getenv(\"" + (*m)[2].str() + "\")"), std::string::npos) << (*m)[2];
    }
    EXPECT_GE(named, 1U);
}

TEST(docs, the_readme_and_hacking_name_the_packages_that_ci_installs)
{
    std::string readme;
    for (const std::string& line : lines_of(README)) {
        readme += line + "\n";
    }
    for (const std::string& line : lines_of(HACKING)) {
        readme += line + "\n";
    }
    std::size_t tasks = 0;
    for (const std::string& line : lines_of(CI_PACKAGES)) {
        const std::size_t colon = line.find(": ");
        if (line.empty() || line[0] == '#' || colon == std::string::npos) {
            continue;
        }
        ++tasks;
        const std::string command = "apt-get install " + line.substr(colon + 2);
        EXPECT_NE(readme.find(command), std::string::npos) << command;
    }
    EXPECT_EQ(tasks, 4U);
}

// The prose of the documents, outside their literal displays and code
// blocks: every text quoted as the program's own, every number and every
// environment variable is shown true by a run.

// A line of prose: the macro of a macro line ("" for text) and its text.
struct prose_line {
    std::string section;
    std::string macro;
    std::string text;
};

std::vector<prose_line> page_prose(const page& p)
{
    std::vector<prose_line> prose;
    std::string section;
    bool in_display = false;
    for (const std::string& line : all_lines(p)) {
        if (line.rfind(".Sh ", 0) == 0) {
            section = line.substr(4);
        } else if (line.rfind(".Bd -literal", 0) == 0) {
            in_display = true;
        } else if (line == ".Ed") {
            in_display = false;
        } else if (!in_display && !section.empty()) {
            const bool macro = line.rfind('.', 0) == 0;
            const std::size_t space = macro ? line.find(' ') : 0;
            prose.push_back({section, macro ? line.substr(0, space) : "",
                             space == std::string::npos ? "" : unescaped(line.substr(macro ? space + 1 : 0))});
        }
    }
    return prose;
}

// The prose of a Markdown document: its lines outside the fenced blocks.
std::vector<prose_line> markdown_prose(const std::string& document)
{
    std::vector<prose_line> prose;
    bool in_block = false;
    for (const std::string& line : lines_of(document)) {
        if (line.rfind("```", 0) == 0) {
            in_block = !in_block;
        } else if (!in_block) {
            prose.push_back({"", "", line});
        }
    }
    return prose;
}

std::vector<prose_line> readme_prose()
{
    return markdown_prose(README);
}

// What the programs write, both streams on a UTF-8 terminal, in the runs
// that between them write every text the page may quote: the runs that write
// its messages, a plain run, a run with pictures, the usage text and the
// version.
std::string everything_written(const program_facts& f, const char* path)
{
    std::vector<run_of> runs;
    std::copy_if(f.writing.begin(), f.writing.end(), std::back_inserter(runs), can_run);
    runs.push_back({path, {}, values});
    runs.push_back({path, {"--draw"}, values});
    runs.push_back({path, {"--help"}});
    runs.push_back({path, {"--version"}});
    // Arguments quoted in a usage error: every escape, and one too long.
    runs.push_back({path, {"--\x1b\n\r\t'\\\xc4\x85"}});
    runs.push_back({path, {std::string(2000, 'x')}});
    std::string all;
    for (const run_of& how : runs) {
        run_options options;
        options.args = how.args;
        options.input = how.input;
        options.env = how.env;
        options.env.emplace_back("LC_ALL=C.UTF-8");
        options.stdin_path = how.stdin_path;
        options.stdout_on_terminal = how.stdout_path.empty();
        options.stderr_on_terminal = how.stderr_path.empty();
        options.stdout_path = how.stdout_path;
        options.stderr_path = how.stderr_path;
        const run_result r = run_program(how.path, options);
        all += r.out + r.err;
    }
    return all;
}

// The texts of the quoting macro Ql anywhere on the page: a quoted argument,
// or the words up to a punctuation mark of their own.
std::vector<std::string> quoted_texts(const page& p)
{
    std::vector<std::string> texts;
    for (const std::string& raw : all_lines(p)) {
        for (std::size_t at = raw.find("Ql "); at != std::string::npos; at = raw.find("Ql ", at + 1)) {
            if (at != 0 && raw[at - 1] != '.' && raw[at - 1] != ' ') {
                continue;
            }
            const std::string rest = raw.substr(at + 3);
            if (!rest.empty() && rest[0] == '"') {
                texts.push_back(argument(rest));
                continue;
            }
            std::istringstream words(rest);
            std::string text;
            for (std::string word; words >> word && !(word.size() == 1 && std::ispunct(word[0]) != 0);) {
                text += (text.empty() ? "" : " ") + word;
            }
            texts.push_back(unescaped(text));
        }
    }
    return texts;
}

std::string regex_escaped(const std::string& text)
{
    std::string escaped;
    for (const char c : text) {
        if (std::strchr("\\^$.|?*+()[]{}", c) != nullptr) {
            escaped.push_back('\\');
        }
        escaped.push_back(c);
    }
    return escaped;
}

// The texts that a page quotes but that are not the program's, each with the
// reason; and the placeholders of the pages, with what they stand for.
const std::map<std::string, std::string> not_the_programs_texts = {
    {"%d", "the conversion of scanf(3) that the reader follows"},
    {"...", "the pages' placeholder for a value"},
    {"2>&1", "a shell's redirection"},
    {"terminate called without an active exception",
     "the C++ runtime's own words, when memory is exhausted before the program starts"},
};
const std::map<std::string, std::string> placeholders = {{"N.a=V", "[0-9]+\\.a=-?[0-9]+"}};

// lists-compare and the traces it is run on here: a reference of version 2,
// and a file that is no trace, named from its folder, so that the message
// that quotes it shows its name plain wherever the sources are.
const std::string compare_reference = std::string(COMPARE_TRACES) + "/reference.jsonl";
const std::string compare_other = std::string(GOLDEN_TRACES) + "/elem_demo.jsonl";
const std::string not_a_trace = std::filesystem::path(README).filename().string();

// A run of lists-compare that starts in the folder of not_a_trace.
run_of beside_not_a_trace(std::vector<std::string> args)
{
    run_of how{LISTS_COMPARE, std::move(args)};
    how.folder = std::filesystem::path(README).parent_path().string();
    return how;
}

run_result compare_run(const std::vector<std::string>& args, const std::vector<std::string>& env = {"LC_ALL=C"})
{
    run_options options;
    options.args = args;
    options.env = env;
    return run_program(LISTS_COMPARE, options);
}

TEST_P(pages, quote_only_texts_that_the_program_writes)
{
    const program_facts& f = GetParam();
    const page p = read_page(f.name);
    const std::string written = everything_written(f, f.writing.front().path);
    // The messages of runs that this build cannot make are the DIAGNOSTICS
    // test's to account for.
    const bool all_run = std::all_of(f.writing.begin(), f.writing.end(), can_run);
    const std::set<std::string> messages = quoted_messages(p);
    std::size_t checked = 0;
    for (const std::string& text : quoted_texts(p)) {
        if (not_the_programs_texts.count(text) != 0 || (!all_run && messages.count(text) != 0)) {
            continue;
        }
        std::string pattern = regex_escaped(text);
        if (const auto placeholder = placeholders.find(text); placeholder != placeholders.end()) {
            pattern = placeholder->second;
        }
        for (std::size_t at = pattern.find("\\.\\.\\."); at != std::string::npos; at = pattern.find("\\.\\.\\.", at)) {
            pattern.replace(at, 6, ".*");
        }
        EXPECT_TRUE(std::regex_search(written, std::regex(pattern))) << "not written by " << f.name << ": " << text;
        ++checked;
    }
    EXPECT_GE(checked, 3U);
}

// Every option a page names is one the program reads: it is no usage error.
// An option shown with a file is given one in a scratch folder.
TEST_P(pages, name_only_options_that_the_program_reads)
{
    const program_facts& f = GetParam();
    static const std::regex option(R"(Fl Fl ([a-z][a-z-]*)( Ns = Ns Ar [A-Z]+)?)");
    std::map<std::string, bool> named;  // with a file
    for (const std::string& line : all_lines(read_page(f.name))) {
        for (std::sregex_iterator it(line.begin(), line.end(), option), end; it != end; ++it) {
            named["--" + (*it)[1].str()] |= (*it)[2].matched;
        }
    }
    for (const char* always : {"--draw", "--help", "--version"}) {
        EXPECT_EQ(named.count(always), 1U) << always;
    }
    const clone_like folder;
    for (const auto& [name, with_file] : named) {
        SCOPED_TRACE(name);
        const std::string arg = with_file ? name + "=" + folder.path() + "/file" : name;
        const run_result r = run({f.writing.front().path, {arg}, values});
        EXPECT_EQ(r.exit_code, 0) << r.err;
        EXPECT_EQ(r.err.find("nieznana opcja"), std::string::npos);
    }
}

// A check of what a document states, by real runs of the program at `path`.
using check = std::function<void(const char* path)>;

// A claim: the documents that state it ("" for every page), the words that
// state it, and the runs that show it.
struct claim {
    std::string document;
    std::string words;
    check shown;
};

int count_of(const std::string& text, const std::string& what)
{
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) {
        ++n;
    }
    return n;
}

std::vector<std::string> split_lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

std::string drawn(const char* path, const std::vector<std::string>& env, const std::string& input = values)
{
    run_options options;
    options.args = {"--draw"};
    options.input = input;
    options.env = env;
    options.env.emplace_back("LC_ALL=C");
    return run_program(path, options).out;
}

// "80 when it is unset or not a positive number. On a terminal, the
// terminal's own width counts."
void default_width(const char* path)
{
    const std::string unset = drawn(path, {"COLUMNS"});
    EXPECT_EQ(unset, drawn(path, {"COLUMNS=80"}));
    EXPECT_NE(unset, drawn(path, {"COLUMNS=40"}));
    for (const char* not_positive : {"COLUMNS=0", "COLUMNS=-5", "COLUMNS=abc", "COLUMNS="}) {
        SCOPED_TRACE(not_positive);
        EXPECT_EQ(drawn(path, {not_positive}), unset);
    }
    run_options terminal;
    terminal.args = {"--draw"};
    terminal.input = values;
    terminal.env = {"LC_ALL=C", "COLUMNS=200"};
    terminal.stdout_on_terminal = true;
    terminal.terminal_columns = 40;
    // Into a file the pictures are in ISO-8859-2, on a terminal of the C
    // locale in ASCII letters.
    const auto in_ascii = [](const std::string& latin2) {
        return narration::ascii(narration::converted(latin2, "ISO-8859-2", "UTF-8"));
    };
    EXPECT_EQ(run_program(path, terminal).out, in_ascii(drawn(path, {"COLUMNS=40"})));
    // A terminal that reports no width counts as none.
    terminal.env = {"LC_ALL=C", "COLUMNS"};
    terminal.terminal_columns = 0;
    EXPECT_EQ(run_program(path, terminal).out, in_ascii(unset));
    if (std::string(path) == LIST_DEMO) {
        // Pictures 80 and 81 columns wide: each fits in its width alone.
        const std::string eighty = "10000 20 30 40 50\n30\n";
        const std::string eighty_one = "100000 20 30 40 50\n30\n";
        EXPECT_EQ(drawn(path, {"COLUMNS"}, eighty), drawn(path, {"COLUMNS=80"}, eighty));
        EXPECT_NE(drawn(path, {"COLUMNS"}, eighty), drawn(path, {"COLUMNS=79"}, eighty));
        EXPECT_EQ(drawn(path, {"COLUMNS"}, eighty_one), drawn(path, {"COLUMNS=80"}, eighty_one));
        EXPECT_NE(drawn(path, {"COLUMNS"}, eighty_one), drawn(path, {"COLUMNS=81"}, eighty_one));
    }
}

// "a shell then reports the status 153 or 141": the signals' numbers plus
// 128, for a write past the file size limit and a write to a closed pipe.
void killing_signals(const char* path)
{
    run_options limited;
    limited.args = {"--draw"};
    limited.input = values;
    limited.file_size_limit = 0;
    limited.sigxfsz_ignored = false;
    const run_result r = run_program(path, limited);
    EXPECT_EQ(r.signal, SIGXFSZ);
    EXPECT_EQ(128 + SIGXFSZ, 153);
    // Only list_demo waits for input, so that its reader can go first.
    spawned program(LIST_DEMO);
    EXPECT_NE(program.read_until("Podaj costam:"), "");
    program.close_stdout();
    EXPECT_TRUE(program.send(values));
    EXPECT_EQ(program.wait().signal, SIGPIPE);
    EXPECT_EQ(128 + SIGPIPE, 141);
}

void usage_status(const char* path)
{
    const run_result r = run({path, {"--nope"}, values});
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_EQ(r.out, "");
}

// "Follows each of the three above": the three usage errors, two lines each.
void three_usage_errors(const char* path)
{
    const std::string name = std::filesystem::path(path).filename().string();
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--nope"}, std::vector<std::string>{"x"}, std::vector<std::string>{"--trace"}}) {
        const std::vector<std::string> lines = split_lines(run({path, args}).err);
        ASSERT_EQ(lines.size(), 2U);
        EXPECT_EQ(lines[1], "Wiecej informacji: " + name + " --help");
    }
}

void octal_escapes(const char* path)
{
    EXPECT_NE(run({path, {"--\x1b"}}).err.find("$'--\\033'"), std::string::npos);
}

void long_arguments(const char* path)
{
    const std::string whole(1024, 'x');
    EXPECT_NE(run({path, {whole}}).err.find("'" + whole + "'"), std::string::npos);
    const std::string err = run({path, {whole + "yz"}}).err;
    EXPECT_NE(err.find("'" + whole + "'...\n"), std::string::npos) << err;
}

// A lone sign fails its read alone: the values after it are read.
void lone_sign(const char* path)
{
    const run_result r = run({path, {}, "1 - 2 3 4 5\n"});
    EXPECT_EQ(r.err, "nie odczytalem liczby \nnie mam czego kasowac \n");
    EXPECT_NE(r.out.find("\n0\n1\n1\n2\n3\n4\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Szukam 5\n"), std::string::npos) << r.out;
}

const std::string dialogue_prompts = "Podaj costam:\nPodaj costam:\nPodaj costam:\nPodaj costam:\nPodaj costam:\n";

void five_prompts(const char* path)
{
    const run_result r = run({path, {}, values});
    EXPECT_EQ(count_of(r.out, "Podaj costam:"), 5);
    EXPECT_EQ(r.out.rfind(dialogue_prompts + "0\n10\n20\n30\n40\n50\n", 0), 0U) << r.out;
}

// The sixth number is the value searched for; without it, only that read fails.
void sixth_number(const char* path)
{
    const std::string listed_after = "0\n1\n2\n4\n5\n";
    const run_result r = run({path, {}, "1 2 3 4 5 3"});
    EXPECT_EQ(r.out.substr(r.out.size() - listed_after.size()), listed_after);
    EXPECT_EQ(run({path, {}, "1 2 3 4 5"}).err, "nie odczytalem liczby \n");
}

void search_for_zero(const char* path)
{
    const std::string listed_after = "Szukam 0\n1.a=0\n0\n8\n9\n10\n11\n";
    const run_result r = run({path, {}, "7 8 9 10 11 0"});
    EXPECT_EQ(r.out.substr(r.out.size() - listed_after.size()), listed_after);
}

// A word in place of the second value: that read and the four after it fail.
void second_value(const char* path)
{
    const run_result r = run({path, {}, "10 abc\n"});
    EXPECT_EQ(count_of(r.err, "nie odczytalem liczby"), 5);
    EXPECT_NE(r.out.find("\n0\n10\n10\n10\n10\n10\n"), std::string::npos);
}

std::string narration(const char* path, const std::vector<std::string>& env = {})
{
    return run({path, {}, "", env}).err;
}

void nine_down_to_zero(const char* path)
{
    std::string captions;
    for (const std::string& line : split_lines(drawn(path, {}))) {
        if (line.rfind("Po ", 0) == 0) {
            captions += line + "\n";
        }
    }
    std::string expected;
    for (int v = 9; v >= 0; --v) {
        expected += "Po set_val(" + std::to_string(v) + "):\n";
    }
    EXPECT_EQ(captions, expected);
}

void zero_counts_as_empty(const char* path)
{
    const std::string pictures = drawn(path, {});
    const std::string last = pictures.substr(pictures.rfind("Po set_val(0):"));
    EXPECT_NE(last.find("|   | NULL |"), std::string::npos) << last;
    EXPECT_EQ(last.find("| 0 |"), std::string::npos) << last;
}

void ten_nodes(const char* path)
{
    EXPECT_EQ(count_of(narration(path), "(wenzel) utworzono nowy obiekt\n"), 10);
}

void narration_lines(const char* path)
{
    EXPECT_EQ(split_lines(narration(path)).size(), 85U);
}

void forty_columns(const char* path)
{
    for (const std::string& line : split_lines(drawn(path, {"COLUMNS=40"}))) {
        EXPECT_LE(line.size(), 40U) << line;
    }
}

// The message of a node that could not be allocated stands where the new
// node's two lines are in a run without the failure.
void failed_node_in_place(const char* path)
{
    (void)path;
    const std::vector<std::string> whole = split_lines(narration(CHAIN_DEMO));
    const std::vector<std::string> failed = split_lines(narration(CHAIN_DEMO_CHECKED, {"FAILALLOC_AT=3"}));
    const auto at = std::find(failed.begin(), failed.end(),
                              "add_next<Nie utworzono nowego w\xea"
                              "z\xb3"
                              "a>");
    ASSERT_NE(at, failed.end());
    const auto i = static_cast<std::size_t>(at - failed.begin());
    ASSERT_GT(whole.size(), i + 1);
    EXPECT_TRUE(std::equal(failed.begin(), at, whole.begin()));
    EXPECT_EQ(whole[i], "(wenzel) utworzono nowy obiekt");
    EXPECT_EQ(whole[i + 1].rfind("*set_val***Ustawiam", 0), 0U) << whole[i + 1];
}

void numbers_zero_to_nine(const char* path)
{
    EXPECT_EQ(run({path}).out, "0\n1\n2\n3\n4\n5\n6\n7\n8\n9\n");
}

void nine_left(const char* path)
{
    (void)path;
    EXPECT_EQ(run({ELEM_DEMO_CHECKED}).blocks_in_use, 9);
}

void nine_drawn_unreachable(const char* path)
{
    const std::string pictures = drawn(path, {});
    // Into a file, the pictures are in ISO-8859-2.
    const std::string last = pictures.substr(pictures.rfind("Po usuni\xea"
                                                            "ciu g\xb3owy:"));
    static const std::regex box(": [0-9]+ :");
    EXPECT_EQ(std::distance(std::sregex_iterator(last.begin(), last.end(), box), std::sregex_iterator()), 9);
}

// The program links from the three objects, and from no fewer.
void three_objects(const char* path)
{
    (void)path;
    std::vector<std::string> objects;
    std::istringstream list(ELEM_DEMO_OBJECTS);
    for (std::string object; std::getline(list, object, '|');) {
        objects.push_back(object);
    }
    ASSERT_EQ(objects.size(), 3U);
    const clone_like folder;
    const std::string linked = folder.path() + "/linked";
    run_options link;
    link.args = {"-o", linked};
    if (*LINK_FLAG != '\0') {
        link.args.emplace_back(LINK_FLAG);
    }
    link.args.insert(link.args.end(), objects.begin(), objects.end());
    const run_result made = run_program(CXX_COMPILER, link);
    ASSERT_EQ(made.exit_code, 0) << made.err;
    EXPECT_EQ(run({linked.c_str()}).out, run({ELEM_DEMO}).out);
    link.args.pop_back();
    EXPECT_NE(run_program(CXX_COMPILER, link).exit_code, 0);
}

// "A program linked statically with the objects of elem_demo draws its
// pictures in ASCII on every terminal": elem_demo linked with -static from
// its three objects draws on a UTF-8 terminal what it draws in the C locale,
// where the program as built draws boxes. The sanitizers have no static
// runtime.
void statically_in_ascii(const char* path)
{
    if (*LINK_FLAG != '\0') {
        return;
    }
    const clone_like folder;
    const std::string linked = folder.path() + "/linked";
    run_options link;
    link.args = {"-static", "-o", linked};
    std::istringstream list(ELEM_DEMO_OBJECTS);
    for (std::string object; std::getline(list, object, '|');) {
        link.args.push_back(object);
    }
    const run_result made = run_program(CXX_COMPILER, link);
    ASSERT_EQ(made.exit_code, 0) << made.err;
    const auto drawn_on_terminal = [](const std::string& program, const char* locale) {
        run_options options;
        options.args = {"--draw"};
        options.env = {locale};
        options.stdout_on_terminal = true;
        options.stderr_on_terminal = true;
        options.without_memcheck = true;
        return run_program(program, options).out;
    };
    const std::string ascii = drawn_on_terminal(path, "LC_ALL=C");
    EXPECT_EQ(drawn_on_terminal(linked, "LC_ALL=C.UTF-8"), ascii);
    EXPECT_NE(drawn_on_terminal(path, "LC_ALL=C.UTF-8"), ascii);
}

// "three small Linux programs": the build's programs, each answering as itself.
void three_programs(const char* path)
{
    (void)path;
    const std::vector<std::string> programs = {LIST_DEMO, CHAIN_DEMO, ELEM_DEMO};
    EXPECT_EQ(programs.size(), std::set<std::string>(programs.begin(), programs.end()).size());
    for (const std::string& program : programs) {
        const std::string name = std::filesystem::path(program).filename().string();
        EXPECT_EQ(run({program.c_str(), {"--version"}}).out.rfind(name + " (lists) ", 0), 0U) << program;
    }
    // The build's programs: these three, and lists-compare, which the
    // README names on its own.
    std::istringstream built(LISTS_PROGRAMS);
    std::set<std::string> names(std::istream_iterator<std::string>(built), std::istream_iterator<std::string>{});
    EXPECT_EQ(names.erase("lists-compare"), 1U);
    EXPECT_EQ(names.size(), 3U);
}

// The Quick start's second command is the test command.
void second_command(const char* path)
{
    (void)path;
    EXPECT_NE(read_file(README).find("build/list_demo/list_demo\ncmake --workflow --preset default\n```"),
              std::string::npos);
}

// Counted in the files they are about: the two clones of .ci/reproducible,
// the four operations that func.h declares.
void two_clones(const char* path)
{
    (void)path;
    EXPECT_EQ(count_of(read_file(std::string(SOURCE_DIR) + "/.ci/reproducible"), "git clone -q \"$root\""), 2);
}

// "libFuzzer on list_demo's reader for a minute": .ci/run's one run of the
// reader's fuzz target, for 60 seconds.
void fuzz_for_a_minute(const char* /*unused*/)
{
    EXPECT_EQ(
        count_of(read_file(std::string(SOURCE_DIR) + "/.ci/run"), "/tests/fuzz/czytaj_fuzz\" -max_total_time=60 "), 1);
}

// "the other two objects of elem_demo": elem_demo_main.o links with them.
void three_objects_of_elem_demo(const char* path)
{
    (void)path;
    three_objects(ELEM_DEMO);
}

// "a FIFO, 1,000 steps": page_driver's large run writes a page of 1,000
// steps, the last of them numbered 1000.
void a_thousand_steps(const char* path)
{
    (void)path;
    const scratch_dir dir;
    run_options options;
    options.args = {"large", dir.file("large.html")};
    const run_result r = run_program(PAGE_DRIVER, options);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const std::string page = read_file(dir.file("large.html"));
    EXPECT_NE(page.find("id=\"krok-1000\""), std::string::npos);
    EXPECT_EQ(page.find("id=\"krok-1001\""), std::string::npos);
}

// "its page man/NAME.1": each program of the build has its page.
void a_page_each(const char* path)
{
    (void)path;
    std::istringstream programs(LISTS_PROGRAMS);
    std::size_t pages = 0;
    for (std::string name; programs >> name; ++pages) {
        EXPECT_TRUE(std::filesystem::exists(std::string(PAGES) + "/" + name + ".1")) << name;
    }
    EXPECT_GE(pages, 1U);
}

// "the two tests that write them": the tests that HACKING.md's command picks
// in this build, each case of a test counted with its test, are those of
// the two programs whose sources write the golden files.
void two_golden_tests(const char* path)
{
    (void)path;
    const std::string hacking = read_file(HACKING);
    static const std::regex command(R"(LISTS_UPDATE_GOLDEN=1 ctest --test-dir build -R '([^']+)')");
    std::smatch picked;
    ASSERT_TRUE(std::regex_search(hacking, picked, command));
    run_options options;
    options.args = {"--test-dir", BUILD_DIR, "-N", "-R", picked[1].str()};
    const run_result listed =
        run_program((std::filesystem::path(CMAKE_COMMAND).parent_path() / "ctest").string(), options);
    static const std::regex test(R"(Test +#[0-9]+: ([^ ]+)( +# GetParam)?)");
    std::set<std::string> tests;
    for (std::sregex_iterator it(listed.out.begin(), listed.out.end(), test), end; it != end; ++it) {
        const std::string name = (*it)[1].str();
        tests.insert((*it)[2].matched ? name.substr(0, name.rfind('/')) : name);
    }
    EXPECT_EQ(tests.size(), 2U) << listed.out;
    // And they are the tests of the sources that write the golden files,
    // those that read LISTS_UPDATE_GOLDEN, a test of each.
    std::set<std::string> writers;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(SOURCE_DIR) + "/tests")) {
        if (entry.path().extension() == ".cpp" &&
            read_file(entry.path().string()).find("getenv(\"LISTS_UPDATE_GOLDEN\")") != std::string::npos) {
            writers.insert(entry.path().stem().string());
        }
    }
    options.args = {"--test-dir", BUILD_DIR, "--show-only=json-v1", "-R", picked[1].str()};
    const std::string commands =
        run_program((std::filesystem::path(CMAKE_COMMAND).parent_path() / "ctest").string(), options).out;
    static const std::regex program(R"rx("command"\s*:\s*\[\s*"([^"]+)")rx");
    std::set<std::string> programs;
    for (std::sregex_iterator it(commands.begin(), commands.end(), program), end; it != end; ++it) {
        programs.insert(std::filesystem::path((*it)[1].str()).filename().string());
    }
    EXPECT_EQ(programs, writers);
    EXPECT_EQ(writers.size(), 2U);
}

// The test presets' jobs, as the presets file sets them for ctest.
void eight_jobs(const char* path)
{
    (void)path;
    EXPECT_NE(read_file(std::string(SOURCE_DIR) + "/CMakePresets.json")
                  .find("\"execution\": {\"noTestsAction\": \"error\", \"jobs\": 8}"),
              std::string::npos);
}

// What .ci/machines does, which CI runs and this suite cannot: the script
// does it.
void other_machines(const char* path)
{
    (void)path;
    const std::string script = read_file(std::string(SOURCE_DIR) + "/.ci/machines");
    for (const char* does :
         {"umask 077 && git clone", "bash -c 'umask 077", "-u TMPDIR", "TMPDIR=\"$work/no such folder\"", "TMPDIR=\n",
          "TMPDIR=\"$tmp\"", "TMPDIR=\"$work/a file\"", "chmod 000 \"$work/closed\"", "TMPDIR=\"$work/closed\"",
          "-j 2' -u TMPDIR -- taskset -c 0,1"}) {
        EXPECT_NE(script.find(does), std::string::npos) << does;
    }
}

// The modes of an install made under umask 077.
void install_modes(const char* path)
{
    (void)path;
    const clone_like folder;
    run_options install;
    install.args = {"-c", "umask 077 && \"$0\" --install \"$1\" --prefix \"$2\" >/dev/null", CMAKE_COMMAND, BUILD_DIR,
                    folder.path() + "/DIR"};
    ASSERT_EQ(run_program("/bin/bash", install).exit_code, 0);
    namespace fs = std::filesystem;
    std::size_t checked = 0;
    for (const auto& entry : fs::recursive_directory_iterator(folder.path() + "/DIR")) {
        const fs::perms mode = entry.symlink_status().permissions() & fs::perms::mask;
        const bool program = entry.path().parent_path().filename() == "bin";
        const fs::perms expected =
            entry.is_directory() || program ? static_cast<fs::perms>(0755) : static_cast<fs::perms>(0644);
        if (!entry.is_symlink()) {
            EXPECT_EQ(mode, expected) << entry.path();
            ++checked;
        }
    }
    EXPECT_GE(checked, 10U);
}

void four_operations(const char* path)
{
    (void)path;
    static const std::regex declaration(R"(\n[a-z][a-z_ *]* \**[a-z_]+\([^)]*\);)");
    const std::string header = read_file(std::string(SOURCE_DIR) + "/list_demo/func.h");
    EXPECT_EQ(std::distance(std::sregex_iterator(header.begin(), header.end(), declaration), std::sregex_iterator()),
              4);
}

// The trace of a run of list_demo, or of `how` with --trace added, and the
// run's result.
std::pair<std::string, run_result> trace_of(run_of how = {LIST_DEMO, {}, values})
{
    const scratch_dir dir;
    how.args.push_back("--trace=" + dir.file("trace.jsonl"));
    const run_result r = run(how);
    return {read_file(dir.file("trace.jsonl")), r};
}

// The version of the format, in the first line, with the version of lists.
void format_version(const char* path)
{
    (void)path;
    EXPECT_EQ(trace_of().first.rfind(R"({"type":"run","format":"lists-trace","version":2,)", 0), 0U);
    EXPECT_NE(trace_of().first.find(R"("lists":"1.0.0"})"), std::string::npos);
}

// The steps and the ids count from 1, the same in every run of an input.
void counted_from_one(const char* path)
{
    (void)path;
    const std::string trace = trace_of().first;
    EXPECT_EQ(trace, trace_of().first);
    const std::size_t first_step = trace.find("\n{") + 1;
    EXPECT_EQ(trace.compare(first_step, 39, R"({"type":"step","step":1,"caption":"Po u)"), 0) << trace;
    EXPECT_NE(trace.find(R"("records":[{"id":1,)", first_step), std::string::npos);
    EXPECT_EQ(trace.find(R"("id":0,)"), std::string::npos);
}

// Each byte consumed stands as the character of its number: the controls
// that the reader skips before the first value.
void bytes_as_characters(const char* path)
{
    (void)path;
    const std::string trace = trace_of({LIST_DEMO, {}, "\v\f\r" + values}).first;
    EXPECT_NE(trace.find(R"("stdin":"\u000b\u000c\r10")"), std::string::npos) << trace;
}

// elem_demo that cannot allocate an element ends by SIGABRT, 6.
void abort_signal(const char* path)
{
    (void)path;
    const auto [trace, r] = trace_of({ELEM_DEMO_CHECKED, {}, "", {"FAILALLOC_AT=3"}});
    EXPECT_EQ(SIGABRT, 6);
    EXPECT_EQ(r.signal, SIGABRT);
    EXPECT_NE(trace.find(R"({"type":"end","status":null,"signal":6,)"), std::string::npos) << trace;
}

void schema_draft(const char* path)
{
    (void)path;
    EXPECT_NE(read_file(std::string(SOURCE_DIR) + "/schema/lists-trace.schema.json")
                  .find(R"("$schema": "https://json-schema.org/draft/2020-12/schema")"),
              std::string::npos);
}

// A trace that cannot be opened, and one that cannot be written.
void trace_failures(const char* path)
{
    (void)path;
    const run_result unopened = run({LIST_DEMO, {"--trace=/nonexistent/run.jsonl"}, values});
    EXPECT_EQ(unopened.exit_code, 1);
    EXPECT_EQ(unopened.input_consumed, 0);
    EXPECT_EQ(unopened.out, "");
    const run_result unwritten = run({LIST_DEMO, {"--trace=/dev/full"}, values});
    EXPECT_EQ(unwritten.exit_code, 1);
    EXPECT_EQ(count_of(unwritten.out, "Podaj costam:"), 5);
}

void first_two_lines(const char* path)
{
    (void)path;
    EXPECT_NE(read_file(std::string(PAGES) + "/lists-trace.5").find("\n$ head -n 2 run.jsonl\n"), std::string::npos);
}

const std::vector<claim>& trace_page_claims()
{
    static const std::vector<claim> all = {
        {"lists-trace", "The version of the format, 2.", format_version},
        {"lists-trace", "Version 1 of the format came with lists 1.0.0", format_version},
        {"lists-trace", "version 2 came with the library lists-record", format_version},
        {"lists-trace", "Its number, from 1.", counted_from_one},
        {"lists-trace", "allocated, from 1, so that two runs of the same input give the same trace", counted_from_one},
        {"lists-trace", "leaves nine elements", nine_left},
        {"lists-trace", "U+0000 to U+00FF", bytes_as_characters},
        {"lists-trace", "or null: 6,", abort_signal},
        {"lists-trace", "(draft 2020-12)", schema_draft},
        {"lists-trace", "exits with status 1 before it reads or writes anything else", trace_failures},
        {"lists-trace", "and exits with status 1.", trace_failures},
        {"lists-trace", "The first two lines", first_two_lines},
    };
    return all;
}

// The examples of the library, run as the README says: each variable does
// what it says, and the crash ends by its signal after its fourth step.
run_result example_run(const char* path, const std::vector<std::string>& env)
{
    run_options options;
    options.env = env;
    options.env.insert(options.env.end(), {"LC_ALL=C.UTF-8", "ASAN_OPTIONS=handle_segv=0:detect_leaks=0"});
    options.without_memcheck = true;  // the crash is the example's own
    return run_program(path, options);
}

void crash_after_fourth_step(const char* /*unused*/)
{
    const scratch_dir dir;
    const run_result r = example_run(CRASH, {"LISTS_TRACE=" + dir.file("run.jsonl")});
    EXPECT_EQ(r.signal, SIGSEGV);
    const std::string trace = read_file(dir.file("run.jsonl"));
    EXPECT_EQ(count_of(trace, "{\"type\":\"step\""), 4) << trace;
    EXPECT_NE(trace.find("\"status\":null,\"signal\":11"), std::string::npos) << trace;
}

void draws_each_step(const char* /*unused*/)
{
    EXPECT_EQ(example_run(REVERSE, {"LISTS_DRAW"}).err, "");
    const run_result r = example_run(REVERSE, {"LISTS_DRAW=1"});
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, example_run(REVERSE, {"LISTS_DRAW"}).out);
    // Standard error is a file here: the pictures are in ISO-8859-2.
    EXPECT_NE(r.err.find("Po odwr\xf3"
                         "ceniu:\n"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("cur = NULL\n"), std::string::npos) << r.err;
}

void traces_each_step(const char* /*unused*/)
{
    const scratch_dir dir;
    EXPECT_EQ(example_run(REVERSE, {"LISTS_TRACE=" + dir.file("run.jsonl")}).exit_code, 0);
    EXPECT_EQ(read_file(dir.file("run.jsonl")).rfind("{\"type\":\"run\",\"format\":\"lists-trace\",", 0), 0U);
}

void pages_each_step(const char* /*unused*/)
{
    const scratch_dir dir;
    EXPECT_EQ(example_run(REVERSE, {"LISTS_PAGE=" + dir.file("run.html")}).exit_code, 0);
    const std::string page = read_file(dir.file("run.html"));
    EXPECT_NE(page.find("Po odwróceniu"), std::string::npos);
    EXPECT_EQ(page.substr(page.size() - 8), "</html>\n");
}

void compare_two_files(const char* /*path*/);

const std::vector<claim>& readme_claims()
{
    static const std::vector<claim> all = {
        {"README", "three small Linux", three_programs},
        {"README", "builds the programs, the three and `lists-compare`", three_programs},
        {"README", "reads five integers", [](const char*) { five_prompts(LIST_DEMO); }},
        {"README", "for a sixth value", [](const char*) { sixth_number(LIST_DEMO); }},
        {"README", "the values 9 down to 0", [](const char*) { nine_down_to_zero(CHAIN_DEMO); }},
        {"README", "grows to ten nodes", [](const char*) { ten_nodes(CHAIN_DEMO); }},
        {"README", "a list of ten elements", [](const char*) { numbers_zero_to_nine(ELEM_DEMO); }},
        {"README", "from its three objects", [](const char*) { three_objects(ELEM_DEMO); }},
        {"README", "the second builds and runs every test", second_command},
        {"README", "eight at a time", eight_jobs},
        {"README", "traces of two runs", compare_two_files},
        {"README", "Folders and programs are 0755 and other files 0644", install_modes},
        {"README", "after its fourth step", crash_after_fourth_step},
    };
    return all;
}

// The pages of section 3: what they state, by runs of the programs, of the
// probes of the stack and of the tests that hold the members' behaviour.

// A test of another suite that holds what a page states, run by its name;
// the filter must pick at least one test.
void passes(const char* suite, const std::string& filter)
{
    run_options options;
    options.args = {"--gtest_filter=" + filter};
    options.without_memcheck = true;
    const run_result r = run_program(suite, options);
    EXPECT_EQ(r.exit_code, 0) << r.out;
    EXPECT_TRUE(std::regex_search(r.out, std::regex(R"(\[  PASSED  \] [1-9][0-9]* tests?\.)"))) << filter << "\n"
                                                                                                << r.out;
}

// What a page's display shows after the first command that starts so.
std::string shown_after(const std::string& page_file, const std::string& command)
{
    const std::vector<example> shown = examples(all_lines(read_page(page_file)), ".Bd -literal", ".Ed", true);
    const auto found = std::find_if(shown.begin(), shown.end(), [&](const example& e) {
        return e.file.empty() && e.command.rfind(command, 0) == 0;
    });
    if (found == shown.end()) {
        ADD_FAILURE() << page_file << " shows no command " << command;
        return "";
    }
    return found->output;
}

// The text of a file that a page shows and names.
std::string shown_file(const std::string& page_file, const std::string& name)
{
    const std::vector<example> shown = examples(all_lines(read_page(page_file)), ".Bd -literal", ".Ed", true);
    const auto found = std::find_if(shown.begin(), shown.end(), [&](const example& e) { return e.file == name; });
    if (found == shown.end()) {
        ADD_FAILURE() << page_file << " shows no file " << name;
        return "";
    }
    return found->output;
}

// Whether a chain of n nodes is torn down in a thread stack of size bytes;
// or, with add, whether add_next places a value at its end from its first
// node there.
bool fits(const char* probe, long n, long size, bool add)
{
    run_options options;
    options.args = {std::to_string(n), std::to_string(size)};
    if (add) {
        options.args.emplace_back("add");
    }
    options.stderr_path = "/dev/null";
    options.without_memcheck = true;  // valgrind gives threads stacks of its own
    const run_result r = run_program(probe, options);
    if (r.exit_code != 0 && r.signal == 0) {
        throw std::runtime_error("the probe could not start its thread");
    }
    return r.exit_code == 0;
}

const long longest_tried = 20000;

// The longest chain that fits in a thread stack of size bytes, up to
// longest_tried nodes.
long longest_chain(const char* probe, long size, bool add = false)
{
    if (fits(probe, longest_tried, size, add)) {
        return longest_tried;
    }
    long fitting = 1;
    long failing = longest_tried;
    while (failing - fitting > 1) {
        const long middle = (fitting + failing) / 2;
        (fits(probe, middle, size, add) ? fitting : failing) = middle;
    }
    return fitting;
}

// The bytes of stack a node: what a chain grows by when the stack grows
// from 64 KiB to 128 KiB.
long bytes_a_node(const char* probe, bool add = false)
{
    const long in_64k = longest_chain(probe, 64L * 1024, add);
    const long in_128k = longest_chain(probe, 128L * 1024, add);
    EXPECT_GT(in_128k, in_64k);
    // Rounded: the longest chain of each is found to a node.
    return in_128k > in_64k ? (64L * 1024 + (in_128k - in_64k) / 2) / (in_128k - in_64k) : 0;
}

// "add_next is a loop and the destructor takes 32 bytes of stack a node, so
// that a 64 KiB thread stack holds a chain of about 1,800 nodes": in an
// optimised build without a sanitizer, whose frames these are.
void optimised_stack(const char* /*unused*/)
{
    if (STACK_FIGURES == 0) {
        return;  // a sanitizer's frames, or a build without optimisation
    }
    EXPECT_EQ(bytes_a_node(STACK_PROBE), 32);
    EXPECT_LE(std::labs(longest_chain(STACK_PROBE, 64L * 1024) - 1800), 50);
    EXPECT_EQ(longest_chain(STACK_PROBE, 64L * 1024, true), longest_tried) << "add_next recurses";
}

// "Without optimisation, add_next recurses too, and each takes 48 bytes a
// node": wenzel.cpp built at -O0, but with a sanitizer.
void unoptimised_stack(const char* /*unused*/)
{
    if (*LINK_FLAG != '\0') {
        return;
    }
    EXPECT_EQ(bytes_a_node(STACK_PROBE_UNOPTIMISED), 48);
    EXPECT_EQ(bytes_a_node(STACK_PROBE_UNOPTIMISED, true), 48);
}

// "with GCC 12 or Clang 14": the compilers of the figures, which this build's is.
void compilers_of_the_figures(const char* /*unused*/)
{
#if defined(__clang__)
    EXPECT_EQ(__clang_major__, 14) << "measure the stack anew with this Clang and state it";
#elif defined(__GNUC__)
    EXPECT_EQ(__GNUC__, 12) << "measure the stack anew with this GCC and state it";
#endif
}

// "writing one line for each node passed, so that growing a chain of n
// nodes value by value writes about n * n / 2 lines": chain_demo's ten
// values, the k-th node passing each value placed behind its successor.
void a_line_each_node_passed(const char* /*unused*/)
{
    const std::string lines = narration(CHAIN_DEMO, {"LC_ALL=C"});
    int passed = 0;
    for (int k = 0; k < 9; ++k) {
        const int by_node = count_of(lines, "add_next<NR=" + std::to_string(k) + "Nie utworzono");
        EXPECT_EQ(by_node, 8 - k) << "node " << k;
        passed += by_node;
    }
    EXPECT_EQ(passed, (10 - 1) * (10 - 2) / 2);  // n * n / 2 less what is linear in n
}

// "by whether file descriptor 2 is a terminal": the narration in the
// locale's UTF-8 on a terminal, in ISO-8859-2 into a file.
void narration_by_descriptor_2(const char* /*unused*/)
{
    run_options options;
    options.env = {"LC_ALL=C.UTF-8"};
    options.stderr_on_terminal = true;
    EXPECT_NE(run_program(CHAIN_DEMO, options).err.find("warto\xc5\x9b\xc4\x87"), std::string::npos);
    options.stderr_on_terminal = false;
    EXPECT_NE(run_program(CHAIN_DEMO, options).err.find("warto\xb6\xe6"), std::string::npos);
}

// "16 bytes on x86-64", "laid out as a struct of the two, with no virtual
// members".
void sixteen_bytes(const char* /*unused*/)
{
    struct link_and_int {
        void* link;
        int value;
    };
    EXPECT_EQ(sizeof(elem_int), sizeof(link_and_int));
    EXPECT_FALSE(std::is_polymorphic_v<elem_int>);
#if defined(__x86_64__)
    EXPECT_EQ(sizeof(elem_int), 16U);
#endif
}

// "in a shell, 128 plus the signal's number": the crash, by SIGSEGV.
void shell_status_of_a_signal(const char* /*unused*/)
{
    run_options options;
    options.args = {"-c", "\"$0\" 2>/dev/null; echo $?", CRASH};
    options.env = {"ASAN_OPTIONS=handle_segv=0:detect_leaks=0"};
    options.without_memcheck = true;
    EXPECT_EQ(run_program("/bin/bash", options).out, std::to_string(128 + SIGSEGV) + "\n");
}

// "80 when it is unset or not a positive number": of the library's pictures.
void library_width(const char* /*unused*/)
{
    // Twelve records, the first six a row of 80 columns exactly.
    const auto pictures = [](const std::string& columns) {
        run_options options;
        options.args = {"long"};
        options.env = {"LISTS_DRAW=1", columns, "LC_ALL=C"};
        return run_program(C_LISTS, options).err;
    };
    const std::string unset = pictures("COLUMNS");
    EXPECT_EQ(unset, pictures("COLUMNS=80"));
    EXPECT_NE(unset, pictures("COLUMNS=79"));
    for (const char* not_positive : {"COLUMNS=0", "COLUMNS=-5", "COLUMNS=abc", "COLUMNS="}) {
        EXPECT_EQ(pictures(not_positive), unset) << not_positive;
    }
}

// "Records get numbers ... from 1": the first step's records.
void numbered_from_one(const char* /*unused*/)
{
    const scratch_dir dir;
    EXPECT_EQ(example_run(REVERSE, {"LISTS_TRACE=" + dir.file("run.jsonl")}).exit_code, 0);
    EXPECT_NE(read_file(dir.file("run.jsonl")).find(R"("step":1,)"), std::string::npos);
    EXPECT_NE(read_file(dir.file("run.jsonl")).find(R"("records":[{"id":1,)"), std::string::npos);
}

// "the library sets handlers for SIGSEGV, SIGBUS, ...": a program of one's
// own that raises each after two steps ends by it, its trace ended by it.
void handled_signals(const char* /*unused*/)
{
    for (const int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
        SCOPED_TRACE(signal);
        const scratch_dir dir;
        run_options options;
        options.args = {"signal", std::to_string(signal)};
        options.env = {"LISTS_TRACE=" + dir.file("run.jsonl"),
                       "ASAN_OPTIONS=handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_sigill=0:handle_abort=0"};
        options.without_memcheck = true;
        EXPECT_EQ(run_program(C_LISTS, options).signal, signal);
        const std::string trace = read_file(dir.file("run.jsonl"));
        EXPECT_NE(trace.find(R"({"type":"end","status":null,"signal":)" + std::to_string(signal) + ","),
                  std::string::npos)
            << trace;
    }
}

const std::vector<claim>& reference_page_claims()
{
    static const std::vector<claim> all = {
        {"wenzel", "a node holding 0 counts as empty", [](const char*) { zero_counts_as_empty(CHAIN_DEMO); }},
        {"wenzel", "by whether file descriptor 2 is a terminal", narration_by_descriptor_2},
        {"wenzel", "0 for an empty node",
         [](const char*) { passes(WENZEL_TEST, "wenzel.get_val_returns_the_value_of_this_node_and_writes_nothing"); }},
        {"wenzel", "n No * Va n No / 2", a_line_each_node_passed},
        {"wenzel", "with GCC 12 or Clang 14", compilers_of_the_figures},
        {"wenzel",
         "is a loop and the destructor takes 32 bytes of stack a node, so that a 64 KiB thread stack holds a chain "
         "of about 1,800 nodes",
         optimised_stack},
        {"wenzel", "recurses too, and each takes 48 bytes a node", unoptimised_stack},
        {"wenzel", "returns 0 when the value was placed and 1 when the new node could not be allocated",
         [](const char*) { passes(WENZEL_TEST, "wenzel/wenzel_chain.*"); }},
        {"wenzel", "A chain of three nodes",
         [](const char*) { EXPECT_EQ(shown_after("wenzel.3", "./chain 2>/dev/null"), "3\n2\n1\n"); }},
        {"wenzel", "the narration is 15 lines",
         [](const char*) { EXPECT_EQ(shown_after("wenzel.3", "./chain 2>&1 >/dev/null | wc -l"), "15\n"); }},
        {"elem", "linked in two steps",
         [](const char*) { EXPECT_EQ(count_of(shown_file("elem.3", "names.cpp"), ".insert_after("), 2); }},
        {"elem_int", "0 in a new element",
         [](const char*) { passes(ELEM_TEST, "elem.setval_stores_and_returns_the_value"); }},
        {"elem_int", "Makes an element that holds 0 and ends its chain",
         [](const char*) {
             passes(ELEM_TEST, "elem.setval_stores_and_returns_the_value:elem.a_new_element_ends_its_chain");
         }},
        {"elem_int", "laid out as a struct of the two, with no virtual members: 16 bytes on x86-64", sixteen_bytes},
        {"elem_int", "A list of a head and three elements",
         [](const char*) {
             EXPECT_EQ(count_of(shown_file("elem_int.3", "sum.cpp"), "new elem_int"), 1);
             EXPECT_NE(shown_file("elem_int.3", "sum.cpp").find("v <= 3"), std::string::npos);
             EXPECT_EQ(shown_after("elem_int.3", "./sum"), "60\n");
         }},
        {"lists-record", "A step takes up to 64 names",
         [](const char*) { passes(RECORD_TEST, "record.a_step_takes_64_names"); }},
        {"lists-record", "A step that meets more than 1,000,000 records stops there and says that it was cut",
         [](const char*) { passes(RECORDER_TEST, "recorder.cuts_a_step_after_a_million_records"); }},
        {"lists-record", "from 1", numbered_from_one},
        {"lists-record", "128 plus the signal's number", shell_status_of_a_signal},
        {"lists-record",
         "the library sets handlers for SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGINT, SIGTERM, SIGHUP and SIGPIPE",
         handled_signals},
        {"lists-record", "80 when it is unset or not a positive number", library_width},
        {"lists-record", "A list of three records",
         [](const char*) { EXPECT_EQ(shown_after("lists-record.3", "./reverse"), "3\n2\n1\n"); }},
        {"lists-record", "for each of its five steps",
         [](const char*) {
             EXPECT_EQ(shown_after("lists-record.3", "LISTS_TRACE=run.jsonl ./reverse"), "5\n");
             EXPECT_EQ(count_of(shown_file("lists-record.3", "reverse.c"), "lists_step("), 3);  // one in the loop
         }},
    };
    return all;
}

void compare_version(const char* /*path*/);

const std::vector<claim>& hacking_claims()
{
    static const std::vector<claim> all = {
        {"HACKING", "of the three `main` modules", three_programs},
        {"HACKING", "two clones built", two_clones},
        {"HACKING", "reader for a minute", fuzz_for_a_minute},
        {"HACKING", "user under `umask 077`", other_machines},
        {"HACKING", "on two cores (`.ci/machines`)", other_machines},
        {"HACKING", "(mode 000)", other_machines},
        {"HACKING", "its four", four_operations},
        {"HACKING", "run eight tests at a time", eight_jobs},
        {"HACKING", "two tests that write them", two_golden_tests},
        {"HACKING", "LISTS_UPDATE_GOLDEN=1 ctest --test-dir build -R '_(as|is)_the_golden_'", two_golden_tests},
        {"HACKING", "the other two objects of `elem_demo`", three_objects_of_elem_demo},
        {"HACKING", "its page `man/NAME.1`", a_page_each},
        {"HACKING", "a FIFO, 1,000 steps", a_thousand_steps},
        {"HACKING", "format version 2 (with nlohmann/json)", compare_version},
    };
    return all;
}

// "80 when it is unset or not a positive number. On a terminal, the
// terminal's own width counts": of lists-compare's pictures.
void compare_width(const char* /*path*/)
{
    const auto pictures = [](const std::string& columns) {
        return compare_run({compare_reference, compare_other}, {"LC_ALL=C", columns}).out;
    };
    const std::string unset = pictures("COLUMNS");
    EXPECT_EQ(unset, pictures("COLUMNS=80"));
    EXPECT_NE(unset, pictures("COLUMNS=40"));
    for (const char* not_positive : {"COLUMNS=0", "COLUMNS=-5", "COLUMNS=abc", "COLUMNS="}) {
        EXPECT_EQ(pictures(not_positive), unset) << not_positive;
    }
    run_options terminal;
    terminal.args = {compare_reference, compare_other};
    terminal.env = {"LC_ALL=C", "COLUMNS=200"};
    terminal.stdout_on_terminal = true;
    terminal.terminal_columns = 40;
    std::string shown = run_program(LISTS_COMPARE, terminal).out;
    for (std::size_t at = shown.find("\r\n"); at != std::string::npos; at = shown.find("\r\n", at)) {
        shown.erase(at, 1);
    }
    EXPECT_EQ(shown, pictures("COLUMNS=40"));
}

// "and exits with status 2 before it reads anything"
void compare_usage_status(const char* /*path*/)
{
    const run_result r = compare_run({"--nope", compare_reference, "/nonexistent"});
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.find("/nonexistent"), std::string::npos) << r.err;
}

// "fewer than two", "a third operand"
void compare_two_files(const char* /*path*/)
{
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{}, std::vector<std::string>{compare_reference},
          std::vector<std::string>{compare_reference, compare_reference, compare_reference}}) {
        EXPECT_EQ(compare_run(args).exit_code, 2) << args.size();
    }
    EXPECT_EQ(compare_run({compare_reference, compare_reference}).exit_code, 0);
}

// "version 2 of the format": a trace of version 1 is refused, one of
// version 2 read.
void compare_version(const char* /*path*/)
{
    const scratch_dir dir;
    std::string older = read_file(compare_reference);
    older.replace(older.find("\"version\":2"), 11, "\"version\":1");
    write_file(dir.file("older.jsonl"), older);
    const run_result r = compare_run({compare_reference, dir.file("older.jsonl")});
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_NE(r.err.find("wiersz 1: wersja 1 formatu, czytam tylko wersje 2"), std::string::npos) << r.err;
    EXPECT_EQ(compare_run({compare_reference, compare_reference}).exit_code, 0);
}

// "counted from 1 list after list": a cycle to the first record of a step.
void compare_numbers(const char* /*path*/)
{
    const scratch_dir dir;
    std::string cycle = read_file(compare_reference);
    const std::string last =
        R"({"id":3,"value":20,"empty":false,"next":null}],"cycles":[],"unreachable":[],"freed":[],)";
    cycle.replace(
        cycle.find(last), last.size(),
        R"({"id":3,"value":20,"empty":false,"next":1}],"cycles":[{"from":3,"to":1}],"unreachable":[],"freed":[],)");
    write_file(dir.file("cycle.jsonl"), cycle);
    const run_result r = compare_run({"--json", compare_reference, dir.file("cycle.jsonl")});
    EXPECT_NE(r.out.find(R"("got":"0 -> 10 -> 20 -> nr 1")"), std::string::npos) << r.out;
}

void compare_octal_escapes(const char* /*path*/)
{
    EXPECT_NE(compare_run({"--\x1b"}).err.find("$'--\\033'"), std::string::npos);
}

void compare_long_arguments(const char* /*path*/)
{
    const std::string whole(1024, 'x');
    EXPECT_NE(compare_run({compare_reference, compare_reference, whole}).err.find("'" + whole + "'\n"),
              std::string::npos);
    const std::string err = compare_run({compare_reference, compare_reference, whole + "yz"}).err;
    EXPECT_NE(err.find("'" + whole + "'...\n"), std::string::npos) << err;
}

// "the two texts that the message sets against each other"
void compare_json_texts(const char* /*path*/)
{
    const std::string verdict = compare_run({"--json", compare_reference, compare_other}).out;
    const std::string message = "w kroku 1 lista powinna byc 0, jest 0 -> 1 -> 1 -> 1 -> 1 -> 1 -> 1 -> 1 -> 1 -> 1";
    EXPECT_NE(verdict.find(R"("expected":"0","got":"0 -> 1 -> 1 -> 1 -> 1 -> 1 -> 1 -> 1 -> 1 -> 1","message":")" +
                           message + "\"}"),
              std::string::npos)
        << verdict;
}

// "a list longer than 20 records from a little before its first record
// that differs": lists of 20 and 21 records, the last one differing.
void compare_long_lists(const char* /*path*/)
{
    const scratch_dir dir;
    const auto trace = [](std::size_t n, int last) {
        std::string records;
        for (std::size_t i = 1; i <= n; ++i) {
            records += (i == 1 ? "" : ",") + std::string(R"({"id":)") + std::to_string(i) + R"(,"value":)" +
                       std::to_string(i == n ? last : 0) + R"(,"empty":false,"next":)" +
                       (i < n ? std::to_string(i + 1) : "null") + "}";
        }
        return R"({"type":"run","format":"lists-trace","version":2,"program":"p","lists":"1.0.0"})"
               "\n"
               R"({"type":"step","step":1,"caption":"c","names":[{"name":"h","id":1}],"value_type":"int","records":[)" +
               records + R"(],"cycles":[],"unreachable":[],"freed":[],"allocation_failed":false,"cut":false})" + "\n";
    };
    for (const std::size_t n : {20U, 21U}) {
        write_file(dir.file("a"), trace(n, 1));
        write_file(dir.file("b"), trace(n, 2));
        const std::string out = compare_run({dir.file("a"), dir.file("b")}).out;
        EXPECT_EQ(out.find("lista od rekordu " + std::to_string(n - 3) + " powinna byc ... -> 0 -> 0 -> 0 -> 1, jest"),
                  n > 20 ? 10U : std::string::npos)
            << out;
    }
}

const std::vector<claim>& compare_page_claims()
{
    static const std::vector<claim> all = {
        {"lists-compare", "80 when it is unset or not a positive number", compare_width},
        {"lists-compare", "and exits with status 2 before it reads anything", compare_usage_status},
        {"lists-compare", "and fewer than two", compare_two_files},
        {"lists-compare", "two traces", compare_two_files},
        {"lists-compare", "not two files", compare_two_files},
        {"lists-compare", "A third file was given", compare_two_files},
        {"lists-compare", "the two texts that the message sets against each other", compare_json_texts},
        {"lists-compare", "a third operand", compare_two_files},
        {"lists-compare", "in version 2 of the format of", compare_version},
        {"lists-compare", "a trace of version 2", compare_version},
        {"lists-compare", "counted from 1 list after list", compare_numbers},
        {"lists-compare", "three-digit octal escapes", compare_octal_escapes},
        {"lists-compare", "a list longer than 20 records", compare_long_lists},
        {"lists-compare", "an argument longer than 1024 bytes is shown by its first 1024", compare_long_arguments},
    };
    return all;
}

const std::vector<claim>& claims()
{
    static const std::vector<claim> all = {
        {"", "exits with status 2", usage_status},
        {"", "80 when it is unset or not a positive number", default_width},
        {"", "the status 153 or 141", killing_signals},
        {"", "Follows each of the three above", three_usage_errors},
        {"", "three-digit octal escapes", octal_escapes},
        {"", "an argument longer than 1024 bytes is shown by its first 1024", long_arguments},
        {"list_demo", "list of five integers", five_prompts},
        {"list_demo", "five times", five_prompts},
        {"list_demo", "the five values", five_prompts},
        {"list_demo", "holds 0 and is created before any input is read", five_prompts},
        {"list_demo", "for a sixth integer", sixth_number},
        {"list_demo", "the end of input before the sixth number", sixth_number},
        {"list_demo", "a search for 0 deletes the first value typed", search_for_zero},
        {"list_demo", "in place of the second value", second_value},
        {"list_demo", "the sixth, 5, is in no record", lone_sign},
        {"chain_demo", "the values 9 down to 0", nine_down_to_zero},
        {"chain_demo", "A node holding 0 counts as empty", zero_counts_as_empty},
        {"chain_demo", "the tenth node holds 0", zero_counts_as_empty},
        {"chain_demo", "grows to ten nodes", ten_nodes},
        {"chain_demo", "85 lines", narration_lines},
        {"chain_demo", "40 columns wide", forty_columns},
        {"chain_demo", "the new node's two lines", failed_node_in_place},
        {"elem_demo", "the ten elements", numbers_zero_to_nine},
        {"elem_demo", "a list of ten elements", numbers_zero_to_nine},
        {"elem_demo", "the numbers 0 to 9", numbers_zero_to_nine},
        {"elem_demo", "the nine other elements stay", nine_left},
        {"elem_demo", "nine blocks", nine_left},
        {"elem_demo", "the nine elements that", nine_drawn_unreachable},
        {"elem_demo", "three objects", three_objects},
        {"elem_demo", "linked statically with the objects of elem_demo draws its pictures in ASCII",
         statically_in_ascii},
    };
    static const std::vector<claim> with_readme = [] {
        std::vector<claim> both = all;
        both.insert(both.end(), readme_claims().begin(), readme_claims().end());
        both.insert(both.end(), hacking_claims().begin(), hacking_claims().end());
        both.insert(both.end(), trace_page_claims().begin(), trace_page_claims().end());
        both.insert(both.end(), compare_page_claims().begin(), compare_page_claims().end());
        both.insert(both.end(), reference_page_claims().begin(), reference_page_claims().end());
        return both;
    }();
    return with_readme;
}

// The numbers of a line of prose, in digits or in words, but for the names
// of character sets and the sections of manual references.
std::vector<std::string> numbers_in(const prose_line& line)
{
    if (line.macro == ".Xr" || line.macro == ".Bl" || line.macro == ".Bd" ||
        (line.section == "EXIT STATUS" && line.macro == ".It")) {
        return {};  // the sections of references; the statuses, which their own test reads
    }
    // Quoted texts are the program's own, which their own test reads.
    static const std::regex names(R"(UTF-8|ISO-8859-2|Ql "([^"]|"")*"|Ql [^ ]+)");
    static const std::regex number(
        R"(\b([0-9]+|two|three|four|five|six|seven|eight|nine|ten|eleven|twelve|second|third|fourth|fifth|sixth|seventh|eighth|ninth|tenth)\b)",
        std::regex::icase);
    // The project's version, wherever it stands, is the project's; the
    // package lists are checked against .ci/packages.txt.
    static const std::regex version(regex_escaped(LISTS_VERSION) + "|`apt-get install [^`]*`");
    std::string whole = (line.macro.empty() ? "" : line.macro.substr(1) + " ") + line.text;
    // A reference to a manual page, NAME(N), man/NAME.N or man N NAME, that
    // names a page of man/ with that title and section.
    static const std::regex reference(R"(([a-z_-]+)\(([0-9])\)|man/([a-z_-]+)\.([0-9])|man ([0-9]) ([a-z_-]+))");
    for (std::smatch ref; std::regex_search(whole, ref, reference);) {
        const std::string name = ref[1].matched ? ref[1].str() : ref[3].matched ? ref[3].str() : ref[6].str();
        const std::string section = ref[1].matched ? ref[2].str() : ref[3].matched ? ref[4].str() : ref[5].str();
        std::string title = name;
        std::transform(title.begin(), title.end(), title.begin(), [](char c) { return std::toupper(c); });
        std::filesystem::path page = std::filesystem::path(PAGES) / name;
        page += "." + section;
        std::string header = ".Dt ";
        header.append(title).append(" ").append(section).append("\n");
        const bool found = std::filesystem::exists(page) && read_file(page.string()).find(header) != std::string::npos;
        whole.replace(static_cast<std::size_t>(ref.position(0)), static_cast<std::size_t>(ref.length(0)),
                      found ? name : "an unknown page " + section);
    }
    const std::string text = std::regex_replace(std::regex_replace(whole, names, ""), version, "");
    std::vector<std::string> found;
    for (std::sregex_iterator it(text.begin(), text.end(), number), end; it != end; ++it) {
        found.push_back(it->str());
    }
    return found;
}

// The pages of section 3, of the delivered objects and the library.
const std::set<std::string> reference_pages = {"wenzel", "elem", "elem_int", "lists-record"};

// Every number of the prose stands in the words of a claim, whose runs show
// it; a number that no claim covers fails, so that a new one comes with its
// check. Each claim of this document must still be stated.
void check_numbers(const std::string& document, const char* path, const std::vector<prose_line>& prose)
{
    std::set<const claim*> stated;
    for (const prose_line& line : prose) {
        std::string uncovered = line.text;
        for (const claim& c : claims()) {
            if ((c.document.empty()
                     ? document != "README" && document != "lists-compare" && reference_pages.count(document) == 0
                     : c.document == document) &&
                line.text.find(c.words) != std::string::npos) {
                stated.insert(&c);
                for (std::size_t at = uncovered.find(c.words); at != std::string::npos; at = uncovered.find(c.words)) {
                    uncovered.replace(at, c.words.size(), "#");
                }
            }
        }
        prose_line rest = line;
        rest.text = uncovered;
        for (const std::string& number : numbers_in(rest)) {
            ADD_FAILURE() << document << ": no check of the number " << number << " in: " << line.text;
        }
    }
    for (const claim& c : claims()) {
        if (c.document == document) {
            EXPECT_EQ(stated.count(&c), 1U) << document << " no longer says: " << c.words;
        }
    }
    for (const claim* c : stated) {
        SCOPED_TRACE(document + ": " + c->words);
        c->shown(path);
    }
}

TEST(docs, the_readme_states_numbers_that_runs_show)
{
    check_numbers("README", nullptr, readme_prose());
}

// Every file and folder that HACKING.md and the README name in their prose
// is there (but those of an install, under DIR, share or /usr, and those
// that a command shown writes, as VARIABLE=FILE or --option=FILE): a path
// in the sources, whole or as the end of a path there (a file within the
// folder that the text is about), or, for what the build makes, in the build
// tree; the presets' build folders are presets.sh's to hold, and NAME stands
// for any name.
TEST(docs, hacking_and_the_readme_name_files_that_exist)
{
    std::vector<std::string> paths;  // each led by "/", a folder also ended by one
    for (const char* tree : {SOURCE_DIR, BUILD_DIR}) {
        for (auto it = std::filesystem::recursive_directory_iterator(tree); it != decltype(it)(); ++it) {
            const std::string name = it->path().filename().string();
            if (it->is_directory() && (name == ".git" || name == "node_modules" ||
                                       (tree == std::string(SOURCE_DIR) && name.rfind("build", 0) == 0))) {
                it.disable_recursion_pending();
                continue;
            }
            paths.push_back(it->path().string().substr(std::strlen(tree)) + (it->is_directory() ? "/" : ""));
        }
    }
    static const std::regex named(R"(`([A-Za-z0-9_./-]+(\.(h|cpp|c|cmake|json|md|py|sh|txt|in|html|css|js)|/))`)");
    std::size_t checked = 0;
    for (const char* document : {HACKING, README}) {
        const std::string text = read_file(document);
        for (const prose_line& line : markdown_prose(document)) {
            for (std::sregex_iterator it(line.text.begin(), line.text.end(), named), end; it != end; ++it) {
                const std::string path = (*it)[1].str();
                if (path.find("NAME") != std::string::npos || path.rfind("build", 0) == 0 ||
                    path.rfind("DIR/", 0) == 0 || path.rfind("share/", 0) == 0 || path.rfind("/usr/", 0) == 0 ||
                    text.find("=" + path) != std::string::npos) {
                    continue;
                }
                ++checked;
                const std::string tail = "/" + path;
                EXPECT_TRUE(std::any_of(paths.begin(), paths.end(),
                                        [&](const std::string& p) {
                                            return p.size() >= tail.size() &&
                                                   p.compare(p.size() - tail.size(), tail.size(), tail) == 0;
                                        }))
                    << document << " names " << path << ", which is not there: " << line.text;
            }
        }
    }
    EXPECT_GE(checked, 60U);
}

// "each object has a file of its own, `lists-wenzel`, ...": the pkg-config
// files of an install, but the library's, are those that the README names.
TEST(docs, the_readme_names_the_pkg_config_file_of_each_object)
{
    std::string prose;
    for (const prose_line& line : readme_prose()) {
        prose += line.text + " ";
    }
    const std::size_t from = prose.find("each object has a file of its own,");
    ASSERT_NE(from, std::string::npos);
    const std::string sentence = prose.substr(from, prose.find(", for Make", from) - from);
    std::set<std::string> named;
    static const std::regex name("`([a-z-]+)`");
    for (std::sregex_iterator it(sentence.begin(), sentence.end(), name), end; it != end; ++it) {
        named.insert((*it)[1].str());
    }
    std::set<std::string> installed;
    for (const auto& entry : std::filesystem::directory_iterator(installed_tree() + "/" INSTALL_LIBDIR "/pkgconfig")) {
        if (entry.path().stem() != "lists-record") {
            installed.insert(entry.path().stem().string());
        }
    }
    EXPECT_EQ(named, installed) << sentence;
    EXPECT_EQ(installed.size(), 4U);
}

TEST(docs, hacking_states_numbers_that_runs_show)
{
    check_numbers("HACKING", nullptr, markdown_prose(HACKING));
}

TEST_P(pages, state_numbers_that_runs_show)
{
    const program_facts& f = GetParam();
    check_numbers(f.name, f.writing.front().path, page_prose(read_page(f.name)));
}

TEST(docs, the_trace_page_states_numbers_that_runs_show)
{
    check_numbers("lists-trace", nullptr, page_prose(read_page("lists-trace.5")));
}

TEST(docs, the_reference_pages_state_numbers_that_runs_show)
{
    for (const std::string& name : reference_pages) {
        SCOPED_TRACE(name);
        check_numbers(name, nullptr, page_prose(read_page(name + ".3")));
    }
}

// The FILES of each page of section 3 name files of an install: each path
// of an item ".It Pa PATH , PATH" is in an install of this build, lib/ being
// the build's library folder.
TEST(docs, the_reference_pages_name_files_of_an_install)
{
    std::size_t checked = 0;
    for (const char* name : {"wenzel.3", "elem.3", "elem_int.3", "lists-record.3"}) {
        SCOPED_TRACE(name);
        bool in_files = false;
        for (const std::string& line : all_lines(read_page(name))) {
            if (line.rfind(".Sh ", 0) == 0) {
                in_files = line == ".Sh FILES";
            } else if (in_files && line.rfind(".It Pa ", 0) == 0) {
                std::istringstream words(line.substr(7));
                for (std::string path; words >> path;) {
                    if (path == ",") {
                        continue;
                    }
                    if (path.rfind("lib/", 0) == 0) {
                        path.replace(0, 3, INSTALL_LIBDIR);
                    }
                    EXPECT_TRUE(std::filesystem::is_regular_file(installed_tree() + "/" + path)) << path;
                    ++checked;
                }
            }
        }
    }
    EXPECT_EQ(checked, 12U);
}

// The SYNOPSIS of each page of section 3 says how to link: a command of the
// compiler on prog.cpp (or prog.c), and the lines of CMake. Each, on the
// program of the page's EXAMPLES, makes a program that prints what the page
// shows it printing; the C++ line of lists-record(3), whose example is C, on
// a C++ program of records of its own, stepped with the forms of C++.
const char* const cpp_recording = R"(#include <lists/record.h>

#include <cstdio>

struct node {
    int value;
    node* next;
};

int main()
{
    node second{2, nullptr};
    node first{1, &second};
    lists::step(lists::type(&node::next, &node::value), "Po wstawieniu", {{"head", &first}});
    for (const node* p = &first; p != nullptr; p = p->next) {
        std::printf("%d\n", p->value);
    }
    return 0;
}
)";

TEST(docs, the_reference_pages_link_as_their_synopsis_says)
{
    const clone_like folder;
    std::filesystem::create_directory_symlink(installed_tree(), std::filesystem::path(folder.path()) / "usr");
    for (const char* name : {"wenzel.3", "elem.3", "elem_int.3", "lists-record.3"}) {
        SCOPED_TRACE(name);
        const std::vector<std::string> lines = all_lines(read_page(name));
        std::vector<std::string> commands;
        std::string find_package;
        std::string link_libraries;
        bool in_synopsis = false;
        bool in_display = false;
        for (const std::string& line : lines) {
            if (line.rfind(".Sh ", 0) == 0) {
                in_synopsis = line == ".Sh SYNOPSIS";
            } else if (in_synopsis && line.rfind(".Bd -literal", 0) == 0) {
                in_display = true;
            } else if (line == ".Ed") {
                in_display = false;
            } else if (in_display && (line.rfind("c++ ", 0) == 0 || line.rfind("cc ", 0) == 0)) {
                commands.push_back(unescaped(line));
            } else if (in_synopsis && line.rfind(".Ql ", 0) == 0) {
                std::string code = line.substr(4);
                if (code.size() > 2 && code.substr(code.size() - 2) == " .") {
                    code.resize(code.size() - 2);
                }
                (code.rfind("find_package(", 0) == 0 ? find_package : link_libraries) = code;
            }
        }
        ASSERT_FALSE(commands.empty());
        ASSERT_EQ(find_package.rfind("find_package(lists ", 0), 0U);
        ASSERT_EQ(link_libraries.rfind("target_link_libraries(prog PRIVATE ", 0), 0U);
        std::string source;
        std::string file;
        std::string shown;
        for (const example& e : examples(lines, ".Bd -literal", ".Ed", true)) {
            if (!e.file.empty()) {
                source = e.output;
                file = e.file;
            } else if (shown.empty() && e.command.rfind("./", 0) == 0) {
                shown = e.output;
            }
        }
        ASSERT_FALSE(shown.empty());
        const std::string c_file = file.substr(file.size() - 2) == ".c" ? file : "";
        for (const std::string& command : commands) {
            SCOPED_TRACE(command);
            const bool cxx = command.rfind("c++ ", 0) == 0;
            const bool other = cxx && !c_file.empty();  // lists-record's C++ line
            write_file(folder.path() + "/" + (cxx ? "prog.cpp" : "prog.c"), other ? cpp_recording : source);
            const run_result built = run_shown(against_this_build(command) + " -o prog", folder.path(), true);
            ASSERT_EQ(built.exit_code, 0) << built.out;
            EXPECT_EQ(run_shown("./prog 2>/dev/null", folder.path()).out, other ? "1\n2\n" : shown);
        }
        if (*LINK_FLAG != '\0') {
            continue;  // the sanitizers' runtime is not the package's to bring
        }
        const std::filesystem::path project = std::filesystem::path(folder.path()) / "project";
        std::filesystem::remove_all(project);
        std::filesystem::create_directory(project);
        const std::string program = c_file.empty() ? "prog.cpp" : "prog.c";
        write_file((project / program).string(), source);
        std::string lists = "cmake_minimum_required(VERSION 3.25)\nproject(prog C CXX)\n"
                            "set(CMAKE_CXX_STANDARD 17)\nset(CMAKE_C_STANDARD 11)\n";
        lists.append(find_package).append("\nadd_executable(prog ").append(program).append(")\n");
        lists.append(link_libraries).append("\n");
        write_file((project / "CMakeLists.txt").string(), lists);
        std::string build_it = quoted_for_shell(CMAKE_COMMAND);
        build_it.append(" -S project -B project/build -G ").append(quoted_for_shell(CMAKE_GENERATOR));
        build_it.append(" -DCMAKE_CXX_COMPILER=").append(quoted_for_shell(CXX_COMPILER));
        build_it.append(" -DCMAKE_PREFIX_PATH=\"$PWD/usr\" >/dev/null && ").append(quoted_for_shell(CMAKE_COMMAND));
        build_it.append(" --build project/build >/dev/null");
        const run_result made = run_shown(build_it, folder.path());
        ASSERT_EQ(made.exit_code, 0) << made.out;
        EXPECT_EQ(run_shown("project/build/prog 2>/dev/null", folder.path()).out, shown);
    }
}

// The gdb prints of the pages of section 3, "(gdb) print NAME" and the value
// that gdb prints, run on the program of the page's EXAMPLES, built as the
// page builds it with -g added, stopped at its first printf, the
// pretty-printers loaded by hand as wenzel(3) says; the addresses stand as
// ADDRESS on both sides.
TEST(docs, the_reference_pages_show_gdb_prints_that_run_as_shown)
{
    const clone_like folder;
    std::filesystem::create_directory_symlink(installed_tree(), std::filesystem::path(folder.path()) / "usr");
    if (run_shown("gdb -batch -nx -ex 'python print(1)'", folder.path()).out != "1\n") {
        GTEST_SKIP() << "gdb, or its Python, is not installed";
    }
    if (*LINK_FLAG != '\0') {
        GTEST_SKIP() << "a sanitizer moves the locals that gdb reads";
    }
    static const std::regex address("0x[0-9a-f]+");
    for (const char* name : {"wenzel.3", "elem.3", "elem_int.3"}) {
        SCOPED_TRACE(name);
        const std::vector<std::string> lines = all_lines(read_page(name));
        std::string typed;
        std::string printed;
        for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
            if (lines[i - 1].rfind(".Bd -literal", 0) == 0 && lines[i].rfind("(gdb) print ", 0) == 0) {
                typed = lines[i].substr(6);
                printed = unescaped(lines[i + 1]);
            }
        }
        ASSERT_FALSE(typed.empty()) << "no gdb print shown";
        std::string source;
        std::string file;
        std::string build;
        for (const example& e : examples(lines, ".Bd -literal", ".Ed", true)) {
            if (!e.file.empty()) {
                source = e.output;
                file = e.file;
            } else if (build.empty() && e.command.find(" -o ") != std::string::npos) {
                build = against_this_build(e.command);
            }
        }
        ASSERT_FALSE(file.empty());
        ASSERT_FALSE(build.empty());
        write_file(folder.path() + "/" + file, source);
        build.insert(build.find(' '), " -g");
        const run_result built = run_shown(build, folder.path(), true);
        ASSERT_EQ(built.exit_code, 0) << build << "\n" << built.out;
        const std::size_t line =
            static_cast<std::size_t>(count_of(source.substr(0, source.find("std::printf")), "\n")) + 1;
        const std::string program = build.substr(build.rfind(" -o ") + 4);
        std::string gdb = "gdb -batch -nx -iex 'source usr/share/gdb/auto-load/lists/lists_printers.py' -ex 'break ";
        gdb.append(file).append(":").append(std::to_string(line)).append("' -ex 'run >/dev/null 2>&1' -ex ");
        gdb.append(quoted_for_shell(typed)).append(" ./").append(program).append(" </dev/null 2>/dev/null");
        const run_result r = run_shown(gdb, folder.path());
        std::string shown;
        for (const std::string& out : split_lines(r.out)) {
            if (out.rfind("$1 = ", 0) == 0) {
                shown = out.back() == '\r' ? out.substr(0, out.size() - 1) : out;
            }
        }
        EXPECT_EQ(std::regex_replace(shown, address, "ADDRESS"), std::regex_replace(printed, address, "ADDRESS"))
            << r.out;
    }
}

// lists-compare's page, against its real runs, as the other programs' pages
// are against theirs.
std::vector<run_of> compare_writing()
{
    return {{LISTS_COMPARE, {compare_reference, "/nonexistent/trace.jsonl"}},
            {LISTS_COMPARE, {"/", compare_reference}},
            beside_not_a_trace({compare_reference, not_a_trace}),
            {LISTS_COMPARE, {}},
            {LISTS_COMPARE, {compare_reference}},
            {LISTS_COMPARE, {compare_reference, compare_reference, "x"}},
            {LISTS_COMPARE, {"--ignore=labels", compare_reference, compare_reference}},
            {LISTS_COMPARE, {"--ignore=", compare_reference, compare_reference}},
            {LISTS_COMPARE, {"--nope"}},
            {LISTS_COMPARE, {compare_reference, compare_other}, "", {}, "", "/dev/full"}};
}

TEST(docs, the_compare_page_quotes_every_message_it_writes_and_no_other)
{
    std::set<std::string> written;
    for (const run_of& how : compare_writing()) {
        const std::set<std::string> messages = messages_of(how, false);
        written.insert(messages.begin(), messages.end());
    }
    EXPECT_EQ(quoted_messages(read_page("lists-compare.1")), written);
}

TEST(docs, the_compare_page_states_the_exit_statuses_of_real_runs)
{
    const run_of full{LISTS_COMPARE, {compare_reference, compare_reference}, "", {}, "", "/dev/full"};
    const std::map<int, std::map<std::string, run_of>> statuses = {
        {0,
         {{"the traces agree", {LISTS_COMPARE, {compare_reference, compare_reference}}},
          {"the usage text or the version was written", {LISTS_COMPARE, {"--version"}}}}},
        {1,
         {{"the traces differ", {LISTS_COMPARE, {compare_reference, compare_other}}},
          {"the usage text or the version could not be written",
           {LISTS_COMPARE, {"--help"}, "", {}, "", "/dev/full"}}}},
        {2,
         {{"an option that the program does not have",
           {LISTS_COMPARE, {"--nope", compare_reference, compare_reference}}},
          {"a word of the list of --ignore that it does not know",
           {LISTS_COMPARE, {"--ignore=labels", compare_reference, compare_reference}}},
          {"not two files", {LISTS_COMPARE, {compare_reference}}},
          {"a file that cannot be read", {LISTS_COMPARE, {compare_reference, "/nonexistent/trace.jsonl"}}},
          {"a file that is not a trace of version 2", beside_not_a_trace({not_a_trace, compare_reference})},
          {"the verdict could not be written", full}}}};
    std::map<int, std::set<std::string>> known;
    for (const auto& [status, conditions] : statuses) {
        for (const auto& [condition, how] : conditions) {
            known[status].insert(condition);
            SCOPED_TRACE(condition);
            EXPECT_EQ(run(how).exit_code, status);
        }
    }
    EXPECT_EQ(exit_conditions(read_page("lists-compare.1")), known);
}

TEST(docs, the_compare_page_shows_examples_that_run_as_shown)
{
    check_examples(examples(all_lines(read_page("lists-compare.1")), ".Bd -literal", ".Ed", true), 7, false);
}

TEST(docs, the_compare_page_names_the_project_and_its_version)
{
    EXPECT_EQ(read_page("lists-compare.1").os, "lists " LISTS_VERSION);
}

TEST(docs, the_compare_page_states_numbers_that_runs_show)
{
    check_numbers("lists-compare", LISTS_COMPARE, page_prose(read_page("lists-compare.1")));
}

// Every text that the page quotes as the program's is one that a run
// writes: its messages, the verdict of traces that agree, the quoting of
// arguments.
TEST(docs, the_compare_page_quotes_only_texts_that_the_program_writes)
{
    std::vector<run_of> runs = compare_writing();
    runs.push_back({LISTS_COMPARE, {compare_reference, compare_reference}});
    runs.push_back({LISTS_COMPARE, {"--\x1b\n\r\t'\\\xc4\x85"}});
    runs.push_back({LISTS_COMPARE, {compare_reference, compare_reference, std::string(2000, 'x')}});
    std::string written;
    for (const run_of& how : runs) {
        const run_result r = run(how);
        written += r.out + r.err;
    }
    std::size_t checked = 0;
    for (const std::string& text : quoted_texts(read_page("lists-compare.1"))) {
        if (not_the_programs_texts.count(text) != 0) {
            continue;
        }
        std::string pattern = regex_escaped(text);
        for (std::size_t at = pattern.find("\\.\\.\\."); at != std::string::npos; at = pattern.find("\\.\\.\\.", at)) {
            pattern.replace(at, 6, ".*");
        }
        EXPECT_TRUE(std::regex_search(written, std::regex(pattern))) << "not written by lists-compare: " << text;
        ++checked;
    }
    EXPECT_GE(checked, 10U);
}

// The environment variables that the page names, each shown doing what it
// says.
TEST(docs, the_compare_page_names_environment_variables_that_it_reads)
{
    std::set<std::string> named;
    static const std::regex variable(R"(\b[A-Z][A-Z0-9_]+\b)");
    for (const std::string& line : all_lines(read_page("lists-compare.1"))) {
        if (line.rfind(".It Ev ", 0) == 0) {
            for (std::sregex_iterator it(line.begin() + 7, line.end(), variable), end; it != end; ++it) {
                named.insert(it->str());
            }
        }
    }
    EXPECT_EQ(named, (std::set<std::string>{"COLUMNS", "LANG", "LC_ALL", "LC_CTYPE"}));
    compare_width(nullptr);
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const auto shown = [&](const char* locale) {
            return compare_run({compare_reference, compare_other},
                               {"LC_ALL", "LC_CTYPE", "LANG", std::string(name) + "=" + locale})
                .out;
        };
        EXPECT_NE(shown("C.UTF-8"), shown("C")) << name;
    }
}

// What a terminal shows of a run with pictures in the locale that `name`
// alone names, the other locale variables unset.
std::string drawn_in_locale(const char* path, const std::string& name, const std::string& locale)
{
    run_options options;
    options.args = {"--draw"};
    options.input = values;
    options.env = {"LC_ALL", "LC_CTYPE", "LANG", name + "=" + locale};
    options.stdout_on_terminal = true;
    options.stderr_on_terminal = true;
    return run_program(path, options).out;
}

void locale_variable(const char* path, const std::string& name)
{
    EXPECT_NE(drawn_in_locale(path, name, "C.UTF-8"), drawn_in_locale(path, name, "C")) << name;
}

// Each environment variable that a document names, with the runs that show
// that it does what the document says, or where it is shown instead.
const std::map<std::string, check>& variable_checks()
{
    static const std::map<std::string, check> all = {
        {"COLUMNS", default_width},
        {"LC_ALL", [](const char* path) { locale_variable(path, "LC_ALL"); }},
        {"LC_CTYPE", [](const char* path) { locale_variable(path, "LC_CTYPE"); }},
        {"LANG", [](const char* path) { locale_variable(path, "LANG"); }},
        {"FAILALLOC_AT",
         [](const char*) {
             EXPECT_EQ(run({LIST_DEMO_CHECKED, {}, values, {"FAILALLOC_AT=2"}}).failed_allocations, 1);
         }},
        {"FAILALLOC_FROM",
         [](const char*) {
             const run_result r = run({CHAIN_DEMO_CHECKED, {}, "", {"FAILALLOC_FROM=2"}});
             EXPECT_GT(r.failed_allocations, 1);
             EXPECT_EQ(r.failed_allocations, r.allocations - 1);
         }},
        // Set as the README says by the test that runs its commands; DIR is
        // the README's install folder, which that test makes.
        {"CMAKE_PREFIX_PATH", [](const char*) {}},
        {"DIR", [](const char*) {}},
        {"TMPDIR", other_machines},
        // Read by the two tests of the golden files, which HACKING.md's
        // command picks.
        {"LISTS_UPDATE_GOLDEN",
         [](const char* path) {
             for (const char* test : {"pictures_test.cpp", "trace_test.cpp"}) {
                 EXPECT_NE(
                     read_file(std::string(SOURCE_DIR) + "/tests/" + test).find("getenv(\"LISTS_UPDATE_GOLDEN\")"),
                     std::string::npos)
                     << test;
             }
             two_golden_tests(path);
         }},
        {"PKG_CONFIG_PATH", [](const char*) {}},
        {"LISTS_DRAW", draws_each_step},
        {"LISTS_TRACE", traces_each_step},
        {"LISTS_PAGE", pages_each_step},
        // Read by the packaging, which .ci/reproducible and .ci/packages
        // check outside this suite: here, that the packaging reads it.
        {"SOURCE_DATE_EPOCH",
         [](const char*) {
             EXPECT_NE(read_file(std::string(SOURCE_DIR) + "/cmake/per_generator.cmake").find("ENV{SOURCE_DATE_EPOCH}"),
                       std::string::npos);
         }},
    };
    return all;
}

void check_variables(const std::set<std::string>& named, const char* path, std::size_t at_least)
{
    EXPECT_GE(named.size(), at_least);
    for (const std::string& name : named) {
        SCOPED_TRACE(name);
        const auto shown = variable_checks().find(name);
        if (shown == variable_checks().end()) {
            ADD_FAILURE() << "no check of the environment variable " << name;
        } else {
            shown->second(path);
        }
    }
}

TEST_P(pages, name_environment_variables_that_the_program_reads)
{
    const program_facts& f = GetParam();
    std::set<std::string> named;
    static const std::regex variable(R"(\b[A-Z][A-Z0-9_]+\b)");
    for (const std::string& line : all_lines(read_page(f.name))) {
        const std::size_t at = line.find("Ev ");
        if (at == std::string::npos || (at != 0 && line[at - 1] != '.' && line[at - 1] != ' ')) {
            continue;
        }
        const std::string names = line.substr(at + 3);
        for (std::sregex_iterator it(names.begin(), names.end(), variable), end; it != end; ++it) {
            named.insert(it->str());
        }
    }
    check_variables(named, f.writing.front().path, 4);
}

// Every option the README names is one that each program reads.
TEST(docs, the_readme_names_only_options_that_the_programs_read)
{
    static const std::regex option("`(--[a-z][a-z-]*)(=[A-Z]+)?`");
    std::map<std::string, bool> named;  // with a file
    for (const prose_line& line : readme_prose()) {
        for (std::sregex_iterator it(line.text.begin(), line.text.end(), option), end; it != end; ++it) {
            named[(*it)[1].str()] |= (*it)[2].matched;
        }
    }
    EXPECT_GE(named.size(), 2U);
    const clone_like folder;
    for (const auto& [name, with_file] : named) {
        for (const char* program : {LIST_DEMO, CHAIN_DEMO, ELEM_DEMO}) {
            SCOPED_TRACE(name + " " + program);
            const std::string arg = with_file ? name + "=" + folder.path() + "/file" : name;
            EXPECT_EQ(run({program, {arg}, values}).exit_code, 0);
        }
    }
}

TEST(docs, the_readme_and_hacking_name_environment_variables_that_do_what_they_say)
{
    std::set<std::string> named;
    static const std::regex variable(R"(`([A-Z][A-Z0-9_]+)(=[^`]*)?`)");
    std::vector<prose_line> prose = readme_prose();
    const std::vector<prose_line> hacking = markdown_prose(HACKING);
    prose.insert(prose.end(), hacking.begin(), hacking.end());
    for (const prose_line& line : prose) {
        for (std::sregex_iterator it(line.text.begin(), line.text.end(), variable), end; it != end; ++it) {
            named.insert((*it)[1].str());
        }
    }
    check_variables(named, nullptr, 5);
}

// Every command that the README and the pages show is run. The displays of
// the pages and the README's console blocks run above, a session each; the
// README's ```sh commands run here, in a folder like a clone after the Quick
// start (the sources, build/ the build tree), and must succeed and make what
// they say they make. Only these are not run, each for its reason; every
// other command is run by construction.
const std::map<std::string, std::string> commands_not_run = {
    {"cmake --preset default && cmake --build --preset programs && build/list_demo/list_demo",
     "the Quick start that made the build tree this runs in; bench/first_minute runs it from fresh clones"},
    {"cmake --workflow --preset default", "the test command, which runs this test"},
    {"cmake --workflow --preset package", "the package lane, which .ci/packages runs and checks"},
    {"npm ci --prefix tests/browser", "fetches axe-core for the browser tests, which .ci/run does before them"},
    {"mkdir -p corpus && build-asan/tests/fuzz/czytaj_fuzz -max_total_time=60 corpus tests/fuzz/corpus",
     "a minute of the sanitizer build's fuzzer, which the fuzz lane of .ci/run runs"},
};
// Installs packages as root: each list is checked against .ci/packages.txt,
// which .ci/run installs.
const std::string package_install = "apt-get install ";

// What a made program must write: that of the program it stands for, or of
// one run with the given arguments.
const std::map<std::string, const char*> made_programs = {
    {"wenzel_client", WENZEL_CLIENT},
    {"elem_demo_linked", ELEM_DEMO},
    {"elem_demo", ELEM_DEMO},
    {"app", WENZEL_CLIENT},
    {"reverse", REVERSE},
    {"insert_after", INSERT_AFTER},
};

struct block_command {
    std::string document;
    std::string command;
};

// The commands of the ```sh blocks of the README and HACKING.md, a line
// each.
std::vector<block_command> commands_without_output()
{
    std::vector<block_command> found;
    for (const auto& [name, document] : {std::pair{"README", README}, std::pair{"HACKING", HACKING}}) {
        bool in_sh = false;
        for (const std::string& line : lines_of(document)) {
            if (line.rfind("```", 0) == 0) {
                in_sh = line == "```sh";
            } else if (in_sh && !line.empty()) {
                found.push_back({name, line});
            }
        }
    }
    return found;
}

// The README's ```cmake block.
std::string cmake_snippet()
{
    std::string snippet;
    bool in_block = false;
    for (const std::string& line : lines_of(README)) {
        if (line.rfind("```", 0) == 0) {
            in_block = line == "```cmake";
        } else if (in_block) {
            snippet += line + "\n";
        }
    }
    return snippet;
}

run_result run_in(const std::string& folder, const std::string& command)
{
    run_options options;
    options.args = {"-c", command};
    // As the README says, for pkg-config; CMake is given the install below.
    options.env = {"PKG_CONFIG_PATH=DIR/lib/pkgconfig", "PKG_CONFIG_LIBDIR", "LC_ALL=C.UTF-8"};
    options.working_directory = folder;
    return run_program("/bin/bash", options);
}

// The paths of the files and folders under a folder.
std::set<std::string> files_under(const std::string& folder)
{
    std::set<std::string> found;
    std::error_code missing;
    for (std::filesystem::recursive_directory_iterator it(folder, missing), end; it != end; ++it) {
        found.insert(it->path().string());
    }
    return found;
}

// A made program writes what the program it stands for writes.
void check_made(const std::string& made)
{
    SCOPED_TRACE("made " + made);
    ASSERT_EQ(access(made.c_str(), X_OK), 0);
    const auto like = made_programs.find(std::filesystem::path(made).filename().string());
    const run_result r = run({made.c_str()});
    EXPECT_EQ(r.exit_code, 0);
    if (like != made_programs.end()) {
        const run_result expected = run({like->second});
        EXPECT_EQ(r.out, expected.out);
        EXPECT_EQ(r.err, expected.err);
    }
}

// The clone's sources are links into the source tree: a command that writes
// a file of the sources (--write PATH) would write the tracked file. This
// makes each folder on PATH's way a real folder of links to what it holds,
// PATH itself absent, so that the command, run as written, writes into the
// clone alone. Returns the clone's top entry so made real.
std::filesystem::path write_into_clone(const std::filesystem::path& folder, const std::filesystem::path& relative)
{
    std::filesystem::path at = folder;
    for (const std::filesystem::path& part : relative) {
        at /= part;
        if (std::filesystem::is_symlink(at)) {
            const std::filesystem::path target = std::filesystem::read_symlink(at);
            std::filesystem::remove(at);
            if (at == folder / relative || !std::filesystem::is_directory(target)) {
                continue;
            }
            std::filesystem::create_directory(at);
            for (const auto& entry : std::filesystem::directory_iterator(target)) {
                std::filesystem::create_symlink(entry.path(), at / entry.path().filename());
            }
        }
    }
    return folder / *relative.begin();
}

TEST(docs, every_command_shown_without_output_runs_and_does_what_it_says)
{
    if (std::string(INSTALL_LIBDIR) != "lib" || *LINK_FLAG != '\0') {
        GTEST_SKIP() << "the README's commands are those of the Quick start's build, whose objects install to "
                        "DIR/lib and link without a sanitizer";
    }
    const clone_like clone;
    lay_out_clone(clone.path());
    std::size_t run_here = 0;
    // The install tree as cmake --install made it, which no later command
    // writes into: the programs they make go to the reader's own folder.
    std::set<std::string> install_tree;
    for (const block_command& c : commands_without_output()) {
        SCOPED_TRACE(c.document + ": " + c.command);
        if (c.command.rfind(package_install, 0) == 0) {
            continue;
        }
        if (const auto reason = commands_not_run.find(c.command); reason != commands_not_run.end()) {
            // Not run; the presets it names exist.
            static const std::regex preset("--preset ([a-z-]+)");
            for (std::sregex_iterator it(c.command.begin(), c.command.end(), preset), end; it != end; ++it) {
                const run_result listed = run_program(CMAKE_COMMAND, [&] {
                    run_options o;
                    o.args = {"--list-presets=all"};
                    o.working_directory = SOURCE_DIR;
                    return o;
                }());
                EXPECT_NE(listed.out.find("\"" + (*it)[1].str() + "\""), std::string::npos) << reason->second;
            }
            continue;
        }
        const std::string& command = c.command;
        const std::string folder = clone.path();
        static const std::regex writes(R"( --write ([^ ]+))");
        std::smatch written;
        const bool writes_file = std::regex_search(command, written, writes);
        std::filesystem::path made_real;
        std::string source_before;
        if (writes_file) {
            made_real = write_into_clone(folder, written[1].str());
            source_before = read_file(std::string(SOURCE_DIR) + "/" + written[1].str());
        }
        const run_result r = run_in(folder, command);
        ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
        ++run_here;
        if (writes_file) {
            // A PNG, made in the clone; the source tree's file untouched.
            const std::filesystem::path file = std::filesystem::path(folder) / written[1].str();
            ASSERT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(file))) << file;
            EXPECT_EQ(read_file(file.string()).rfind("\x89PNG\r\n\x1a\n", 0), 0U) << file << " is not a PNG";
            EXPECT_EQ(read_file(std::string(SOURCE_DIR) + "/" + written[1].str()), source_before)
                << "the command wrote into the source tree";
            std::filesystem::remove_all(made_real);
            std::filesystem::create_directory_symlink(std::filesystem::path(SOURCE_DIR) / made_real.filename(),
                                                      made_real);
        }
        static const std::regex output(R"((^| )-o ([^ ]+))");
        std::smatch made;
        if (std::regex_search(command, made, output)) {
            check_made(folder + "/" + made[2].str());
        }
        if (command.rfind("cmake --install ", 0) == 0) {
            install_tree = files_under(folder + "/DIR");
            std::istringstream programs(LISTS_PROGRAMS);
            for (std::string name; programs >> name;) {
                const std::string installed = (std::filesystem::path(folder) / "DIR" / "bin" / name).string();
                EXPECT_EQ(run({installed.c_str(), {"--version"}}).out.rfind(name + " (lists) " LISTS_VERSION "\n", 0),
                          0U)
                    << installed;
            }
        }
    }
    EXPECT_GE(run_here, 4U);
    EXPECT_FALSE(install_tree.empty());
    for (const std::string& file : files_under(clone.path() + "/DIR")) {
        EXPECT_EQ(install_tree.count(file), 1U) << file << ": a command wrote into the install tree";
    }
    expect_left_ignored(clone.path());

    // The CMake snippet, in a project of one program built against the install.
    const std::string app = clone.path() + "/app";
    std::filesystem::create_directory(app);
    write_file(app + "/CMakeLists.txt", "cmake_minimum_required(VERSION 3.25)\nproject(app CXX)\n"
                                        "set(CMAKE_CXX_STANDARD 17)\nadd_executable(app \"" SOURCE_DIR
                                        "/tests/installed/wenzel_client.cpp\")\n" +
                                            cmake_snippet());
    const std::string configure =
        quoted_for_shell(CMAKE_COMMAND) + " -S app -B app/build -G " + quoted_for_shell(CMAKE_GENERATOR) +
        " -DCMAKE_CXX_COMPILER=" + quoted_for_shell(CXX_COMPILER) + " -DCMAKE_PREFIX_PATH=\"$PWD/DIR\" && " +
        quoted_for_shell(CMAKE_COMMAND) + " --build app/build";
    const run_result built = run_in(clone.path(), configure);
    ASSERT_EQ(built.exit_code, 0) << cmake_snippet() << built.out << built.err;
    check_made(app + "/build/app");
}

}  // namespace
