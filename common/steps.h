#ifndef COMMON_STEPS_H
#define COMMON_STEPS_H

// The steps of a run, one model for what the options ask of them: the
// pictures of --draw, the trace of --trace and the page of --page. A program
// says each step with the records it holds; the records get ids in the order
// of their allocation, and the step takes with it what the standard streams
// received since the step before. The streams of a run are those without the
// options, byte for byte. Allocates nothing of its own.

#include "draw.h"
#include "options.h"
#include "page.h"
#include "run_model.h"
#include "streams.h"
#include "trace.h"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>

// What a step shows: the chain from the record that main holds, and the
// records that are still allocated but that nothing reaches any more.
template <class Record> struct held {
    draw::chain<Record> reached;
    draw::chain<Record> unreachable{nullptr, nullptr, nullptr};
};

// The caption of a step: a text, or a value within text, made into one
// text only when a picture or the record of the run needs it.
struct caption {
    const char* before;
    bool with_value = false;
    int value = 0;
    const char* after = "";

    // cppcheck-suppress noExplicitConstructor ; a caption is its text
    caption(const char* text) : before(text) {}  // NOLINT(google-explicit-constructor)
    caption(const char* text, int v, const char* rest = "") : before(text), with_value(true), value(v), after(rest) {}
};

class steps {
public:
    steps() = default;
    ~steps() { give_back_streams(); }
    steps(const steps&) = delete;
    steps& operator=(const steps&) = delete;
    steps(steps&&) = delete;
    steps& operator=(steps&&) = delete;

    // Writes the bytes that standard error received, in the encoding they
    // were written in, to a stream in their UTF-8 spelling.
    using decoder = void (*)(const char* bytes, std::size_t size, std::FILE* utf8);

    struct settings {
        const char* program;
        const char* label;        // the name of the record that main holds
        bool (*utf8_pictures)();  // whether pictures are drawn in box-drawing characters, asked with --draw alone
        bool reads_input;         // whether the program reads standard input
        decoder narration;        // null for a program whose standard error is ASCII
    };

    // Takes the options. With --trace or --page, opens their files and starts
    // keeping what the streams receive; a file that cannot be opened is said
    // on standard error, and false is returned before anything else happens.
    bool start(const options& given, const settings& how)
    {
        how_ = how;
        draw_ = given.draw;
        if (draw_) {
            style_ = draw::for_standard_output(how.utf8_pictures());
        }
        if (given.trace != nullptr && !trace_.open(given.trace)) {
            return cannot_open(given.trace);
        }
        if (given.page != nullptr && !page_.open(given.page)) {
            return cannot_open(given.page);
        }
        kept_ = given.trace != nullptr || given.page != nullptr;
        if (!kept_) {
            return true;
        }
        if (!out_.install(stdout, STDOUT_FILENO, streams::buffering_of_output(STDOUT_FILENO)) ||
            !err_.install(stderr, STDERR_FILENO, _IONBF) || !in_.start() || !err_utf8_.start()) {
            give_back_streams();
            std::fprintf(stderr, "%s: brak pamieci na zapis przebiegu\n", how.program);
            return false;
        }
        if (given.trace != nullptr) {
            tracing_ = true;
            trace_.begin(how.program);
        }
        if (given.page != nullptr) {
            paging_ = true;
            page_.begin(how.program);
        }
        return true;
    }

    // Whether the run is recorded, with --trace or --page.
    bool recorded() const { return kept_; }

    // Where a reader writes the input it consumes; null when it is not kept.
    std::FILE* input_copy() const { return kept_ ? in_.stream() : nullptr; }

    // A record allocated now; records that no call names get their ids when
    // a step first meets them.
    void allocated(const void* record) { id_of(record); }
    // A record released during the step that comes next.
    void freed(const void* record)
    {
        const int id = known(record);
        if (id != 0 && freed_count_ < freed_.size()) {
            slot(freed_, freed_count_++) = id;
            slot(entries_, static_cast<std::size_t>(id - 1)).address = nullptr;
            ++freed_total_;
        }
    }
    // A record that was not allocated, such as one in automatic storage,
    // ends: it leaves the account without counting as released.
    void ended(const void* record)
    {
        if (const int id = known(record); id != 0) {
            slot(entries_, static_cast<std::size_t>(id - 1)).address = nullptr;
        }
    }
    // An allocation of the step that comes next failed.
    void allocation_failed() { allocation_failed_ = true; }

