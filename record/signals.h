#ifndef RECORD_SIGNALS_H
#define RECORD_SIGNALS_H

// The signals that end a run: a crash (SIGSEGV, SIGBUS, SIGFPE, SIGILL,
// SIGABRT) or a stop (SIGINT, SIGTERM, SIGHUP, SIGPIPE). The handler writes
// the end of the record (async-signal-safe), gives the program back its own
// disposition, runs the program's handler if it set one, then raises the
// signal again with its default action, so that the run ends by it. A
// signal that the program ignores is left to it.

#include <signal.h>

#include <cstddef>

namespace record {
namespace signals {

// Every index below is bounded by its loop or its check.
// NOLINTBEGIN(cppcoreguidelines-pro-bounds-constant-array-index)

inline constexpr int caught[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGINT, SIGTERM, SIGHUP, SIGPIPE};
inline constexpr std::size_t count = sizeof caught / sizeof caught[0];

// What writes the end, and the program's own dispositions.
inline void (*on_signal)(int) = nullptr;
inline struct sigaction own[count];
inline bool installed[count];
inline volatile sig_atomic_t ending = 0;

inline std::size_t index_of(int signal)
{
    for (std::size_t i = 0; i < count; ++i) {
        if (caught[i] == signal) {
            return i;
        }
    }
    return count;
}

inline void handle(int signal, siginfo_t* info, void* context)
{
    const std::size_t i = index_of(signal);
    if (ending == 0) {
        ending = 1;
        if (on_signal != nullptr) {
            on_signal(signal);
        }
    }
    if (i == count) {
        return;
    }
    const struct sigaction program = own[i];
    sigaction(signal, &program, nullptr);
    if ((program.sa_flags & SA_SIGINFO) != 0) {
        if (program.sa_sigaction != nullptr) {
            program.sa_sigaction(signal, info, context);
        }
    } else if (program.sa_handler != SIG_DFL && program.sa_handler != SIG_IGN && program.sa_handler != nullptr) {
        program.sa_handler(signal);
    }
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(signal, &fallback, nullptr);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    raise(signal);
}

inline bool ours(const struct sigaction& a)
{
    return (a.sa_flags & SA_SIGINFO) != 0 && a.sa_sigaction == handle;
}

// Installs the handler for each signal that the program does not ignore;
// called again, it takes a handler that the program installed since as the
// program's own, and installs itself in front of it again.
inline void install(void (*writer)(int))
{
    on_signal = writer;
    for (std::size_t i = 0; i < count; ++i) {
        struct sigaction now {};
        if (sigaction(caught[i], nullptr, &now) != 0 || ours(now)) {
            continue;
        }
        if ((now.sa_flags & SA_SIGINFO) == 0 && now.sa_handler == SIG_IGN) {
            installed[i] = false;
            continue;
        }
        own[i] = now;
        struct sigaction mine {};
        mine.sa_sigaction = handle;
        mine.sa_flags = SA_SIGINFO | SA_ONSTACK;
        sigemptyset(&mine.sa_mask);
        if (sigaction(caught[i], &mine, nullptr) == 0) {
            installed[i] = true;
        }
    }
}

// NOLINTEND(cppcoreguidelines-pro-bounds-constant-array-index)

}  // namespace signals
}  // namespace record

#endif
