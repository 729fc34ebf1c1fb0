#ifndef RECORD_RECORDER_H
#define RECORD_RECORDER_H

// The recorder: gives records their ids, walks the named pointers of each
// step into the model of model.h, keeps what each record held when last met
// and the account of the run, and hands every step and the end to its
// outputs. Its memory is its own (memory.h). Steps are made by the program;
// end() may run inside a signal handler and only reads plain data.

#include "memory.h"
#include "model.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace record {

// A value as a record type's reader gives it.
struct reading {
    bool empty = false;
    long long signed_value = 0;
    unsigned long long unsigned_value = 0;
    double floating_value = 0;
    bool single = false;  // a float, shown with the digits a float needs
    const char* text_value = nullptr;
    std::size_t text_size = static_cast<std::size_t>(-1);  // of a char array: at most this many bytes
};

// A record type: how to get from a record to the next, and what it holds.
struct shape {
    const void* (*next)(const void* record, const void* context);
    void (*read)(const void* record, const void* context, reading& into);
    const void* context;
    value_kind kind;
    const char* value_type;
};

// A named pointer as the program gives it.
struct root {
    const char* called;
    const void* at;
};

namespace recorder_detail {

inline std::size_t bounded_length(const char* s, std::size_t limit)
{
    std::size_t n = 0;
    // cppcheck-suppress arrayIndexOutOfBoundsCond ; it stops at the string's end
    while (n < limit && s[n] != '\0') {
        ++n;
    }
    return n;
}

// The length of `s` cut to at most `limit` bytes, at a character's start.
inline std::size_t whole_characters(const char* s, std::size_t n, std::size_t limit)
{
    if (n <= limit) {
        return n;
    }
    std::size_t cut = limit;
    while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xc0U) == 0x80U) {
        --cut;
    }
    return cut;
}

}  // namespace recorder_detail

class recorder {
public:
    recorder() = default;
    recorder(const recorder&) = delete;
    recorder& operator=(const recorder&) = delete;
    recorder(recorder&&) = delete;
    recorder& operator=(recorder&&) = delete;
    ~recorder() = default;

    // Records a step of the records of `type`: they are read now, and the
    // model handed to `to(const step&)`. `received` is what the streams got.
    template <class Outputs>
    void step(const shape& type, const char* caption, const root* roots, std::size_t root_count, Outputs& to,
              const streams& received = streams{})
    {
        busy_ = true;
        ++number_;
        reached_.clear();
        cycles_ = 0;
        bool cut = false;
        names_.clear();
        std::size_t given = root_count < name_limit ? root_count : name_limit;
        if (!names_.reserve(given)) {
            lose();
            given = 0;
        }
        for (std::size_t i = 0; i < given; ++i) {
            const root& r = roots[i];
            const char* called = r.called != nullptr ? r.called : "";
            const std::size_t n = recorder_detail::bounded_length(called, name_bytes + 4);
            names_.push(name{{called, recorder_detail::whole_characters(called, n, name_bytes)}, 0});
        }
        // Ids in the order in which the lists meet the records, list after list.
        for (std::size_t i = 0; i < names_.size(); ++i) {
            const long id = id_of(roots[i].at, true);
            if (!cut) {
                cut = !walk(type, roots[i].at, id);
            }
            names_.at(i).id = id;
        }
        meet_announced(type);
        gather_unreachable();
        // The views, now that no table grows any more.
        for (std::size_t i = 0; i < reached_.size(); ++i) {
            reached_.at(i).held = value_of(entries_.at(static_cast<std::size_t>(reached_.at(i).id - 1)));
        }
        for (std::size_t i = 0; i < unreachable_.size(); ++i) {
            unreachable_.at(i).held = value_of(entries_.at(static_cast<std::size_t>(unreachable_.at(i).id - 1)));
        }
        for (std::size_t i = 0; i < freed_now_.size(); ++i) {
            const entry& e = entries_.at(static_cast<std::size_t>(freed_now_.at(i).id - 1));
            freed_now_.at(i).held = value_of(e);
            freed_now_.at(i).empty = e.empty;
        }
        const std::size_t caption_size = recorder_detail::whole_characters(
            caption != nullptr ? caption : "",
            recorder_detail::bounded_length(caption != nullptr ? caption : "", caption_bytes + 4), caption_bytes);
        const ::record::step s{number_,
                               {caption != nullptr ? caption : "", caption_size},
                               {type.value_type, std::strlen(type.value_type)},
                               names_.data(),
                               names_.size(),
                               {reached_.data(), reached_.size()},
                               {unreachable_.data(), unreachable_.size()},
                               freed_now_.data(),
                               freed_now_.size(),
                               allocation_failed_,
                               cut,
                               received};
        if (cut) {
            cut_ = true;
        }
        last_reached_ = number_;
        freed_total_ += static_cast<long>(freed_now_.size());
        to.step(s);
        freed_now_.clear();
        allocation_failed_ = false;
        // Room for the end, so that end() needs no memory.
        if (!end_records_.reserve(entries_.size()) || !end_reachable_.reserve(entries_.size())) {
            lose();
        }
        busy_ = false;
    }

