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

// A stream whose reads give `text` and then fail, as a disk or a terminal
// line can.
struct failing_source {
    std::string text;
    std::size_t at = 0;
};

std::FILE* failing_after(failing_source& source)
{
    cookie_io_functions_t io{};
    io.read = [](void* cookie, char* buffer, std::size_t size) -> ssize_t {
        auto* s = static_cast<failing_source*>(cookie);
        if (s->at == s->text.size()) {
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

TEST(czytaj_liczbe, an_input_error_fails_the_read_and_keeps_the_value)
{
    // Whether it comes before the number, after a sign or within the digits,
    // which may have been cut short by it.
    for (const char* text : {"7 ", "7 -", "7 12"}) {
        SCOPED_TRACE(text);
        failing_source source{text};
        std::FILE* in = failing_after(source);
        ASSERT_NE(in, nullptr);
        int value = 42;
        EXPECT_EQ(czytaj_liczbe(in, value), odczyt::ok);
        EXPECT_EQ(value, 7);
        EXPECT_EQ(czytaj_liczbe(in, value), odczyt::blad_odczytu);
        EXPECT_EQ(value, 7);
        EXPECT_EQ(czytaj_liczbe(in, value), odczyt::blad_odczytu);  // and again at the next read
        EXPECT_EQ(value, 7);
        std::fclose(in);
    }
}

}  // namespace
