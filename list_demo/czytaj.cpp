#include "czytaj.h"

#include <climits>

namespace {

bool is_space(int c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool is_digit(int c)
{
    return c >= '0' && c <= '9';
}

// Whether getc() gave c because reading failed: at the end of input the
// stream is marked as such, after an input error it is not.
bool input_error(std::FILE* in, int c)
{
    return c == EOF && std::feof(in) == 0;
}

}  // namespace

odczyt czytaj_liczbe(std::FILE* in, int& value)
{
    int c = std::getc(in);
    while (is_space(c)) {
        c = std::getc(in);
    }
    const bool negative = c == '-';
    if (c == '-' || c == '+') {
        c = std::getc(in);
    }
    if (!is_digit(c)) {
        if (input_error(in, c)) {
            return odczyt::blad_odczytu;
        }
        if (c != EOF) {
            std::ungetc(c, in);
        }
        return odczyt::brak_liczby;
    }
    // The magnitude stops growing once it is past the limit, so that a number
    // of any length is consumed without overflow.
    const long long limit = negative ? -static_cast<long long>(INT_MIN) : INT_MAX;
    long long magnitude = 0;
    for (; is_digit(c); c = std::getc(in)) {
        if (magnitude <= limit) {
            magnitude = magnitude * 10 + (c - '0');
        }
    }
    if (input_error(in, c)) {
        return odczyt::blad_odczytu;
    }
    if (c != EOF) {
        std::ungetc(c, in);
    }
    if (magnitude > limit) {
        return odczyt::poza_zakresem;
    }
    value = static_cast<int>(negative ? -magnitude : magnitude);
    return odczyt::ok;
}
