// The recording library as a program of a user's own meets it: the C and
// C++ forms, the variables that choose the outputs, a run that a signal
// ends or that calls _exit, and what the library must never change (the
// program's streams, exit status and allocations).
#include "run.h"
#include "texts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <csignal>
#include <filesystem>
#include <iterator>
#include <sstream>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

// Keeps the trace as text beside the process result, so a test can search it after the directory
// that held the file is out of scope. The text is empty when the run was not traced.
struct recorded {
    run_result result;
    std::string trace;
};

// A run of `program` with the environment `env`, its trace in a file when
// `traced`.
recorded run(const char* program, const std::vector<std::string>& args, std::vector<std::string> env = {},
             bool traced = true)
{
    // A directory for this call alone, so runs in one test cannot mix their traces.
    const scratch_dir dir;
    run_options options;
    options.args = args;
    // With these two fixed, the pictures come out in ASCII boxes and fit a known width whatever
    // the developer's terminal is. A caller's own variables are appended after them.
    options.env = {"LC_ALL=C", "COLUMNS=80"};
    if (traced) {
        options.env.push_back("LISTS_TRACE=" + dir.file("trace.jsonl"));
    }
    options.env.insert(options.env.end(), env.begin(), env.end());
    // The file is read after run_program returns, when the program has ended and written what it
    // writes at its exit or in a signal handler.
    recorded r{run_program(program, options), ""};
    if (traced) {
        r.trace = read_file(dir.file("trace.jsonl"));
    }
    return r;
}

::testing::AssertionResult valid(const std::string& trace, bool without_end = false)
{
    // The checker reads a file by path, so the text goes back to disk first. This also lets a test
    // check a trace that it read itself, as the elem_demo test does.
    const scratch_dir dir;
    write_file(dir.file("trace.jsonl"), trace);
    run_options options;
    options.args = {TRACE_CHECK, SCHEMA, dir.file("trace.jsonl")};
    // The checker has to be told when a missing end is expected. The test of a program that leaves
    // without its end sets this, and the other callers keep the stricter check.
    if (without_end) {
        options.args.push_back("--without-end");
    }
    // The process here is the Python interpreter and not the code under test, so it runs without
    // memcheck.
    options.without_memcheck = true;
    const run_result r = run_program("/usr/bin/python3", options);
    if (r.exit_code == 0) {
        return ::testing::AssertionSuccess();
    }
    // The checker's complaint comes before the whole trace in the message, so a failed EXPECT_TRUE
    // shows both the rule broken and the text that broke it.
    return ::testing::AssertionFailure() << r.err << trace;
}

// A sanitizer build catches the crash itself, owns the allocator and needs
// its runtime in every link.
#ifdef LISTS_SANITIZED
constexpr bool sanitized = true;
#else
// A constant and not an #ifdef round the tests: the bodies that skip themselves are still compiled
// in both kinds of build.
constexpr bool sanitized = false;
#endif

