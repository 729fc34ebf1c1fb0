#ifndef RECORD_SESSION_H
#define RECORD_SESSION_H

// A recorded run: the recorder, its outputs (the one list of them is
// `outputs` below), their files, the copies of the standard streams for a
// program that records them, the signals and the messages of the
// recording's own failures. The three programs and the library's entry
// points (record.cpp) both record through it.

#include "common_texts.h"
#include "memory.h"
#include "model.h"
#include "options.h"
#include "page.h"
#include "pictures.h"
#include "polish.h"
#include "recorder.h"
#include "signals.h"
#include "streams.h"
#include "trace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <tuple>
#include <type_traits>
#include <utility>

namespace record {

// Every index below is bounded by its loop or its check.
// NOLINTBEGIN(cppcoreguidelines-pro-bounds-constant-array-index)

// The outputs, in the order in which their files are opened. A further
// output is a class with the members of these, and its line here.
template <class... Output> struct output_list {
    static constexpr std::size_t size = sizeof...(Output);
    std::tuple<Output...> each;
    bool active[sizeof...(Output)]{};

    // The outputs that write on a standard stream (the pictures) first, so
    // that what they write is kept with the step; then the others.
    template <std::size_t... I>
    void steps(const step& s, bool drawn, bool on_streams, std::index_sequence<I...> /*each*/)
    {
        ((active[I] && on_stream<Output>() == on_streams && (drawn || !on_stream<Output>()) ? std::get<I>(each).step(s)
                                                                                            : void()),
         ...);
    }
    template <class O> static constexpr bool on_stream() { return std::is_same_v<O, pictures>; }
    template <std::size_t... I> void ends(const end& e, bool in_signal, std::index_sequence<I...> /*each*/)
    {
        ((active[I] && (!in_signal || safe<Output>()) ? std::get<I>(each).end(e) : void()), ...);
    }
    // An output may say that its end is not signal-safe (signal_safe false).
    template <class O, class = void> struct declared_safe : std::true_type {
    };
    template <class O> struct declared_safe<O, std::void_t<decltype(O::signal_safe)>> {
        static constexpr bool value = O::signal_safe;
    };
    template <class O> static constexpr bool safe() { return declared_safe<O>::value; }
    template <std::size_t... I> bool any_failed(std::index_sequence<I...> /*each*/) const
    {
        return ((active[I] && std::get<I>(each).failed()) || ...);
    }
};

using outputs = output_list<pictures,  // 0: the pictures, on a standard stream
                            trace,     // 1: the trace, to a file
                            page>;     // 2: the page, to a file
inline constexpr std::size_t pictures_output = 0;
inline constexpr std::size_t trace_output = 1;
inline constexpr std::size_t page_output = 2;

class session {
public:
    session() = default;
    session(const session&) = delete;
    session& operator=(const session&) = delete;
    session(session&&) = delete;
    session& operator=(session&&) = delete;
    ~session()
    {
        if (current_ == this) {
            current_ = nullptr;  // a signal at exit finds no session
        }
        give_back_streams();
    }

    struct settings {
        const char* program;
        bool records_streams;  // the three programs: the trace and the page hold what the streams received
        bool reads_input;      // list_demo
        // The encodings that the program writes standard output and standard
        // error in: the trace and the page hold what each received decoded
        // from it (ISO-8859-2 to UTF-8; UTF-8 and ASCII as they are).
        encoding out;
        encoding err;
        const char* names[outputs::size];  // how the user asked for each output (for the messages)
    };

