// Builds a list of ten elements, numbers them by walking their links and
// deletes the head; the nine other elements stay allocated until the process
// ends. With --draw it also draws the list once it is built, and the nine
// elements that nothing reaches once the head is deleted; --trace and --page
// record the same steps, and an allocation that fails.
#include "console.h"
#include "elem.h"
#include "elem_int.h"
#include "options.h"
#include "recording.h"
#include "texts.h"

#include <signal.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <streambuf>

namespace {

namespace text = texts::elem_demo;

// The elements as the recording reads them: every element of the chain is
// an elem_int.
const record::shape elements{
    [](const void* e, const void* /*context*/) -> const void* { return static_cast<const elem*>(e)->get_next(); },
    [](const void* e, const void* /*context*/, record::reading& value) {
        // NOLINTNEXTLINE(cppcoreguidelines-pro-type-static-cast-downcast)
        value.signed_value = static_cast<const elem_int*>(static_cast<const elem*>(e))->getval();
    },
    nullptr, record::value_kind::signed_integer, "int"};

// Stream output through whatever stdout is at the time, as the standard
// streams do in step with stdio: for a run whose streams are kept.
class through_stdout : public std::streambuf {
protected:
    int_type overflow(int_type c) override
    {
        if (traits_type::eq_int_type(c, traits_type::eof())) {
            return traits_type::not_eof(c);
        }
        return std::fputc(c, stdout) == EOF ? traits_type::eof() : c;
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override
    {
        return static_cast<std::streamsize>(std::fwrite(s, 1, static_cast<std::size_t>(n), stdout));
    }
    int sync() override { return std::fflush(stdout) == 0 ? 0 : -1; }
};

// What the record of the run needs when the run ends abnormally.
record::session* run_record = nullptr;
const elem* built = nullptr;
std::terminate_handler runtime_handler = nullptr;
bool out_of_memory = false;

// An element that cannot be allocated, or a failure of the elem module,
// ends the run by std::terminate: the C++ runtime's own handler says why on
// standard error, then aborts.
[[noreturn]] void note_and_terminate()
{
    try {
        throw;
    } catch (const std::bad_alloc&) {
        out_of_memory = true;
    } catch (...) {  // NOLINT(bugprone-empty-catch): any other failure of the run
    }
    runtime_handler();
    std::abort();
}

// The abort that ends the run: the record of the run gets its last step,
// with the runtime's message, before its end.
void record_the_end(int signal)
{
    if (signal != SIGABRT) {
        return;
    }
    if (out_of_memory) {
        run_record->allocation_failed();
    }
    recording::step(*run_record, elements, out_of_memory ? caption(text::not_created) : caption(text::stopped),
                    {{text::head_name, built}});
}

// The recording of the run, in static storage: made at no cost when no
// option asks for it (its tables and buffers are there from the start).
record::session run;

}  // namespace

int main(int argc, char** argv)
{
    const options given = read_options(argc, argv, {"elem_demo", text::summary, text::draws});
    if (given.exit_now >= 0) {
        return given.exit_now;
    }

    if (!recording::start(run, given, {"elem_demo", true, false, encoding::ascii, encoding::ascii, {}})) {
        return 1;
    }
    through_stdout output;
    std::streambuf* const own_output = std::cout.rdbuf();
    if (run.recorded()) {
        std::cout.rdbuf(&output);
        run_record = &run;
        runtime_handler = std::set_terminate(note_and_terminate);
        run.step_before_end(record_the_end);
    }

    auto* head = new elem_int;
    run.allocated(head);
    built = head;
    elem* current = head;
    for (int counter = 0; counter <= 8; ++counter) {
        auto* created = new elem_int;
        run.allocated(created);
        current = current->insert_after(created);
        // insert_after returns one of the chain's elements, all of them elem_int.
        static_cast<elem_int*>(current)->setval(1);  // NOLINT(cppcoreguidelines-pro-type-static-cast-downcast)
    }
    recording::step(run, elements, text::built_list, {{text::head_name, head}});

    // The numbering is stream output, each line ended and flushed by
    // std::endl, as the program's own output has always been; the pictures
    // and the messages go through stdio, as in the other programs.
    int counter = 0;
    current = head;
    do {
        std::cout << counter << std::endl;
        ++counter;
        current = current->get_next();
    } while (current != nullptr);

    run.freed(head);
    delete head;
    recording::step(run, elements, text::head_deleted, {});
    const int status = run.finish(exit_status(0));
    // std::cout is flushed once more at exit, after this buffer is gone.
    std::cout.rdbuf(own_output);
    return status;
}