// A plain search for a part of the text. The parts given by the tests therefore fix the order of
// the JSON keys and the lack of spaces between them, and a change of either in the writer fails
// tests here.
bool has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// Counts line ends and not lines begun: "a\nb" gives 1. A last line cut off in the middle is thus
// not counted, which the tests of crashes and early exits rely on.
std::size_t lines(const std::string& text)
{
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

// Ids are not values here: record nr 1 holds 3 and nr 3 holds 1. So prev at id 3 is the box
// holding 1, and once the list is reversed prev is at id 1, the box holding 3, with cur null.
TEST(record, c_names_each_pointer_and_says_a_null_one)
{
    const recorded r = run(C_LISTS, {"reverse"}, {"LISTS_DRAW=1"});
    EXPECT_EQ(r.result.exit_code, 0);
    EXPECT_EQ(r.result.out, "3 2 1\n");
    EXPECT_TRUE(valid(r.trace));
    EXPECT_TRUE(has(r.trace, R"("names":[{"name":"prev","id":3},{"name":"cur","id":2}])")) << r.trace;
    EXPECT_TRUE(has(r.trace, R"("names":[{"name":"prev","id":1},{"name":"cur","id":null}])")) << r.trace;
    EXPECT_TRUE(has(r.trace, R"("value_type":"int")"));
    // The end accounts for all three records: none is still allocated and three were freed.
    EXPECT_TRUE(has(r.trace, R"("complete":true,"allocated":[],"freed":3})")) << r.trace;
    EXPECT_FALSE(has(r.trace, R"("stdout")")) << "a user's program records no streams";
    // Standard error is a file: ISO-8859-2 in ASCII boxes, with what each
    // step changed under them and the records freed.
    const std::string relinked = expected::latin2(expected::text("common.relinked_mark"));
    // The last step of the reversal. All three boxes hang from prev, and cur, which points at no
    // box, is told in a line of text instead of a picture.
    EXPECT_TRUE(has(r.result.err, "Po kroku odwracania:\n"
                                  "prev\n"
                                  "+---+---+   +---+---+   +---+------+\n"
                                  "| 3 | *---->| 2 | *---->| 1 | NULL |\n"
                                  "+---+---+   +---+---+   +---+------+\n" +
                                      relinked + "\ncur = NULL\n\n"))
        << r.result.err;
    // The first step of the reversal: prev has one box, already cut from the rest, and cur starts
    // a picture of its own with the boxes still to be turned.
    EXPECT_TRUE(has(r.result.err, "prev\n"
                                  "+---+------+\n"
                                  "| 1 | NULL |\n"
                                  "+---+------+\n" +
                                      relinked +
                                      "\n"
                                      "cur\n"
                                      "+---+---+   +---+------+\n"))
        << r.result.err;
    // The freed records are told by number, with the value in brackets: "nr 1 (3)" is the record
    // of id 1 that held 3.
    EXPECT_TRUE(has(r.result.err, "head = NULL\n" + expected::latin2(expected::text("common.freed_many")) +
                                      "nr 1 (3), nr 2 (2), nr 3 (1)\n\n"))
        << r.result.err;
}

TEST(record, c_keeps_text_double_and_unsigned_values_and_a_second_list)
{
    const recorded r = run(C_LISTS, {"kinds"});
    EXPECT_EQ(r.result.exit_code, 0);
    EXPECT_TRUE(valid(r.trace));
    // The values are chosen to show a loss. 0.30000000000000004 needs all 17 digits,
    // 18446744073709551615 would turn into -1 if read as signed, infinity has no JSON number and
    // so is a string, and a null text is null and not "".
    for (
        const char* part :
        {R"("value_type":"const char *","records":[{"id":1,"value":null,"empty":false,"next":2},{"id":2,"value":"ala")",
         R"({"name":"second","id":3},{"name":"none","id":null})", R"("value":0.1,)", R"("value":-2.5,)",
         R"("value":"Infinity")", R"("value":0.30000000000000004,)", R"("value":18446744073709551615,)",
         R"("value_type":"unsigned long")", R"("value_type":"double")"}) {
        EXPECT_TRUE(has(r.trace, part)) << part << "\n" << r.trace;
    }
}

// The one record of the step captioned `caption`, as the trace holds it
// after its id: the type's name and the value.
std::string record_of_step(const std::string& trace, const std::string& caption)
{
    // The closing quote and comma belong to the key, so that "char" does not find the step
    // captioned "char *" and "int" does not find "unsigned int".
    const std::string key = R"("caption":")" + caption + R"(",)";
    const std::size_t at = trace.find(key);
    if (at == std::string::npos) {
        // Returned as a value, so the caller's EXPECT_EQ fails and prints the missing caption.
        return "no step " + caption;
    }
    // Cut to one line, so that a key missing from this step cannot be found in a later one.
    std::string line = trace.substr(at, trace.find('\n', at) - at);
    const std::string type = R"("value_type":")";
    // The search for the id starts from the value type because the names come before it and carry
    // ids too. Starting at the line's beginning would find the id of "head".
    const std::size_t from = line.find(type);
    const std::size_t id = line.find(R"("id":)", from);
    const std::size_t after = line.find(',', id);
    const std::size_t end = line.find("],", after);
    // A search that starts at npos gives npos, so one missing key carries through to this test.
    // The whole line is then returned for the failure message.
    if (from == std::string::npos || id == std::string::npos || end == std::string::npos) {
        return line;
    }
    // From "value_type":"int","records":[{"id":7,"value":5,"empty":false,"next":null}], this makes
    // int,"value":5,"empty":false,"next":null}. The id is left out because it grows from step to
    // step and says nothing about the type.
    return line.substr(from + type.size(), line.find('"', from + type.size()) - from - type.size()) +
           line.substr(after, end - after);
}

