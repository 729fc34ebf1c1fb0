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

// The bytes of a read, one at a time: each byte is written to the copy of
// what was consumed once the next is asked for, unless it is given back.
class source {
public:
    source(std::FILE* in, std::FILE* consumed) : in_(in), consumed_(consumed) {}
    ~source() { keep(); }
    source(const source&) = delete;
    source& operator=(const source&) = delete;
    source(source&&) = delete;
    source& operator=(source&&) = delete;

    int next()
    {
        keep();
        last_ = std::getc(in_);
        return last_;
    }
    void give_back()
    {
        if (last_ != EOF) {
            std::ungetc(last_, in_);
            last_ = EOF;
        }
    }
    bool input_error() const { return ::input_error(in_, last_); }

private:
    void keep()
    {
        if (last_ != EOF && consumed_ != nullptr) {
            std::fputc(last_, consumed_);
        }
        last_ = EOF;
    }

    std::FILE* in_;
    std::FILE* consumed_;
    int last_ = EOF;
};

}  // namespace

odczyt czytaj_liczbe(std::FILE* in, int& value, std::FILE* consumed)
{
    source bytes(in, consumed);
    int c = bytes.next();
    while (is_space(c)) {
        c = bytes.next();
    }
    const bool negative = c == '-';
    if (c == '-' || c == '+') {
        c = bytes.next();
    }
    if (!is_digit(c)) {
        if (bytes.input_error()) {
            return odczyt::blad_odczytu;
        }
        bytes.give_back();
        return odczyt::brak_liczby;
    }
    // The magnitude stops growing once it is past the limit, so that a number
    // of any length is consumed without overflow.
    const long long limit = negative ? -static_cast<long long>(INT_MIN) : INT_MAX;
    long long magnitude = 0;
    for (; is_digit(c); c = bytes.next()) {
        if (magnitude <= limit) {
            magnitude = magnitude * 10 + (c - '0');
        }
    }
    if (bytes.input_error()) {
        return odczyt::blad_odczytu;
    }
    bytes.give_back();
    if (magnitude > limit) {
        return odczyt::poza_zakresem;
    }
    value = static_cast<int>(negative ? -magnitude : magnitude);
    return odczyt::ok;
}
