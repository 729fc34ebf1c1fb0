#include "wenzel.h"

#include "charset.h"
#include "messages.h"

#include <unistd.h>

#include <atomic>
#include <cstddef>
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

template <std::size_t N> void say(const message::message<N>& m) noexcept
{
    message::write(m.in(in_utf8()));
}

template <std::size_t N> void say(const message::message<N>& m, int value) noexcept
{
    message::write(m.in(in_utf8()), value);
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
