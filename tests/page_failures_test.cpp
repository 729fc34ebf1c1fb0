// The failures of --page, as users meet them: a page that cannot be opened
// ends the run before anything is read, leaving a file that was there as it
// was when there is no memory to gather the steps in; a page that cannot be
// written is said once and fails the run, whose own output goes on as
// without the option.
#include "run.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

const std::string values = "10 20 30 40 50\n30\n";

struct program {
    std::string name;
    std::string path;
};

// Every delivered program, from the build's list: LISTS_PROGRAM_PATHS holds
// NAME=PATH for each, separated by '|'.
std::vector<program> delivered_programs()
{
    std::vector<program> found;
    std::istringstream entries(LISTS_PROGRAM_PATHS);
    for (std::string entry; std::getline(entries, entry, '|');) {
        const std::string::size_type equals = entry.find('=');
        found.push_back({entry.substr(0, equals), entry.substr(equals + 1)});
    }
    return found;
}

const std::vector<program> programs = delivered_programs();

run_options options_with(const std::string& page)
{
    run_options options;
    options.input = values;
    options.env = {"LC_ALL=C", "COLUMNS"};
    options.args = {"--page=" + page};
    return options;
}

TEST(page, that_cannot_be_opened_ends_the_run_before_it_starts)
{
    const scratch_dir dir;
    for (const program& p : programs) {
        for (const auto& [path, reason] :
             {std::pair{"no-such-folder/run.html", "No such file or directory"}, std::pair{".", "Is a directory"}}) {
            SCOPED_TRACE(p.name + " " + path);
            run_options options = options_with(path);
            options.working_directory = dir.path();
            const run_result r = run_program(p.path, options);
            EXPECT_EQ(r.err, p.name + ": nie moge otworzyc pliku '" + path + "': " + reason + "\n");
            EXPECT_EQ(r.out, "");
            EXPECT_EQ(r.exit_code, 1);
            EXPECT_EQ(r.input_consumed, 0);
        }
    }
}

TEST(page, without_memory_for_its_steps_leaves_the_file_as_it_was)
{
    const std::vector<std::string> failing = failing_inside("open_memstream");
    if (failing.empty()) {
        GTEST_SKIP() << "the memory checker of this build owns the allocator";
    }
    for (const program& p : programs) {
        SCOPED_TRACE(p.name);
        // In the scratch folder, so that the message quotes the name as it
        // is, whatever the temporary folder's path holds.
        const scratch_dir dir;
        write_file(dir.file("run.html"), "kept\n");
        run_options options = options_with("run.html");
        options.working_directory = dir.path();
        options.env.insert(options.env.end(), failing.begin(), failing.end());
        const run_result r = run_program(p.path, options);
        EXPECT_EQ(r.err, p.name + ": nie moge otworzyc pliku 'run.html': Cannot allocate memory\n");
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.exit_code, 1);
        EXPECT_EQ(r.input_consumed, 0);
        EXPECT_EQ(read_file(dir.file("run.html")), "kept\n");
    }
}

TEST(page, that_cannot_be_written_fails_the_run_once)
{
    for (const program& p : programs) {
        SCOPED_TRACE(p.name);
        run_options options = options_with("/dev/full");
        const run_result r = run_program(p.path, options);
        options.args.clear();
        const run_result plain = run_program(p.path, options);
        const std::string said = p.name + ": blad zapisu do pliku '/dev/full': No space left on device\n";
        const std::size_t at = r.err.find(said);
        ASSERT_NE(at, std::string::npos) << r.err;
        EXPECT_EQ(r.err.substr(0, at) + r.err.substr(at + said.size()), plain.err);
        EXPECT_EQ(r.out, plain.out);
        EXPECT_EQ(r.exit_code, 1);
    }
}

}  // namespace
