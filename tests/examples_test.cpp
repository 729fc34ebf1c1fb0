// The programs of examples/, built against the recording library as a
// learner builds them, run with each variable of lists-record(3): their own
// streams and status stay those of the run without any, the pictures show
// every step with its names, every trace validates against the schema and
// holds every step, and every page holds every step and how the run ended.
#include "named_case.h"
#include "narration.h"
#include "run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <string>
#include <vector>

namespace {

struct example : named_case {
    const char* path;
    const char* program;                // the name that the trace gives the program
    std::string out;                    // what the program writes on standard output
    int signal;                         // the signal that ends it, 0 when it exits with 0
    std::vector<std::string> captions;  // of its steps, in order
    std::vector<std::string> pictured;  // texts that its pictures show, in order
    std::string account;                // the end of its trace: what is still allocated, how many freed
};

const std::vector<example> examples = {
    {{"reverse"},
     REVERSE,
     "reverse",
     "3\n2\n1\n",
     0,
     {"Przed odwróceniem", "Po przepięciu węzła", "Po przepięciu węzła", "Po przepięciu węzła", "Po odwróceniu"},
     {"head", "prev", "cur, next", "prev", "cur, next", "prev", "cur = NULL", "next = NULL", "head"},
     // Its records are freed after its last step, and counted.
     R"("allocated":[],"freed":3})"},
    {{"insert_after"},
     INSERT_AFTER,
     "insert_after",
     "10\n20\n25\n30\n",
     0,
     {"Po zbudowaniu listy", "Znalazłem p", "Nowy element e", "Po wstawieniu"},
     {"head", "head", "p", "head", "p", "e", "head", "p"},
     R"("allocated":[],"freed":4})"},
    {{"crash"},
     CRASH,
     "crash",
     "",
     SIGSEGV,
     {"Po zbudowaniu listy", "Szukam 40: czy jest w węźle p?", "Szukam 40: czy jest w węźle p?",
      "Szukam 40: czy jest w węźle p?"},
     {"head", "head", "p", "head", "p", "head", "p"},
     R"("allocated":[{"id":1,"value":10,"empty":false,"next":2,"reachable":true},)"
     R"({"id":2,"value":20,"empty":false,"next":3,"reachable":true},)"
     R"({"id":3,"value":30,"empty":false,"next":null,"reachable":true}],"freed":0})"},
};

class examples_run : public ::testing::TestWithParam<example> {};

// A run of the example with the given variables. The crash is the
// example's own: no memory checker stands in for its end.
run_result run(const example& e, std::vector<std::string> env, bool stderr_on_terminal = false)
{
    run_options options;
    options.stderr_on_terminal = stderr_on_terminal;
    env.insert(env.begin(), {"LISTS_DRAW", "LISTS_TRACE", "LISTS_PAGE", "LC_ALL=C.UTF-8"});
    if (e.signal != 0) {
        env.emplace_back("ASAN_OPTIONS=handle_segv=0:detect_leaks=0");
        options.without_memcheck = true;
    }
    options.env = env;
    return run_program(e.path, options);
}

// The position of each text in `in` after the one before; npos when one is
// missing.
std::size_t in_order(const std::string& in, const std::vector<std::string>& texts, const std::string& after = "")
{
    std::size_t at = 0;
    for (const std::string& text : texts) {
        at = in.find(text + after, at);
        if (at == std::string::npos) {
            return at;
        }
        at += text.size();
    }
    return at;
}

std::size_t count_of(const std::string& in, const std::string& text)
{
    std::size_t n = 0;
    for (std::size_t at = in.find(text); at != std::string::npos; at = in.find(text, at + 1)) {
        ++n;
    }
    return n;
}

void ends_as(const example& e, const run_result& r)
{
    EXPECT_EQ(r.out, e.out);
    if (e.signal == 0) {
        EXPECT_EQ(r.exit_code, 0);
    } else {
        EXPECT_EQ(r.signal, e.signal);
    }
}

TEST_P(examples_run, without_variables_write_only_their_own)
{
    const run_result r = run(GetParam(), {});
    ends_as(GetParam(), r);
    EXPECT_EQ(r.err, "");
}

// Into a file the pictures are in ISO-8859-2 with ASCII boxes, on a
// terminal of a UTF-8 locale in UTF-8 with box-drawing characters.
TEST_P(examples_run, draw_every_step_with_its_names)
{
    const example& e = GetParam();
    for (const bool terminal : {false, true}) {
        SCOPED_TRACE(terminal ? "on a terminal" : "into a file");
        const run_result r = run(e, {"LISTS_DRAW=1"}, terminal);
        ends_as(e, r);
        const std::string drawn = terminal ? r.err : narration::converted(r.err, "ISO-8859-2", "UTF-8");
        EXPECT_EQ(count_of(drawn, ":\n"), e.captions.size()) << drawn;
        EXPECT_NE(in_order(drawn, e.captions, ":\n"), std::string::npos) << drawn;
        EXPECT_NE(in_order(drawn, e.pictured), std::string::npos) << drawn;
        EXPECT_EQ(drawn.find("\u2502") != std::string::npos, terminal) << drawn;
    }
}

TEST_P(examples_run, trace_every_step_as_the_schema_says)
{
    const example& e = GetParam();
    const scratch_dir dir;
    const run_result r = run(e, {"LISTS_TRACE=" + dir.file("run.jsonl")});
    ends_as(e, r);
    EXPECT_EQ(r.err, "");
    const std::string trace = read_file(dir.file("run.jsonl"));
    EXPECT_EQ(count_of(trace, "{\"type\":\"step\""), e.captions.size()) << trace;
    EXPECT_NE(in_order(trace, e.captions, "\""), std::string::npos) << trace;
    const std::string end = trace.substr(trace.rfind("{\"type\":\"end\""));
    EXPECT_NE(end.find(e.signal == 0 ? "\"status\":0,\"signal\":null"
                                     : "\"status\":null,\"signal\":" + std::to_string(e.signal)),
              std::string::npos)
        << end;
    EXPECT_NE(end.find(e.account), std::string::npos) << end;

    run_options check;
    check.args = {TRACE_CHECK, SCHEMA, dir.file("run.jsonl"), "--program", e.program};
    check.without_memcheck = true;
    const run_result checked = run_program("/usr/bin/python3", check);
    ASSERT_NE(checked.exit_code, 77) << "python3-jsonschema is not installed: " << checked.err;
    EXPECT_EQ(checked.exit_code, 0) << checked.err << trace;
}

TEST_P(examples_run, page_every_step_and_the_end)
{
    const example& e = GetParam();
    const scratch_dir dir;
    const run_result r = run(e, {"LISTS_PAGE=" + dir.file("run.html")});
    ends_as(e, r);
    EXPECT_EQ(r.err, "");
    const std::string page = read_file(dir.file("run.html"));
    EXPECT_NE(in_order(page, e.captions), std::string::npos);
    EXPECT_EQ(count_of(page, "<section id=\"krok-"), e.captions.size());
    EXPECT_EQ(page.find("id=\"krok-" + std::to_string(e.captions.size() + 1) + "\""), std::string::npos);
    if (e.signal != 0) {
        EXPECT_NE(page.find("SIGSEGV"), std::string::npos);
    }
    EXPECT_EQ(page.substr(page.size() - 8), "</html>\n");
}

TEST_P(examples_run, with_every_variable_at_once_keep_their_streams)
{
    const example& e = GetParam();
    const scratch_dir dir;
    const run_result r =
        run(e, {"LISTS_DRAW=1", "LISTS_TRACE=" + dir.file("run.jsonl"), "LISTS_PAGE=" + dir.file("run.html")});
    ends_as(e, r);
    EXPECT_EQ(count_of(r.err, ":\n"), e.captions.size()) << r.err;
    EXPECT_EQ(count_of(read_file(dir.file("run.jsonl")), "{\"type\":\"step\""), e.captions.size());
    EXPECT_EQ(count_of(read_file(dir.file("run.html")), "<section id=\"krok-"), e.captions.size());
}

INSTANTIATE_TEST_SUITE_P(examples, examples_run, ::testing::ValuesIn(examples), ::testing::PrintToStringParamName());

// The messages of lists-record(3), each said once by a run that goes on
// as it would without the variables.
struct failure : named_case {
    std::vector<std::string> env;  // FILE stands for a file of the test's folder
    std::string said;
};

const std::vector<failure> failures = {
    {{"unopened"},
     {"LISTS_TRACE=FILE/none/run.jsonl"},
     expected::said("reverse", "common.cannot_open", "'FILE/none/run.jsonl'", "No such file or directory")},
    {{"standard_stream"},
     {"LISTS_PAGE=/dev/stderr"},
     expected::said("reverse", "common.trace_file_is_a_stream", "'/dev/stderr'")},
    {{"named_twice"},
     {"LISTS_TRACE=FILE/run", "LISTS_PAGE=FILE/run"},
     expected::said("reverse", "common.same_file_twice", "'FILE/run'")},
    {{"unwritten"},
     {"LISTS_TRACE=/dev/full"},
     expected::said("reverse", "common.write_error_in_file", "'/dev/full'", "No space left on device")},
};

class said : public ::testing::TestWithParam<failure> {};

std::string in_folder(std::string text, const std::string& folder)
{
    for (std::size_t at = text.find("FILE"); at != std::string::npos; at = text.find("FILE", at + folder.size())) {
        text.replace(at, 4, folder);
    }
    return text;
}

TEST_P(said, once_and_the_run_goes_on)
{
    const failure& f = GetParam();
    const scratch_dir dir;
    std::vector<std::string> env(f.env.size());
    std::transform(f.env.begin(), f.env.end(), env.begin(),
                   [&](const std::string& entry) { return in_folder(entry, dir.path()); });
    const run_result r = run(examples.front(), env);
    ends_as(examples.front(), r);
    EXPECT_EQ(r.err, said_with(f.said, "FILE", dir.path()));
}

INSTANTIATE_TEST_SUITE_P(examples, said, ::testing::ValuesIn(failures), ::testing::PrintToStringParamName());

}  // namespace
