// lists-compare on real files: the traces of the three programs against
// themselves and each other, a reference trace against a planted
// difference of each kind, --ignore and --json, and files that are not
// traces of version 2. Every case checks the whole of both streams and the
// exit status.
#include "named_case.h"
#include "run.h"
#include "texts.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Most cases start from the text of this trace: they edit a copy in memory, write it into a
// scratch folder and pass the paths to lists-compare through compared. It has six lines: the
// header, steps 1 to 4 and the end, so step n stands on line n + 1. The edits match its exact
// bytes, field order included, so a change to the file has to be carried into the patterns, the
// messages and the line and column numbers below.
const std::string reference = std::string(COMPARE_TRACES) + "/reference.jsonl";

// A golden trace of tests/traces, as the programs write them.
std::string golden(const std::string& name)
{
    return std::string(GOLDEN_TRACES) + "/" + name + ".jsonl";
}

// Runs lists-compare with nothing but these arguments and a fixed environment. The locale decides
// whether letters and pictures come out as ASCII or UTF-8, so it defaults to C and only the tests
// of the encoding pass another. COLUMNS stands without a value, which removes it from the
// environment, so a width set where the tests are run does not reach the program.
run_result compared(const std::vector<std::string>& args, const std::string& locale = "C")
{
    run_options options;
    options.args = args;
    options.env = {"LC_ALL=" + locale, "COLUMNS"};
    return run_program(LISTS_COMPARE, options);
}

// The text with `from`, which it must hold exactly once, replaced by `to`.
std::string replaced(const std::string& text, const std::string& from, const std::string& to)
{
    // The second search starts one character after the first hit, so overlapping hits count as
    // well. Demanding exactly one keeps an edit from landing in the wrong step: several steps hold
    // the same records, and a pattern often runs on into a neighbouring field just to be unique.
    const std::size_t at = text.find(from);
    if (at == std::string::npos || text.find(from, at + 1) != std::string::npos) {
        // The failure does not stop the test: the text goes back unchanged, and the checks that
        // follow usually fail too, so this message is the one to read first.
        ADD_FAILURE() << "not once in the trace: " << from;
        return text;
    }
    return text.substr(0, at) + to + text.substr(at + from.size());
}

// The text without its lines from the `n`th on (from 1), and `then` after them.
std::string cut_from_line(const std::string& text, int n, const std::string& then)
{
    // Each round moves to the start of the next line, so n = 1 keeps nothing and n = 5 keeps the
    // header and steps 1 to 3. The text must have at least n - 1 line ends. What is put after the
    // cut brings its own newline.
    std::size_t at = 0;
    for (int line = 1; line < n; ++line) {
        at = text.find('\n', at) + 1;
    }
    return text.substr(0, at) + then;
}

// A text of lists-compare's, from the expected texts, its conversions
// filled by the values.
template <class... Values> std::string said(const std::string& name, const Values&... values)
{
    return expected::text("lists-compare." + name, values...);
}

// A verdict: at step n, or at the end, what differs.
std::string at_step(int n, const std::string& what)
{
    return said("at_step", n) + " " + what;
}
std::string at_the_end(const std::string& what)
{
    return said("at_the_end") + " " + what;
}
std::string agreement()
{
    // The text ends in a newline, as the whole output does, but the planted cases compare only the
    // first line up to its newline. The last character is therefore dropped here; a test of the
    // whole output uses said("agree") instead.
    const std::string line = said("agree");
    return line.substr(0, line.size() - 1);
}

// An end line for a run killed by signal 11: the status is null because a run ends with either a
// status or a signal. It follows a trace cut after some step, so that the trace got has an end but
// lacks the later steps.
const std::string signal_end = R"({"type":"end","status":null,"signal":11,"complete":true,"allocated":[],"freed":0})"
                               "\n";

// One difference and the verdict it must bring. The trace got is plant(reference) and the expected
// one is expected(reference), which is the reference itself unless a case gives the last member.
// The edits are functions, so the reference is read and replaced reports its failures while a test
// runs, not while the table is being built. The base class is the first element of the aggregate,
// hence the inner braces around each name.
struct planted : named_case {
    std::function<std::string(const std::string&)> plant;
    std::vector<std::string> args;  // before the two files
    int exit_code;
    std::string message;  // the first line of standard output
    // The expected trace, from the reference.
    std::function<std::string(const std::string&)> expected = [](const std::string& t) { return t; };
};

// Step 4 of the reference freeing 10 and 20, in this order of their ids.
std::string freeing_both(const std::string& t, const char* order)
{
    // The inner edit takes record 3 out of step 4, ends the list at record 1 and writes the ids
    // freed; the outer one takes record 3 out of what the end holds allocated and raises its count
    // of freed records from 1 to 2. Both are needed for a trace that agrees with itself. The order
    // is JSON text such as "[3,2]", and "[2,2]" keeps the count at 2 while naming one record
    // twice.
    return replaced(
        replaced(t,
                 R"({"id":1,"value":0,"empty":false,"next":3},{"id":3,"value":20,"empty":false,"next":null}],)"
                 R"("cycles":[],"unreachable":[],"freed":[2])",
                 R"({"id":1,"value":0,"empty":false,"next":null}],"cycles":[],"unreachable":[],"freed":)" +
                     std::string(order)),
        R"(,{"id":3,"value":20,"empty":false,"next":null,"reachable":true}],"freed":1,)", R"(],"freed":2,)");
}

// The reference with what standard output received in step 3 replaced.
std::string step_3_printing(const std::string& t, const std::string& out)
{
    return replaced(t, R"("stdout":"0\n10\n20\n")", R"("stdout":")" + out + R"(")");
}