    // A record allocated now: it gets its id. The program vouches for it
    // until it says it freed: a step that no name of reaches it reads it
    // once, as unreachable.
    void allocated(const void* address)
    {
        if (const long id = id_of(address, false); id != 0) {
            entries_.at(static_cast<std::size_t>(id - 1)).announced = true;
        }
    }
    // A record released, or about to be: the next step shows it freed.
    void freed(const void* address)
    {
        const long id = known(address);
        if (id == 0) {
            return;
        }
        entry& e = entries_.at(static_cast<std::size_t>(id - 1));
        e.state = state_freed;
        if (e.seen) {
            if (!freed_now_.push(::record::freed{id, {}, false})) {
                lose();
            }
        }
    }
    // A record that was not allocated (in automatic storage) ends: it leaves
    // the account without counting as freed.
    void ended(const void* address)
    {
        if (const long id = known(address); id != 0) {
            entries_.at(static_cast<std::size_t>(id - 1)).state = state_ended;
        }
    }
    void allocation_failed() { allocation_failed_ = true; }
    // Part of the run is lost (no memory): the end says it is incomplete.
    void lose() { lost_ = true; }
    bool lost() const { return lost_ || cut_; }
    bool out_of_memory() const { return lost_; }
    long steps() const { return number_; }
    // Whether a step is being made now (an end by a signal then leaves the
    // account out, since the tables may be moving).
    bool busy() const { return busy_; }

    // Records at most this many records a step.
    void limit(std::size_t records) { limit_ = records; }

    // The end of the run: signal-safe, needs no memory.
    template <class Outputs>
    void end(Outputs& to, ending how, int status, int signal, const streams& received = streams{})
    {
        std::size_t n = 0;
        bool complete = !lost();
        if (busy_) {
            complete = false;
        } else {
            for (std::size_t i = 0; i < entries_.size(); ++i) {
                const entry& e = entries_.at(i);
                if (!e.seen || e.state != state_live) {
                    continue;
                }
                if (n >= end_records_.capacity() || n >= end_reachable_.capacity()) {
                    complete = false;
                    break;
                }
                end_records_.at(n) =
                    record{static_cast<long>(i + 1), value_of(e), e.empty, e.next, false, false, false, false};
                end_reachable_.at(n) = e.mark == last_reached_ && last_reached_ != 0;
                ++n;
            }
        }
        // The records freed during the run: those of the steps, and those
        // said freed since the last one (unless a step is adding them now).
        const long released = freed_total_ + (busy_ ? 0 : static_cast<long>(freed_now_.size()));
        const ::record::end e{how,      status,   signal,  number_, {end_records_.data(), n}, end_reachable_.data(),
                              released, complete, received};
        to.end(e);
    }

private:
    static constexpr unsigned char state_live = 0;
    static constexpr unsigned char state_freed = 1;
    static constexpr unsigned char state_ended = 2;

    struct entry {
        const void* address;
        long next;     // as last met
        long mark;     // the step that last reached it
        long chained;  // the step whose unreachable chains took it
        long pointed;  // the step in which an unreachable record pointed at it
        char shown[value_bytes];
        unsigned char shown_size;
        value_kind kind;
        unsigned char state;
        bool announced;  // said allocated by the program
        bool seen;
        bool empty;
        bool null_text;
        bool not_finite;
        bool cut;
    };
    struct slot {
        const void* address;
        long id;
    };

    static value value_of(const entry& e)
    {
        return value{e.kind, e.null_text, e.not_finite, e.cut, text{e.shown, e.shown_size}};
    }

    static std::size_t hash(const void* address)
    {
        auto bits = reinterpret_cast<std::uintptr_t>(address);  // NOLINT(cppcoreguidelines-pro-type-reinterpret-cast)
        bits ^= bits >> 17U;
        bits *= static_cast<std::uintptr_t>(0x9e3779b97f4a7c15ULL);
        bits ^= bits >> 29U;
        return bits;
    }

    // The id of a live record at `address`, 0 for none.
    long known(const void* address) const
    {
        if (address == nullptr || slot_count_ == 0) {
            return 0;
        }
        const std::size_t mask = slot_count_ - 1;
        for (std::size_t i = hash(address) & mask;; i = (i + 1) & mask) {
            const slot& s = slots_.at(i);
            if (s.address == nullptr) {
                return 0;
            }
            if (s.address == address) {
                return entries_.at(static_cast<std::size_t>(s.id - 1)).state == state_live ? s.id : 0;
            }
        }
    }

