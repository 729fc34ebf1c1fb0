#ifndef COMPARE_TRACE_FILE_H
#define COMPARE_TRACE_FILE_H

// A trace of format version 2 (lists-trace(5)) read whole into what
// lists-compare compares: each step's lists by position and value, not by
// the ids of its records, which may differ between two runs of the same
// program. A file that is not such a trace is refused with the number of
// the line that says so.

#include "common_texts.h"
#include "texts.h"

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace compare {

using json = nlohmann::json;

// Why a file is not a trace that lists-compare reads, at which line (0 for
// the file as a whole).
struct not_a_trace : std::runtime_error {
    std::size_t line;
    not_a_trace(std::size_t at, const std::string& why) : std::runtime_error(why), line(at) {}
};

// A chain of records in link order: what each shows (its value as JSON, or
// "pusty" for a record without value or a node that holds none), and where
// the last one links: 0 for NULL, else the number of a record of the step
// drawn before it (a cycle, or a link into an earlier list), -1 for a record
// that the step does not hold.
struct chain {
    std::vector<std::string> values;
    std::vector<std::string> pictured;  // what each box shows: the value as the programs draw it, "" when empty
    long end = 0;
    bool operator==(const chain& other) const { return values == other.values && end == other.end; }
    bool operator!=(const chain& other) const { return !(*this == other); }
};

// A named pointer of a step: 0 for NULL, else the number of its record.
struct name {
    std::string text;
    long record = 0;
};

// The streams that a step or the end holds, where the trace records them.
struct streams {
    std::optional<std::string> out;
    std::optional<std::string> err;
    std::optional<std::string> in;
};

struct step {
    std::size_t line = 0;
    long number = 0;
    std::string caption;
    std::string value_type;
    std::vector<name> names;
    std::vector<chain> lists;        // a record's number counts the records of these, from 1, in order
    std::vector<chain> unreachable;  // numbered on after the lists
    std::vector<std::string> freed;  // what the records freed showed when last met, in the order given
    bool allocation_failed = false;
    bool cut = false;
    streams kept;
};

struct allocated {
    std::string value;
    bool reachable;
    bool operator<(const allocated& other) const
    {
        return value != other.value ? value < other.value : reachable < other.reachable;
    }
    bool operator==(const allocated& other) const { return value == other.value && reachable == other.reachable; }
};

struct end {
    std::size_t line = 0;
    std::optional<long> status;
    std::optional<long> signal;
    bool complete = true;
    std::vector<allocated> still;  // in the order of the ids
    long freed = 0;
    streams kept;
};

struct trace {
    std::string program;
    std::vector<step> steps;
    std::optional<end> ending;  // none for a run that ended without its end (_exit, SIGKILL)
};

namespace detail {

namespace text = texts::lists_compare;
using texts::lists_compare::filled;

inline std::string field_named(const char* key)
{
    return filled(text::field, {key});
}

inline const json& field(const json& object, const char* key, std::size_t line)
{
    const auto found = object.find(key);
    if (found == object.end()) {
        throw not_a_trace(line, filled(text::no_field, {key}));
    }
    return *found;
}

inline void wrong(const char* key, const char* should, std::size_t line)
{
    throw not_a_trace(line, filled(text::field_should_be, {field_named(key), should}));
}

inline const std::string& text_field(const json& object, const char* key, std::size_t line)
{
    const json& value = field(object, key, line);
    if (!value.is_string()) {
        wrong(key, text::a_text, line);
    }
    return value.get_ref<const std::string&>();
}

inline bool flag(const json& object, const char* key, std::size_t line)
{
    const json& value = field(object, key, line);
    if (!value.is_boolean()) {
        wrong(key, text::a_flag, line);
    }
    return value.get<bool>();
}

inline const json& array(const json& object, const char* key, std::size_t line)
{
    const json& value = field(object, key, line);
    if (!value.is_array()) {
        wrong(key, text::an_array, line);
    }
    return value;
}

// An id, or 0 for null where null may stand.
inline long id(const json& value, const char* key, std::size_t line, bool null_allowed)
{
    if (null_allowed && value.is_null()) {
        return 0;
    }
    if (!value.is_number_integer() || value.get<long long>() < 1) {
        wrong(key, null_allowed ? text::a_record_number_or_null : text::a_record_number, line);
    }
    return static_cast<long>(value.get<long long>());
}

inline std::optional<long> integer_or_null(const json& object, const char* key, std::size_t line)
{
    const json& value = field(object, key, line);
    if (value.is_null()) {
        return std::nullopt;
    }
    if (!value.is_number_integer()) {
        wrong(key, text::an_integer_or_null, line);
    }
    return static_cast<long>(value.get<long long>());
}

// What a record shows: its value as compact JSON (as UTF-8), or "pusty".
// In ASCII alone when `ascii`, with \\u escapes in strings.
inline bool& ascii_values()
{
    static bool ascii = false;
    return ascii;
}

// What a picture shows of a record's value: a string as it is, a null
// one as NULL, a number as the trace writes it; "" for an empty record.
inline std::string pictured(const json& record, std::size_t line)
{
    const json& value = field(record, "value", line);
    if (flag(record, "empty", line)) {
        return "";
    }
    if (value.is_string()) {
        return value.get<std::string>();
    }
    return value.is_null() ? "NULL" : value.dump();
}

inline std::string shown(const json& record, std::size_t line)
{
    if (flag(record, "empty", line)) {
        field(record, "value", line);
        return texts::common::empty_value.utf8.data();
    }
    return field(record, "value", line).dump(-1, ' ', ascii_values(), json::error_handler_t::replace);
}

struct record {
    long id;
    long next;
    std::string value;
    std::string pictured;
};

inline std::vector<record> records(const json& object, const char* key, std::size_t line)
{
    std::vector<record> found;
    const json& all = array(object, key, line);
    found.reserve(all.size());
    for (const json& r : all) {
        if (!r.is_object()) {
            wrong(key, text::an_array_of_records, line);
        }
        found.push_back({id(field(r, "id", line), "id", line, false), id(field(r, "next", line), "next", line, true),
                         shown(r, line), pictured(r, line)});
    }
    return found;
}

inline streams kept_streams(const json& object, std::size_t line)
{
    streams s;
    for (auto [key, into] : {std::pair{"stdout", &s.out}, std::pair{"stderr", &s.err}, std::pair{"stdin", &s.in}}) {
        if (object.contains(key)) {
            *into = text_field(object, key, line);
        }
    }
    return s;
}

// Puts the records of a step into its lists: a list starts at each name
// whose record no earlier name reaches, and goes on along the links to NULL
// or to a record drawn before. `last_met` keeps what each id showed, for the
// records freed later.
inline void into_lists(step& s, const json& object, std::unordered_map<long, std::string>& last_met)
{
    const std::size_t line = s.line;
    const std::vector<record> reached = records(object, "records", line);
    std::unordered_map<long, std::size_t> index;  // id -> place in reached
    index.reserve(reached.size());
    for (std::size_t i = 0; i < reached.size(); ++i) {
        if (!index.emplace(reached[i].id, i).second) {
            throw not_a_trace(line, filled(text::record_twice, {std::to_string(reached[i].id)}));
        }
    }
    std::unordered_map<long, long> number;  // id -> its number in the step
    long drawn = 0;
    for (const json& n : array(object, "names", line)) {
        if (!n.is_object()) {
            wrong("names", text::an_array_of_names, line);
        }
        const long target = id(field(n, "id", line), "id", line, true);
        s.names.push_back({text_field(n, "name", line), 0});
        if (target == 0) {
            continue;
        }
        if (index.count(target) == 0) {
            throw not_a_trace(line, filled(text::name_to_nowhere, {s.names.back().text, std::to_string(target)}));
        }
        if (number.count(target) == 0) {
            chain c;
            for (long at_id = target;;) {
                const record& r = reached[index.at(at_id)];
                number.emplace(at_id, ++drawn);
                c.values.push_back(r.value);
                c.pictured.push_back(r.pictured);
                if (r.next == 0) {
                    break;
                }
                if (index.count(r.next) == 0) {
                    throw not_a_trace(line,
                                      filled(text::link_to_nowhere, {std::to_string(at_id), std::to_string(r.next)}));
                }
                if (const auto before = number.find(r.next); before != number.end()) {
                    c.end = before->second;
                    break;
                }
                at_id = r.next;
            }
            s.lists.push_back(std::move(c));
        }
        s.names.back().record = number.at(target);
    }
    if (static_cast<std::size_t>(drawn) != reached.size()) {
        for (const record& r : reached) {
            if (number.count(r.id) == 0) {
                throw not_a_trace(line, filled(text::record_unreached, {std::to_string(r.id)}));
            }
        }
    }
    // The unreachable records, chain after chain: a chain goes on while each
    // links to the one after it.
    const std::vector<record> lost = records(object, "unreachable", line);
    for (std::size_t i = 0; i < lost.size(); ++i) {
        if (number.count(lost[i].id) != 0) {
            throw not_a_trace(line, filled(text::record_reached_and_unreachable, {std::to_string(lost[i].id)}));
        }
        if (i == 0 || lost[i - 1].next != lost[i].id) {
            s.unreachable.emplace_back();
        }
        number.emplace(lost[i].id, ++drawn);
        s.unreachable.back().values.push_back(lost[i].value);
        s.unreachable.back().pictured.push_back(lost[i].pictured);
        if (i + 1 == lost.size() || lost[i].next != lost[i + 1].id) {
            const long next = lost[i].next;
            const auto known = number.find(next);
            s.unreachable.back().end = next == 0 ? 0 : known != number.end() ? known->second : -1;
        }
    }
    for (const std::vector<record>* all : {&reached, &lost}) {
        for (const record& r : *all) {
            last_met[r.id] = r.value;
        }
    }
    for (const json& freed : array(object, "freed", line)) {
        const long gone = id(freed, "freed", line, false);
        const auto known = last_met.find(gone);
        s.freed.push_back(known != last_met.end() ? known->second : "?");
    }
}

inline step read_step(const json& object, std::size_t line, long expected,
                      std::unordered_map<long, std::string>& last_met)
{
    step s;
    s.line = line;
    const json& number = field(object, "step", line);
    if (!number.is_number_integer() || number.get<long long>() != expected) {
        throw not_a_trace(line, filled(text::step_number_differs, {std::to_string(expected), number.dump()}));
    }
    s.number = expected;
    s.caption = text_field(object, "caption", line);
    s.value_type = text_field(object, "value_type", line);
    into_lists(s, object, last_met);
    s.allocation_failed = flag(object, "allocation_failed", line);
    s.cut = flag(object, "cut", line);
    s.kept = kept_streams(object, line);
    return s;
}

inline end read_end(const json& object, std::size_t line)
{
    end e;
    e.line = line;
    e.status = integer_or_null(object, "status", line);
    e.signal = integer_or_null(object, "signal", line);
    e.complete = flag(object, "complete", line);
    for (const json& r : array(object, "allocated", line)) {
        if (!r.is_object()) {
            wrong("allocated", text::an_array_of_records, line);
        }
        id(field(r, "id", line), "id", line, false);
        e.still.push_back({shown(r, line), flag(r, "reachable", line)});
    }
    const json& freed = field(object, "freed", line);
    if (!freed.is_number_integer() || freed.get<long long>() < 0) {
        wrong("freed", text::a_number_of_records, line);
    }
    e.freed = static_cast<long>(freed.get<long long>());
    e.kept = kept_streams(object, line);
    return e;
}

}  // namespace detail

// The one version of the format that this reads.
constexpr int format_version = 2;

// The lines of a file, or the errno of why it cannot be read.
struct file_text {
    std::string text;
    int error = 0;
    bool opened = false;  // whether the error is one of reading
};

inline file_text read_whole(const std::string& path)
{
    file_text f;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        f.error = errno;
        return f;
    }
    f.opened = true;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            f.error = errno;
            break;
        }
        if (n == 0) {
            break;
        }
        f.text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return f;
}