    // The step after which `caption` is true. It is drawn with --draw unless
    // `drawn` is false (the teardown of chain_demo), then traced and paged.
    template <class Record> void step(const caption& said, const held<Record>& now, bool drawn = true)
    {
        if ((!draw_ || !drawn) && !kept_) {
            clear_step();
            return;
        }
        char caption[64];
        if (said.with_value) {
            std::snprintf(caption, sizeof caption, "%s%d%s", said.before, said.value, said.after);
        } else {
            std::snprintf(caption, sizeof caption, "%s", said.before);
        }
        if (draw_ && drawn) {
            picture(caption, now);
        }
        if (!kept_) {
            clear_step();
            return;
        }
        const run_model::records reached = walk(now.reached, reached_, true);
        const run_model::records unreachable = walk(now.unreachable, unreachable_, false);
        run_model::step s{
            ++number_,          caption, how_.label, reached, unreachable,     freed_.data(), freed_count_,
            allocation_failed_, {},      {},         {},      how_.reads_input};
        if (take_streams(s.out, s.err, s.in)) {
            if (tracing_) {
                trace_.step(s);
            }
            if (paging_) {
                page_.step(s);
            }
        }
        restart_streams();
        clear_step();
        say_write_failures();
    }

    // Ends the record of a run that exits with `status`: the account at exit,
    // and the streams given back. Returns the status, or 1 when the trace or
    // the page could not be written in full.
    int finish(int status) { return close(status, 0); }

    // Ends the record of a run that the signal `signal` is about to end.
    void finish_by_signal(int signal) { close(-1, signal); }

private:
    static constexpr std::size_t capacity = 64;  // records of a run, far more than a program holds

    // The element i of a table, which every caller has checked to be in it:
    // unchecked, so that the module brings no exceptions with it.
    template <class T> static T& slot(std::array<T, capacity>& table, std::size_t i) { return *(table.data() + i); }
    template <class T> static const T& slot(const std::array<T, capacity>& table, std::size_t i)
    {
        return *(table.data() + i);
    }

    struct entry {
        const void* address;  // null once released
        run_model::record last;
        bool reachable;
    };

    bool cannot_open(const char* path) const
    {
        options_detail::name_argument(how_.program, "nie moge otworzyc pliku", path, std::strerror(errno));
        return false;
    }

    template <class Record> void picture(const char* caption, const held<Record>& now) const
    {
        char line[128];
        std::snprintf(line, sizeof line, "%s:", caption);
        if (now.reached.first == nullptr && now.unreachable.first != nullptr) {
            draw::picture(style_, line, "nieosiagalne, nigdy nie zwolnione", now.unreachable, true);
        } else {
            draw::picture(style_, line, how_.label, now.reached);
        }
    }

    int known(const void* address) const
    {
        for (std::size_t i = 0; i < count_; ++i) {
            if (slot(entries_, i).address == address) {
                return static_cast<int>(i + 1);
            }
        }
        return 0;
    }

    int id_of(const void* address)
    {
        if (address == nullptr) {
            return 0;
        }
        if (const int id = known(address); id != 0) {
            return id;
        }
        if (count_ == capacity) {
            too_many_ = true;
            return 0;
        }
        slot(entries_, count_) = entry{address, {}, false};
        return static_cast<int>(++count_);
    }

    template <class Record>
    run_model::records walk(const draw::chain<Record>& c, std::array<run_model::record, capacity>& into, bool reached)
    {
        std::size_t n = 0;
        for (const Record* r = c.first; r != nullptr && n < capacity; r = c.next(*r)) {
            const draw::shown shown = c.show(*r);
            const int id = id_of(r);
            const run_model::record e{id, shown.value, shown.empty, id_of(c.next(*r))};
            if (id != 0) {
                slot(entries_, static_cast<std::size_t>(id - 1)).last = e;
                slot(entries_, static_cast<std::size_t>(id - 1)).reachable = reached;
            }
            slot(into, n++) = e;
        }
        if (c.first != nullptr && n == capacity) {
            too_many_ = true;
        }
        return {into.data(), n};
    }