    // Opens what is asked for: pictures on `draw_fd` (-1 for none) in
    // `drawn`, and for each file output a path (null for none). Every file
    // is opened before any is truncated; a refused run leaves every file as
    // it was. False, with the reason said, when the run is to be refused.
    bool open(const settings& how, int draw_fd, const style& drawn, const char* const (&paths)[outputs::size])
    {
        how_ = how;
        if (draw_fd >= 0) {
            std::get<pictures_output>(outputs_.each).begin(draw_fd, nullptr, how.program);
            std::get<pictures_output>(outputs_.each).set_style(drawn);
            outputs_.active[pictures_output] = true;
        }
        int fds[outputs::size];
        bool created[outputs::size];
        struct stat seen[outputs::size];
        for (std::size_t i = 0; i < outputs::size; ++i) {
            fds[i] = -1;
            created[i] = false;
        }
        const auto refuse = [&](std::size_t last) {
            for (std::size_t k = 0; k <= last && k < outputs::size; ++k) {
                if (fds[k] >= 0) {
                    ::close(fds[k]);
                    if (created[k]) {
                        ::unlink(paths[k]);
                    }
                }
            }
            return false;
        };
        for (std::size_t i = 1; i < outputs::size; ++i) {
            if (paths[i] == nullptr) {
                continue;
            }
            int fd = ::open(paths[i], O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            created[i] = fd >= 0;
            if (fd < 0 && errno == EEXIST) {
                fd = ::open(paths[i], O_WRONLY | O_CLOEXEC);
            }
            if (fd < 0) {
                options_detail::name_argument(how.program, texts::common::cannot_open, paths[i], std::strerror(errno));
                return refuse(i);
            }
            if (fd <= STDERR_FILENO) {
                const int moved = fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
                ::close(fd);
                fd = moved;
            }
            fds[i] = fd;
            if (fd < 0 || fstat(fd, &seen[i]) != 0) {
                options_detail::name_argument(how.program, texts::common::cannot_open, paths[i], std::strerror(errno));
                return refuse(i);
            }
            for (int standard = STDIN_FILENO; standard <= STDERR_FILENO; ++standard) {
                struct stat s {};
                if (fstat(standard, &s) == 0 && s.st_dev == seen[i].st_dev && s.st_ino == seen[i].st_ino) {
                    options_detail::name_argument(how.program, texts::common::trace_file_is_a_stream, paths[i]);
                    created[i] = false;
                    return refuse(i);
                }
            }
            for (std::size_t k = 1; k < i; ++k) {
                if (fds[k] >= 0 && seen[k].st_dev == seen[i].st_dev && seen[k].st_ino == seen[i].st_ino) {
                    options_detail::name_argument(how.program, texts::common::same_file_twice, paths[i]);
                    created[i] = false;
                    return refuse(i);
                }
            }
        }
        bool files = false;
        for (std::size_t i = 1; i < outputs::size; ++i) {
            files = files || fds[i] >= 0;
        }
        if (const std::size_t unready = prepare(fds, std::make_index_sequence<outputs::size>());
            unready < outputs::size) {
            options_detail::name_argument(how.program, texts::common::cannot_open, paths[unready],
                                          std::strerror(errno));
            return refuse(outputs::size);
        }
        if (files && how.records_streams && !keep_streams()) {
            std::fprintf(stderr, texts::common::no_memory_for_record, how.program);
            return refuse(outputs::size);
        }
        for (std::size_t i = 1; i < outputs::size; ++i) {
            if (fds[i] >= 0 && S_ISREG(seen[i].st_mode) && ftruncate(fds[i], 0) != 0) {
                options_detail::name_argument(how.program, texts::common::cannot_open, paths[i], std::strerror(errno));
                give_back_streams();
                return refuse(outputs::size);
            }
        }
        begin_files(fds, paths);
        recorded_ = files;
        any_ = files || draw_fd >= 0;
        if (any_) {
            active_session() = this;
            signals::install(end_by_signal);
        }
        return true;
    }

    bool active() const { return any_; }
    // How the pictures are drawn, when they are.
    const style& drawing() const { return std::get<pictures_output>(outputs_.each).drawn(); }
    bool recorded() const { return recorded_; }
    // Where a reader writes the input it consumes; null when it is not kept.
    std::FILE* input_copy() const { return recorded_ && how_.records_streams ? in_.stream() : nullptr; }

    void allocated(const void* address)
    {
        if (any_) {
            recorder_.allocated(address);
        }
    }
    void freed(const void* address)
    {
        if (any_) {
            recorder_.freed(address);
        }
    }
    void ended(const void* address)
    {
        if (any_) {
            recorder_.ended(address);
        }
    }
    void allocation_failed()
    {
        if (any_) {
            recorder_.allocation_failed();
        }
    }
    recorder& records() { return recorder_; }

    // A step; not drawn when `drawn` is false (the teardown of chain_demo).
    // `drawn_caption`, when given, is the caption as the pictures write it,
    // in their encoding (see drawing()).
    void step(const shape& type, const char* caption, const root* roots, std::size_t count, bool drawn = true,
              const char* drawn_caption = nullptr)
    {
        if (!any_) {
            return;
        }
        if (!drawn && !recorded_) {
            return;
        }
        signals::install(end_by_signal);
        std::get<pictures_output>(outputs_.each).caption_as(drawn_caption);
        step_drawn_ = drawn;
        recorder_.step(type, caption, roots, count, *this);
        step_drawn_ = true;
        restart_streams();
        say_failures();
    }
    // For the recorder: the step to the outputs.
    void step(const ::record::step& s)
    {
        outputs_.steps(s, step_drawn_, true, std::make_index_sequence<outputs::size>());
        ::record::step with = s;
        take_streams(with.received);
        outputs_.steps(with, step_drawn_, false, std::make_index_sequence<outputs::size>());
    }
    void end(const ::record::end& e) { outputs_.ends(e, in_signal_, std::make_index_sequence<outputs::size>()); }

    // Ends the record of a run that exits with `status`. Returns the status,
    // or 1 when the trace or the page could not be written in full.
    int finish(int status)
    {
        if (!any_ || signals::ending != 0) {
            return status;
        }
        signals::ending = 1;
        streams received{};
        take_streams(received);
        if (streams_lost()) {
            recorder_.lose();
        }
        recorder_.end(*this, ending::exited, status, 0, received);
        give_back_streams();
        say_failures();
        const bool failed = outputs_.any_failed(std::make_index_sequence<outputs::size>()) ||
                            recorder_.out_of_memory() || streams_lost();
        return failed && recorded_ ? 1 : status;
    }

    // Ends the record of a run that the signal `signal` ends: signal-safe.
    void finish_by_signal(int signal)
    {
        if (!any_) {
            return;
        }
        in_signal_ = true;
        if (streams_lost()) {
            recorder_.lose();
        }
        streams received{};
        if (how_.records_streams && recorded_) {
            received = {true,
                        in_utf8(out_, how_.out, out_utf8_),
                        in_utf8(err_, how_.err, err_utf8_),
                        how_.reads_input,
                        {in_.data(), in_.size()}};
        }
        recorder_.end(*this, ending::signalled, 0, signal, received);
    }

    // A step that the program makes inside its own handler of `signal`,
    // before the end: elem_demo's.
    void step_before_end(void (*made)(int signal)) { before_end_ = made; }

private:
    static session*& active_session() { return current_; }
    static void end_by_signal(int signal)
    {
        session* s = current_;
        if (s == nullptr) {
            return;
        }
        if (s->before_end_ != nullptr) {
            s->before_end_(signal);
        }
        s->finish_by_signal(signal);
    }

    // Each file output gets what it needs; the first that cannot, or size.
    template <std::size_t... I> std::size_t prepare(const int (&fds)[outputs::size], std::index_sequence<I...> /*each*/)
    {
        std::size_t unready = outputs::size;
        // cppcheck-suppress knownConditionTrueFalse ; it changes within the fold
        ((unready == outputs::size && I != pictures_output && fds[I] >= 0 && !prepared(std::get<I>(outputs_.each))
              ? void(unready = I)
              : void()),
         ...);
        return unready;
    }
    // What an output needs before its file is truncated, if it has a prepare().
    template <class O> static auto prepared(O& o) -> decltype(o.prepare()) { return o.prepare(); }
    template <class O, class... None> static bool prepared(O& /*o*/, None... /*none*/) { return true; }

    void begin_files(const int (&fds)[outputs::size], const char* const (&paths)[outputs::size])
    {
        if (fds[trace_output] >= 0) {
            std::get<trace_output>(outputs_.each).begin(fds[trace_output], paths[trace_output], how_.program);
            outputs_.active[trace_output] = true;
        }
        if (fds[page_output] >= 0) {
            std::get<page_output>(outputs_.each).begin(fds[page_output], paths[page_output], how_.program);
            outputs_.active[page_output] = true;
        }
    }

    bool keep_streams()
    {
        if (!out_.install(stdout, STDOUT_FILENO, buffering_of_output(STDOUT_FILENO))) {
            return false;
        }
        if (!err_.install(stderr, STDERR_FILENO, _IONBF) || (how_.reads_input && !in_.open_stream())) {
            give_back_streams();
            return false;
        }
        kept_ = true;
        return true;
    }

    void take_streams(streams& received)
    {
        if (!kept_) {
            return;
        }
        std::fflush(stdout);
        received = {true,
                    in_utf8(out_, how_.out, out_utf8_),
                    in_utf8(err_, how_.err, err_utf8_),
                    how_.reads_input,
                    {in_.data(), in_.size()}};
    }

    // What a standard stream received, in UTF-8: decoded into `utf8` when
    // the program writes it in ISO-8859-2, else as it is.
    static text in_utf8(tee& stream, encoding written, kept& utf8)
    {
        if (written != encoding::latin2) {
            return {stream.copy().data(), stream.copy().size()};
        }
        utf8.clear();
        polish::from_latin2(stream.copy().data(), stream.copy().size(),
                            [&utf8](const char* bytes, std::size_t n) { utf8.add(bytes, n); });
        return {utf8.data(), utf8.size()};
    }

    void restart_streams()
    {
        if (kept_) {
            out_.copy().clear();
            err_.copy().clear();
            in_.clear();
        }
    }

    bool streams_lost() const
    {
        return kept_ && (out_.lost() || err_.lost() || in_.lost() || err_utf8_.lost() || out_utf8_.lost());
    }

    void give_back_streams() noexcept
    {
        out_.uninstall(stdout);
        err_.uninstall(stderr);
    }

    // Says each failure once, as it is found.
    void say_failures()
    {
        say_file<trace_output>();
        say_file<page_output>();
        if ((recorder_.out_of_memory() || streams_lost()) && !memory_said_) {
            memory_said_ = true;
            std::fprintf(stderr, texts::common::no_memory_for_record, how_.program);
        }
    }
    template <std::size_t I> void say_file()
    {
        auto& o = std::get<I>(outputs_.each);
        if (outputs_.active[I] && o.failed() && !said_[I]) {
            said_[I] = true;
            if (o.error() == ENOMEM) {
                if (!memory_said_) {
                    memory_said_ = true;
                    std::fprintf(stderr, texts::common::no_memory_for_record, how_.program);
                }
                return;
            }
            options_detail::name_argument(how_.program, texts::common::write_error_in_file, o.path(),
                                          std::strerror(o.error()));
        }
    }

    inline static session* current_ = nullptr;

    settings how_{};
    void (*before_end_)(int signal) = nullptr;
    recorder recorder_;
    outputs outputs_;
    tee out_;
    tee err_;
    kept in_;
    kept err_utf8_;
    kept out_utf8_;
    bool kept_ = false;
    bool any_ = false;
    bool recorded_ = false;
    bool step_drawn_ = true;
    volatile bool in_signal_ = false;
    bool said_[outputs::size]{};
    bool memory_said_ = false;
};

// NOLINTEND(cppcoreguidelines-pro-bounds-constant-array-index)

}  // namespace record

#endif
