#ifndef RECORD_LEGACY_PAGE_H
#define RECORD_LEGACY_PAGE_H

// The page of a run as common/page.h writes it, fed from the model of
// model.h, with the members of every output. Its end gathers the page in
// memory streams, which no signal handler may use: a run ended by a signal
// leaves this page unfinished (signal_safe is false).

#include "memory.h"
#include "model.h"
#include "page_v1.h"
#include "run_model.h"

#include <cstdlib>
#include <cstring>

namespace record {

class legacy_page {
public:
    static constexpr bool signal_safe = false;

    // Gets what the output needs before its file is truncated; false, with
    // errno set, when it cannot.
    bool prepare() { return writer_.prepare(); }

    void begin(int fd, const char* path, const char* program) { ok_ = writer_.adopt(fd, path), writer_.begin(program); }

    void step(const ::record::step& s)
    {
        if (!ok_) {
            return;
        }
        char caption[caption_bytes + 1];
        std::memcpy(caption, s.caption.data, s.caption.size);
        caption[s.caption.size] = '\0';
        // The list is named by the step's first name, or by the one before.
        if (s.name_count > 0) {
            std::memcpy(label_, s.names[0].called.data, s.names[0].called.size);
            label_[s.names[0].called.size] = '\0';
        }
        if (!convert(s.reached, reached_) || !convert(s.unreachable, unreachable_) || !freed_.reserve(s.released_count + 1)) {
            return;
        }
        for (std::size_t i = 0; i < s.released_count; ++i) {
            freed_.at(i) = static_cast<int>(s.released[i].id);
        }
        const run_model::step old{static_cast<int>(s.number),
                                  caption,
                                  label_,
                                  {reached_.data(), s.reached.count},
                                  {unreachable_.data(), s.unreachable.count},
                                  freed_.data(),
                                  s.released_count,
                                  s.allocation_failed,
                                  {s.received.out.data, s.received.out.size},
                                  {s.received.err.data, s.received.err.size},
                                  {s.received.in.data, s.received.in.size},
                                  s.received.reads_input};
        writer_.step(old);
    }

    void end(const ::record::end& e)
    {
        if (!ok_) {
            return;
        }
        if (!convert(e.allocated, reached_)) {
            return;
        }
        const run_model::end old{e.how == ending::exited ? e.status : -1,
                                 e.how == ending::exited ? 0 : e.signal,
                                 {reached_.data(), e.allocated.count},
                                 e.reachable,
                                 static_cast<int>(e.freed),
                                 {e.received.out.data, e.received.out.size},
                                 {e.received.err.data, e.received.err.size},
                                 {e.received.in.data, e.received.in.size},
                                 e.received.reads_input};
        writer_.end(old);
    }

    bool failed() const { return writer_.failed(); }
    int error() const { return writer_.error(); }
    const char* path() const { return writer_.path(); }

private:
    static bool convert(const records& from, table<run_model::record>& into)
    {
        if (!into.reserve(from.count + 1)) {
            return false;
        }
        for (std::size_t i = 0; i < from.count; ++i) {
            const record& r = from.first[i];
            char digits[value_bytes + 1];
            std::memcpy(digits, r.held.shown.data, r.held.shown.size);
            digits[r.held.shown.size] = '\0';
            into.at(i) = run_model::record{static_cast<int>(r.id), static_cast<int>(std::strtol(digits, nullptr, 10)),
                                           r.empty, static_cast<int>(r.next)};
        }
        return true;
    }

    page_writer writer_;
    table<run_model::record> reached_;
    table<run_model::record> unreachable_;
    table<int> freed_;
    char label_[name_bytes + 1] = "";
    bool ok_ = false;
};

}  // namespace record

#endif