// The text `part` `n` times.
std::string times(std::size_t n, const std::string& part)
{
    // Builds the streams too long to be quoted whole. With 30 letters before the difference, the
    // verdict names character 31 and quotes 7 letters before it and 15 characters from it on: the
    // two plain ones and 13 more letters. The cases run in the C locale, so their messages hold
    // each letter as an escape of six characters.
    std::string all;
    for (std::size_t i = 0; i < n; ++i) {
        all += part;
    }
    return all;
}

// The reference without the streams of its end.
std::string without_streams_at_the_end(const std::string& t)
{
    // The closing brace belongs to the pattern, which ties it to the last field of the line, and
    // is put back by the replacement.
    return replaced(t, R"(,"stdout":"0\n20\n","stderr":""})", "}");
}

// Record 2 of step 2 holding 0, marked empty or not.
std::string holding_zero(const std::string& t, bool empty)
{
    // Record 2 ends the list only in step 2; from step 3 on it links to record 3 or is gone, so
    // this pattern is unique. The value is 0 in both forms and only the mark differs, which shows
    // that an empty record is not taken for one that holds 0.
    return replaced(t, R"({"id":2,"value":10,"empty":false,"next":null})",
                    std::string(R"({"id":2,"value":0,"empty":)") + (empty ? "true" : "false") + R"(,"next":null})");
}

