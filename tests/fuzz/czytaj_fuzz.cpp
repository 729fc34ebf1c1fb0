// libFuzzer target for the number reader of list_demo: reads numbers from
// the input until it ends, as the dialogue does, and checks every read
// against strtoll on the characters that the read consumed.
#include "czytaj.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

bool is_space(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool is_digit(int c)
{
    return c >= '0' && c <= '9';
}

void require(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

// One read consumed `consumed` and gave `result`; value went from before to after.
void check_read(const std::string& consumed, odczyt result, int before, int after, int next)
{
    std::size_t i = 0;
    while (i < consumed.size() && is_space(consumed[i])) {
        ++i;
    }
    const std::string number = consumed.substr(i);
    std::size_t digits = (!number.empty() && (number[0] == '+' || number[0] == '-')) ? 1 : 0;
    const bool has_digits = digits < number.size();
    for (; digits < number.size(); ++digits) {
        require(is_digit(number[digits]));
    }
    require(!is_digit(next));  // a number is always read to its end

    if (result == odczyt::brak_liczby) {
        require(!has_digits && after == before);
        return;
    }
    require(has_digits);
    errno = 0;
    const long long expected = std::strtoll(number.c_str(), nullptr, 10);
    const bool in_range = errno == 0 && expected >= INT_MIN && expected <= INT_MAX;
    if (result == odczyt::ok) {
        require(in_range && after == expected);
    } else {
        require(!in_range && after == before);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    std::string text(data, data + size);
    std::FILE* in = fmemopen(text.data(), text.size(), "r");
    require(in != nullptr);

    int value = 12345;
    for (;;) {
        const long start = std::ftell(in);
        const int before = value;
        const odczyt result = czytaj_liczbe(in, value);
        const long end = std::ftell(in);
        require(start >= 0 && end >= start);
        const int next = std::getc(in);
        check_read(text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)), result, before,
                   value, next);
        // Past a failed read the dialogue would stay stuck; step over the
        // character that stopped it so that the rest of the input is read too.
        if (next == EOF) {
            break;
        }
        if (result != odczyt::brak_liczby) {
            std::ungetc(next, in);
        }
    }
    std::fclose(in);
    return 0;
}