// Every type of value that LISTS_TYPE takes, in C and in each form of C++,
// shown exactly: its name as C spells it (C++'s bool its own), and a value
// that a reading of another width or signedness would change.
TEST(record, every_type_of_value_is_named_and_shown_as_it_is)
{
    // Whether plain char is signed depends on the platform: the same byte, made from -1, reads as
    // -1 or as 255.
    const std::string char_value = std::is_signed_v<char> ? "-1" : "255";
    struct row {
        const char* c_name;
        const char* cpp_name;
        std::string value;
        const char* caption = nullptr;     // when it is not the type's name
        const char* by_members = nullptr;  // the type's name by lists::type, when not cpp_name
    };
    // The rows match the steps of the two programs. Limits are used because a wrong reading shows
    // there: UINT_MAX read as int would be -1, and SHRT_MIN read as unsigned would be 32768. The
    // float 0.1 would show as 0.10000000149011612 if it were printed as a double. The limits of
    // long come from the headers since its width differs between platforms.
    const row rows[] = {
        // A char array holds its text, whatever its size.
        {"char[8]", "char[8]", R"("abcdefg")", "char [8]"},
        {"char[4]", "char[4]", R"("ala")", "char [4]"},
        {"char", "char", char_value},
        {"signed char", "signed char", "-128"},
        {"unsigned char", "unsigned char", "255"},
        {"short", "short", "-32768"},
        {"unsigned short", "unsigned short", "65535"},
        {"int", "int", "-2147483648"},
        {"unsigned int", "unsigned int", "4294967295"},
        {"long", "long", std::to_string(LONG_MIN)},
        {"unsigned long", "unsigned long", std::to_string(ULONG_MAX)},
        {"long long", "long long", "-9223372036854775808"},
        {"unsigned long long", "unsigned long long", "18446744073709551615"},
        {"_Bool", "bool", "1"},
        {"float", "float", "0.1"},
        {"double", "double", "0.1"},
        {"char *", "char *", R"("ala")"},
        {"const char *", "const char *", R"("kot")"},
    };
    const recorded c = run(C_LISTS, {"types"});
    const recorded cpp = run(CPP_LISTS, {"types"});
    EXPECT_TRUE(valid(c.trace));
    EXPECT_TRUE(valid(cpp.trace));
    for (const row& r : rows) {
        const std::string caption = r.caption != nullptr ? r.caption : r.c_name;
        SCOPED_TRACE(caption);
        // Builds the form that record_of_step returns: the type's name, then the record without
        // its id. The records stand alone in their steps, so next is null.
        const auto shown = [&](const char* name) {
            return std::string(name) + R"(,"value":)" + r.value + R"(,"empty":false,"next":null})";
        };
        EXPECT_EQ(record_of_step(c.trace, caption), shown(r.c_name));
        const std::string cpp_caption = r.caption != nullptr ? r.caption : r.cpp_name;
        EXPECT_EQ(record_of_step(cpp.trace, "LISTS_TYPE " + cpp_caption), shown(r.cpp_name));
        EXPECT_EQ(record_of_step(cpp.trace, "lists::type " + cpp_caption),
                  shown(r.by_members != nullptr ? r.by_members : r.cpp_name));
    }
    // Two lines are not steps, the end being one of them. With 18 rows that makes 20 lines in C
    // and, with two forms for each type, 38 in C++. A step without a row here would change the
    // count.
    EXPECT_EQ(lines(c.trace), std::size(rows) + 2) << c.trace;
    EXPECT_EQ(lines(cpp.trace), 2 * std::size(rows) + 2) << cpp.trace;
}

// Text values that JSON must escape, and a byte that is no character, come
// back from Python's json as they were, the byte as U+FFFD.
TEST(record, c_keeps_text_values_that_json_escapes)
{
    const recorded r = run(C_LISTS, {"texts"});
    EXPECT_EQ(r.result.exit_code, 0);
    EXPECT_TRUE(valid(r.trace));
    const scratch_dir dir;
    write_file(dir.file("trace.jsonl"), r.trace);
    run_options options;
    options.args = {"-c",
                    "import json, sys\n"
                    "for line in open(sys.argv[1], encoding='utf-8'):\n"
                    "    for record in json.loads(line).get('records', []):\n"
                    "        print(ascii(record['value']))\n",
                    dir.file("trace.jsonl")};
    options.without_memcheck = true;
    const run_result values = run_program("/usr/bin/python3", options);
    EXPECT_EQ(values.err, "");
    EXPECT_EQ(values.out, "'\"cytat\" i \\\\ oraz\\nnowy wiersz'\n'bajt \\ufffd, nie znak'\n");
}