// The first entry must stay wrong_insertion: the tests of the pictures and of --json take
// planted_cases.front() and spell out its step, lists and drawing. The messages are computed while
// this table is initialised, the edits only when their case runs.
const std::vector<planted> planted_cases = {
    {{"wrong_insertion"},
     [](const std::string& t) {
         // The records change their order as well as their links, since the list now runs 1, 3, 2.
         // The ids and values stay the same, so nothing but the order of the list can give the
         // difference away.
         return replaced(t,
                         R"({"id":1,"value":0,"empty":false,"next":2},{"id":2,"value":10,"empty":false,"next":3},)"
                         R"({"id":3,"value":20,"empty":false,"next":null})",
                         R"({"id":1,"value":0,"empty":false,"next":3},{"id":3,"value":20,"empty":false,"next":2},)"
                         R"({"id":2,"value":10,"empty":false,"next":null})");
     },
     {},
     1,
     at_step(3, said("list_differs", said("list"), "0 -> 10 -> 20", "0 -> 20 -> 10"))},
    {{"lost_record"},
     [](const std::string& t) {
         // Record 2 leaves the list and turns up as unreachable, still linked to 3. Two things
         // differ in step 3, then, and the verdict has to name the list, not the unreachable
         // records.
         return replaced(t,
                         R"({"id":1,"value":0,"empty":false,"next":2},{"id":2,"value":10,"empty":false,"next":3},)"
                         R"({"id":3,"value":20,"empty":false,"next":null}],"cycles":[],"unreachable":[])",
                         R"({"id":1,"value":0,"empty":false,"next":3},{"id":3,"value":20,"empty":false,"next":null}],)"
                         R"("cycles":[],"unreachable":[{"id":2,"value":10,"empty":false,"next":3}])");
     },
     {},
     1,
     at_step(3, said("list_differs", said("list"), "0 -> 10 -> 20", "0 -> 20"))},
    {{"forgotten_free"},
     [](const std::string& t) {
         // The record is missing from the freed ones and appears among the unreachable, and the
         // verdict names the latter. Its link goes to id 3 but is said as nr 2, the place of that
         // record in the list 0 -> 20 of this step.
         return replaced(t, R"("unreachable":[],"freed":[2])",
                         R"("unreachable":[{"id":2,"value":10,"empty":false,"next":3}],"freed":[])");
     },
     {},
     1,
     at_step(4, said("unreachable_differ", said("none"), "10 -> nr 2"))},
    {{"forgotten_free_ignoring_freed"},
     [](const std::string& t) {
         // The same edit as in forgotten_free with the same verdict: --ignore=freed silences what
         // is said about freeing, but a record left unreachable is still a difference.
         return replaced(t, R"("unreachable":[],"freed":[2])",
                         R"("unreachable":[{"id":2,"value":10,"empty":false,"next":3}],"freed":[])");
     },
     {"--ignore=freed"},
     1,
     at_step(4, said("unreachable_differ", said("none"), "10 -> nr 2"))},
    {{"free_unsaid"},
     [](const std::string& t) {
         // Only the list of step 4 changes; the count at the end still says 1. The message gives
         // the value 10 for id 2, although step 4 itself no longer holds that record.
         return replaced(t, R"("unreachable":[],"freed":[2])", R"("unreachable":[],"freed":[])");
     },
     {},
     1,
     at_step(4, said("freed_differ", "10", said("none")))},
    {{"free_unsaid_ignored"},
     [](const std::string& t) {
         // Both places that tell of freeing are changed, the ids in step 4 and the count at the
         // end, because --ignore=freed has to cover the two of them to reach agreement.
         return replaced(replaced(t, R"("unreachable":[],"freed":[2])", R"("unreachable":[],"freed":[])"),
                         R"("freed":1,)", R"("freed":0,)");
     },
     {"--ignore=freed"},
     0,
     agreement()},
    {{"freed_at_the_end"},
     [](const std::string& t) { return replaced(t, R"("freed":1,)", R"("freed":2,)"); },
     {},
     1,
     at_the_end(said("freed_count_differs", 1, 2))},
    {{"cycle"},
     [](const std::string& t) {
         // Step 4 also ends its records with record 3 linked to null, but goes on with
         // "freed":[2]. The pattern runs past that field to pick step 3. The link back and the
         // entry in cycles are changed together, and the list is said up to the link that closes
         // it, nr 1 being its first record.
         return replaced(t,
                         R"({"id":3,"value":20,"empty":false,"next":null}],"cycles":[],"unreachable":[],)"
                         R"("freed":[],"allocation_failed":false,"cut":false,"stdout":"0\n10\n20\n")",
                         R"({"id":3,"value":20,"empty":false,"next":1}],"cycles":[{"from":3,"to":1}],"unreachable":[],)"
                         R"("freed":[],"allocation_failed":false,"cut":false,"stdout":"0\n10\n20\n")");
     },
     {},
     1,
     at_step(3, said("list_differs", said("list"), "0 -> 10 -> 20", "0 -> 10 -> 20 -> nr 1"))},
    {{"crash_before_a_step"},
     [](const std::string& t) { return cut_from_line(t, 5, signal_end); },
     {},
     1,
     at_step(4, said("step_but_ended", said("step_captioned", "\"Po usunieciu 10\""), said("signal_named", 11, "SEGV")))},
    {{"crash_at_the_end"},
     [](const std::string& t) { return replaced(t, R"("status":0,"signal":null)", R"("status":null,"signal":11)"); },
     {},
     1,
     at_the_end(said("end_differs", said("status", 0), said("signal_named", 11, "SEGV")))},
    {{"killed_without_an_end"},
     [](const std::string& t) { return cut_from_line(t, 6, ""); },
     {},
     1,
     at_the_end(said("end_differs", said("status", 0), said("no_end")))},
    {{"other_status"},
     [](const std::string& t) { return replaced(t, R"("status":0,)", R"("status":3,)"); },
     {},
     1,
     at_the_end(said("end_differs", said("status", 0), said("status", 3)))},
    {{"a_step_too_many"},
     [](const std::string& t) {
         // The end line is saved before the cut removes it and is put back after the extra step,
         // so the trace got is complete and numbered without a gap. Its step 5 then meets the end
         // of the expected trace, whose status the message quotes.
         const std::string end = t.substr(t.rfind("{\"type\":\"end\""));
         return cut_from_line(t, 6,
                              R"({"type":"step","step":5,"caption":"Po niczym","names":[],"value_type":"int",)"
                              R"("records":[],"cycles":[],"unreachable":[],"freed":[],"allocation_failed":false,)"
                              R"("cut":false})"
                              "\n" +
                                  end);
     },
     {},
     1,
     at_step(5, said("should_have_ended", said("status", 0), said("step_captioned", "\"Po niczym\"")))},
    {{"left_allocated"},
     [](const std::string& t) {
         // Record 2 is put before the others with reachable false, and the count of freed records
         // is left alone, so that the list of allocated records is the only difference. The
         // message follows the order of the trace, with the unreachable value marked.
         return replaced(t, R"("allocated":[{"id":1,)",
                         R"("allocated":[{"id":2,"value":10,"empty":false,"next":3,"reachable":false},{"id":1,)");
     },
     {},
     1,
     at_the_end(said("allocated_differ", "0, 20", said("unreachable_mark", 10) + ", 0, 20"))},
    {{"caption"},
     [](const std::string& t) { return replaced(t, "Po dolaczeniu 10", "Po dodaniu 10"); },
     {},
     1,
     at_step(2, said("caption_differs", "\"Po dolaczeniu 10\"", "\"Po dodaniu 10\""))},
    {{"caption_ignored"},
     [](const std::string& t) { return replaced(t, "Po dolaczeniu 10", "Po dodaniu 10"); },
     {"--ignore=captions"},
     0,
     agreement()},
    {{"name_elsewhere"},
     [](const std::string& t) { return replaced(t, R"({"name":"p","id":3})", R"({"name":"p","id":2})"); },
     {},
     1,
     at_step(3, said("name_differs", "p", said("record_of", 3, 20), said("record_of", 2, 10)))},
    {{"name_null"},
     [](const std::string& t) { return replaced(t, R"({"name":"p","id":3})", R"({"name":"p","id":null})"); },
     {},
     1,
     at_step(3, said("name_differs", "p", said("record_of", 3, 20), "NULL"))},
    {{"name_renamed"},
     [](const std::string& t) { return replaced(t, R"({"name":"p","id":2})", R"({"name":"q","id":2})"); },
     {},
     1,
     at_step(2, said("names_differ", "(glowa, p)", "(glowa, q)"))},
    {{"names_ignored"},
     [](const std::string& t) {
         // Two kinds of difference are planted, a name changed in step 2 and a name moved to
         // another record in step 3. Agreement shows that --ignore=names covers both.
         return replaced(replaced(t, R"({"name":"p","id":2})", R"({"name":"q","id":2})"), R"({"name":"p","id":3})",
                         R"({"name":"p","id":1})");
     },
     {"--ignore=names"},
     0,
     agreement()},
    {{"value_type"},
     [](const std::string& t) {
         // The value becomes 0.0 along with the type. The verdict must name the type rather than
         // the list.
         return replaced(t, R"("value_type":"int","records":[{"id":1,"value":0,"empty":false,"next":null}])",
                         R"("value_type":"double","records":[{"id":1,"value":0.0,"empty":false,"next":null}])");
     },
     {},
     1,
     at_step(1, said("value_type_differs", "int", "double"))},
    {{"allocation_failed"},
     [](const std::string& t) {
         // Every step has an allocation_failed field; "freed":[2] in front of it picks step 4.
         return replaced(t, R"("freed":[2],"allocation_failed":false)", R"("freed":[2],"allocation_failed":true)");
     },
     {},
     1,
     at_step(4, said("allocation_should_succeed", said("allocation_failed")))},
    {{"stream_of_a_step"},
     [](const std::string& t) { return replaced(t, R"("stdout":"0\n10\n20\n")", R"("stdout":"0\n10\n")"); },
     {},
     1,
     said("stream_differs", said("at_step", 3), said("stdout_name"), 6, R"("0\n10\n20\n")", R"("0\n10\n")")},
    {{"stream_at_the_end"},
     [](const std::string& t) { return replaced(t, R"("stdout":"0\n20\n")", R"("stdout":"0\n10\n")"); },
     {},
     1,
     said("stream_differs", said("at_the_end"), said("stdout_name"), 3, R"("0\n20\n")", R"("0\n10\n")")},
    // A stream is said from its first character that differs, counted in
    // characters, and quoted from a little before it to a little after it,
    // cut at whole characters.
    {{"stream_after_letters"},
     [](const std::string& t) { return step_3_printing(t, "\u0105\u0119b"); },
     {},
     1,
     said("stream_differs", said("at_step", 3), said("stdout_name"), 3, R"("\u0105\u0119a")", R"("\u0105\u0119b")"),
     [](const std::string& t) { return step_3_printing(t, "\u0105\u0119a"); }},
    {{"stream_inside_a_letter"},
     [](const std::string& t) { return step_3_printing(t, "\u0105\u0107"); },
     {},
     1,
     said("stream_differs", said("at_step", 3), said("stdout_name"), 2, R"("\u0105\u0105")", R"("\u0105\u0107")"),
     [](const std::string& t) { return step_3_printing(t, "\u0105\u0105"); }},
    {{"long_stream_of_letters"},
     [](const std::string& t) { return step_3_printing(t, times(30, "\u20ac") + "bc" + times(20, "\u20ac")); },
     {},
     1,
     said("stream_differs", said("at_step", 3), said("stdout_name"), 31,
                    "...\"" + times(7, "\\u20ac") + "ac" + times(13, "\\u20ac") + "\"...",
                    "...\"" + times(7, "\\u20ac") + "bc" + times(13, "\\u20ac") + "\"..."),
     [](const std::string& t) { return step_3_printing(t, times(30, "\u20ac") + "ac" + times(20, "\u20ac")); }},
    // The streams are compared where both traces hold them.
    {{"streams_that_only_the_expected_holds"}, without_streams_at_the_end, {}, 0, agreement()},
    {{"streams_that_only_the_got_holds"},
     [](const std::string& t) { return t; },
     {},
     0,
     agreement(),
     without_streams_at_the_end},
    {{"streams_ignored"},
     [](const std::string& t) {
         // Both streams of the end change at once, so agreement needs the option to cover standard
         // error as well as standard output.
         return replaced(t, R"("stdout":"0\n20\n","stderr":"")", R"("stdout":"0\n10\n","stderr":"blad\n")");
     },
     {"--ignore=streams"},
     0,
     agreement()},
    {{"freed_in_another_order"},
     [](const std::string& t) { return freeing_both(t, "[3,2]"); },
     {},
     0,
     agreement(),
     [](const std::string& t) { return freeing_both(t, "[2,3]"); }},
    {{"freed_one_for_another"},
     [](const std::string& t) { return freeing_both(t, "[2,2]"); },
     {},
     1,
     at_step(4, said("freed_differ", "10, 20", "10, 10")),
     [](const std::string& t) { return freeing_both(t, "[2,3]"); }},
    {{"an_empty_record"},
     [](const std::string& t) { return holding_zero(t, true); },
     {},
     1,
     at_step(2, said("list_differs", said("list"), "0 -> 10", "0 -> " + expected::text("common.empty_value")))},
    {{"an_empty_record_against_a_zero"},
     [](const std::string& t) { return holding_zero(t, false); },
     {},
     1,
     at_step(2, said("list_differs", said("list"), "0 -> " + expected::text("common.empty_value"), "0 -> 0")),
     [](const std::string& t) { return holding_zero(t, true); }},
    {{"left_allocated_unreached"},
     [](const std::string& t) {
         // The same records stay allocated with the same values; only the mark of record 3
         // changes. A comparison of the values alone would find no difference here.
         return replaced(t, R"({"id":3,"value":20,"empty":false,"next":null,"reachable":true})",
                         R"({"id":3,"value":20,"empty":false,"next":null,"reachable":false})");
     },
     {},
     1,
     at_the_end(said("allocated_differ", "0, 20", "0, " + said("unreachable_mark", 20)))},
    {{"ignore_given_twice"},
     [](const std::string& t) {
         // A caption and a stream differ, and each option excuses only one of them. If one
         // --ignore replaced the other instead of adding to it, the difference left over would
         // give status 1.
         return replaced(replaced(t, "Po dolaczeniu 10", "Po dodaniu 10"), R"("stdout":"0\n20\n")",
                         R"("stdout":"0\n10\n")");
     },
     {"--ignore=captions", "--ignore=streams"},
     0,
     agreement()},
    {{"ignore_given_twice_the_other_way"},
     [](const std::string& t) {
         return replaced(replaced(t, "Po dolaczeniu 10", "Po dodaniu 10"), R"("stdout":"0\n20\n")",
                         R"("stdout":"0\n10\n")");
     },
     {"--ignore=streams", "--ignore=captions"},
     0,
     agreement()},
    {{"everything_ignored_in_one_list"},
     [](const std::string& t) {
         // The same two differences as in the cases above, now excused by one argument that names
         // all four kinds, separated by commas.
         return replaced(replaced(t, "Po dolaczeniu 10", "Po dodaniu 10"), R"("stdout":"0\n20\n")",
                         R"("stdout":"0\n10\n")");
     },
     {"--ignore=captions,names,freed,streams"},
     0,
     agreement()},
};