    bool take_streams(run_model::text& out, run_model::text& err, run_model::text& in)
    {
        std::fflush(stdout);
        const char* bytes = nullptr;
        std::size_t size = 0;
        if (!err_.copy().take(bytes, size) || err_utf8_.stream() == nullptr) {
            return lost();
        }
        if (how_.narration != nullptr) {
            how_.narration(bytes, size, err_utf8_.stream());
        } else {
            std::fwrite(bytes, 1, size, err_utf8_.stream());
        }
        if (!out_.copy().take(out.data, out.size) || !err_utf8_.take(err.data, err.size) ||
            !in_.take(in.data, in.size) || out_.lost() || err_.lost()) {
            return lost();
        }
        return true;
    }

    bool lost()
    {
        memory_lost_ = true;
        return false;
    }

    void restart_streams()
    {
        if (!out_.copy().start() || !err_.copy().start() || !in_.start() || !err_utf8_.start()) {
            memory_lost_ = true;
        }
    }

    void clear_step()
    {
        freed_count_ = 0;
        allocation_failed_ = false;
    }

    // Says each failure of the trace and the page once, as it is found.
    void say_write_failures()
    {
        if (tracing_ && trace_.failed() && !trace_said_) {
            trace_said_ = true;
            say_failure(trace_.path(), trace_.error());
        }
        if (paging_ && page_.failed() && !page_said_) {
            page_said_ = true;
            say_failure(page_.path(), page_.error());
        }
        if ((memory_lost_ || too_many_) && !memory_said_) {
            memory_said_ = true;
            std::fprintf(stderr, "%s: %s\n", how_.program,
                         too_many_ ? "za wiele rekordow na zapis przebiegu" : "brak pamieci na zapis przebiegu");
        }
    }

    void say_failure(const char* path, int error) const
    {
        options_detail::name_argument(how_.program, "blad zapisu do pliku", path, std::strerror(error));
    }

    int close(int status, int signal)
    {
        if (!kept_) {
            return status;
        }
        std::array<run_model::record, capacity> left{};
        std::array<bool, capacity> reachable{};
        std::size_t n = 0;
        for (std::size_t i = 0; i < count_; ++i) {
            if (slot(entries_, i).address != nullptr) {
                slot(left, n) = slot(entries_, i).last;
                slot(reachable, n++) = slot(entries_, i).reachable;
            }
        }
        run_model::end e{status, signal, {left.data(), n}, reachable.data(), freed_total_, {},
                         {},     {},     how_.reads_input};
        if (!take_streams(e.out, e.err, e.in)) {
            e.out = e.err = e.in = {};
        }
        if (tracing_) {
            trace_.end(e);
        }
        if (paging_) {
            page_.end(e);
        }
        give_back_streams();
        say_write_failures();
        kept_ = false;
        const bool failed = (tracing_ && trace_.failed()) || (paging_ && page_.failed()) || memory_lost_ || too_many_;
        return failed && status >= 0 ? 1 : status;
    }

    // The standard streams are given back before the streams that stood in
    // for them are released.
    void give_back_streams() noexcept
    {
        out_.uninstall(stdout);
        err_.uninstall(stderr);
    }

    settings how_{};
    bool draw_ = false;
    draw::style style_{};
    bool kept_ = false;
    bool tracing_ = false;
    bool paging_ = false;
    trace::writer trace_;
    page_writer page_;
    streams::tee out_;
    streams::tee err_;
    streams::kept in_;
    streams::kept err_utf8_;

    std::array<entry, capacity> entries_{};
    std::size_t count_ = 0;
    std::array<run_model::record, capacity> reached_{};
    std::array<run_model::record, capacity> unreachable_{};
    std::array<int, capacity> freed_{};
    std::size_t freed_count_ = 0;
    int freed_total_ = 0;
    int number_ = 0;
    bool allocation_failed_ = false;
    bool memory_lost_ = false;
    bool too_many_ = false;
    bool trace_said_ = false;
    bool page_said_ = false;
    bool memory_said_ = false;
};

#endif
