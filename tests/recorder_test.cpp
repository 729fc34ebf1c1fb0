// The recorder of record/ on lists built here: the ids, the lists of a step,
// the cycles, what is unreachable and freed, the account at the end, and
// the limit of records a step.
#include "recorder.h"
#include "run.h"
#include "trace.h"

#include <fcntl.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct node {
    int value;
    node* next;
};

const record::shape nodes{
    [](const void* n, const void* /*context*/) -> const void* { return static_cast<const node*>(n)->next; },
    [](const void* n, const void* /*context*/, record::reading& v) {
        v.signed_value = static_cast<const node*>(n)->value;
    },
    nullptr, record::value_kind::signed_integer, "int"};

// What the outputs get, kept as text: "id:value>next" for each record.
struct kept {
    std::vector<std::string> steps;
    std::string ended;

    static std::string of(const record::records& rs)
    {
        std::string s;
        for (std::size_t i = 0; i < rs.count; ++i) {
            const record::record& r = rs.first[i];
            if (i > 0) {
                s += r.first_of_list ? " | " : " ";
            }
            s += std::to_string(r.id) + ":" + std::string(r.held.shown.data, r.held.shown.size) + ">" +
                 std::to_string(r.next) + (r.back ? "!" : "") + (r.is_new ? "+" : "") + (r.link_changed ? "~" : "");
        }
        return s;
    }
    void step(const record::step& s)
    {
        std::string names;
        for (std::size_t i = 0; i < s.name_count; ++i) {
            names +=
                std::string(s.names[i].called.data, s.names[i].called.size) + "=" + std::to_string(s.names[i].id) + " ";
        }
        std::string freed;
        for (std::size_t i = 0; i < s.released_count; ++i) {
            freed += std::to_string(s.released[i].id) + " ";
        }
        steps.push_back(names + "[" + of(s.reached) + "] unreachable [" + of(s.unreachable) + "] freed " + freed +
                        (s.cut ? "cut" : ""));
    }
    void end(const record::end& e) { ended = of(e.allocated) + (e.complete ? " complete" : " incomplete"); }
};

TEST(recorder, walks_each_list_once_in_link_order)
{
    node c{3, nullptr};
    node b{2, &c};
    node a{1, &b};
    node other{9, &b};
    record::recorder r;
    kept out;
    const record::root roots[] = {{"head", &a}, {"q", &other}, {"p", &b}, {"none", nullptr}};
    r.step(nodes, "Krok", roots, 4, out);
    EXPECT_EQ(out.steps.back(), "head=1 q=4 p=2 none=0 [1:1>2+ 2:2>3+ 3:3>0+ | 4:9>2!+] unreachable [] freed ");
    // cppcheck-suppress unreadVariable ; read by the step through roots
    c.next = &a;  // a cycle
    r.step(nodes, "Krok", roots, 1, out);
    EXPECT_EQ(out.steps.back(), "head=1 [1:1>2 2:2>3 3:3>1!~] unreachable [4:9>2!] freed ");
}

TEST(recorder, keeps_the_unreachable_as_last_met_and_says_the_freed)
{
    node c{3, nullptr};
    node b{2, &c};
    node a{1, &b};
    record::recorder r;
    kept out;
    r.allocated(&a);
    r.allocated(&b);
    r.allocated(&c);
    const record::root head[] = {{"head", &a}};
    r.step(nodes, "Krok", head, 1, out);
    // cppcheck-suppress unreadVariable ; what the recorder must not read
    b.value = 20;  // never read again once nothing reaches it
    const record::root from_c[] = {{"head", &c}};
    r.freed(&a);
    r.step(nodes, "Krok", from_c, 1, out);
    EXPECT_EQ(out.steps.back(), "head=3 [3:3>0] unreachable [2:2>3!] freed 1 ");
    r.end(out, record::ending::exited, 0, 0);
    EXPECT_EQ(out.ended, "2:2>3 3:3>0 complete");
}

TEST(recorder, gives_ids_in_the_order_said_allocated_and_ends_a_record_without_freeing_it)
{
    node b{2, nullptr};
    node a{1, &b};
    record::recorder r;
    kept out;
    r.allocated(&b);
    r.allocated(&a);
    const record::root head[] = {{"head", &a}};
    r.step(nodes, "Krok", head, 1, out);
    EXPECT_EQ(out.steps.back(), "head=2 [2:1>1+ 1:2>0+] unreachable [] freed ");
    r.ended(&a);
    r.freed(&b);
    const record::root none[] = {{"head", nullptr}};
    r.step(nodes, "Krok", none, 1, out);
    EXPECT_EQ(out.steps.back(), "head=0 [] unreachable [] freed 1 ");
    r.end(out, record::ending::exited, 0, 0);
    EXPECT_EQ(out.ended, " complete");
}

struct word {
    const char* value;  // cppcheck-suppress unusedStructMember ; read through words
    word* next;         // cppcheck-suppress unusedStructMember
};

const record::shape words{
    [](const void* w, const void* /*context*/) -> const void* { return static_cast<const word*>(w)->next; },
    [](const void* w, const void* /*context*/, record::reading& v) {
        v.text_value = static_cast<const word*>(w)->value;
    },
    nullptr, record::value_kind::text, "const char *"};

