// The manual pages and the README checked against the programs: every
// message a page quotes is one that its program writes on standard error,
// and every one it writes is quoted; the exit statuses and their conditions
// are those of real runs; every example that shows a command and its output
// is run and its output compared, byte for byte.
#include "named_case.h"
#include "run.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

std::vector<std::string> lines_of(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw std::runtime_error("cannot read " + path);
    }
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
    std::string os;
    std::map<std::string, std::vector<std::string>> sections;
};

page read_page(const std::string& name)
{
    page p;
    std::vector<std::string>* section = nullptr;
    for (const std::string& line : lines_of(std::string(PAGES) + "/" + name + ".1")) {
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

// A command shown with its output.
struct example {
    std::string command;
    std::string output;
};

// The commands of the literal displays of the given lines that show their
// output: each line "$ command", then the lines it writes.
std::vector<example> examples(const std::vector<std::string>& lines, const std::string& start, const std::string& end,
                              bool roff)
{
    std::vector<example> found;
    bool in_display = false;
    for (const std::string& raw : lines) {
        if (!in_display) {
            in_display = raw.rfind(start, 0) == 0;
            continue;
        }
        if (raw == end) {
            in_display = false;
            continue;
        }
        const std::string line = roff ? unescaped(raw) : raw;
        if (line.rfind("$ ", 0) == 0) {
            found.push_back({line.substr(2), ""});
        } else if (!found.empty()) {
            found.back().output += line + "\n";
        }
    }
    found.erase(std::remove_if(found.begin(), found.end(), [](const example& e) { return e.output.empty(); }),
                found.end());
    return found;
}

// Runs a command as a user at a UTF-8 terminal of 80 columns would, the
// programs found on PATH, and gives what the terminal shows.
run_result run_shown(const std::string& command, const std::string& folder)
{
    run_options options;
    options.args = {"-c", command};
    const char* path = std::getenv("PATH");
    options.env = {"PATH=" + std::string(PROGRAM_FOLDERS) + ":" + (path != nullptr ? path : "/usr/bin:/bin"),
                   "LC_ALL=C.UTF-8", "COLUMNS"};
    options.stdout_on_terminal = true;
    options.stderr_on_terminal = true;
    options.working_directory = folder;
    return run_program("/bin/sh", options);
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

void check_examples(const std::vector<example>& shown, std::size_t at_least)
{
    EXPECT_GE(shown.size(), at_least);
    const clone_like folder;
    for (const example& e : shown) {
        SCOPED_TRACE(e.command);
        const run_result r = run_shown(e.command, folder.path());
        EXPECT_EQ(r.out, e.output);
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
};

// Whether the build can run a run that preloads.
bool can_run(const run_of& how)
{
    return !how.preloads || !failing_inside("open_memstream").empty();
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
        const run_of no_memory{path, {"--trace=/dev/null"}, values, failing_inside("open_memstream"), "", "", "", true};
        f.writing.insert(f.writing.end(), {no_folder, full, no_memory, {path, {"--trace"}}});
        f.statuses[1]["its file could not be opened, and nothing was run"] = no_folder;
        f.statuses[1]["its file could not be written in full"] = full;
        f.statuses[1]["there was no memory to keep what the streams received"] = no_memory;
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
    const page p = read_page(GetParam().name);
    check_examples(examples(p.sections.at("EXAMPLES"), ".Bd -literal", ".Ed", true), GetParam().examples);
}

TEST_P(pages, name_the_project_and_its_version)
{
    EXPECT_EQ(read_page(GetParam().name).os, "lists " LISTS_VERSION);
}

INSTANTIATE_TEST_SUITE_P(docs, pages, ::testing::ValuesIn(with_trace_runs(facts())),
                         ::testing::PrintToStringParamName());

TEST(docs, the_readme_shows_commands_that_run_as_shown)
{
    check_examples(examples(lines_of(README), "```console", "```", false), 3);
}

// The README names the packages of each task as .ci/run installs them.
TEST(docs, the_readme_names_the_packages_that_ci_installs)
{
    std::string readme;
    for (const std::string& line : lines_of(README)) {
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
    EXPECT_EQ(tasks, 3U);
}

}  // namespace
