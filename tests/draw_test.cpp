/*
 * Checks the text that record::pictures prints for one step, as well as the choice of output width
 * and charset from the environment. The exact-picture tests are parameterised: a case gives
 * values, style and the complete expected text, a step is built from them, and the output caught
 * by capture_output is compared as a whole. Wording that comes from the catalogue is fetched by
 * key through in_form, so the expected pictures follow the catalogue. A separate sweep over widths
 * works from box arithmetic instead of fixed pictures. The last two tests set COLUMNS and LC_ALL
 * for the whole process and unset them when done.
 */
#include "capture.h"
#include "charset.h"
#include "named_case.h"
#include "pictures.h"
#include "texts.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A chain of records as a step of the model holds them: ids from 1, each
// linked to the next.
class chain {
public:
    // Record i gets id i + 1 and links to id i + 2, and the last one links to 0, which is drawn as
    // NULL. For {0, 10} that gives 1 -> 2 and 2 -> 0. The flags in empty may be fewer than the
    // values: a record without a flag counts as not empty, so {} marks none.
    explicit chain(const std::vector<int>& values, const std::vector<bool>& empty = {})
    {
        // All the strings are made before the first record, because the records are given
        // addresses inside them. Appending to shown_ while records are being built could move the
        // strings and leave earlier records with stale addresses.
        std::transform(values.begin(), values.end(), std::back_inserter(shown_),
                       [](int v) { return std::to_string(v); });
        for (std::size_t i = 0; i < values.size(); ++i) {
            const auto id = static_cast<long>(i + 1);
            records_.push_back(record::record{
                id,
                {record::value_kind::signed_integer, false, false, false, {shown_[i].data(), shown_[i].size()}},
                i < empty.size() && empty[i],
                i + 1 < values.size() ? id + 1 : 0,
                false,
                i == 0,
                false,
                false});
        }
    }
    // Points into records_, so the result is valid only as long as the chain lives. A chain made
    // from no values gives a count of 0.
    record::records all() const { return {records_.data(), records_.size()}; }

private:
    // Holds the characters of the values that the records in records_ were built from. It must
    // stay unchanged after the constructor.
    std::vector<std::string> shown_;
    std::vector<record::record> records_;
};

// The picture of a step: the chain named kotwica, or the chain that
// nothing reaches.
std::string drawn(const chain& c, bool utf8, int width, bool unreachable = false)
{
    const record::records none{nullptr, 0};
    // The name refers to id 1, the head of the chain, or to 0 when the chain has no records, which
    // is drawn as "kotwica = NULL".
    const record::name kotwica{{"kotwica", 7}, c.all().count > 0 ? 1 : 0};
    // The chain goes into one of the two record lists and the other stays empty. When it is
    // unreachable the name is left out too, so nothing in the step leads to the records. The step
    // number is 1, and nothing is freed.
    const record::step s{1,
                         {"Po kroku", 8},
                         {"int", 3},
                         unreachable ? nullptr : &kotwica,
                         unreachable ? 0U : 1U,
                         unreachable ? none : c.all(),
                         unreachable ? c.all() : none,
                         nullptr,
                         0,
                         false,
                         false,
                         {}};
    record::pictures p;
    p.begin(STDOUT_FILENO, nullptr, "draw_test");
    // Encoding and width are set explicitly after begin, so the case decides them and not the
    // surroundings of the test run.
    p.set_style({utf8, width});
    return capture_output([&] { p.step(s); }).out;
}

// One step to draw and its complete expected output, including the blank line that ends the
// picture. It is an aggregate with a base, so the first inner braces of an initialiser fill
// named_case and the rest follow in the order of the fields.
struct picture_case : named_case {
    std::vector<int> values;
    // Matched to values by position. The value of a record flagged here is not shown: its cell
    // stays blank.
    std::vector<bool> empty;
    bool utf8;
    int width;
    // Passes the records as the list that no name reaches, which changes the heading and gives the
    // boxes dotted borders.
    bool unreachable;
    std::string picture;
};

class draw_picture : public ::testing::TestWithParam<picture_case> {};

TEST_P(draw_picture, shows_every_record_its_link_and_the_end)
{
    const picture_case& c = GetParam();
    // The temporary chain lives until the end of the full expression, so its records and strings
    // are still there while the step is drawn and captured.
    EXPECT_EQ(drawn(chain(c.values, c.empty), c.utf8, c.width, c.unreachable), c.picture);
}