// The caption, the first name and the first record's value of the last step.
struct texts_kept {
    std::string caption;
    std::string name;
    std::string value;
    bool cut = false;

    void step(const record::step& s)
    {
        caption.assign(s.caption.data, s.caption.size);
        name.assign(s.names[0].called.data, s.names[0].called.size);
        value.assign(s.reached.first[0].held.shown.data, s.reached.first[0].held.shown.size);
        cut = s.reached.first[0].held.cut;
    }
    void end(const record::end& /*e*/) {}
};

// A caption, a name and a text value longer than their limits are cut at
// the start of a character, whatever its width and wherever the limit falls
// in it: the longest run of whole characters that fits.
TEST(recorder, cuts_long_texts_at_whole_characters)
{
    struct row {
        const char* character;  // of 1 to 4 bytes
        std::size_t width;
    };
    for (const row& c : {row{"a", 1}, row{"\u0105", 2}, row{"\u20ac", 3}, row{"\U0001f600", 4}}) {
        for (std::size_t ascii = 0; ascii < 4; ++ascii) {
            SCOPED_TRACE(std::to_string(c.width) + " bytes after " + std::to_string(ascii));
            std::string text(ascii, 'x');
            while (text.size() <= record::caption_bytes + 8) {
                text += c.character;
            }
            const auto fitting = [&](std::size_t limit) {
                return text.substr(0, ascii + (limit - ascii) / c.width * c.width);
            };
            word w{text.c_str(), nullptr};
            const record::root roots[] = {{text.c_str(), &w}};
            record::recorder r;
            texts_kept out;
            r.step(words, text.c_str(), roots, 1, out);
            EXPECT_EQ(out.caption, fitting(record::caption_bytes));
            EXPECT_EQ(out.name, fitting(record::name_bytes));
            EXPECT_EQ(out.value, fitting(record::value_bytes));
            EXPECT_TRUE(out.cut);
        }
    }
}

TEST(recorder, stops_a_step_at_its_limit_and_says_so)
{
    std::vector<node> chain(10);
    for (std::size_t i = 0; i < chain.size(); ++i) {
        chain[i] = node{static_cast<int>(i), i + 1 < chain.size() ? &chain[i + 1] : nullptr};
    }
    record::recorder r;
    r.limit(4);
    kept out;
    const record::root head[] = {{"head", chain.data()}};
    r.step(nodes, "Krok", head, 1, out);
    EXPECT_EQ(out.steps.back(), "head=1 [1:0>2+ 2:1>3+ 3:2>4+ 4:3>5+] unreachable [] freed cut");
    r.end(out, record::ending::exited, 0, 0);
    EXPECT_EQ(out.ended.substr(out.ended.size() - 11), " incomplete");
}

// The limit of a recorder as made, which lists-record(3) states: a step
// meets 1,000,000 records whole, and of 1,000,001 the first 1,000,000.
TEST(recorder, cuts_a_step_after_a_million_records)
{
    struct counted {
        std::size_t reached = 0;
        bool cut = false;
        void step(const record::step& s)
        {
            reached = s.reached.count;
            cut = s.cut;
        }
    };
    const std::size_t million = 1000000;
    std::vector<node> chain(million + 1);
    for (std::size_t i = 0; i < chain.size(); ++i) {
        chain[i] = node{1, i + 1 < chain.size() ? &chain[i + 1] : nullptr};
    }
    for (const std::size_t length : {million + 1, million}) {
        SCOPED_TRACE(length);
        chain[length - 1].next = nullptr;  // the list ends at its length
        record::recorder r;
        counted out;
        const record::root head[] = {{"head", chain.data()}};
        r.step(nodes, "Krok", head, 1, out);
        EXPECT_EQ(out.reached, million);
        EXPECT_EQ(out.cut, length > million);
    }
}

// A step stopped at its limit, as the trace writes it: cut, and the run
// incomplete.
TEST(recorder, writes_a_step_cut_at_its_limit_into_the_trace)
{
    std::vector<node> chain(10);
    for (std::size_t i = 0; i < chain.size(); ++i) {
        chain[i] = node{static_cast<int>(i), i + 1 < chain.size() ? &chain[i + 1] : nullptr};
    }
    const scratch_dir dir;
    const std::string path = dir.file("trace.jsonl");
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    record::trace out;
    out.begin(fd, path.c_str(), "recorder_test");
    record::recorder r;
    r.limit(2);
    const record::root head[] = {{"head", chain.data()}};
    r.step(nodes, "Krok", head, 1, out);
    r.end(out, record::ending::exited, 0, 0);
    EXPECT_FALSE(out.failed());
    const std::string trace = read_file(path);
    const std::string step = R"({"type":"step","step":1,"caption":"Krok","names":[{"name":"head","id":1}],)"
                             R"("value_type":"int","records":[{"id":1,"value":0,"empty":false,"next":2},)"
                             R"({"id":2,"value":1,"empty":false,"next":3}],"cycles":[],"unreachable":[],"freed":[],)"
                             R"("allocation_failed":false,"cut":true})"
                             "\n";
    EXPECT_NE(trace.find("\n" + step), std::string::npos) << trace;
    EXPECT_NE(trace.find(R"({"type":"end","status":0,"signal":null,"complete":false,)"), std::string::npos) << trace;
}

}  // namespace