class compare_planted : public ::testing::TestWithParam<planted> {};

// Writes both traces from fresh copies of the reference and runs the comparison with the options
// in front of the files. Only the first line is held against the message, because the pictures of
// the steps follow it; the whole output is shown when the check fails. Standard error must stay
// empty even when the traces differ, since a difference is a result and not an error.
TEST_P(compare_planted, says_the_first_difference)
{
    const planted& c = GetParam();
    const scratch_dir dir;
    const std::string expected = dir.file("expected.jsonl");
    const std::string got = dir.file("got.jsonl");
    write_file(expected, c.expected(read_file(reference)));
    write_file(got, c.plant(read_file(reference)));
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {expected, got});
    const run_result r = compared(args);
    EXPECT_EQ(r.out.substr(0, r.out.find('\n')), c.message) << r.out;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.exit_code, c.exit_code);
}

// The printed form of a case becomes the name of its test, so names must be unique and made of
// letters, digits and underscores only.
INSTANTIATE_TEST_SUITE_P(compare, compare_planted, ::testing::ValuesIn(planted_cases),
                         ::testing::PrintToStringParamName());

// The three programs' traces, written now by the built programs, against
// themselves, their golden traces and each other.
TEST(compare, the_programs_traces_agree_with_themselves_and_differ_from_each_other)
{
    const scratch_dir dir;
    const std::vector<std::pair<std::string, const char*>> programs = {
        {"list_demo", LIST_DEMO}, {"chain_demo", CHAIN_DEMO}, {"elem_demo", ELEM_DEMO}};
    for (const auto& [name, path] : programs) {
        // Every program gets the same input and locale. A run that fails ends the test at once, as
        // the comparisons below need all three traces.
        run_options options;
        options.args = {"--trace=" + dir.file(name + ".jsonl")};
        options.input = "10 20 30 40 50\n30\n";
        options.env = {"LC_ALL=C"};
        ASSERT_EQ(run_program(path, options).exit_code, 0) << name;
    }
    struct pair {
        std::string expected;
        std::string got;
        std::string message;
    };
    // Ten records, few enough to be quoted whole; longer lists than twenty are shortened around
    // the difference.
    const std::string elem_list = "0 -> 1 -> 1 -> 1 -> 1 -> 1 -> 1 -> 1 -> 1 -> 1";
    const std::string agree = agreement();
    // The expected trace comes first in each entry. Each trace is held against itself, then the
    // golden one against the fresh one, then every two programs in both orders, where the two
    // lists in the message must change places with the files. The last three hold a normal run
    // against a golden run that lost an allocation.
    const std::vector<pair> pairs = {
        {dir.file("list_demo.jsonl"), dir.file("list_demo.jsonl"), agree},
        {dir.file("chain_demo.jsonl"), dir.file("chain_demo.jsonl"), agree},
        {dir.file("elem_demo.jsonl"), dir.file("elem_demo.jsonl"), agree},
        {golden("list_demo"), dir.file("list_demo.jsonl"), agree},
        {golden("chain_demo"), dir.file("chain_demo.jsonl"), agree},
        {golden("elem_demo"), dir.file("elem_demo.jsonl"), agree},
        {dir.file("list_demo.jsonl"), dir.file("chain_demo.jsonl"),
         at_step(1, said("list_differs", said("list"), "0", "9"))},
        {dir.file("chain_demo.jsonl"), dir.file("list_demo.jsonl"),
         at_step(1, said("list_differs", said("list"), "9", "0"))},
        {dir.file("list_demo.jsonl"), dir.file("elem_demo.jsonl"),
         at_step(1, said("list_differs", said("list"), "0", elem_list))},
        {dir.file("elem_demo.jsonl"), dir.file("list_demo.jsonl"),
         at_step(1, said("list_differs", said("list"), elem_list, "0"))},
        {dir.file("chain_demo.jsonl"), dir.file("elem_demo.jsonl"),
         at_step(1, said("list_differs", said("list"), "9", elem_list))},
        {dir.file("elem_demo.jsonl"), dir.file("chain_demo.jsonl"),
         at_step(1, said("list_differs", said("list"), elem_list, "9"))},
        // A record that could not be allocated, an element that ended the
        // run by SIGABRT.
        {dir.file("list_demo.jsonl"), golden("list_demo_failed_allocation"),
         at_step(3, said("list_differs", said("list"), "0 -> 10 -> 20", "0 -> 10"))},
        {dir.file("chain_demo.jsonl"), golden("chain_demo_failed_allocation"),
         at_step(4, said("list_differs", said("list"), "9 -> 8 -> 7 -> 6", "9 -> 8 -> 7"))},
        {dir.file("elem_demo.jsonl"), golden("elem_demo_failed_allocation"),
         at_step(1, said("list_differs", said("list"), elem_list, "0 -> 1"))},
    };
    for (const pair& p : pairs) {
        SCOPED_TRACE(p.expected + " " + p.got);
        const run_result r = compared({p.expected, p.got});
        EXPECT_EQ(r.out.substr(0, r.out.find('\n')), p.message);
        EXPECT_EQ(r.err, "");
        // The status follows from the message: 0 for agreement and 1 for a difference. Status 2 is
        // kept for files and arguments that are refused.
        EXPECT_EQ(r.exit_code, p.message == agree ? 0 : 1);
    }
}