// LISTS_DRAW fits its pictures to standard error, where it draws them: the
// terminal's width, or COLUMNS when it is no terminal, whatever standard
// output is.
TEST(record, draws_within_the_width_of_standard_error)
{
    struct row {
        const char* what;
        bool stderr_on_terminal;
        bool stdout_on_terminal;
        const char* columns;
        std::size_t widest;  // the widest edge of boxes drawn: one box a row in 20 columns
    };
    // In each row something nearby gives another answer than the one wanted: COLUMNS=200 beside a
    // terminal of 20, or a terminal on standard output. Three boxes side by side take 9 + 3 + 9 +
    // 3 + 12 = 36 columns. Even two need at least 9 + 3 + 9 = 21, so in 20 columns there is one
    // box a row.
    for (const row& c : {row{"a terminal of 20 columns", true, false, "COLUMNS=200", 15},
                         row{"a file, COLUMNS=20", false, true, "COLUMNS=20", 15},
                         row{"a file, COLUMNS=200", false, true, "COLUMNS=200", 36}}) {
        SCOPED_TRACE(c.what);
        run_options options;
        options.args = {"reverse"};
        options.env = {"LC_ALL=C", "LISTS_DRAW=1", c.columns};
        options.stderr_on_terminal = c.stderr_on_terminal;
        options.stdout_on_terminal = c.stdout_on_terminal;
        // When standard output is the terminal it gets 200 columns. A library that asked it
        // instead of COLUMNS=20 would draw 36 wide and fail the second row.
        options.terminal_columns = c.stderr_on_terminal ? 20 : 200;
        const run_result r = run_program(C_LISTS, options);
        EXPECT_EQ(r.exit_code, 0);
        std::size_t widest = 0;
        std::istringstream drawn(r.err);
        for (std::string line; std::getline(drawn, line);) {
            if (line.find("+---") != std::string::npos) {
                // A terminal turns a line end into "\r\n", and getline leaves the "\r", which is
                // not part of the picture's width. The line holds "+---" here, so back() has a
                // character to read.
                widest = std::max(widest, line.size() - (line.back() == '\r' ? 1 : 0));
            }
        }
        EXPECT_EQ(widest, c.widest) << r.err;
    }
}

// The link from record 3 back to record 1 is kept as a pair of ids, and the records are still
// listed once.
TEST(record, shows_a_cycle_and_follows_it_no_further)
{
    const recorded r = run(C_LISTS, {"cycle"}, {"LISTS_DRAW=1"});
    EXPECT_EQ(r.result.exit_code, 0);
    EXPECT_TRUE(valid(r.trace));
    EXPECT_TRUE(has(r.trace, R"("cycles":[{"from":3,"to":1}])")) << r.trace;
    // The last box names its target, nr 1, where NULL would stand, and the numbers are printed
    // under the boxes so that the reader can find it.
    EXPECT_TRUE(has(r.result.err, "Cykl:\n"
                                  "head        p\n"
                                  "+---+---+   +---+---+   +---+------+\n"
                                  "| 1 | *---->| 2 | *---->| 3 | nr 1 |\n"
                                  "+---+---+   +---+---+   +---+------+\n"
                                  "nr 1        nr 2        nr 3\n\n"))
        << r.result.err;
}

TEST(record, cpp_forms_read_the_delivered_classes_and_any_class)
{
    const recorded e = run(CPP_LISTS, {"elem"});
    EXPECT_TRUE(valid(e.trace));
    // The step after the second insertion: p has moved to the new element, id 3, while head is
    // still at id 1.
    EXPECT_TRUE(has(e.trace, R"("names":[{"name":"head","id":1},{"name":"p","id":3}])")) << e.trace;
    EXPECT_TRUE(has(e.trace, R"({"id":3,"value":3,"empty":false,"next":null})")) << e.trace;
    EXPECT_TRUE(has(e.trace, R"({"name":"p","id":null})"));
    const recorded w = run(CPP_LISTS, {"wenzel"});
    EXPECT_TRUE(valid(w.trace));
    // The two values put in root take ids 1 and 2, so the empty object is record 3. Its value
    // reads 0, and the "empty" flag is what tells it from a record that stores a zero.
    EXPECT_TRUE(has(w.trace, R"({"name":"empty","id":3}],"value_type":"int")")) << w.trace;
    EXPECT_TRUE(has(w.trace, R"({"id":3,"value":0,"empty":true,"next":null})")) << w.trace;
    const recorded m = run(CPP_LISTS, {"members"});
    EXPECT_TRUE(valid(m.trace));
    EXPECT_TRUE(has(m.trace, R"("value_type":"unsigned int","records":[{"id":1,"value":5)")) << m.trace;
    // Ids run on through the steps of one run, even for records of another type: the two nodes
    // took 1 and 2, so the two items are 3 and 4.
    EXPECT_TRUE(has(m.trace, R"("value_type":"float","records":[{"id":3,"value":0.5,"empty":false,"next":4},)"
                             R"({"id":4,"value":2.5,)"))
        << m.trace;
    const recorded c = run(CPP_LISTS, {"macro"});
    EXPECT_TRUE(valid(c.trace));
    EXPECT_TRUE(has(c.trace, R"("value_type":"unsigned int","records":[{"id":1,"value":5,"empty":false,"next":2},)"))
        << c.trace;
}

// A name that is a null pointer, which the C++ forms let through (in C it
// ends the names), is recorded as no name, beside the others.
TEST(record, cpp_forms_record_a_null_name_as_none)
{
    // Both steps are checked because they go through different overloads, and the null name stands
    // first in one and last in the other. The second step's record has id 2, as the first step's
    // took id 1.
    const recorded r = run(CPP_LISTS, {"unnamed"});
    EXPECT_EQ(r.result.exit_code, 0);
    EXPECT_TRUE(valid(r.trace));
    EXPECT_TRUE(has(r.trace, R"("caption":"Bez nazwy","names":[{"name":"","id":1},{"name":"p","id":1}],)")) << r.trace;
    EXPECT_TRUE(has(r.trace, R"("caption":"Bez nazwy typu","names":[{"name":"q","id":2},{"name":"","id":2}],)"))
        << r.trace;
}

