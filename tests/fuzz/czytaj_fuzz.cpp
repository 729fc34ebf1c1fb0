// libFuzzer target for the number reader of list_demo: reads numbers from
// the input until it ends, as the dialogue does, and checks every read
// against strtoll on the characters that the read consumed. The first byte
// of the fuzzer's input, when not 0, places one input error in the rest:
// the read that meets it must fail as such and keep the value.
#include "czytaj.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <sys/types.h>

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

std::string text_between(const std::string& text, long start, long end)
{
    return text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
}

// A stream over text that fails once, with an input error, when its reads
// reach `error_at` (never when it is past the end), and can tell where it is.
struct source {
    std::string text;
    std::size_t error_at;
    std::size_t at = 0;
    int errors = 0;  // input errors given so far
};

std::FILE* open_source(source& s)
{
    cookie_io_functions_t io{};
    io.read = [](void* cookie, char* buffer, std::size_t size) -> ssize_t {
        auto* src = static_cast<source*>(cookie);
        if (src->at == src->error_at && src->errors == 0) {
            ++src->errors;
            errno = EIO;
            return -1;
        }
        std::size_t end = src->text.size();
        if (src->errors == 0 && src->error_at > src->at && src->error_at < end) {
            end = src->error_at;
        }
        const std::size_t n = std::min(size, end - src->at);
        src->text.copy(buffer, n, src->at);
        src->at += n;
        return static_cast<ssize_t>(n);
    };
    io.seek = [](void* cookie, off64_t* offset, int whence) -> int {
        auto* src = static_cast<source*>(cookie);
        const off64_t base = whence == SEEK_SET   ? 0
                             : whence == SEEK_CUR ? static_cast<off64_t>(src->at)
                                                  : static_cast<off64_t>(src->text.size());
        const off64_t target = base + *offset;
        if (target < 0 || target > static_cast<off64_t>(src->text.size())) {
            return -1;
        }
        src->at = static_cast<std::size_t>(target);
        *offset = target;
        return 0;
    };
    return fopencookie(&s, "r", io);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2) {
        return 0;
    }
    source src{std::string(data + 1, data + size), std::string::npos};
    if (data[0] != 0) {
        src.error_at = (data[0] - 1U) % src.text.size();
    }
    std::FILE* in = open_source(src);
    require(in != nullptr);

    int value = 12345;
    for (;;) {
        const long start = std::ftell(in);
        const int before = value;
        const int errors = src.errors;
        const odczyt result = czytaj_liczbe(in, value);
        // cppcheck-suppress knownConditionTrueFalse ; the read counts src.errors up through the stream
        if (src.errors != errors) {
            // The read met the input error: it fails as such, keeping the value.
            require(result == odczyt::blad_odczytu && value == before);
            std::clearerr(in);
            continue;
        }
        require(result != odczyt::blad_odczytu);
        const long end = std::ftell(in);
        require(start >= 0 && end >= start);
        const int next = std::getc(in);
        // cppcheck-suppress knownConditionTrueFalse ; getc counts src.errors up through the stream
        if (src.errors != errors) {
            break;  // the look at the next character met the error
        }
        check_read(text_between(src.text, start, end), result, before, value, next);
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