// The whole of a verdict: the message, then the pictures of both steps as
// --draw draws them, in ASCII in the C locale and in box-drawing characters
// in a UTF-8 one.
TEST(compare, draws_both_steps_as_draw_does)
{
    const scratch_dir dir;
    const std::string got = dir.file("got.jsonl");
    write_file(got, planted_cases.front().plant(read_file(reference)));
    // The whole output is compared here, down to the blank line after the last picture. In both
    // traces p names the record that holds 20, so it stands over the third box in the first
    // picture and over the second in the other.
    EXPECT_EQ(compared({reference, got}).out, planted_cases.front().message + "\n\n" +
                                                  said("step_of", said("expected_caption"), 3, "Po dolaczeniu 20") +
                                                  ":\n"
                                                  "glowa                    p\n"
                                                  "+---+---+   +----+---+   +----+------+\n"
                                                  "| 0 | *---->| 10 | *---->| 20 | NULL |\n"
                                                  "+---+---+   +----+---+   +----+------+\n"
                                                  "\n" +
                                                  said("step_of", said("got_caption"), 3, "Po dolaczeniu 20") +
                                                  ":\n"
                                                  "glowa       p\n"
                                                  "+---+---+   +----+---+   +----+------+\n"
                                                  "| 0 | *---->| 20 | *---->| 10 | NULL |\n"
                                                  "+---+---+   +----+---+   +----+------+\n"
                                                  "\n");
    // One row is enough to tell that the box characters are used; the layout itself is checked in
    // ASCII above.
    const std::string utf8 = compared({reference, got}, "C.UTF-8").out;
    EXPECT_NE(utf8.find("│ 0 │ ●────▶│ 10 │ ●────▶│ 20 │ NULL │\n"), std::string::npos) << utf8;
}