// The first name is an elem pointer and the second an elem_int pointer. The type int comes from
// the second, yet the record under the first name is shown with its value 1 as well.
TEST(record, cpp_form_reads_the_records_as_the_first_name_that_holds_a_value)
{
    const recorded r = run(CPP_LISTS, {"mixed"});
    EXPECT_TRUE(valid(r.trace));
    EXPECT_TRUE(has(r.trace, R"("value_type":"int","records":[{"id":1,"value":1,"empty":false,"next":2},)"
                             R"({"id":2,"value":2,"empty":false,"next":null}])"))
        << r.trace;
}

// 64 names, the last at a record, by lists_step in C and by each form of
// lists::step in C++.
TEST(record, a_step_takes_64_names)
{
    struct row {
        const char* program;
        std::vector<std::string> steps;  // the caption and the id of the last name, step by step
    };
    for (const row& c :
         {row{C_LISTS, {"Wiele nazw", "1"}}, row{CPP_LISTS, {"Wiele nazw", "1", "Wiele nazw typu", "2"}}}) {
        SCOPED_TRACE(c.program);
        const recorded r = run(c.program, {"names"}, {"LISTS_DRAW=1"});
        EXPECT_EQ(r.result.exit_code, 0);
        EXPECT_TRUE(valid(r.trace));
        // The steps list holds two strings for a step, so its size is halved. Two lines more are
        // not steps: 3 lines for the C program and 4 for the C++ one.
        EXPECT_EQ(lines(r.trace), c.steps.size() / 2 + 2) << r.trace;
        for (std::size_t i = 0; i < c.steps.size(); i += 2) {
            // The first and the last names are looked for, since a table that is too short would
            // lose one of them. Seven groups of eight and h1 to h7 make 63, and "last" is the
            // 64th.
            EXPECT_TRUE(has(r.trace, R"("caption":")" + c.steps[i] + R"(","names":[{"name":"a1","id":null},)"))
                << r.trace;
            EXPECT_TRUE(has(r.trace, R"({"name":"h7","id":null},{"name":"last","id":)" + c.steps[i + 1] + "}],"))
                << r.trace;
            // The box of "last" comes straight after the caption, not behind the 63 null names.
            EXPECT_TRUE(has(r.result.err, c.steps[i] + ":\nlast\n+----+------+\n| 64 | NULL |\n")) << r.result.err;
        }
    }
}

// The records were seen in earlier steps, so they are still known when the last name lets go of
// them. The ring shows in their next fields (1 to 2, 2 to 3, 3 to 1), while "cycles" stays empty.
TEST(record, shows_a_ring_that_no_name_reaches_as_unreachable)
{
    const recorded r = run(C_LISTS, {"ring"});
    EXPECT_EQ(r.result.exit_code, 0);
    EXPECT_TRUE(valid(r.trace));
    EXPECT_TRUE(has(r.trace,
                    R"("caption":"Bez niego","names":[{"name":"head","id":null}],"value_type":"int",)"
                    R"("records":[],"cycles":[],"unreachable":[{"id":1,"value":1,"empty":false,"next":2},)"
                    R"({"id":2,"value":2,"empty":false,"next":3},{"id":3,"value":3,"empty":false,"next":1}],)"))
        << r.trace;
}

TEST(record, without_a_variable_writes_nothing_of_its_own)
{
    // Not traced, because the helper would otherwise set LISTS_TRACE itself and there would be no
    // run without a variable.
    const recorded plain = run(C_LISTS, {"reverse"}, {}, false);
    EXPECT_EQ(plain.result.out, "3 2 1\n");
    EXPECT_EQ(plain.result.err, "");
    EXPECT_EQ(plain.result.exit_code, 0);
    // An empty value still counts as set: LISTS_DRAW= turns the pictures on.
    const recorded drawn = run(C_LISTS, {"reverse"}, {"LISTS_DRAW="}, false);
    EXPECT_EQ(drawn.result.out, plain.result.out);
    EXPECT_TRUE(has(drawn.result.err, "Po dodaniu:\nhead\n"));
}

