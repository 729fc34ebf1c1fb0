#include "wenzel.h"

#include "charset.h"
#include "messages.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdio>
#include <new>

namespace {

// The encoding of the narration: UTF-8 only to a terminal, and only when
// the user's locale says that the terminal speaks it. Decided at the first
// message, for the whole process; the locale is looked up only for a
// terminal. Threads that meet at the first message come to the same answer,
// so an atomic suffices, and the module needs no guard of the C++ runtime.
enum : int { undecided, latin2, utf8 };
std::atomic<int> narration_encoding{undecided};

[[gnu::noinline]] bool decide_utf8() noexcept
{
    const int encoding = isatty(STDERR_FILENO) == 1 && user_charset_is_utf8() ? utf8 : latin2;
    narration_encoding.store(encoding, std::memory_order_relaxed);
    return encoding == utf8;
}

bool in_utf8() noexcept
{
    const int encoding = narration_encoding.load(std::memory_order_relaxed);
    return encoding == undecided ? decide_utf8() : encoding == utf8;
}

// Each message is one whole write to the unbuffered standard error.
template <std::size_t N> void say(const message::message<N>& m) noexcept
{
    const message::text<N>& text = m.in(in_utf8());
    std::fwrite(text.data(), 1, text.length(), stderr);
}

// A message that shows a value is made whole in a buffer first, the value in
// signed decimal as "%d" writes it. Not inlined, so that the buffer takes no
// room in the frames of the members, which recurse once per node.
template <std::size_t N> [[gnu::noinline]] void say(const message::message<N>& m, int value) noexcept
{
    const message::text<N>& text = m.in(in_utf8());
    std::array<char, N + 11> line{};  // "-2147483648" in place of "%d" at most
    char* out = std::copy_n(text.data(), text.before(), line.begin());
    std::array<char, 10> digits{};
    auto* first = digits.end();
    auto magnitude = value < 0 ? 0U - static_cast<unsigned>(value) : static_cast<unsigned>(value);
    do {
        *--first = static_cast<char>('0' + magnitude % 10U);
        magnitude /= 10U;
    } while (magnitude != 0U);
    if (value < 0) {
        *out++ = '-';
    }
    out = std::copy(first, digits.end(), out);
    out = std::copy_n(text.after(), text.after_length(), out);
    std::fwrite(line.data(), 1, static_cast<std::size_t>(out - line.data()), stderr);
}

}  // namespace

wenzel::wenzel() noexcept : next(nullptr), val(0)
{
    say(message::created);
}

wenzel::~wenzel()
{
    say(message::killing, val);
    if (next != nullptr) {
        say(message::has_a_successor);
        delete next;
    } else {
        say(message::farewell);
    }
}

void wenzel::set_val(int v) noexcept
{
    if (val != 0) {
        say(message::found_a_value);
        add_next(v);
    } else {
        say(message::stored, v);
        val = v;
    }
}

int wenzel::add_next(int v) noexcept
{
    if (next != nullptr) {
        say(message::passed_on, v);
        return next->add_next(v);
    }
    next = new (std::nothrow) wenzel;
    if (next == nullptr) {
        say(message::no_new_node);
        return 1;
    }
    next->set_val(v);
    return 0;
}

int wenzel::get_val() const noexcept
{
    return val;
}