// The texts of the pictures, from the expected texts, in the form of an
// encoding ("utf8", "latin2" or "ascii").
std::string in_form(const std::string& encoding, const char* key)
{
    // Looks the text up by its key first and converts it afterwards, so one catalogue entry serves
    // all the encodings.
    return expected::in(encoding, expected::text(key));
}
std::string in_ascii(const char* key)
{
    return in_form("ascii", key);
}
std::string heading(const std::string& encoding)
{
    // A line of its own, whether or not the catalogue spells its line end.
    const std::string text = in_form(encoding, "common.unreachable_heading");
    // Looks at the last character, so the catalogue text must not be empty.
    return text.back() == '\n' ? text : text + "\n";
}
// The line under the pictures of draw_changes: the first record relinked,
// the third (at column 28) new.
std::string marks(const std::string& encoding)
{
    // The new mark must start under the third box, at column 28: the box of "10" with its arrow
    // takes 13 columns and that of "żółw" takes 15. The relinked mark is padded up to there.
    const std::string relinked = in_form(encoding, "common.relinked_mark");
    // Padding is counted in columns, not bytes. In UTF-8 an accented letter takes several bytes,
    // so the length of the ASCII form is used; in the other encodings a letter is one byte. The
    // width must not exceed 28, since the unsigned subtraction below would wrap round.
    const std::size_t width = encoding == "utf8" ? expected::ascii(relinked).size() : relinked.size();
    return relinked + std::string(28 - width, ' ') + in_form(encoding, "common.new_mark") + "\n";
}
// The records freed in draw_changes: nr 4 with a text, nr 5 empty.
std::string freed(const std::string& encoding, const std::string& text)
{
    // This is the form on a single line. The case with width 28 expects the list to be broken
    // after "nr 4" and spells out its own lines.
    return in_form(encoding, "common.freed_many") + "nr 4 (" + text + "), nr 5 (" +
           in_form(encoding, "common.empty_value") + ")\n";
}

// A box with its link takes the length of the value plus 11 columns, and a row after the first
// starts with an arrow of 3. At width 25 the boxes of 1 and 2 use 24 and the third would need 36,
// so it moves down; at width 12 one box fits exactly. At width 4 no box fits, yet each row still
// holds one. The record flagged empty has the value 0, and its blank cell shows that the flag wins
// over the value.
INSTANTIATE_TEST_SUITE_P(
    draw, draw_picture,
    ::testing::Values(picture_case{{"two_records"},
                                   {0, 10},
                                   {},
                                   false,
                                   80,
                                   false,
                                   "Po kroku:\n"
                                   "kotwica\n"
                                   "+---+---+   +----+------+\n"
                                   "| 0 | *---->| 10 | NULL |\n"
                                   "+---+---+   +----+------+\n"
                                   "\n"},
                      picture_case{{"two_records_in_box_drawing_characters"},
                                   {0, 10},
                                   {},
                                   true,
                                   80,
                                   false,
                                   "Po kroku:\n"
                                   "kotwica\n"
                                   "┌───┬───┐   ┌────┬──────┐\n"
                                   "│ 0 │ ●────▶│ 10 │ NULL │\n"
                                   "└───┴───┘   └────┴──────┘\n"
                                   "\n"},
                      picture_case{{"a_chain_wider_than_the_output_goes_on_in_the_next_row"},
                                   {1, 2, 3},
                                   {},
                                   false,
                                   25,
                                   false,
                                   "Po kroku:\n"
                                   "kotwica\n"
                                   "+---+---+   +---+---+\n"
                                   "| 1 | *---->| 2 | *---->\n"
                                   "+---+---+   +---+---+\n"
                                   "   +---+------+\n"
                                   "-->| 3 | NULL |\n"
                                   "   +---+------+\n"
                                   "\n"},
                      picture_case{{"the_next_row_in_box_drawing_characters"},
                                   {1, 2},
                                   {},
                                   true,
                                   12,
                                   false,
                                   "Po kroku:\n"
                                   "kotwica\n"
                                   "┌───┬───┐\n"
                                   "│ 1 │ ●────▶\n"
                                   "└───┴───┘\n"
                                   "   ┌───┬──────┐\n"
                                   "──▶│ 2 │ NULL │\n"
                                   "   └───┴──────┘\n"
                                   "\n"},
                      picture_case{{"values_of_any_width_and_an_empty_record"},
                                   {INT_MIN, 0, INT_MAX},
                                   {false, true, false},
                                   false,
                                   200,
                                   false,
                                   "Po kroku:\n"
                                   "kotwica\n"
                                   "+-------------+---+   +---+---+   +------------+------+\n"
                                   "| -2147483648 | *---->|   | *---->| 2147483647 | NULL |\n"
                                   "+-------------+---+   +---+---+   +------------+------+\n"
                                   "\n"},
                      picture_case{{"a_width_smaller_than_one_box_takes_one_box_a_row"},
                                   {5, 6},
                                   {},
                                   false,
                                   4,
                                   false,
                                   "Po kroku:\n"
                                   "kotwica\n"
                                   "+---+---+\n"
                                   "| 5 | *---->\n"
                                   "+---+---+\n"
                                   "   +---+------+\n"
                                   "-->| 6 | NULL |\n"
                                   "   +---+------+\n"
                                   "\n"},
                      picture_case{{"records_that_nothing_reaches"},
                                   {1, 1},
                                   {},
                                   false,
                                   80,
                                   true,
                                   "Po kroku:\n" + heading("ascii") +
                                       "+...+...+   +...+......+\n"
                                       ": 1 : *---->: 1 : NULL :\n"
                                       "+...+...+   +...+......+\n"
                                       "\n"},
                      picture_case{{"records_that_nothing_reaches_in_box_drawing_characters"},
                                   {1},
                                   {},
                                   true,
                                   80,
                                   true,
                                   "Po kroku:\n" + heading("utf8") +
                                       "┌┄┄┄┬┄┄┄┄┄┄┐\n"
                                       "┆ 1 ┆ NULL ┆\n"
                                       "└┄┄┄┴┄┄┄┄┄┄┘\n"
                                       "\n"},
                      picture_case{{"no_record_at_all"}, {}, {}, true, 80, false, "Po kroku:\nkotwica = NULL\n\n"}),
    ::testing::PrintToStringParamName());