TEST(record, says_its_own_failures_once_and_keeps_the_exit_status)
{
    struct failure {
        std::string variable;
        std::string said;
    };
    // The variables fail at different moments: a path in a folder that does not exist cannot be
    // opened, while /dev/full opens and refuses the writes.
    for (const failure& f :
         {failure{"LISTS_TRACE=/no/such/folder/t",
                  expected::said("c_lists", "common.cannot_open", "'/no/such/folder/t'", "No such file or directory")},
          failure{"LISTS_TRACE=/dev/full",
                  expected::said("c_lists", "common.write_error_in_file", "'/dev/full'", "No space left on device")},
          failure{"LISTS_PAGE=/no/such/folder/p", expected::said("c_lists", "common.cannot_open", "'/no/such/folder/p'",
                                                                 "No such file or directory")}}) {
        SCOPED_TRACE(f.variable);
        const recorded r = run(C_LISTS, {"reverse"}, {f.variable}, false);
        // The whole of standard error is compared. The program records several steps, so a message
        // repeated at each of them would fail here.
        EXPECT_EQ(r.result.err, f.said);
        EXPECT_EQ(r.result.out, "3 2 1\n");
        EXPECT_EQ(r.result.exit_code, 0);
    }
}

TEST(record, a_crash_leaves_whole_lines_and_the_end_by_its_signal)
{
    if (sanitized) {
        GTEST_SKIP() << "a sanitizer build";
    }
    const scratch_dir dir;
    // Trace and page are both asked for, so one crash has to finish two outputs.
    const recorded r = run(C_LISTS, {"crash", "4"}, {"LISTS_PAGE=" + dir.file("run.html")});
    EXPECT_EQ(r.result.signal, SIGSEGV);
    const std::string page = read_file(dir.file("run.html"));
    EXPECT_NE(page.find("id=\"krok-4\""), std::string::npos);
    EXPECT_NE(page.find("SIGSEGV"), std::string::npos);
    // "</html>\n" is 8 characters long: the page is closed although the program never reached its
    // exit.
    EXPECT_EQ(page.substr(page.size() - 8), "</html>\n");
    EXPECT_TRUE(valid(r.trace));
    // Four steps and the two lines that are not steps. The step before the crash is therefore not
    // lost in a buffer.
    EXPECT_EQ(lines(r.trace), 6U) << r.trace;
    EXPECT_TRUE(has(r.trace, R"({"type":"step","step":4,)"));
    EXPECT_TRUE(has(r.trace, R"({"type":"end","status":null,"signal":11,"complete":true,)")) << r.trace;
}

TEST(record, a_stop_by_a_signal_ends_the_trace_by_it)
{
    // The program must die by the signal itself. A library that caught it and called exit would
    // leave a signal of 0 and fail the first check.
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGABRT}) {
        SCOPED_TRACE(signal);
        const recorded r = run(C_LISTS, {"signal", std::to_string(signal)});
        EXPECT_EQ(r.result.signal, signal);
        EXPECT_TRUE(valid(r.trace));
        EXPECT_TRUE(has(r.trace, R"("status":null,"signal":)" + std::to_string(signal) + ",")) << r.trace;
    }
}

// The program's own handler, set by signal(2) or with SA_SIGINFO.
TEST(record, the_programs_own_handler_still_runs)
{
    // The two ways of setting a handler are tried apart because their functions take different
    // arguments, and the library has to call each in its own way. Standard error holds the
    // handler's words alone, and the process still ends by SIGTERM.
    for (const auto& [how, said] : {std::pair{"handler", "own handler\n"}, {"siginfo", "own siginfo handler\n"}}) {
        SCOPED_TRACE(how);
        const recorded r = run(C_LISTS, {how});
        EXPECT_EQ(r.result.err, said);
        EXPECT_EQ(r.result.signal, SIGTERM);
        EXPECT_TRUE(valid(r.trace));
        EXPECT_TRUE(has(r.trace, R"("signal":15)")) << r.trace;
    }
}

// The signal closes the trace first, then the program's handler calls exit, which would close it
// again. The trace keeps the signal, 15, while the process reports the handler's exit status, 3.
TEST(record, a_handler_that_calls_exit_leaves_one_end)
{
    const scratch_dir dir;
    const recorded r = run(C_LISTS, {"exiting"}, {"LISTS_PAGE=" + dir.file("run.html")});
    EXPECT_EQ(r.result.exit_code, 3);
    EXPECT_EQ(r.result.err, "") << "the run is not ended a second time at exit";
    EXPECT_TRUE(valid(r.trace));
    EXPECT_EQ(lines(r.trace), 4U) << r.trace;
    EXPECT_TRUE(has(r.trace, R"({"type":"end","status":null,"signal":15,)")) << r.trace;
    const std::string page = read_file(dir.file("run.html"));
    // The first "</html>" is also the one that ends the page, 8 characters before its end, so it
    // was not written twice.
    EXPECT_EQ(page.find("</html>"), page.size() - 8) << page;
}

// The end has status 0 and no signal: an ignored signal stays ignored, and the program goes on to
// a normal exit.
TEST(record, leaves_a_signal_that_the_program_ignores_to_it)
{
    const recorded r = run(C_LISTS, {"ignored"});
    EXPECT_EQ(r.result.signal, 0);
    EXPECT_EQ(r.result.exit_code, 0) << "the write to a closed pipe fails with EPIPE";
    EXPECT_TRUE(valid(r.trace));
    EXPECT_TRUE(has(r.trace, R"({"type":"end","status":0,"signal":null,)")) << r.trace;
}

