// The library lists-record: the entry points of lists/record.h for a
// program of a user's own. The outputs are chosen by the environment at the
// first step (LISTS_DRAW, LISTS_TRACE=FILE, LISTS_PAGE=FILE); with none of
// them set, every later step is one test of a flag. The end of the run is
// written at exit (on_exit, which gives the status) or by a signal that ends
// it (signals.h). Compiled without exceptions and RTTI: a C program links it
// with cc alone.

#include "lists/record.h"
#include "charset.h"
#include "session.h"

#include <errno.h>
#include <unistd.h>

#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

enum class state : unsigned char { unknown, off, on };
state now = state::unknown;

// The session, never destroyed: the end is written by on_exit, and a step
// that a later exit handler makes must still find it.
union holder {
    record::session run;
    constexpr holder() : run() {}
    ~holder() {}
    holder(const holder&) = delete;
    holder& operator=(const holder&) = delete;
    holder(holder&&) = delete;
    holder& operator=(holder&&) = delete;
};
holder held;

record::session& run()
{
    return held.run;  // NOLINT(cppcoreguidelines-pro-type-union-access): the one member, constructed at start
}

void at_exit(int status, void* /*unused*/)
{
    run().finish(status);
}

const char* program_name()
{
    const char* name = program_invocation_short_name;
    return name != nullptr && *name != '\0' ? name : texts::common::unnamed_program;
}

const char* file_of(const char* variable)
{
    const char* value = std::getenv(variable);
    return value != nullptr && *value != '\0' ? value : nullptr;
}

void start()
{
    now = state::off;
    const bool draw = std::getenv("LISTS_DRAW") != nullptr;
    const char* const paths[record::outputs::size] = {nullptr, file_of("LISTS_TRACE"), file_of("LISTS_PAGE")};
    if (!draw && paths[record::trace_output] == nullptr && paths[record::page_output] == nullptr) {
        return;
    }
    record::style drawn{};
    if (draw) {
        // As the programs narrate: UTF-8 on a terminal of a UTF-8 locale,
        // ISO-8859-2 into files and pipes, ASCII letters on other terminals;
        // the locale read from its name alone, which allocates nothing.
        drawn = record::style_for(narration_encoding(STDERR_FILENO, charset_detail::by_name),
                                  record::width_of(STDERR_FILENO));
    }
    const record::session::settings how{program_name(), false,          false,
                                        encoding::utf8, encoding::utf8, {"LISTS_DRAW", "LISTS_TRACE", "LISTS_PAGE"}};
    if (!run().open(how, draw ? STDERR_FILENO : -1, drawn, paths)) {
        return;  // said; the program runs on without recording
    }
    on_exit(at_exit, nullptr);
    now = state::on;
}

// A record type that LISTS_TYPE describes, read by its offsets.
struct by_offsets {
    lists_type type;

    static const void* next(const void* r, const void* context)
    {
        const auto* self = static_cast<const by_offsets*>(context);
        const void* following = nullptr;
        std::memcpy(&following, static_cast<const char*>(r) + self->type.link, sizeof following);
        return following;
    }

    template <class T> static T loaded(const char* at)
    {
        T v{};
        std::memcpy(&v, at, sizeof v);
        return v;
    }

    static void read(const void* r, const void* context, record::reading& into)
    {
        const auto* self = static_cast<const by_offsets*>(context);
        const char* at = static_cast<const char*>(r) + self->type.value;
        const std::size_t size = self->type.size;
        switch (self->type.kind) {
        case LISTS_SIGNED:
            into.signed_value = size == 1   ? loaded<signed char>(at)
                                : size == 2 ? loaded<short>(at)
                                : size == 4 ? loaded<int>(at)
                                            : loaded<long long>(at);
            break;
        case LISTS_UNSIGNED:
            into.unsigned_value = size == 1   ? loaded<unsigned char>(at)
                                  : size == 2 ? loaded<unsigned short>(at)
                                  : size == 4 ? loaded<unsigned>(at)
                                              : loaded<unsigned long long>(at);
            break;
        case LISTS_FLOATING:
            into.single = size == sizeof(float);
            into.floating_value = into.single ? static_cast<double>(loaded<float>(at)) : loaded<double>(at);
            break;
        case LISTS_TEXT:
            // A pointer (of size 0: lists/record.h), or a char array of its size.
            if (size == 0) {
                into.text_value = loaded<const char*>(at);
            } else {
                into.text_value = at;
                into.text_size = size;
            }
            break;
        default:
            into.empty = true;
            break;
        }
    }
};

