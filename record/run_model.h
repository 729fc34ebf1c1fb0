#ifndef COMMON_RUN_MODEL_H
#define COMMON_RUN_MODEL_H

// The model of a run that the trace (--trace) and the page (--page) are
// written from: the steps that --draw draws (and, for chain_demo, the
// teardown), each with the records the program holds and what its streams
// received, and the account at exit. Views only: they point into storage
// that the steps module keeps for the time of one call.

#include <cstddef>

namespace run_model {

// One record as a step sees it. Ids count the records in the order of their
// allocation, from 1; 0 stands for no record (a null link).
struct record {
    int id;
    int value;
    bool empty;  // a node of chain_demo that holds no value; false elsewhere
    int next;    // the successor's id, 0 for none
};

struct records {
    const record* first;
    std::size_t count;
};

struct text {
    const char* data;
    std::size_t size;
};

struct step {
    int number;           // from 1
    const char* caption;  // the caption of the step's picture, without its colon
    const char* label;    // the name of the record that main holds: "kotwica", "korzen", "glowa"
    records reachable;    // from the record that main holds, in order
    records unreachable;  // still allocated, reached by nothing, in order from the first of them
    const int* freed;     // the ids of the records released during the step
    std::size_t freed_count;
    bool allocation_failed;  // an allocation of the step failed
    text out;                // what standard output received during the step, in UTF-8
    text err;                // what standard error received during the step, in UTF-8
    text in;                 // the input consumed during the step, byte for byte (list_demo)
    bool reads_input;        // whether the program reads input at all (list_demo)
};

struct end {
    int status;             // the exit status, or -1 when the run ends by a signal
    int signal;             // the signal that ends the run, 0 when it exits
    records allocated;      // every record still allocated, in the order of their ids
    const bool* reachable;  // for each of them: reached from the record that main holds
    int freed;              // how many records were released during the run
    text out;               // what the streams received after the last step
    text err;
    text in;
    bool reads_input;
};

}  // namespace run_model

#endif