// What a step changed, said under its picture, in each encoding: the
// records new in it and those whose link changed under their boxes (from
// the second step on), the records it freed with the values they held; and
// every text of the picture, the caption, the names and the values, in the
// picture's encoding.
struct change_case : named_case {
    // Its members are UTF-8, the width, and a flag that matters here with UTF-8 off: true gives
    // ISO 8859-2 bytes, false gives plain ASCII letters.
    record::style style;
    // The records carry the same new and relinked flags in all the cases, so this number alone
    // decides whether marks are expected: none at 1, both at 2. The freed records are listed
    // either way.
    long step;
    std::string picture;
};

class draw_changes : public ::testing::TestWithParam<change_case> {};

TEST_P(draw_changes, are_said_under_the_boxes_in_the_pictures_encoding)
{
    const change_case& c = GetParam();
    // The first three are the values of the chain and the fourth belongs to a freed record. The
    // step refers to these strings by address and byte length, so they have to outlive the
    // drawing.
    const std::vector<std::string> values = {"10", "żółw", "30", "ąę"};
    std::vector<record::record> reached;
    // Ids 1 to 3 link to 2, 3 and 0. The last two flags of a record say that it is new (id 3) and
    // that its link changed (id 1), which is what marks() expects under the first and third boxes.
    for (long id = 1; id <= 3; ++id) {
        const std::string& v = values.at(static_cast<std::size_t>(id - 1));
        reached.push_back(record::record{id,
                                         {record::value_kind::text, false, false, false, {v.data(), v.size()}},
                                         false,
                                         id < 3 ? id + 1 : 0,
                                         false,
                                         id == 1,
                                         id == 3,
                                         id == 1});
    }
    const record::freed released[] = {
        {4, {record::value_kind::text, false, false, false, {values.at(3).data(), values.at(3).size()}}, false},
        {5, {record::value_kind::text, false, false, false, {"", 0}}, true}};
    // Lengths are in bytes: "głowa" has five letters but six bytes, because ł takes two. The
    // second name refers to 0 and is therefore expected as "p = NULL" below the boxes.
    const record::name names[] = {{{"głowa", 6}, 1}, {{"p", 1}, 0}};
    // The euro sign exists in neither ISO 8859-2 nor ASCII, so those pictures show "?" in its
    // place. The Polish letters keep their own byte in ISO 8859-2 and lose their accents in ASCII.
    const std::string caption = "Po przepięciu węzła €";
    const record::step s{c.step,
                         {caption.data(), caption.size()},
                         {"char *", 6},
                         names,
                         2,
                         {reached.data(), reached.size()},
                         {nullptr, 0},
                         released,
                         2,
                         false,
                         false,
                         {}};
    record::pictures p;
    p.begin(STDOUT_FILENO, nullptr, "draw_test");
    p.set_style(c.style);
    EXPECT_EQ(capture_output([&] { p.step(s); }).out, c.picture);
}