TEST(record, without_a_variable_reads_the_environment_once)
{
    const scratch_dir dir;
    // The path goes in as an argument, not in the environment, so that the program can set the
    // variable itself while it runs.
    const recorded r = run(C_LISTS, {"later", dir.file("trace.jsonl")}, {}, false);
    EXPECT_EQ(r.result.exit_code, 0);
    EXPECT_EQ(r.result.err, "");
    EXPECT_FALSE(std::filesystem::exists(dir.file("trace.jsonl")))
        << "a variable set after the first step starts nothing";
}

// Nothing runs at the end of such a program, so the lines must already be in the file when it
// leaves. There are four whole ones and no end, and the checker is told to accept that.
TEST(record, exit_without_its_end_leaves_whole_lines)
{
    const recorded r = run(C_LISTS, {"quit"});
    EXPECT_EQ(r.result.exit_code, 3);
    EXPECT_EQ(lines(r.trace), 4U) << r.trace;
    EXPECT_FALSE(has(r.trace, R"("type":"end")"));
    EXPECT_TRUE(valid(r.trace, true));
}

TEST(record, takes_none_of_the_programs_allocations)
{
    if (sanitized) {
        GTEST_SKIP() << "a sanitizer build";
    }
    // Runs the same program with a preloaded counter of allocations and returns the counts as
    // text. The variable is given with its "=", and the path after it serves as the output file
    // or, for LISTS_DRAW, as a value like any other.
    const auto counted = [](const std::string& variable) {
        const scratch_dir dir;
        run_options options;
        options.args = {"leak"};
        options.env = preloading(COUNT_ALLOCATIONS);
        options.env.insert(options.env.end(), {"LC_ALL=C", "LISTS_COUNT_FILE=" + dir.file("counts")});
        if (!variable.empty()) {
            options.env.push_back(variable + dir.file("out"));
        }
        const run_result r = run_program(C_LISTS, options);
        EXPECT_EQ(r.exit_code, 0);
        return read_file(dir.file("counts"));
    };
    const std::string plain = counted("");
    // Without this check, a counter that failed to load would give four empty texts, and the
    // comparisons below would pass.
    EXPECT_NE(plain, "");
    EXPECT_EQ(counted("LISTS_DRAW="), plain);
    EXPECT_EQ(counted("LISTS_TRACE="), plain);
    EXPECT_EQ(counted("LISTS_PAGE="), plain);
}

// elem_demo linked with an elem module whose insert_after returns e without
// linking it, or links e back: the trace says what the program holds, and
// validates.
TEST(record, elem_demo_with_a_broken_elem_module_gives_a_trace_that_validates)
{
    struct broken {
        const char* program;
        const char* shown;
    };
    // In the first program the new elements point nowhere, so record 2 has a null next. In the
    // second each points to the one before, as record 10 does to 9. In both the head's chain does
    // not lead to them, and they are listed as unreachable.
    for (const broken& b :
         {broken{ELEM_DEMO_ELEM_UNLINKED, R"("records":[{"id":1,"value":0,"empty":false,"next":null}],"cycles":[],)"
                                          R"("unreachable":[{"id":2,"value":1,"empty":false,"next":null},)"},
          broken{ELEM_DEMO_ELEM_LINKED_BACK, R"("unreachable":[{"id":10,"value":1,"empty":false,"next":9},)"}}) {
        SCOPED_TRACE(b.program);
        const scratch_dir dir;
        run_options options;
        options.args = {"--trace=" + dir.file("trace.jsonl")};
        options.env = {"LC_ALL=C"};
        const run_result r = run_program(b.program, options);
        EXPECT_EQ(r.exit_code, 0);
        const std::string trace = read_file(dir.file("trace.jsonl"));
        EXPECT_TRUE(valid(trace));
        EXPECT_TRUE(has(trace, b.shown)) << trace;
        // Ids start at 1, so a 0 would be a record written without having been given a number.
        EXPECT_FALSE(has(trace, R"("id":0)")) << trace;
    }
}

// The part of a step's line from its value type to its records' end.
std::string typed_records(const std::string& trace)
{
    // Takes the first step in the trace. If either mark is missing the whole trace is returned, so
    // that the failed comparison shows it.
    const std::string from = R"("value_type":)";
    const std::size_t start = trace.find(from);
    const std::size_t end = trace.find(R"(,"cycles":)", start);
    return start == std::string::npos || end == std::string::npos ? trace : trace.substr(start, end - start);
}

