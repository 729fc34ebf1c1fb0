// The failures of --page, as users meet them: a page that cannot be opened
// ends the run before anything is read, leaving a file that was there as it
// was when there is no memory to gather the steps in; a page that cannot be
// written is said once and fails the run, whose own output goes on as
// without the option.
#include "run.h"
#include "texts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

const std::string values = "10 20 30 40 50\n30\n";

// Every program that records its runs, from the build's list.
const std::vector<listed_program> programs = programs_listed(LISTS_PROGRAM_PATHS);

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
    for (const listed_program& p : programs) {
        for (const auto& [path, reason] :
             {std::pair{"no-such-folder/run.html", "No such file or directory"}, std::pair{".", "Is a directory"}}) {
            SCOPED_TRACE(p.name + " " + path);
            run_options options = options_with(path);
            options.working_directory = dir.path();
            const run_result r = run_program(p.path, options);
            EXPECT_EQ(r.err, expected::said(p.name, "common.cannot_open", "'" + std::string(path) + "'", reason));
            EXPECT_EQ(r.out, "");
            EXPECT_EQ(r.exit_code, 1);
            EXPECT_EQ(r.input_consumed, 0);
        }
    }
}

// The page needs no memory of its own, but the copies of the streams that
// it shows do: wherever a mapping of the recorder's cannot be had, the run
// says so once and fails, and the page is still a whole page.
TEST(page, without_memory_is_whole_or_its_failure_is_said)
{
    if (failing_inside("mmap").empty()) {
        GTEST_SKIP() << "the memory checker of this build owns the allocator";
    }
    for (const listed_program& p : programs) {
        const std::string said = expected::text("common.no_memory_for_record", p.name);
        for (long call = 1;; ++call) {
            SCOPED_TRACE(std::string(p.name) + ", mmap call " + std::to_string(call));
            const scratch_dir dir;
            run_options options = options_with(dir.file("run.html"));
            const std::vector<std::string> failing = failing_inside("mmap:" + std::to_string(call));
            options.env.insert(options.env.end(), failing.begin(), failing.end());
            const run_result r = run_program(p.path, options);
            ASSERT_EQ(r.signal, 0);
            const std::string page = read_file(dir.file("run.html"));
            EXPECT_EQ(page.substr(page.size() - 8), "</html>\n");
            if (r.exit_code == 0) {
                EXPECT_EQ(r.err.find(said), std::string::npos);
                EXPECT_GT(call, 3);
                break;
            }
            EXPECT_EQ(r.exit_code, 1);
            const std::size_t at = r.err.find(said);
            ASSERT_NE(at, std::string::npos) << r.err;
            EXPECT_EQ(r.err.find(said, at + 1), std::string::npos) << "said more than once";
        }
    }
}

TEST(page, that_cannot_be_written_fails_the_run_once)
{
    for (const listed_program& p : programs) {
        SCOPED_TRACE(p.name);
        run_options options = options_with("/dev/full");
        const run_result r = run_program(p.path, options);
        options.args.clear();
        const run_result plain = run_program(p.path, options);
        const std::string said =
            expected::said(p.name, "common.write_error_in_file", "'/dev/full'", "No space left on device");
        const std::size_t at = r.err.find(said);
        ASSERT_NE(at, std::string::npos) << r.err;
        EXPECT_EQ(r.err.substr(0, at) + r.err.substr(at + said.size()), plain.err);
        EXPECT_EQ(r.out, plain.out);
        EXPECT_EQ(r.exit_code, 1);
    }
}

}  // namespace

