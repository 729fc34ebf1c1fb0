#include "czytaj.h"
#include "named_case.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct step {
    odczyt result;
    int value;  // what the variable holds after the read
};

struct read_case : named_case {
    std::string input;
    std::vector<step> steps;  // successive reads, starting with the value 42
    std::string unread;       // what is left after the last read
};

class czytaj_liczbe_test : public ::testing::TestWithParam<read_case> {};

TEST_P(czytaj_liczbe_test, reads_as_scanf_d_does_and_checks_the_range)
{
    const read_case& c = GetParam();
    std::string buffer = c.input;
    std::FILE* in = fmemopen(buffer.data(), buffer.size(), "r");
    ASSERT_NE(in, nullptr);

    int value = 42;
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
        EXPECT_EQ(czytaj_liczbe(in, value), c.steps[i].result) << "read " << i + 1;
        EXPECT_EQ(value, c.steps[i].value) << "read " << i + 1;
    }
    std::string rest;
    for (int ch = std::getc(in); ch != EOF; ch = std::getc(in)) {
        rest.push_back(static_cast<char>(ch));
    }
    EXPECT_EQ(rest, c.unread);
    std::fclose(in);
}

using r = odczyt;

INSTANTIATE_TEST_SUITE_P(
    czytaj, czytaj_liczbe_test,
    ::testing::Values(
        read_case{{"white_space_and_signs"}, " \t\n\v\f\r-17 +5\n", {{r::ok, -17}, {r::ok, 5}}, "\n"},
        read_case{{"number_ends_at_the_first_other_character"}, "12abc", {{r::ok, 12}, {r::brak_liczby, 12}}, "abc"},
        read_case{{"word_stays_unread"}, "abc 5", {{r::brak_liczby, 42}, {r::brak_liczby, 42}}, "abc 5"},
        read_case{{"end_of_input"}, "  ", {{r::brak_liczby, 42}, {r::brak_liczby, 42}}, ""},
        read_case{{"sign_without_digits_is_consumed"},
                  "- 5 +x",
                  {{r::brak_liczby, 42}, {r::ok, 5}, {r::brak_liczby, 5}},
                  "x"},
        read_case{{"limits_of_int"}, "2147483647 -2147483648", {{r::ok, 2147483647}, {r::ok, -2147483647 - 1}}, ""},
        read_case{{"the_limits_followed_by_a_digit"},
                  "21474836470 -21474836480 7",
                  {{r::poza_zakresem, 42}, {r::poza_zakresem, 42}, {r::ok, 7}},
                  ""},
        read_case{{"just_past_the_limits"},
                  "2147483648 -2147483649 7",
                  {{r::poza_zakresem, 42}, {r::poza_zakresem, 42}, {r::ok, 7}},
                  ""},
        read_case{{"leading_zeros_do_not_count"},
                  "0000000000000000000000012 -000000000000000000002147483648",
                  {{r::ok, 12}, {r::ok, -2147483647 - 1}},
                  ""},
        read_case{{"very_long_number_is_consumed_whole"}, std::string(5000, '9') + "x", {{r::poza_zakresem, 42}}, "x"},
        read_case{{"nul_and_high_bytes_are_not_numbers"},
                  std::string("\0\xff", 2),
                  {{r::brak_liczby, 42}},
                  std::string("\0\xff", 2)}),
    ::testing::PrintToStringParamName());

// A stream whose reads give `text`, then fail `errors` times, as a disk or a
// terminal line can, then give `rest` and the end of input.
struct failing_source {
    std::string text;
    int errors = 1;
    std::string rest;
    std::size_t at = 0;
};

std::FILE* failing_after(failing_source& source)
{
    cookie_io_functions_t io{};
    io.read = [](void* cookie, char* buffer, std::size_t size) -> ssize_t {
        auto* s = static_cast<failing_source*>(cookie);
        if (s->at == s->text.size() && s->errors > 0) {
            --s->errors;
            s->text += s->rest;
            errno = EIO;
            return -1;
        }
        const std::size_t n = std::min(size, s->text.size() - s->at);
        s->text.copy(buffer, n, s->at);
        s->at += n;
        return static_cast<ssize_t>(n);
    };
    return fopencookie(&source, "r", io);
}

struct failing_case : named_case {
    failing_source source;    // cppcheck-suppress unusedStructMember ; read through GetParam()
    std::vector<step> steps;  // cppcheck-suppress unusedStructMember ; successive reads, starting with the value 42
};

class czytaj_liczbe_failing : public ::testing::TestWithParam<failing_case> {};

// An input error fails the read that meets it and keeps the value, whether
// it comes before the number, after a sign or within the digits, which may
// have been cut short by it; the reads after it go on as the input does.
TEST_P(czytaj_liczbe_failing, fails_the_read_that_meets_an_input_error)
{
    failing_source source = GetParam().source;
    std::FILE* in = failing_after(source);
    ASSERT_NE(in, nullptr);
    int value = 42;
    const std::vector<step>& steps = GetParam().steps;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(czytaj_liczbe(in, value), steps[i].result) << "read " << i + 1;
        EXPECT_EQ(value, steps[i].value) << "read " << i + 1;
    }
    std::fclose(in);
}

INSTANTIATE_TEST_SUITE_P(
    czytaj, czytaj_liczbe_failing,
    ::testing::Values(
        failing_case{{"before_the_number"}, {"7 ", 2, ""}, {{r::ok, 7}, {r::blad_odczytu, 7}, {r::blad_odczytu, 7}}},
        failing_case{{"after_a_sign"}, {"7 -", 2, ""}, {{r::ok, 7}, {r::blad_odczytu, 7}, {r::blad_odczytu, 7}}},
        failing_case{{"within_the_digits"}, {"7 12", 2, ""}, {{r::ok, 7}, {r::blad_odczytu, 7}, {r::blad_odczytu, 7}}},
        failing_case{{"within_an_overlong_number"},
                     {"7 " + std::string(30, '9'), 1, " 5"},
                     {{r::ok, 7}, {r::blad_odczytu, 7}, {r::ok, 5}}},
        failing_case{{"followed_by_the_end_of_input"},
                     {"7 ", 1, ""},
                     {{r::ok, 7}, {r::blad_odczytu, 7}, {r::brak_liczby, 7}, {r::brak_liczby, 7}}},
        failing_case{{"followed_by_more_input"}, {"7 ", 1, "8"}, {{r::ok, 7}, {r::blad_odczytu, 7}, {r::ok, 8}}}),
    ::testing::PrintToStringParamName());

}  // namespace