    // The slot of `address`, or the empty one where it goes.
    std::size_t place(const void* address) const
    {
        const std::size_t mask = slot_count_ - 1;
        std::size_t i = hash(address) & mask;
        while (slots_.at(i).address != nullptr && slots_.at(i).address != address) {
            i = (i + 1) & mask;
        }
        return i;
    }

    bool grow_slots()
    {
        const std::size_t wanted = slot_count_ < 512 ? 512 : slot_count_ * 2;
        // A table of a power of two of slots, in fresh pages.
        table<slot> bigger;
        if (!bigger.reserve(wanted)) {
            return false;
        }
        swap_slots(bigger, wanted);
        return true;
    }

    void swap_slots(table<slot>& bigger, std::size_t power)
    {
        // Moves the slots into `bigger`, then takes its pages.
        const std::size_t mask = power - 1;
        for (std::size_t i = 0; i < slot_count_; ++i) {
            const slot& s = slots_.at(i);
            if (s.address == nullptr) {
                continue;
            }
            std::size_t j = hash(s.address) & mask;
            while (bigger.at(j).address != nullptr) {
                j = (j + 1) & mask;
            }
            bigger.at(j) = s;
        }
        slots_.take(bigger);
        slot_count_ = power;
    }

    // The id of the record at `address`, given now when it has none; 0 for
    // NULL and when no memory is left.
    long id_of(const void* address, bool /*met*/)
    {
        if (address == nullptr) {
            return 0;
        }
        if (slot_count_ == 0 || (used_slots_ + 1) * 2 > slot_count_) {
            if (!grow_slots()) {
                lose();
                return known(address);
            }
        }
        const std::size_t i = place(address);
        slot& s = slots_.at(i);
        if (s.address == address && entries_.at(static_cast<std::size_t>(s.id - 1)).state == state_live) {
            return s.id;
        }
        entry fresh{};
        fresh.address = address;
        if (!entries_.push(fresh)) {
            lose();
            return 0;
        }
        if (s.address == nullptr) {
            ++used_slots_;
        }
        s.address = address;
        s.id = static_cast<long>(entries_.size());
        return s.id;
    }

    static void show(entry& e, const char* text, std::size_t n)
    {
        const std::size_t size = recorder_detail::whole_characters(text, n, value_bytes);
        std::memcpy(e.shown, text, size);
        e.shown_size = static_cast<unsigned char>(size);
        e.cut = size < n;
    }

    static void read_value(const shape& type, const void* address, entry& e)
    {
        reading r;
        if (type.read != nullptr) {
            type.read(address, type.context, r);
        }
        e.kind = type.kind;
        e.empty = r.empty || type.kind == value_kind::none;
        e.null_text = false;
        e.not_finite = false;
        e.cut = false;
        char digits[48];
        int n = 0;
        switch (type.kind) {
        case value_kind::signed_integer:
            n = std::snprintf(digits, sizeof digits, "%lld", r.signed_value);
            show(e, digits, static_cast<std::size_t>(n));
            break;
        case value_kind::unsigned_integer:
            n = std::snprintf(digits, sizeof digits, "%llu", r.unsigned_value);
            show(e, digits, static_cast<std::size_t>(n));
            break;
        case value_kind::floating:
            if (std::isnan(r.floating_value)) {
                e.not_finite = true;
                show(e, "NaN", 3);
            } else if (std::isinf(r.floating_value)) {
                e.not_finite = true;
                show(e, r.floating_value < 0 ? "-Infinity" : "Infinity", r.floating_value < 0 ? 9 : 8);
            } else {
                // The fewest digits that read back as the same value.
                for (int precision = r.single ? 6 : 15; precision <= 17; ++precision) {
                    n = std::snprintf(digits, sizeof digits, "%.*g", precision, r.floating_value);
                    const double back = std::strtod(digits, nullptr);
                    if (r.single ? static_cast<float>(back) == static_cast<float>(r.floating_value)
                                 : back == r.floating_value) {
                        break;
                    }
                }
                show(e, digits, static_cast<std::size_t>(n));
            }
            break;
        case value_kind::text:
            if (r.text_value == nullptr) {
                e.null_text = true;
                show(e, "NULL", 4);
            } else {
                const std::size_t most = r.text_size < value_bytes + 4 ? r.text_size : value_bytes + 4;
                show(e, r.text_value, recorder_detail::bounded_length(r.text_value, most));
                if (r.text_size > value_bytes + 4 && e.shown_size == value_bytes &&
                    recorder_detail::bounded_length(r.text_value, value_bytes + 1) > value_bytes) {
                    e.cut = true;
                }
            }
            break;
        case value_kind::none:
            e.shown_size = 0;
            break;
        }
    }

