#ifndef RECORD_MODEL_H
#define RECORD_MODEL_H

// The model of a recorded run, as the recorder hands it to its outputs (the
// pictures, the trace, the page): the steps, each with the named pointers of
// its moment, the records they reach, the records that nothing reaches any
// more and those released, and the end of the run. Views only: everything
// points into storage that the recorder keeps for the time of one call.
// Plain data, so that an output may read it inside a signal handler.

#include <cstddef>

namespace record {

// Bytes and their number; not null-terminated.
struct text {
    const char* data;
    std::size_t size;
};

// What a record's value is, as the trace writes it.
enum class value_kind : unsigned char {
    signed_integer,    // a JSON integer
    unsigned_integer,  // a JSON integer, never negative
    floating,          // a JSON number; a value that is not finite is a JSON string: "NaN", "Infinity", "-Infinity"
    text,              // a JSON string; a null pointer is JSON null
    none               // the record holds no value (an elem): JSON null
};

// A value as met: `shown` is what a picture shows ("10", "-2.5", "ala",
// "NULL" for a null text), UTF-8, at most value_bytes bytes; a longer text
// is cut and `cut` set.
inline constexpr std::size_t value_bytes = 64;
struct value {
    value_kind kind;
    bool null_text;   // a text value that is a null pointer
    bool not_finite;  // a floating value that is NaN or infinite; shown as "NaN", "Infinity" or "-Infinity"
    bool cut;         // a text longer than value_bytes, shown by its first bytes (whole characters)
    text shown;
};

// One record as a step meets it. Ids count the records in the order in
// which they were allocated (when the program says so) or first met, from 1;
// 0 stands for no record (a null link).
struct record {
    long id;
    value held;
    bool empty;         // holds no value: a node of wenzel whose value is 0, a record of kind none
    long next;          // the successor's id, 0 for none
    bool back;          // the link goes to a record drawn before in this step (a cycle, or into another list):
                        // not followed
    bool first_of_list; // the first record of a list that a name starts
    bool is_new;        // met for the first time in this step
    bool link_changed;  // met before, with another successor (or none) then
};

struct records {
    const record* first;
    std::size_t count;
};

// A named pointer of a step: its name, and the id of the record it points
// at, 0 for NULL.
struct name {
    text called;
    long id;
};

// A record released in the step: its id and the value it held when last met.
struct freed {
    long id;
    value held;
    bool empty;
};

// What the standard streams received during a step (or after the last one),
// for a program that records them; `recorded` is false for one that does not
// (a program of a user's own, through the library).
struct streams {
    bool recorded;
    text out;     // standard output, in UTF-8
    text err;     // standard error, in UTF-8
    bool reads_input;
    text in;      // the input consumed, byte for byte
};

struct step {
    long number;             // from 1
    text caption;            // UTF-8, as the program gave it (cut at caption_bytes)
    text value_type;         // the type of the values as C spells it: "int", "unsigned long", "double", "char *"
    const name* names;       // in the order given
    std::size_t name_count;
    records reached;         // every record that the names reach, each once, list after list, each in link order
    records unreachable;     // met in an earlier step, reached by no name now and not released: as last met,
                             // chain after chain, in the order of their ids
    const freed* released;   // released since the step before (said by the program), in the order said
    std::size_t released_count;
    bool allocation_failed;  // an allocation of the step failed (said by the program)
    bool cut;                // the step met more than record_limit records and stopped there
    streams received;
};

inline constexpr std::size_t caption_bytes = 1024;
inline constexpr std::size_t name_bytes = 64;
inline constexpr std::size_t name_limit = 64;           // named pointers a step
inline constexpr std::size_t record_limit = 1000000;    // records a step

// How a run ended.
enum class ending : unsigned char {
    exited,    // by exit() or a return from main: `status` holds the status
    signalled  // by the signal `signal`
};

struct end {
    ending how;
    int status;              // for exited
    int signal;              // for signalled
    long steps;              // how many steps were recorded
    records allocated;       // every record still allocated (met, and not said released), as last met, by id
    const bool* reachable;   // for each of them: reached by a name in the last step
    long freed;              // how many records were released during the run
    bool complete;           // false when the recorder lost part of the run (no memory) or met too many records
    streams received;        // what the streams received after the last step
};

}  // namespace record

#endif
