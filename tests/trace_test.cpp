// The trace of --trace=FILE as its readers meet it: every trace a test makes
// is checked against the schema and for its own consistency by
// trace_check.py, which reads it as a grading script would, and against
// what the run's streams received; the traces of the programs' runs are the
// golden ones of tests/traces/ (LISTS_UPDATE_GOLDEN=1 rewrites those, for a
// review with git diff); the streams of a run are those without --trace.
#include "named_case.h"
#include "narration.h"
#include "run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct trace_case : named_case {
    const char* program;
    const char* name_of_program;
    std::string input;
    std::vector<std::string> env;  // an allocation failure, for a test build
    std::vector<std::string> args{};
};

const std::string values = "10 20 30 40 50\n30\n";

const std::vector<trace_case> runs = {
    {{"list_demo"}, LIST_DEMO, "list_demo", values, {}},
    {{"list_demo_drawn"}, LIST_DEMO, "list_demo", values, {}, {"--draw"}},
    {{"list_demo_failed_allocation"}, LIST_DEMO_CHECKED, "list_demo", values, {"FAILALLOC_AT=3"}},
    {{"list_demo_failed_anchor"}, LIST_DEMO_CHECKED, "list_demo", values, {"FAILALLOC_AT=1"}},
    {{"chain_demo"}, CHAIN_DEMO, "chain_demo", "", {}},
    {{"chain_demo_failed_allocation"}, CHAIN_DEMO_CHECKED, "chain_demo", "", {"FAILALLOC_AT=3"}},
    {{"elem_demo"}, ELEM_DEMO, "elem_demo", "", {}},
    {{"elem_demo_failed_allocation"}, ELEM_DEMO_CHECKED, "elem_demo", "", {"FAILALLOC_AT=3"}},
};

bool updating_goldens()
{
    const char* update = std::getenv("LISTS_UPDATE_GOLDEN");
    return update != nullptr && std::string(update) == "1";
}

// What the streams of a run received, in UTF-8, as the trace spells it.
// Into files, chain_demo's narration and the pictures of --draw are
// ISO-8859-2, the rest ASCII.
std::string in_utf8(const std::string& bytes)
{
    return narration::converted(bytes, "ISO-8859-2", "UTF-8");
}

// The trace at path, checked by trace_check.py, with the texts of the
// streams when they went to files.
::testing::AssertionResult checked(const std::string& path, const trace_case& c, const run_result* streams,
                                   const std::string& consumed)
{
    const scratch_dir dir;
    run_options options;
    options.args = {TRACE_CHECK, SCHEMA, path, "--program", c.name_of_program};
    options.without_memcheck = true;
    if (streams != nullptr) {
        write_file(dir.file("out"), in_utf8(streams->out));
        write_file(dir.file("err"), in_utf8(streams->err));
        write_file(dir.file("in"), consumed);
        options.args.insert(options.args.end(), {"--stdout", dir.file("out"), "--stderr", dir.file("err")});
        if (std::string(c.name_of_program) == "list_demo") {
            options.args.insert(options.args.end(), {"--stdin", dir.file("in")});
        }
    }
    const run_result r = run_program("/usr/bin/python3", options);
    if (r.exit_code == 77) {
        return ::testing::AssertionFailure() << "python3-jsonschema is not installed: " << r.err;
    }
    if (r.exit_code != 0) {
        return ::testing::AssertionFailure() << path << ":\n" << r.err;
    }
    return ::testing::AssertionSuccess();
}

struct traced_run {
    run_result result;
    std::string trace;
};

// The run with --trace added, its trace checked.
traced_run traced(const trace_case& c, run_options options)
{
    const scratch_dir dir;
    const std::string path = dir.file("trace.jsonl");
    options.args.push_back("--trace=" + path);
    traced_run t{run_program(c.program, options), ""};
    const bool streams_in_files = !options.stdout_on_terminal && !options.stderr_on_terminal &&
                                  options.stdout_path.empty() && options.stderr_path.empty();
    const std::string consumed =
        options.input.substr(0, static_cast<std::size_t>(std::max(t.result.input_consumed, 0L)));
    EXPECT_TRUE(checked(path, c, streams_in_files ? &t.result : nullptr, consumed));
    t.trace = read_file(path);
    return t;
}