// The ISO 8859-2 literals are split after some escapes because a hex escape takes in every hex
// digit that follows: "\xea" directly before "ciu" would swallow the c. At width 28 the first two
// boxes fit exactly (13 + 15) and the third moves to the next row. Each mark then stands under its
// own row, the new mark indented by the 3 columns of the arrow, and the second freed record is
// aligned under the first.
INSTANTIATE_TEST_SUITE_P(
    draw, draw_changes,
    ::testing::Values(change_case{{"in_utf8"},
                                  {true, 80, false},
                                  2,
                                  "Po przepięciu węzła €:\n"
                                  "głowa\n"
                                  "┌────┬───┐   ┌──────┬───┐   ┌────┬──────┐\n"
                                  "│ 10 │ ●────▶│ żółw │ ●────▶│ 30 │ NULL │\n"
                                  "└────┴───┘   └──────┴───┘   └────┴──────┘\n" +
                                      marks("utf8") + "p = NULL\n" + freed("utf8", "ąę") + "\n"},
                      change_case{{"in_iso_8859_2"},
                                  {false, 80, true},
                                  2,
                                  "Po przepi\xea"
                                  "ciu w\xea"
                                  "z\xb3"
                                  "a ?:\n"
                                  "g\xb3owa\n"
                                  "+----+---+   +------+---+   +----+------+\n"
                                  "| 10 | *---->| \xbf\xf3\xb3w | *---->| 30 | NULL |\n"
                                  "+----+---+   +------+---+   +----+------+\n" +
                                      marks("latin2") + "p = NULL\n" + freed("latin2", "\xb1\xea") + "\n"},
                      change_case{{"in_ascii_letters_within_the_width"},
                                  {false, 28, false},
                                  2,
                                  "Po przepieciu wezla ?:\n"
                                  "glowa\n"
                                  "+----+---+   +------+---+\n"
                                  "| 10 | *---->| zolw | *---->\n"
                                  "+----+---+   +------+---+\n" +
                                      in_ascii("common.relinked_mark") +
                                      "\n"
                                      "   +----+------+\n"
                                      "-->| 30 | NULL |\n"
                                      "   +----+------+\n"
                                      "   " +
                                      in_ascii("common.new_mark") + "\np = NULL\n" + in_ascii("common.freed_many") +
                                      "nr 4 (ae),\n" + std::string(in_ascii("common.freed_many").size(), ' ') +
                                      "nr 5 (" + in_ascii("common.empty_value") +
                                      ")\n"
                                      "\n"},
                      change_case{{"nothing_marked_in_the_first_step"},
                                  {false, 80, false},
                                  1,
                                  "Po przepieciu wezla ?:\n"
                                  "glowa\n"
                                  "+----+---+   +------+---+   +----+------+\n"
                                  "| 10 | *---->| zolw | *---->| 30 | NULL |\n"
                                  "+----+---+   +------+---+   +----+------+\n"
                                  "p = NULL\n" +
                                      freed("ascii", "ae") + "\n"}),
    ::testing::PrintToStringParamName());

// Columns on screen: every UTF-8 character takes one.
std::size_t columns(const std::string& line)
{
    // Counts the bytes that do not have the form 10xxxxxx, which in UTF-8 are the bytes that begin
    // a character. "ż" is c5 bc: c5 counts and bc does not, giving one column. ASCII bytes all
    // count.
    return static_cast<std::size_t>(std::count_if(
        line.begin(), line.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xc0U) != 0x80U; }));
}