// A trace of one step whose one list holds these values.
std::string one_list(const std::vector<int>& values)
{
    // The value at index i gets id i + 1 and links to i + 2, the last one to null, so {5, 6} gives
    // records 1 -> 2 -> null. The values must not be empty, because the name h points at record 1.
    // The trace has no end line; the tests that use it find their difference in step 1, before an
    // end would matter.
    std::string records;
    for (std::size_t i = 0; i < values.size(); ++i) {
        records += (i == 0 ? "" : ",") + std::string(R"({"id":)") + std::to_string(i + 1) + R"(,"value":)" +
                   std::to_string(values[i]) + R"(,"empty":false,"next":)" +
                   (i + 1 < values.size() ? std::to_string(i + 2) : "null") + "}";
    }
    return R"({"type":"run","format":"lists-trace","version":2,"program":"p","lists":"1.0.0"})"
           "\n"
           R"({"type":"step","step":1,"caption":"c","names":[{"name":"h","id":1}],"value_type":"int","records":[)" +
           records +
           R"(],"cycles":[],"unreachable":[],"freed":[],"allocation_failed":false,"cut":false})"
           "\n";
}

// A list of more than 20 records is said from a little before the first
// record that differs to a little after it.
TEST(compare, says_long_lists_around_their_first_difference)
{
    const scratch_dir dir;
    std::vector<int> values(30);
    for (std::size_t i = 0; i < values.size(); ++i) {
        values[i] = static_cast<int>(i);
    }
    write_file(dir.file("a.jsonl"), one_list(values));
    // Index 15 is the 16th record. The change stays in the vector, so the two files written
    // further down hold -1 there as well.
    values[15] = -1;
    write_file(dir.file("b.jsonl"), one_list(values));
    // Shortens the list that already holds -1: c has 20 records and differs from a at the 16th,
    // and from d only in length.
    values.resize(20);
    write_file(dir.file("c.jsonl"), one_list(values));
    // The added element is 0, which is the lone value at the end of the quotation of d. The
    // difference is then at record 21, where c has ended, and the quotation starts three records
    // before it, at record 18.
    values.resize(21);
    write_file(dir.file("d.jsonl"), one_list(values));
    const auto first_line = [&](const char* a, const char* b) {
        const std::string out = compared({dir.file(a), dir.file(b)}).out;
        return out.substr(0, out.find('\n'));
    };
    // The lists part at record 16. The quotation starts three records earlier, at record 13 with
    // the value 12, and takes in nine after the difference, up to 24. Dots stand on both sides
    // because the lists go on in both directions.
    EXPECT_EQ(
        first_line("a.jsonl", "b.jsonl"),
        at_step(1, said("list_differs", said("from_record", said("list"), 13),
                        "... -> 12 -> 13 -> 14 -> 15 -> 16 -> 17 -> 18 -> 19 -> 20 -> 21 -> 22 -> 23 -> 24 -> ...",
                        "... -> 12 -> 13 -> 14 -> -1 -> 16 -> 17 -> 18 -> 19 -> 20 -> 21 -> 22 -> 23 -> 24 -> ...")));
    // One long list is enough to shorten both: c has only 20 records, yet it is quoted from record
    // 13 too, so that the two can be read side by side. It has no dots at its end because it stops
    // at 19.
    EXPECT_EQ(
        first_line("c.jsonl", "a.jsonl"),
        at_step(1, said("list_differs", said("from_record", said("list"), 13),
                        "... -> 12 -> 13 -> 14 -> -1 -> 16 -> 17 -> 18 -> 19",
                        "... -> 12 -> 13 -> 14 -> 15 -> 16 -> 17 -> 18 -> 19 -> 20 -> 21 -> 22 -> 23 -> 24 -> ...")));
    // Twenty records are said whole, twenty-one not.
    EXPECT_EQ(first_line("c.jsonl", "d.jsonl"),
              at_step(1, said("list_differs", said("from_record", said("list"), 18), "... -> 17 -> 18 -> 19",
                              "... -> 17 -> 18 -> 19 -> 0")));
}

