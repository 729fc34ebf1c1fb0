#include "wenzel.h"

#include "charset.h"
#include "gdb_printers.h"
#include "texts.h"

#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <new>

namespace {

namespace text = texts::chain_demo;

// The encoding of the narration, decided at the first message for the whole
// process (see narration_encoding). Threads that meet at the first message
// come to the same answer, so an atomic suffices, and the module needs no
// guard of the C++ runtime.
constexpr int undecided = -1;
std::atomic<int> narration{undecided};

[[gnu::noinline]] encoding decide() noexcept
{
    const encoding e = narration_encoding(STDERR_FILENO);
    narration.store(static_cast<int>(e), std::memory_order_relaxed);
    return e;
}

encoding narration_now() noexcept
{
    const int e = narration.load(std::memory_order_relaxed);
    return e == undecided ? decide() : static_cast<encoding>(e);
}

template <std::size_t N> void say(const message::message<N>& m) noexcept
{
    message::write(m.in(narration_now()));
}

template <std::size_t N> void say(const message::message<N>& m, int value) noexcept
{
    message::write(m.in(narration_now()), value);
}

}  // namespace

wenzel::wenzel() noexcept : next(nullptr), val(0)
{
    say(text::created);
}

wenzel::~wenzel()
{
    say(text::killing, val);
    if (next != nullptr) {
        say(text::has_a_successor);
        delete next;
    } else {
        say(text::farewell);
    }
}

void wenzel::set_val(int v) noexcept
{
    if (val != 0) {
        say(text::found_a_value);
        add_next(v);
    } else {
        say(text::stored, v);
        val = v;
    }
}

int wenzel::add_next(int v) noexcept
{
    if (next != nullptr) {
        say(text::passed_on, v);
        return next->add_next(v);
    }
    next = new (std::nothrow) wenzel;
    if (next == nullptr) {
        say(text::no_new_node);
        return 1;
    }
    next->set_val(v);
    return 0;
}

int wenzel::get_val() const noexcept
{
    return val;
}