// For every width, no line is wider than the output, and a row takes as
// many boxes as fit: the first box of the next row would not have fitted.
TEST(draw, fills_each_row_and_keeps_every_line_within_the_width)
{
    // Lengths run from 1 to 11 characters, so rows break at uneven places. Together the nine boxes
    // need 30 + 9 * 11 = 129 columns; the sweep up to 220 therefore covers both broken chains and
    // chains in a single row.
    const std::vector<int> values = {0, 7, -12, 123456, 5, INT_MIN, 42, 9, 1000};
    const chain c(values);
    // The constant holds for the last box too, as "NULL |" is as wide as "*---->". The value 7
    // gives 12 columns and INT_MIN, with 11 characters, gives 22.
    auto unit = [&](std::size_t i) { return std::to_string(values[i]).size() + 11; };  // a box and its arrow
    for (const bool utf8 : {false, true}) {
        for (int width = 1; width <= 220; ++width) {
            SCOPED_TRACE(std::to_string(width) + (utf8 ? " utf8" : " ascii"));
            std::istringstream picture(drawn(c, utf8, width));
            std::vector<std::string> lines;
            for (std::string line; std::getline(picture, line);) {
                lines.push_back(line);
            }
            // The smallest picture has a caption, a name, three lines of boxes and the closing
            // blank line. An ASSERT ends the test here, before lines are read by index.
            ASSERT_GE(lines.size(), 6U);
            const auto w = static_cast<std::size_t>(width);
            // Index of the first box in the current row, carried from row to row.
            std::size_t box = 0;
            // Skips the caption and the name, then goes by rows of three lines. The bound ensures
            // that all three exist and keeps the closing blank line from being taken for a row:
            // with 6 lines, i = 2 passes and i = 5 stops.
            for (std::size_t i = 2; i + 2 < lines.size(); i += 3) {
                const std::size_t indent = i > 2 ? 3 : 0;
                std::size_t used = indent;
                std::size_t count = 0;
                // Boxes are counted by their link cells on the middle line. The values are digits
                // and minus signs, so they cannot be mistaken for a link.
                for (const std::string link : {utf8 ? "●" : "*", "NULL"}) {
                    for (std::size_t at = lines[i + 1].find(link); at != std::string::npos;
                         at = lines[i + 1].find(link, at + 1)) {
                        ++count;  // one link cell a box
                    }
                }
                for (std::size_t k = 0; k < count; ++k) {
                    used += unit(box + k);
                }
                box += count;
                // The measured line must match the width worked out from the values, including the
                // indent. This justifies using the computed width in the check on the next box.
                EXPECT_EQ(columns(lines[i + 1]), used);
                for (std::size_t line = i; line < i + 3; ++line) {
                    // A row with a single box may be too wide, since a box is never split: INT_MIN
                    // needs 22 columns even when the output has 10.
                    EXPECT_TRUE(columns(lines[line]) <= w || count == 1) << lines[line];
                }
                // After the last box there is no next one, and unit() would read past the end of
                // values. The comparison is strict, so a box that would have fitted exactly counts
                // as a failure. At width 25 the first row uses 24, and -12 would bring it to 38.
                if (box < values.size()) {
                    EXPECT_GT(used + unit(box), w) << "the next box would have fitted";
                }
            }
            // Catches boxes that were dropped or drawn twice, which the checks on single rows
            // could miss.
            EXPECT_EQ(box, values.size());
        }
    }
}

TEST(draw, takes_the_width_from_columns_when_the_output_is_no_terminal)
{
    struct width_case {
        const char* columns;  // null: unset
        int width;
    };
    // Only a whole positive number that fits an int is taken. Unset, empty, zero, negative,
    // trailing letters and a number too large for an int all lead to 80.
    for (const width_case& c :
         {width_case{"40", 40}, width_case{"200", 200}, width_case{nullptr, 80}, width_case{"", 80},
          width_case{"0", 80}, width_case{"-5", 80}, width_case{"12x", 80}, width_case{"99999999999", 80}}) {
        SCOPED_TRACE(c.columns != nullptr ? c.columns : "unset");
        if (c.columns != nullptr) {
            // The final 1 replaces a value that is already set. With 0 the second case would still
            // see "40".
            setenv("COLUMNS", c.columns, 1);
        } else {
            unsetenv("COLUMNS");
        }
        int width = 0;
        // The width is asked for while stdout is being captured, and it comes back through the
        // reference because capture_output returns the output.
        capture_output([&] { width = record::width_of(STDOUT_FILENO); });
        EXPECT_EQ(width, c.width);
    }
    unsetenv("COLUMNS");
}

TEST(charset, is_that_of_the_locale_the_environment_names)
{
    // A name without a charset part, such as "xx_XX", gives other, just like "C" and "POSIX".
    for (const auto& [locale, found] :
         {std::pair{"C.UTF-8", charset::utf8}, std::pair{"C", charset::other}, std::pair{"POSIX", charset::other},
          std::pair{"xx_XX", charset::other},
          // A locale that the C library does not have counts as its name says.
          std::pair{"xx_XX.UTF-8", charset::utf8}, std::pair{"xx_XX.ISO-8859-2", charset::latin2}}) {
        SCOPED_TRACE(locale);
        // LC_ALL takes precedence over LC_CTYPE and LANG, so setting it alone decides the locale
        // whatever the user's environment holds.
        setenv("LC_ALL", locale, 1);
        EXPECT_EQ(user_charset(), found);
    }
    unsetenv("LC_ALL");
}

}  // namespace
