#include "czytaj.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

namespace {

struct step {
    odczyt result;
    int value;  // what the variable holds after the read
};

struct read_case {
    const char* name;
    std::string input;
    std::vector<step> steps;  // successive reads, starting with the value 42
    std::string unread;       // what is left after the last read
};

void PrintTo(const read_case& c, std::ostream* os)
{
    *os << c.name;
}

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
        read_case{"white_space_and_signs", " \t\n\v\f\r-17 +5\n", {{r::ok, -17}, {r::ok, 5}}, "\n"},
        read_case{"number_ends_at_the_first_other_character", "12abc", {{r::ok, 12}, {r::brak_liczby, 12}}, "abc"},
        read_case{"word_stays_unread", "abc 5", {{r::brak_liczby, 42}, {r::brak_liczby, 42}}, "abc 5"},
        read_case{"end_of_input", "  ", {{r::brak_liczby, 42}, {r::brak_liczby, 42}}, ""},
        read_case{
            "sign_without_digits_is_consumed", "- 5 +x", {{r::brak_liczby, 42}, {r::ok, 5}, {r::brak_liczby, 5}}, "x"},
        read_case{"limits_of_int", "2147483647 -2147483648", {{r::ok, 2147483647}, {r::ok, -2147483647 - 1}}, ""},
        read_case{"just_past_the_limits",
                  "2147483648 -2147483649 7",
                  {{r::poza_zakresem, 42}, {r::poza_zakresem, 42}, {r::ok, 7}},
                  ""},
        read_case{"leading_zeros_do_not_count",
                  "0000000000000000000000012 -000000000000000000002147483648",
                  {{r::ok, 12}, {r::ok, -2147483647 - 1}},
                  ""},
        read_case{"very_long_number_is_consumed_whole", std::string(5000, '9') + "x", {{r::poza_zakresem, 42}}, "x"},
        read_case{"nul_and_high_bytes_are_not_numbers",
                  std::string("\0\xff", 2),
                  {{r::brak_liczby, 42}},
                  std::string("\0\xff", 2)}),
    [](const ::testing::TestParamInfo<read_case>& info) { return info.param.name; });

}  // namespace