run_options options_of(const trace_case& c)
{
    run_options options;
    options.args = c.args;
    options.input = c.input;
    options.env = c.env;
    options.env.insert(options.env.end(), {"LC_ALL=C", "COLUMNS"});
    return options;
}

class trace : public ::testing::TestWithParam<trace_case> {};

TEST_P(trace, of_a_run_is_the_golden_one)
{
    const trace_case& c = GetParam();
    const traced_run t = traced(c, options_of(c));
    const std::string golden = std::string(TRACES) + "/" + c.name + ".jsonl";
    if (updating_goldens()) {
        write_file(golden, t.trace);
        GTEST_SKIP() << "rewrote " << golden;
    }
    EXPECT_EQ(t.trace, read_file(golden));
}

// On files and on a terminal, in a UTF-8 locale and in the C locale.
TEST_P(trace, leaves_the_streams_as_without_it)
{
    const trace_case& c = GetParam();
    for (const char* locale : {"LC_ALL=C", "LC_ALL=C.UTF-8"}) {
        for (const bool terminal : {false, true}) {
            SCOPED_TRACE(std::string(locale) + (terminal ? " on a terminal" : " into files"));
            run_options options = options_of(c);
            options.env.emplace_back(locale);
            options.stdout_on_terminal = options.stderr_on_terminal = terminal;
            const run_result plain = run_program(c.program, options);
            const traced_run t = traced(c, options);
            EXPECT_EQ(t.result.out, plain.out);
            EXPECT_EQ(t.result.err, plain.err);
            EXPECT_EQ(t.result.exit_code, plain.exit_code);
            EXPECT_EQ(t.result.signal, plain.signal);
            EXPECT_EQ(t.result.input_consumed, plain.input_consumed);
            EXPECT_TRUE(no_memory_errors(t.result));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(trace, trace, ::testing::ValuesIn(runs), ::testing::PrintToStringParamName());

// The numbers of a trace's last line.
struct account {
    long ids = 0;        // the highest id of the trace
    long allocated = 0;  // records still allocated at exit
    long freed = 0;
    std::string status;  // the exit status, "null" after a signal
};

account account_of(const std::string& trace)
{
    account a;
    static const std::regex id(R"("id":(\d+))");
    for (std::sregex_iterator m(trace.begin(), trace.end(), id), end; m != end; ++m) {
        a.ids = std::max(a.ids, std::stol((*m)[1]));
    }
    const std::string last = trace.substr(trace.rfind("{\"type\":\"end\""));
    const std::string allocated = last.substr(0, last.find(']'));
    for (std::size_t at = allocated.find("\"id\":"); at != std::string::npos; at = allocated.find("\"id\":", at + 1)) {
        ++a.allocated;
    }
    std::smatch m;
    if (std::regex_search(last, m, std::regex(R"("freed":(\d+))"))) {
        a.freed = std::stol(m[1]);
    }
    if (std::regex_search(last, m, std::regex(R"("status":(\d+|null))"))) {
        a.status = m[1];
    }
    return a;
}

// Every allocation failed in turn: the ids count the allocations that the
// test build's account saw succeed (and the root of chain_demo, which lives
// in automatic storage), and the account at exit is the test build's.
TEST(trace, accounts_for_the_records_as_the_test_build_does)
{
    for (const trace_case& c : runs) {
        if (c.env.empty()) {
            continue;
        }
        const long automatic = std::string(c.name_of_program) == "chain_demo" ? 1 : 0;
        const long allocations = run_program(c.program, c.input).allocations;
        ASSERT_GT(allocations, 0);
        for (long k = 0; k <= allocations; ++k) {
            SCOPED_TRACE(std::string(c.name_of_program) + " FAILALLOC_AT=" + std::to_string(k));
            trace_case failing = c;
            failing.env = {"FAILALLOC_AT=" + std::to_string(k)};
            const traced_run t = traced(failing, options_of(failing));
            const account a = account_of(t.trace);
            if (t.result.signal != 0) {
                EXPECT_EQ(a.status, "null");
                EXPECT_EQ(a.ids, k - 1 + automatic);
                continue;
            }
            const long made = t.result.allocations - t.result.failed_allocations;
            EXPECT_EQ(a.ids, made + automatic);
            EXPECT_EQ(a.allocated, t.result.blocks_in_use);
            EXPECT_EQ(a.freed, made - t.result.blocks_in_use);
            EXPECT_EQ(a.status, std::to_string(t.result.exit_code));
        }
    }
}

// The programs that record their runs, as lists_recorded_programs in the
// top CMakeLists.txt names them; each has its run above.
std::vector<std::string> build_programs()
{
    std::vector<std::string> names;
    std::istringstream list(LISTS_PROGRAMS);
    for (std::string name; list >> name;) {
        names.push_back(name);
    }
    return names;
}

const trace_case& run_named(const std::string& name)
{
    const auto found = std::find_if(runs.begin(), runs.end(), [&](const trace_case& c) { return name == c.name; });
    if (found == runs.end()) {
        throw std::invalid_argument("no run " + name);
    }
    return *found;
}

// A file that cannot be opened is said before anything is read or written.
TEST(trace, that_cannot_be_opened_ends_the_run_before_it_starts)
{
    // Paths from the scratch folder, so that the message names them as given
    // whatever the scratch folder's own path holds.
    const scratch_dir dir;
    for (const std::string& name : build_programs()) {
        for (const auto& [path, reason] :
             {std::pair{"no-such-folder/trace", "No such file or directory"}, std::pair{".", "Is a directory"}}) {
            SCOPED_TRACE(name + " " + path);
            run_options options = options_of(run_named(name));
            options.working_directory = dir.path();
            options.args.push_back(std::string("--trace=") + path);
            const run_result r = run_program(run_named(name).program, options);
            EXPECT_EQ(r.err, name + ": nie moge otworzyc pliku '" + path + "': " + reason + "\n");
            EXPECT_EQ(r.out, "");
            EXPECT_EQ(r.exit_code, 1);
            EXPECT_EQ(r.input_consumed, 0);
        }
    }
}

// A trace that cannot be written in full: the run goes on as without it,
// the failure is said once, and the run fails.
TEST(trace, that_cannot_be_written_fails_the_run_once)
{
    for (const std::string& name : build_programs()) {
        // From the first line on, and after a few lines: a file size limit
        // stops only the trace, since the streams go to a terminal.
        for (const long limit : {-1L, 600L}) {
            SCOPED_TRACE(name + " " + std::to_string(limit));
            run_options options = options_of(run_named(name));
            options.stdout_on_terminal = options.stderr_on_terminal = true;
            const run_result plain = run_program(run_named(name).program, options);
            const scratch_dir dir;
            const std::string path = limit < 0 ? "/dev/full" : "trace";
            options.working_directory = dir.path();
            options.args.push_back("--trace=" + path);
            options.file_size_limit = limit;
            const run_result r = run_program(run_named(name).program, options);
            const std::string said = std::string(name) + ": blad zapisu do pliku '" + path +
                                     "': " + (limit < 0 ? "No space left on device" : "File too large") + "\n";
            const std::size_t at = r.out.find(said);
            ASSERT_NE(at, std::string::npos) << r.out;
            EXPECT_EQ(r.out.substr(0, at) + r.out.substr(at + said.size()), plain.out);
            EXPECT_EQ(r.exit_code, 1);
        }
    }
}

// A stream that cannot be written fails the run as it does without the
// trace, and the trace says so.
TEST(trace, records_a_stream_that_cannot_be_written)
{
    for (const std::string& name : build_programs()) {
        for (const bool on_stdout : {true, false}) {
            SCOPED_TRACE(name + (on_stdout ? " stdout" : " stderr"));
            run_options options = options_of(run_named(name));
            (on_stdout ? options.stdout_path : options.stderr_path) = "/dev/full";
            const run_result plain = run_program(run_named(name).program, options);
            const traced_run t = traced(run_named(name), options);
            EXPECT_EQ(t.result.exit_code, plain.exit_code);
            EXPECT_EQ(t.result.err, plain.err);
            EXPECT_EQ(account_of(t.trace).status, std::to_string(plain.exit_code));
        }
    }
}

// The recorder's own memory (what the streams received, the records, the
// lines of the trace) comes from mmap: wherever a mapping cannot be had, the
// run says so once and fails, and its streams are otherwise those of the
// run without the trace; no byte is lost silently.
TEST(trace, that_lacks_memory_at_any_step_fails_the_run_once)
{
    if (failing_inside("mmap").empty()) {
        GTEST_SKIP() << "the memory checker of this build owns the allocator";
    }
    for (const std::string& name : build_programs()) {
        const trace_case& c = run_named(name);
        const run_result plain = run_program(c.program, options_of(c));
        const std::string said = name + ": brak pamieci na zapis przebiegu\n";
        for (long call = 1;; ++call) {
            SCOPED_TRACE(name + ", mmap call " + std::to_string(call));
            const scratch_dir dir;
            run_options options = options_of(c);
            options.args.push_back("--trace=" + dir.file("trace"));
            const std::vector<std::string> failing = failing_inside("mmap:" + std::to_string(call));
            options.env.insert(options.env.end(), failing.begin(), failing.end());
            const run_result r = run_program(c.program, options);
            ASSERT_EQ(r.signal, 0);
            if (r.exit_code == 0) {
                EXPECT_TRUE(r.err == plain.err && r.out == plain.out);
                EXPECT_GT(call, 3);  // past the recorder's mappings
                break;
            }
            EXPECT_EQ(r.exit_code, 1);
            const std::size_t at = r.err.find(said);
            ASSERT_NE(at, std::string::npos);
            EXPECT_EQ(r.err.find(said, at + 1), std::string::npos) << "said more than once";
            EXPECT_TRUE(r.err.substr(0, at) + r.err.substr(at + said.size()) == plain.err) << r.err;
            EXPECT_TRUE(r.out == plain.out);
            const std::string trace = read_file(dir.file("trace"));
            EXPECT_NE(trace.find("\"complete\":false"), std::string::npos) << trace;
        }
    }
}

// Each line is in the file as its step ends: while list_demo waits for its
// third value, the trace holds its first line and those of the anchor and
// of the two values linked.
TEST(trace, holds_each_step_as_it_ends)
{
    const scratch_dir dir;
    run_options options;
    options.args = {"--trace=" + dir.file("trace")};
    spawned program(LIST_DEMO, options);
    ASSERT_TRUE(program.send("10 20\n"));
    std::string out;
    while (out.find("Podaj costam:\nPodaj costam:\nPodaj costam:") == std::string::npos) {
        const std::string more = program.read_until("Podaj costam:");
        ASSERT_FALSE(more.empty()) << out;
        out += more;
    }
    const std::string so_far = read_file(dir.file("trace"));
    EXPECT_EQ(std::count(so_far.begin(), so_far.end(), '\n'), 4) << so_far;
    EXPECT_EQ(so_far.substr(so_far.rfind("\n{", so_far.size() - 2) + 1, 42),
              "{\"type\":\"step\",\"step\":3,\"caption\":\"Po do\u0142");
    EXPECT_EQ(program.wait().exit_code, 0);
}

// A program started with a standard stream closed writes no output into
// its trace or its page, which take no standard descriptor, and fails as
// without them.
TEST(trace, keeps_to_its_file_when_a_standard_stream_is_closed)
{
    for (const std::string& name : build_programs()) {
        for (const bool out : {true, false}) {
            SCOPED_TRACE(name + (out ? " without stdout" : " without stderr"));
            run_options options = options_of(run_named(name));
            (out ? options.close_stdout : options.close_stderr) = true;
            const run_result plain = run_program(run_named(name).program, options);
            const scratch_dir dir;
            options.args.push_back("--page=" + dir.file("page.html"));
            const traced_run t = traced(run_named(name), options);
            EXPECT_EQ(t.result.exit_code, plain.exit_code);
            EXPECT_EQ(t.result.out, plain.out);
            EXPECT_EQ(t.result.err, plain.err);
            EXPECT_EQ(read_file(dir.file("page.html")).rfind("<!DOCTYPE html>", 0), 0U);
        }
    }
}

// Every byte that list_demo consumes stands in the trace as it was read.
TEST(trace, keeps_every_byte_that_the_reader_consumes)
{
    trace_case c = run_named("list_demo");
    // Five numbers, a sign alone, a number out of range, and a sign alone
    // again for the sixth read; what follows stays unread.
    c.input = " \t\n\v\f\r+1\r\n-2 +-3 99999999999 -\n\t5 x\xff";
    const traced_run t = traced(c, options_of(c));
    EXPECT_EQ(t.result.input_consumed, static_cast<long>(c.input.find("\n\t5")));
}

// A number of 20,000 digits makes the copy of what list_demo consumes grow
// several times. Wherever a mapping of the recorder's cannot be had, the
// run says so and fails, and its trace says that it is incomplete; a run
// that does not fail has a trace that holds every byte it consumed.
TEST(trace, of_a_long_number_under_failing_memory_loses_no_byte_silently)
{
    if (failing_inside("mmap").empty()) {
        GTEST_SKIP() << "the memory checker of this build owns the allocator";
    }
    trace_case c = run_named("list_demo");
    c.input = std::string(20000, '7') + "\n10 20 30 40 50\n30\n";
    const std::string said = "list_demo: brak pamieci na zapis przebiegu\n";
    for (long call = 1;; ++call) {
        SCOPED_TRACE("mmap call " + std::to_string(call));
        const scratch_dir dir;
        run_options options = options_of(c);
        options.args.push_back("--trace=" + dir.file("trace"));
        const std::vector<std::string> failing = failing_inside("mmap:" + std::to_string(call));
        options.env.insert(options.env.end(), failing.begin(), failing.end());
        const run_result r = run_program(c.program, options);
        ASSERT_EQ(r.signal, 0);
        if (r.exit_code == 0) {
            EXPECT_EQ(r.err.find(said), std::string::npos);
            const std::string consumed = c.input.substr(0, static_cast<std::size_t>(r.input_consumed));
            EXPECT_TRUE(checked(dir.file("trace"), c, &r, consumed));
            EXPECT_GT(call, 3);
            break;
        }
        EXPECT_EQ(r.exit_code, 1);
        EXPECT_NE(r.err.find(said), std::string::npos) << r.err;
        EXPECT_NE(read_file(dir.file("trace")).find("\"complete\":false"), std::string::npos);
    }
}

// The narration stands in its UTF-8 spelling, written in UTF-8 or in
// ISO-8859-2, which the trace decodes.
TEST(trace, spells_the_narration_in_utf8_in_every_encoding)
{
    const trace_case& c = run_named("chain_demo");
    std::string first;
    for (const char* locale : {"LC_ALL=C.UTF-8", "LC_ALL=C"}) {
        for (const bool terminal : {false, true}) {
            if (terminal && std::string(locale) == "LC_ALL=C") {
                continue;  // ASCII, which the trace keeps as it is: below
            }
            SCOPED_TRACE(std::string(locale) + (terminal ? " on a terminal" : " into a file"));
            run_options options = options_of(c);
            options.env.emplace_back(locale);
            options.stderr_on_terminal = terminal;
            const std::string trace = traced(c, options).trace;
            std::string spelled = narration::found_a_value();
            spelled.replace(spelled.find('\n'), 1, "\\n");
            EXPECT_NE(trace.find(spelled), std::string::npos);
            if (first.empty()) {
                first = trace;
            }
            EXPECT_EQ(trace, first);
        }
    }
}

// What the trace says a stream received, over every step and the end: each
// "NAME":"..." joined, with the escapes of JSON strings that the ASCII
// narration can need undone.
std::string received(const std::string& trace, const std::string& name)
{
    std::string text;
    const std::string key = "\"" + name + "\":\"";
    for (std::size_t at = trace.find(key); at != std::string::npos; at = trace.find(key, at)) {
        for (at += key.size(); at < trace.size() && trace[at] != '"'; ++at) {
            if (trace[at] != '\\') {
                text += trace[at];
                continue;
            }
            const char escaped = trace.at(++at);
            text += escaped == 'n' ? '\n' : escaped == 't' ? '\t' : escaped;
        }
    }
    return text;
}

// On a terminal of the C locale chain_demo narrates in plain letters; the
// trace holds exactly those bytes, as standard error received them.
TEST(trace, holds_the_ascii_narration_written_to_a_terminal_of_the_c_locale)
{
    const trace_case& c = run_named("chain_demo");
    run_options options = options_of(c);
    options.env.emplace_back("LC_ALL=C");
    options.stderr_on_terminal = true;
    const traced_run t = traced(c, options);
    EXPECT_EQ(t.result.err, narration::ascii(narration::chain_demo()));
    EXPECT_EQ(received(t.trace, "stderr"), t.result.err);
}

// A trace that a reader must refuse: the golden trace of list_demo's run
// with one change, each refused by trace_check.py for its own reason; the
// golden one as it is, accepted. The trace's stdout is checked against what
// the run's standard output received.
struct bad_trace : named_case {
    std::string from;  // replaced, at its last place in the golden trace, by `to`
    std::string to;
    std::string reason;  // what trace_check.py says; empty when it accepts the trace
};

const std::vector<bad_trace> bad_traces = {
    {{"the_golden_one"}, "", "", ""},
    {{"with_a_field_of_its_own"}, R"("step":1,)", R"("step":1,"extra":1,)", "Additional properties are not allowed"},
    {{"with_a_value_of_no_kind"}, R"("value":10,)", R"("value":[10],)", "[10] is not of type 'number'"},
    {{"with_a_record_without_next"}, R"(,"next":null})", "}", "'next' is a required property"},
    {{"with_a_wrong_link_among_the_unreachable"},
     R"("unreachable":[])",
     R"("unreachable":[{"id":9,"value":1,"empty":false,"next":8}])",
     "step 7: unreachable: record 9 links to 8"},
    {{"with_a_freed_record_still_allocated"},
     R"("freed":[4])",
     R"("freed":[5])",
     "the account at exit says 1 freed, the steps [5]"},
    {{"with_fewer_freed_at_exit_than_in_the_steps"},
     R"("freed":1,)",
     R"("freed":0,)",
     "the account at exit says 0 freed, the steps [4]"},
    {{"with_a_stream_cut_short"},
     R"("stdout":"0\n10\n20\n40\n50\n")",
     R"("stdout":"0\n10\n20\n40\n")",
     "the trace's stdout differs from the stream's"},
    {{"without_its_last_line_end"}, "}\n", "}", "the trace does not end with a line end"},
};

// The trace of case c checked, with the stream that list_demo's standard
// output received: refused for c's reason, or accepted when it has none.
void expect_checked(const bad_trace& c)
{
    std::string text = read_file(std::string(TRACES) + "/list_demo.jsonl");
    if (!c.from.empty()) {
        const std::size_t at = text.rfind(c.from);
        ASSERT_NE(at, std::string::npos) << c.from;
        text.replace(at, c.from.size(), c.to);
    }
    const scratch_dir dir;
    write_file(dir.file("trace.jsonl"), text);
    write_file(dir.file("out"), run_program(LIST_DEMO, values).out);
    run_options options;
    options.args = {TRACE_CHECK, SCHEMA, dir.file("trace.jsonl"), "--stdout", dir.file("out")};
    options.without_memcheck = true;
    const run_result r = run_program("/usr/bin/python3", options);
    ASSERT_NE(r.exit_code, 77) << "python3-jsonschema is not installed: " << r.err;
    if (c.reason.empty()) {
        EXPECT_EQ(r.exit_code, 0) << r.err;
        EXPECT_EQ(r.err, "");
    } else {
        EXPECT_EQ(r.exit_code, 1);
        EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("Traceback"), std::string::npos) << r.err;
    }
}

class refused : public ::testing::TestWithParam<bad_trace> {};

TEST_P(refused, by_the_trace_check)
{
    expect_checked(GetParam());
}

INSTANTIATE_TEST_SUITE_P(trace, refused, ::testing::ValuesIn(bad_traces), ::testing::PrintToStringParamName());

// One line of the golden trace of list_demo broken against one rule of the
// schema: each refused by the schema itself, on its line (1 the run, 8 the
// last step, 9 the end).
const std::vector<bad_trace> schema_rules = {
    {{"of_a_type_of_its_own"}, R"({"type":"run")", R"({"type":"start")", "line 1: {'type': 'start'"},
    {{"of_another_format"},
     R"("format":"lists-trace")",
     R"("format":"lists-trace-1")",
     "line 1: 'lists-trace' was expected"},
    {{"of_another_version"}, R"("version":2)", R"("version":1)", "line 1: 2 was expected"},
    {{"of_no_program"}, R"("program":"list_demo")", R"("program":"")", "line 1: '' is too short"},
    {{"of_a_version_of_two_numbers"}, R"("lists":"1.0.0")", R"("lists":"1.0")", "line 1: '1.0' does not match"},
    {{"without_the_version_of_the_programs"}, R"(,"lists":"1.0.0")", "", "line 1: 'lists' is a required property"},
    {{"with_a_step_0"}, R"("step":1,)", R"("step":0,)", "line 2: 0 is less than the minimum of 1"},
    {{"with_a_caption_of_null"},
     R"("caption":"Po usunięciu 30")",
     R"("caption":null)",
     "line 8: None is not of type 'string'"},
    {{"with_a_name_without_id"},
     R"({"name":"kotwica","id":1})",
     R"({"name":"kotwica"})",
     "line 8: 'id' is a required property"},
    {{"with_a_name_at_id_0"},
     R"({"name":"kotwica","id":1})",
     R"({"name":"kotwica","id":0})",
     "line 8: 0 is less than the minimum of 1"},
    {{"with_no_value_type"}, R"("value_type":"int")", R"("value_type":"")", "line 8: '' is too short"},
    {{"with_a_next_of_0"},
     R"("next":null}],"cycles")",
     R"("next":0}],"cycles")",
     "line 8: 0 is less than the minimum of 1"},
    {{"with_a_record_of_id_0"},
     R"("allocated":[{"id":1,)",
     R"("allocated":[{"id":0,)",
     "line 9: 0 is less than the minimum of 1"},
    {{"with_a_value_true"},
     R"("value":50,"empty":false,"next":null}],"cycles")",
     R"("value":true,"empty":false,"next":null}],"cycles")",
     "line 8: True is not of type 'number'"},
    {{"with_empty_of_0"},
     R"("empty":false,"next":null}],"cycles")",
     R"("empty":0,"next":null}],"cycles")",
     "line 8: 0 is not of type 'boolean'"},
    {{"with_a_step_record_said_reachable"},
     R"("next":null}],"cycles")",
     R"("next":null,"reachable":true}],"cycles")",
     "line 8: Additional properties are not allowed ('reachable' was unexpected)"},
    {{"with_a_cycle_without_its_end"},
     R"("cycles":[])",
     R"("cycles":[{"from":6}])",
     "line 8: 'to' is a required property"},
    {{"with_an_unreachable_id_alone"},
     R"("unreachable":[])",
     R"("unreachable":[5])",
     "line 8: 5 is not of type 'object'"},
    {{"with_a_record_freed_twice"}, R"("freed":[4])", R"("freed":[4,4])", "line 8: [4, 4] has non-unique elements"},
    {{"with_record_0_freed"}, R"("freed":[4])", R"("freed":[0])", "line 8: 0 is less than the minimum of 1"},
    {{"with_allocation_failed_null"},
     R"("allocation_failed":false)",
     R"("allocation_failed":null)",
     "line 8: None is not of type 'boolean'"},
    {{"without_cut"}, R"(,"cut":false)", "", "line 8: 'cut' is a required property"},
    {{"with_stdout_without_stderr"},
     R"(,"stderr":"","stdin":"\n30")",
     R"(,"stdin":"\n30")",
     "line 8: 'stderr' is a dependency of 'stdout'"},
    {{"with_stdin_without_stdout"},
     R"("stdout":"0\n10\n20\n40\n50\n","stderr":"",)",
     "",
     "line 9: 'stdout' is a dependency of 'stdin'"},
    {{"with_stdout_of_null"},
     R"("stdout":"0\n10\n20\n40\n50\n")",
     R"("stdout":null)",
     "line 9: None is not of type 'string'"},
    {{"with_stdin_past_u_00ff"}, R"("stdin":"\n30")", R"("stdin":"\n30\u0100")", R"(line 8: '\n30)"},
    {{"with_stdin_as_utf8_text"}, R"("stdin":""})", R"("stdin":"\u00e9\ufffd"})", "line 9: '"},
    {{"with_a_status_past_255"}, R"("status":0)", R"("status":256)", "line 9: 256 is greater than the maximum of 255"},
    {{"with_a_negative_status"}, R"("status":0)", R"("status":-1)", "line 9: -1 is less than the minimum of 0"},
    {{"with_signal_0"},
     R"("status":0,"signal":null)",
     R"("status":null,"signal":0)",
     "line 9: 0 is less than the minimum of 1"},
    {{"with_both_a_status_and_a_signal"}, R"("signal":null)", R"("signal":11)", "line 9: 11 is not of type 'null'"},
    {{"with_neither_a_status_nor_a_signal"},
     R"("status":0)",
     R"("status":null)",
     "line 9: None is not of type 'integer'"},
    {{"with_complete_of_1"}, R"("complete":true)", R"("complete":1)", "line 9: 1 is not of type 'boolean'"},
    {{"without_complete"}, R"("complete":true,)", "", "line 9: 'complete' is a required property"},
    {{"with_an_allocated_record_not_said_reachable"},
     R"(,"reachable":true}],"freed")",
     R"(}],"freed")",
     "line 9: 'reachable' is a required property"},
    {{"with_a_negative_count_freed"}, R"("freed":1,)", R"("freed":-1,)", "line 9: -1 is less than the minimum of 0"},
    {{"with_a_count_freed_of_a_fraction"}, R"("freed":1,)", R"("freed":1.5,)", "line 9: 1.5 is not of type 'integer'"},
};

INSTANTIATE_TEST_SUITE_P(schema, refused, ::testing::ValuesIn(schema_rules), ::testing::PrintToStringParamName());

// Every byte value, as the characters U+0000 to U+00FF.
std::string every_byte_escaped()
{
    const std::string hex = "0123456789abcdef";
    std::string s;
    for (unsigned b = 0; b < 256; ++b) {
        s += std::string("\\u00") + hex.at(b >> 4U) + hex.at(b & 15U);
    }
    return s;
}

// Traces at the edges of the schema's rules, each accepted.
const std::vector<bad_trace> schema_edges = {
    {{"with_every_byte_value_in_stdin"}, R"("stdin":"\n30")", "\"stdin\":\"" + every_byte_escaped() + "\"", ""},
    {{"with_stdin_of_the_bytes_80_to_ff_unescaped"}, R"("stdin":""})", "\"stdin\":\"\u0080\u00c3\u00a9\u00ff\"}", ""},
    {{"ended_by_a_signal"}, R"("status":0,"signal":null)", R"("status":null,"signal":11)", ""},
    {{"with_status_255"}, R"("status":0)", R"("status":255)", ""},
    {{"with_no_name"}, R"("names":[{"name":"kotwica","id":1}])", R"("names":[])", ""},
    {{"with_a_null_name"}, R"({"name":"kotwica","id":1})", R"({"name":"kotwica","id":1},{"name":"p","id":null})", ""},
    {{"of_a_program_of_any_name"}, R"("program":"list_demo")", R"("program":"moj program")", ""},
    {{"with_a_step_cut_and_incomplete"}, R"("cut":false)", R"("cut":true)", ""},
    {{"incomplete"}, R"("complete":true)", R"("complete":false)", ""},
    {{"with_a_cycle"}, R"("next":null}],"cycles":[])", R"("next":1}],"cycles":[{"from":6,"to":1}])", ""},
    {{"with_values_of_every_kind"},
     R"({"id":5,"value":40,"empty":false,"next":6},{"id":6,"value":50,"empty":false)",
     R"({"id":5,"value":-2.5e300,"empty":false,"next":6},{"id":6,"value":"NaN","empty":false)",
     ""},
    {{"with_a_text_and_a_null_value"},
     R"({"id":5,"value":40,"empty":false,"next":6},{"id":6,"value":50,"empty":false)",
     R"({"id":5,"value":"a\"\\\n","empty":false,"next":6},{"id":6,"value":null,"empty":true)",
     ""},
};

class accepted : public ::testing::TestWithParam<bad_trace> {};

TEST_P(accepted, by_the_trace_check)
{
    expect_checked(GetParam());
}

INSTANTIATE_TEST_SUITE_P(schema, accepted, ::testing::ValuesIn(schema_edges), ::testing::PrintToStringParamName());

}  // namespace