// Reads the trace of `text`; throws not_a_trace when it is not one of the
// version read. Values are shown in ASCII alone when `ascii`.
inline trace parse(const std::string& text, bool ascii)
{
    detail::ascii_values() = ascii;
    trace t;
    std::unordered_map<long, std::string> last_met;
    std::size_t line = 0;
    bool started = false;
    for (std::size_t from = 0; from < text.size();) {
        std::size_t to = text.find('\n', from);
        if (to == std::string::npos) {
            to = text.size();
        }
        ++line;
        const char* const first = text.data() + from;
        const char* const last = text.data() + to;
        from = to + 1;
        if (t.ending) {
            throw not_a_trace(line, texts::lists_compare::line_after_end);
        }
        json object;
        try {
            object = json::parse(first, last);
        } catch (const json::parse_error& e) {
            throw not_a_trace(line,
                              texts::lists_compare::filled(texts::lists_compare::not_json, {std::to_string(e.byte)}));
        }
        if (!object.is_object()) {
            throw not_a_trace(line, texts::lists_compare::not_an_object);
        }
        const std::string& type = detail::text_field(object, "type", line);
        if (!started) {
            const auto format = object.find("format");
            if (type != "run" || format == object.end() || *format != "lists-trace") {
                throw not_a_trace(line, texts::lists_compare::not_a_header);
            }
            const json& version = detail::field(object, "version", line);
            if (version != format_version) {
                throw not_a_trace(line, texts::lists_compare::filled(texts::lists_compare::other_version,
                                                                     {version.dump(), std::to_string(format_version)}));
            }
            t.program = detail::text_field(object, "program", line);
            started = true;
        } else if (type == "step") {
            t.steps.push_back(detail::read_step(object, line, static_cast<long>(t.steps.size()) + 1, last_met));
        } else if (type == "end") {
            t.ending = detail::read_end(object, line);
        } else {
            throw not_a_trace(line, texts::lists_compare::filled(texts::lists_compare::unknown_line, {type}));
        }
    }
    if (!started) {
        throw not_a_trace(1, texts::lists_compare::empty_file);
    }
    return t;
}

}  // namespace compare

#endif