record::value_kind kind_of(int kind)
{
    switch (kind) {
    case LISTS_SIGNED:
        return record::value_kind::signed_integer;
    case LISTS_UNSIGNED:
        return record::value_kind::unsigned_integer;
    case LISTS_FLOATING:
        return record::value_kind::floating;
    case LISTS_TEXT:
        return record::value_kind::text;
    default:
        return record::value_kind::none;
    }
}

// A type that the C++ forms describe by functions.
struct by_functions {
    const lists_shape_* shape;

    static const void* next(const void* r, const void* context)
    {
        const auto* self = static_cast<const by_functions*>(context);
        return self->shape->next != nullptr ? self->shape->next(r, self->shape->context) : nullptr;
    }
    static void read(const void* r, const void* context, record::reading& into)
    {
        const auto* self = static_cast<const by_functions*>(context);
        lists_reading_ got{0, 0, 0, 0, 0, nullptr, static_cast<size_t>(-1)};
        if (self->shape->read != nullptr) {
            self->shape->read(r, self->shape->context, &got);
        }
        into.empty = got.empty != 0;
        into.signed_value = got.signed_value;
        into.unsigned_value = got.unsigned_value;
        into.floating_value = got.floating_value;
        into.single = got.single != 0;
        into.text_value = got.text_value;
        into.text_size = got.text_size;
    }
};

bool recording()
{
    if (now == state::unknown) {
        start();
    }
    return now == state::on;
}

}  // namespace

extern "C" void lists_step(struct lists_type type, const char* caption, ...)
{
    if (now == state::off || !recording()) {
        return;
    }
    record::root roots[record::name_limit];
    std::size_t n = 0;
    va_list names;
    va_start(names, caption);
    for (;;) {
        const char* name = va_arg(names, const char*);
        if (name == nullptr) {
            break;
        }
        const void* at = va_arg(names, const void*);
        if (n < record::name_limit) {
            // NOLINTNEXTLINE(cppcoreguidelines-pro-bounds-constant-array-index): n < name_limit
            roots[n++] = record::root{name, at};
        }
    }
    va_end(names);
    const by_offsets described{type};
    const record::shape shape{by_offsets::next, by_offsets::read, &described, kind_of(type.kind),
                              type.name != nullptr ? type.name : ""};
    run().step(shape, caption, roots, n);
}

extern "C" void lists_step_shaped_(const struct lists_shape_* shape, const char* caption, const char* const* names,
                                   const void* const* records, size_t count)
{
    if (now == state::off || !recording()) {
        return;
    }
    record::root roots[record::name_limit];
    const std::size_t n = count < record::name_limit ? count : record::name_limit;
    // cppcheck-suppress knownConditionTrueFalse ; count comes from the caller
    for (std::size_t i = 0; i < n; ++i) {
        // NOLINTNEXTLINE(cppcoreguidelines-pro-bounds-constant-array-index): i < n
        roots[i] = record::root{names[i], records[i]};
    }
    const by_functions described{shape};
    const record::shape s{by_functions::next, by_functions::read, &described, kind_of(shape->kind),
                          shape->name != nullptr ? shape->name : ""};
    run().step(s, caption, roots, n);
}

extern "C" void lists_freed(const void* record)
{
    if (now == state::on) {
        run().freed(record);
    }
}