// Texts of the traces keep their letters where the locale is UTF-8, and
// stand as JSON's escapes elsewhere; --json writes UTF-8 always.
TEST(compare, quotes_texts_in_the_encoding_of_the_locale)
{
    const scratch_dir dir;
    const std::string got = dir.file("got.jsonl");
    // The literal puts the letters themselves into the trace as UTF-8, not as JSON escapes, so any
    // escape in the output was written by lists-compare.
    write_file(got, replaced(read_file(reference), "Po dolaczeniu 10", "Po do\u0142\u0105czeniu 10"));
    const auto first_line = [&](const std::vector<std::string>& args, const char* locale) {
        const std::string out = compared(args, locale).out;
        return out.substr(0, out.find('\n'));
    };
    // The raw string expects a backslash, a u and four digits for each letter, while the UTF-8
    // case below expects the letters.
    EXPECT_EQ(first_line({reference, got}, "C"),
              at_step(2, said("caption_differs", "\"Po dolaczeniu 10\"", R"("Po do\u0142\u0105czeniu 10")")));
    EXPECT_EQ(first_line({reference, got}, "C.UTF-8"),
              at_step(2, said("caption_differs", "\"Po dolaczeniu 10\"", "\"Po do\u0142\u0105czeniu 10\"")));
    // The locale is C again, yet the letters have to stay. The text is said with its quotes, and
    // as a JSON string these are escaped once more.
    EXPECT_NE(first_line({"--json", reference, got}, "C").find("\"got\":\"\\\"Po do\u0142\u0105czeniu 10\\\"\""),
              std::string::npos);
}

TEST(compare, json_gives_the_verdict_on_one_line)
{
    const scratch_dir dir;
    const std::string got = dir.file("got.jsonl");
    write_file(got, planted_cases.front().plant(read_file(reference)));
    const run_result differ = compared({"--json", reference, got});
    // The message is the same sentence as the first line without --json; the step, the kind of
    // difference and both sides stand beside it as fields of their own.
    EXPECT_EQ(differ.out, R"({"verdict":"differ","step":3,"what":"list","expected":"0 -> 10 -> 20",)"
                          R"("got":"0 -> 20 -> 10","message":")" +
                              planted_cases.front().message + "\"}\n");
    EXPECT_EQ(differ.exit_code, 1);
    // The option stands between the files here, so options are accepted after a file name too.
    const run_result agree = compared({reference, "--json", reference});
    EXPECT_EQ(agree.out, R"({"verdict":"agree","steps":4})"
                         "\n");
    EXPECT_EQ(agree.exit_code, 0);
    // Only the end differs now. No step can be named, so "step" is null, where a number stood
    // before.
    write_file(got, replaced(read_file(reference), R"("status":0,)", R"("status":3,)"));
    EXPECT_EQ(compared({"--json", reference, got}).out,
              R"({"verdict":"differ","step":null,"what":"end","expected":"status 0","got":"status 3",)"
              R"("message":")" +
                  at_the_end(said("end_differs", said("status", 0), said("status", 3))) + "\"}\n");
}

// "lists-compare: plik 'FILE': wiersz N: WHAT", FILE for the file's path.
std::string refusal(int line, const std::string& what)
{
    // FILE is a placeholder, because the table is built before any scratch folder exists; the test
    // puts the real path in its place.
    return expected::said("lists-compare", "lists-compare.file", "'FILE'", said("at_line", line, what));
}

// A file that must be refused. Unlike planted, it needs no status or options, as every case ends
// with status 2.
struct refused : named_case {
    std::function<std::string(const std::string&)> make;  // the second file, from the reference
    std::string err;                                      // FILE stands for its path
};

const std::vector<refused> refused_cases = {
    {{"not_json"},
     [](const std::string& t) { return cut_from_line(t, 3, "{\"type\":\"step\",\n"); },
     refusal(3, said("not_json", 16))},
    {{"a_line_cut_short"},
     [](const std::string& t) { return t.substr(0, t.size() - 10); },
     refusal(6, said("not_json", 224))},
    {{"version_1"},
     [](const std::string& t) { return replaced(t, R"("version":2)", R"("version":1)"); },
     refusal(1, said("other_version", 1, 2))},
    {{"version_3"},
     [](const std::string& t) { return replaced(t, R"("version":2)", R"("version":3)"); },
     refusal(1, said("other_version", 3, 2))},
    {{"no_header"}, [](const std::string& t) { return t.substr(t.find('\n') + 1); }, refusal(1, said("not_a_header"))},
    {{"empty"}, [](const std::string&) { return std::string(); }, refusal(1, said("empty_file"))},
    {{"an_array"},
     [](const std::string& t) { return cut_from_line(t, 2, "[1,2]\n"); },
     refusal(2, said("not_an_object"))},
    {{"a_missing_field"},
     [](const std::string& t) { return replaced(t, R"("caption":"Po dolaczeniu 10",)", ""); },
     refusal(3, said("no_field", "caption"))},
    {{"a_field_of_another_type"},
     [](const std::string& t) { return replaced(t, R"("cut":false,"stdout":"0\n10)", R"("cut":0,"stdout":"0\n10)"); },
     refusal(4, said("field_should_be", said("field", "cut"), said("a_flag")))},
    {{"steps_out_of_order"},
     [](const std::string& t) { return replaced(t, R"("step":3,)", R"("step":4,)"); },
     refusal(4, said("step_number_differs", 3, 4))},
    {{"a_link_to_no_record"},
     [](const std::string& t) {
         return replaced(t, R"({"id":2,"value":10,"empty":false,"next":null})",
                         R"({"id":2,"value":10,"empty":false,"next":7})");
     },
     refusal(3, said("link_to_nowhere", 2, 7))},
    {{"a_line_after_the_end"},
     [](const std::string& t) { return t + t.substr(t.rfind("{\"type\":\"end\"")); },
     refusal(7, said("line_after_end"))},
};