namespace {

// The files of a run that is refused are left as they were, and a file that
// the refused run created is gone: every file is opened, and the run's
// files checked against each other and against the standard streams,
// before any is truncated or anything read.
TEST(record_files, a_refused_run_leaves_every_file_as_it_was)
{
    struct refusal {
        std::vector<std::string> args;  // FOLDER stands for the scratch folder
        bool input_is_trace;            // standard input is the trace file
        std::string said;               // said by NAME, the program
    };
    const std::vector<refusal> refusals = {
        {{"--trace=FOLDER/kept", "--page=FOLDER/no-such-folder/p.html"},
         false,
         expected::said("NAME", "common.cannot_open", "'FOLDER/no-such-folder/p.html'", "No such file or directory")},
        {{"--trace=FOLDER/kept", "--page=FOLDER/kept"},
         false,
         expected::said("NAME", "common.same_file_twice", "'FOLDER/kept'")},
        {{"--trace=FOLDER/new", "--page=FOLDER/./new"},
         false,
         expected::said("NAME", "common.same_file_twice", "'FOLDER/./new'")},
        {{"--trace=/dev/stdout"}, false, expected::said("NAME", "common.trace_file_is_a_stream", "'/dev/stdout'")},
        {{"--page=/dev/stderr"}, false, expected::said("NAME", "common.trace_file_is_a_stream", "'/dev/stderr'")},
        {{"--trace=FOLDER/kept"}, true, expected::said("NAME", "common.trace_file_is_a_stream", "'FOLDER/kept'")},
    };
    for (const listed_program& p : programs) {
        for (const refusal& r : refusals) {
            const scratch_dir dir;
            const auto in_folder = [&](std::string s) {
                for (std::size_t at = s.find("FOLDER"); at != std::string::npos; at = s.find("FOLDER")) {
                    s.replace(at, 6, dir.path());
                }
                return s;
            };
            SCOPED_TRACE(std::string(p.name) + " " + in_folder(r.args.front()));
            write_file(dir.file("kept"), values);
            run_options options;
            options.env = {"LC_ALL=C"};
            for (const std::string& a : r.args) {
                options.args.push_back(in_folder(a));
            }
            if (r.input_is_trace) {
                options.stdin_path = dir.file("kept");
            } else {
                options.input = values;
            }
            const run_result result = run_program(p.path, options);
            EXPECT_EQ(result.err, p.name + said_with(r.said.substr(4), "FOLDER", dir.path()));
            EXPECT_EQ(result.out, "");
            EXPECT_EQ(result.exit_code, 1);
            EXPECT_EQ(read_file(dir.file("kept")), values);
            EXPECT_EQ(dir.entries(), std::vector<std::string>{"kept"});
        }
    }
}

// The copies of the standard streams that the trace and the page hold are
// kept through streams of the C library (fopencookie). Wherever one cannot
// be made for lack of memory, the run is refused before anything is read,
// says so once, and leaves its files as they were; a run past those calls
// writes the trace and the page of a run without the failure.
TEST(record_files, a_stream_that_the_c_library_cannot_make_refuses_the_run)
{
    if (failing_inside("fopencookie").empty()) {
        GTEST_SKIP() << "the memory checker of this build owns the allocator";
    }
    for (const listed_program& p : programs) {
        const auto files_of = [&p](const std::vector<std::string>& failing) {
            const scratch_dir dir;
            write_file(dir.file("kept"), values);
            run_options options = options_with(dir.file("run.html"));
            options.args.push_back("--trace=" + dir.file("kept"));
            options.env.insert(options.env.end(), failing.begin(), failing.end());
            const run_result r = run_program(p.path, options);
            std::vector<std::string> entries = dir.entries();
            std::string page;
            if (std::find(entries.begin(), entries.end(), "run.html") != entries.end()) {
                page = read_file(dir.file("run.html"));
            }
            return std::tuple{r, read_file(dir.file("kept")), page, entries};
        };
        const auto [plain, plain_trace, plain_page, plain_entries] = files_of({});
        ASSERT_EQ(plain.exit_code, 0);
        const std::string said = expected::text("common.no_memory_for_record", p.name);
        for (long call = 1;; ++call) {
            SCOPED_TRACE(std::string(p.name) + ", fopencookie call " + std::to_string(call));
            const auto [r, trace, page, entries] = files_of(failing_inside("fopencookie:" + std::to_string(call)));
            ASSERT_EQ(r.signal, 0);
            if (r.exit_code == 0) {
                EXPECT_EQ(r.err, plain.err);
                EXPECT_TRUE(trace == plain_trace) << "the trace differs from that of a run without the failure";
                EXPECT_TRUE(page == plain_page) << "the page differs from that of a run without the failure";
                EXPECT_GT(call, 2);  // past the copies of standard output and standard error
                break;
            }
            EXPECT_EQ(r.err, said);
            EXPECT_EQ(r.out, "");
            EXPECT_EQ(r.exit_code, 1);
            EXPECT_EQ(r.input_consumed, 0);
            EXPECT_EQ(trace, values);
            EXPECT_EQ(entries, std::vector<std::string>{"kept"});
        }
    }
}

// A run that a signal stops leaves a trace of whole lines that ends by the
// signal, and a whole page that shows its step and the signal.
TEST(record_files, a_run_stopped_by_a_signal_ends_its_trace_by_it)
{
    for (const char* signal : {"INT", "TERM", "HUP"}) {
        SCOPED_TRACE(signal);
        const scratch_dir dir;
        run_options options;
        // list_demo waits for its input, which never comes, until the signal.
        options.args = {
            "-c", std::string("sleep 5 | timeout -s ") + signal + " 0.3 \"$0\" --trace=\"$1\" --page=\"$2\"; echo $?",
            LIST_DEMO, dir.file("trace.jsonl"), dir.file("run.html")};
        options.without_memcheck = true;
        const run_result r = run_program("/bin/sh", options);
        EXPECT_EQ(r.out, expected::text("list_demo.prompt_value") + "124\n");
        const std::string trace = read_file(dir.file("trace.jsonl"));
        EXPECT_NE(trace.find(R"({"type":"end","status":null,"signal":)"), std::string::npos) << trace;
        EXPECT_EQ(trace.back(), '\n');
        const std::string page = read_file(dir.file("run.html"));
        EXPECT_NE(page.find(std::string("SIG") + signal), std::string::npos);
        EXPECT_NE(page.find("id=\"krok-1\""), std::string::npos);
        EXPECT_EQ(page.substr(page.size() - 8), "</html>\n");
    }
}

// A run of list_demo whose standard output is a pipe that its reader has
// closed ends by SIGPIPE at its next write, leaving a whole page that shows
// its steps and SIGPIPE.
TEST(record_files, a_run_ended_by_sigpipe_leaves_a_whole_page)
{
    const scratch_dir dir;
    run_options options;
    options.args = {"--page=" + dir.file("run.html")};
    spawned program(LIST_DEMO, options);
    program.close_stdout();
    ASSERT_TRUE(program.send(values));
    EXPECT_EQ(program.wait().signal, SIGPIPE);
    const std::string page = read_file(dir.file("run.html"));
    EXPECT_NE(page.find("SIGPIPE"), std::string::npos);
    EXPECT_NE(page.find("id=\"krok-1\""), std::string::npos);
    EXPECT_EQ(page.substr(page.size() - 8), "</html>\n");
}

}  // namespace