// Text values of each C type of text, char arrays about the size of a
// pointer among them: each read where it lies, and its type spelled as C
// spells it, in C (LISTS_TYPE) and in C++ (LISTS_TYPE and lists::type).
TEST(record, reads_a_char_array_in_place_and_a_char_pointer_through_it)
{
    struct text_case {
        const char* type;
        std::string value_type;
        std::string first;
        std::string second;
    };
    // An array of 8 chars has the size of a 64-bit pointer, so its text could be taken for an
    // address. The sizes 7 and 9 lie on either side of it, and 1 holds an empty text. The const of
    // "const char *" belongs to the type's name, while a const on the pointer itself is dropped:
    // char *const is recorded as "char *".
    const std::vector<text_case> cases = {
        {"chars1", "char[1]", R"("")", R"("")"},
        {"chars7", "char[7]", R"("kot")", R"("siedem")"},
        {"chars8", "char[8]", R"("ala")", R"("osiem..")"},
        {"chars9", "char[9]", R"("ola")", R"("dziewiec")"},
        {"chars16", "char[16]", R"("szesnascie")", R"("pietnascie znak")"},
        {"const_chars8", "const char[8]", R"("ala")", R"("osiem..")"},
        {"pointer", "char *", R"("ala")", "null"},
        {"const_pointer", "const char *", R"("ola")", R"("kot")"},
        {"fixed_pointer", "char *", R"("ala")", R"("ala")"},
    };
    struct form {
        const char* program;
        std::vector<std::string> args;
    };
    for (const form& f :
         {form{C_LISTS, {"text"}}, form{CPP_LISTS, {"text", "macro"}}, form{CPP_LISTS, {"text", "members"}}}) {
        for (const text_case& c : cases) {
            std::vector<std::string> args = f.args;
            args.emplace_back(c.type);
            // The last argument but one is the form in C++, "macro" or "members", and the word
            // "text" in C, which has a single form.
            SCOPED_TRACE(std::string(f.program) + " " + args[args.size() - 2] + " " + c.type);
            const recorded r = run(f.program, args);
            EXPECT_EQ(r.result.exit_code, 0);
            EXPECT_EQ(r.result.signal, 0);
            EXPECT_EQ(r.result.err, "");
            EXPECT_TRUE(valid(r.trace));
            EXPECT_EQ(typed_records(r.trace), R"("value_type":")" + c.value_type + R"(","records":[{"id":1,"value":)" +
                                                  c.first + R"(,"empty":false,"next":2},{"id":2,"value":)" + c.second +
                                                  R"(,"empty":false,"next":null}])");
        }
    }
}

// The end counts every record said freed, once, whether a step followed
// or not, and holds none of them among those still allocated.
TEST(record, the_end_counts_the_records_freed_after_the_last_step)
{
    struct freeing {
        const char* mode;
        const char* end;
    };
    // In "late" two records are freed and the third is still held, so it is listed as allocated
    // and reachable. In "after" all three are freed and the list is empty.
    for (const freeing& f :
         {freeing{"late", R"("allocated":[{"id":3,"value":3,"empty":false,"next":null,"reachable":true}],"freed":2})"},
          freeing{"after", R"("allocated":[],"freed":3})"}}) {
        SCOPED_TRACE(f.mode);
        const recorded r = run(C_LISTS, {f.mode});
        EXPECT_EQ(r.result.exit_code, 0);
        EXPECT_TRUE(valid(r.trace));
        const std::size_t end = r.trace.find(R"({"type":"end",)");
        ASSERT_NE(end, std::string::npos) << r.trace;
        // Searched from the end's line onward, so that the same key earlier in the trace cannot be
        // taken for it.
        const std::size_t allocated = r.trace.find(R"("allocated":)", end);
        ASSERT_NE(allocated, std::string::npos) << r.trace;
        // Compared up to the last character of the trace, which also shows that nothing follows
        // the end.
        EXPECT_EQ(r.trace.substr(allocated), std::string(f.end) + "\n");
    }
}

TEST(record, a_c_program_links_it_with_the_c_compiler_alone)
{
    if (sanitized) {
        GTEST_SKIP() << "a sanitizer build";
    }
    const scratch_dir dir;
    run_options build;
    // The C compiler does the linking and no C++ runtime is named, so a library that needed one
    // would fail here with undefined symbols.
    build.args = {"-std=c11", "-I", RECORD_INCLUDE, C_SOURCE, RECORD_LIBRARY, "-o", dir.file("c_lists")};
    build.without_memcheck = true;
    const run_result built = run_program(C_COMPILER, build);
    // An assertion that stops the test, since without the build there is no program to run below.
    ASSERT_EQ(built.exit_code, 0) << built.err;
    const recorded r = run(dir.file("c_lists").c_str(), {"reverse"});
    EXPECT_EQ(r.result.out, "3 2 1\n");
    EXPECT_TRUE(valid(r.trace));
}

}  // namespace