    // Walks a list from `first` (whose id is `first_id`), unless an earlier
    // list reached it. False when the step stops at its limit.
    bool walk(const shape& type, const void* first, long first_id)
    {
        if (first == nullptr || first_id == 0 || entries_.at(static_cast<std::size_t>(first_id - 1)).mark == number_) {
            return true;
        }
        const void* at = first;
        long id = first_id;
        bool starts = true;
        while (at != nullptr && id != 0) {
            if (reached_.size() >= limit_) {
                return false;
            }
            entry* e = &entries_.at(static_cast<std::size_t>(id - 1));
            e->mark = number_;
            const bool is_new = !e->seen;
            const long old_next = e->next;
            read_value(type, at, *e);
            const void* following = type.next(at, type.context);
            const long next_id = id_of(following, true);
            e = &entries_.at(static_cast<std::size_t>(id - 1));  // the table may have moved
            e->seen = true;
            e->next = next_id;
            const bool back = next_id != 0 && entries_.at(static_cast<std::size_t>(next_id - 1)).mark == number_;
            const record r{id, {}, e->empty, next_id, back, starts, is_new, !is_new && old_next != next_id};
            if (!reached_.push(r)) {
                lose();
                return true;
            }
            if (back) {
                ++cycles_;
                return true;
            }
            if (following != nullptr && next_id == 0) {
                return true;  // no memory left for its id
            }
            at = following;
            id = next_id;
            starts = false;
        }
        return true;
    }

    bool unreachable_now(const entry& e) const { return e.seen && e.state == state_live && e.mark != number_; }

    // The records met before that nothing reaches now, chain after chain.
    void gather_unreachable()
    {
        unreachable_.clear();
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            const entry& e = entries_.at(i);
            if (unreachable_now(e) && e.next != 0) {
                entries_.at(static_cast<std::size_t>(e.next - 1)).pointed = number_;
            }
        }
        for (int pass = 0; pass < 2; ++pass) {
            for (std::size_t i = 0; i < entries_.size(); ++i) {
                entry& e = entries_.at(i);
                if (!unreachable_now(e) || e.chained == number_ || (pass == 0 && e.pointed == number_)) {
                    continue;
                }
                long id = static_cast<long>(i + 1);
                bool starts = true;
                while (id != 0) {
                    entry& c = entries_.at(static_cast<std::size_t>(id - 1));
                    c.chained = number_;
                    long next = c.next;
                    bool back = false;
                    if (next != 0) {
                        const entry& n = entries_.at(static_cast<std::size_t>(next - 1));
                        if (!unreachable_now(n)) {
                            next = n.state == state_live ? next : 0;
                            // a link to a freed or reached record ends the chain here
                        }
                        back = unreachable_now(n) && n.chained == number_;
                    }
                    if (!unreachable_.push(record{id, {}, c.empty, c.next, back, starts, false, false})) {
                        lose();
                        return;
                    }
                    starts = false;
                    if (next == 0 || back || !unreachable_now(entries_.at(static_cast<std::size_t>(next - 1)))) {
                        // A link out of the chain (to a record reached now) is drawn as one back.
                        unreachable_.at(unreachable_.size() - 1).back = c.next != 0;
                        break;
                    }
                    id = next;
                }
            }
        }
    }

    // Reads the records that the program said it allocated and that no step
    // has met yet, and the records they lead to: once, as they are now.
    void meet_announced(const shape& type)
    {
        const std::size_t before = entries_.size();
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            entry* e = &entries_.at(i);
            if (e->seen || e->state != state_live || (i < before && !e->announced)) {
                continue;
            }
            const void* at = e->address;
            read_value(type, at, *e);
            const long next_id = id_of(type.next(at, type.context), true);
            e = &entries_.at(i);  // the table may have moved
            e->seen = true;
            e->next = next_id;
        }
    }

    table<entry> entries_;
    table<slot> slots_;
    std::size_t slot_count_ = 0;  // a power of two
    std::size_t used_slots_ = 0;
    table<name> names_;
    table<record> reached_;
    table<record> unreachable_;
    table<::record::freed> freed_now_;
    table<record> end_records_;
    table<bool> end_reachable_;
    std::size_t limit_ = record_limit;
    long number_ = 0;
    long last_reached_ = 0;
    long freed_total_ = 0;
    std::size_t cycles_ = 0;
    bool allocation_failed_ = false;
    bool lost_ = false;
    bool cut_ = false;
    volatile bool busy_ = false;
};

}  // namespace record

#endif