class compare_refused : public ::testing::TestWithParam<refused> {};

// A file that is not a trace of version 2 is said with its line, as the
// expected trace or as the one got, and nothing goes to standard output.
TEST_P(compare_refused, says_the_file_and_the_line_and_exits_2)
{
    const refused& c = GetParam();
    const scratch_dir dir;
    const std::string bad = dir.file("bad.jsonl");
    write_file(bad, c.make(read_file(reference)));
    std::string err = c.err;
    err = said_with(err, "FILE", bad);
    // The bad file is given once in each place next to a good one. The message must be the same,
    // so it may not depend on which side the file was on.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{reference, bad}, std::vector<std::string>{bad, reference}}) {
        const run_result r = compared(args);
        EXPECT_EQ(r.err, err);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.exit_code, 2);
    }
}

INSTANTIATE_TEST_SUITE_P(compare, compare_refused, ::testing::ValuesIn(refused_cases),
                         ::testing::PrintToStringParamName());

TEST(compare, files_that_cannot_be_read_are_said_with_the_reason)
{
    const scratch_dir dir;
    // The two failures come at different moments: a missing file cannot be opened, while a folder
    // can be opened for reading and fails only when it is read. Each has its own text, and the
    // reasons are the C library's, in English because of the C locale. The bad path is second here
    // and first below.
    const run_result missing = compared({reference, dir.file("none.jsonl")});
    EXPECT_EQ(missing.err, expected::said("lists-compare", "common.cannot_open", quoted_as_said(dir.file("none.jsonl")),
                                          "No such file or directory"));
    EXPECT_EQ(missing.exit_code, 2);
    const run_result folder = compared({dir.path(), reference});
    EXPECT_EQ(folder.err, expected::said("lists-compare", "lists-compare.cannot_read", quoted_as_said(dir.path()),
                                         "Is a directory"));
    EXPECT_EQ(folder.exit_code, 2);
    EXPECT_EQ(folder.out, "");
}

// A command line that must be refused; err leaves out the closing hint, which the test adds for
// all cases.
struct usage : named_case {
    std::vector<std::string> args;
    std::string err;
};

// The hint that follows a wrong command line. Errors about the files themselves come without it,
// as compare_refused checks their whole text.
const std::string see_help = expected::text("common.more_info", "lists-compare");

class compare_usage : public ::testing::TestWithParam<usage> {};

TEST_P(compare_usage, is_refused_with_status_2)
{
    const usage& c = GetParam();
    const run_result r = compared(c.args);
    EXPECT_EQ(r.err, c.err + see_help);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.exit_code, 2);
}

// The refused part is quoted as it was given: the one unknown word of a list, an empty word after
// a trailing comma, or the whole option when it has no list at all. The valid word in front of it
// does not save the list. Apart from the cases about the number of files, the command line has two
// good ones, so nothing else can be the reason.
INSTANTIATE_TEST_SUITE_P(
    compare, compare_usage,
    ::testing::Values(usage{{"no_files"}, {}, "lists-compare: " + said("no_files") + "\n"},
                      usage{{"one_file"}, {reference}, "lists-compare: " + said("no_second_file") + "\n"},
                      usage{{"three_files"},
                            {reference, reference, "x"},
                            expected::said("lists-compare", "common.superfluous_argument", "'x'")},
                      usage{{"unknown_word"},
                            {"--ignore=names,labels", reference, reference},
                            expected::said("lists-compare", "lists-compare.unknown_word", "'labels'")},
                      usage{{"empty_word"},
                            {"--ignore=names,", reference, reference},
                            expected::said("lists-compare", "lists-compare.unknown_word", "''")},
                      usage{{"empty_list"},
                            {"--ignore=", reference, reference},
                            expected::said("lists-compare", "lists-compare.no_list_in_option", "'--ignore='")},
                      usage{{"no_list"},
                            {"--ignore", reference, reference},
                            expected::said("lists-compare", "lists-compare.no_list_in_option", "'--ignore'")},
                      usage{{"draw_is_not_an_option"},
                            {"--draw", reference, reference},
                            expected::said("lists-compare", "common.unknown_option", "'--draw'")}),
    ::testing::PrintToStringParamName());

// "--" ends the options: a file may start with a dash.
TEST(compare, two_dashes_end_the_options)
{
    const scratch_dir dir;
    // A file whose name is also an option. It can only be given by its bare name from inside its
    // folder, so the program is run there directly, since compared cannot set a working directory.
    // The path of the reference must therefore hold from that folder too.
    write_file(dir.file("--json"), read_file(reference));
    run_options options;
    options.args = {"--", "--json", reference};
    options.working_directory = dir.path();
    options.env = {"LC_ALL=C"};
    const run_result r = run_program(LISTS_COMPARE, options);
    // The plain sentence, not a JSON line, shows that --json was taken as a file.
    EXPECT_EQ(r.out, said("agree"));
    EXPECT_EQ(r.exit_code, 0);
}

}  // namespace
