// Gives one node the values 9 down to 0; the chain grows to ten nodes and is
// torn down when the first node goes out of scope. The narration is the
// program's output: when standard error cannot be written, the run fails.
// With --draw it also draws the chain after every value given; --trace and
// --page record every value given and the teardown.
#include "charset.h"
#include "console.h"
#include "messages.h"
#include "options.h"
#include "polish.h"
#include "recording.h"
#include "wenzel.h"

#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>

namespace {

// The nodes as the recording reads them: a node holding 0 is empty.
const record::shape nodes{
    [](const void* n, const void* /*context*/) -> const void* { return static_cast<const wenzel*>(n)->get_next(); },
    [](const void* n, const void* /*context*/, record::reading& value) {
        value.signed_value = static_cast<const wenzel*>(n)->get_val();
        value.empty = value.signed_value == 0;
    },
    nullptr, record::value_kind::signed_integer, "int"};

std::size_t length(const wenzel& root)
{
    std::size_t n = 0;
    for (const wenzel* w = &root; w != nullptr; w = w->get_next()) {
        ++n;
    }
    return n;
}

// The encoding that the node class narrates in, decided as the class
// decides it, and only when a picture or the record of the run needs it.
encoding narrated = encoding::latin2;

// The captions of the steps, each spelled once.
constexpr polish::spelled value_given("Po set_val(");
constexpr polish::spelled value_given_end(")");
constexpr polish::spelled torn_down("Po rozebraniu łańcucha");

void put_utf8(char32_t code, std::FILE* out)
{
    std::fputc(static_cast<int>(0xc0U | (code >> 6U)), out);
    std::fputc(static_cast<int>(0x80U | (code & 0x3fU)), out);
}

// Writes one line of narration, as written in the narration's encoding, in
// its UTF-8 spelling: the message that it is, with its value.
void line_in_utf8(const char* line, std::size_t n, std::FILE* out)
{
    const bool found = message::any([&](const auto& m) {
        const auto& written = m.in(narrated);
        const auto& spelled = m.in(encoding::utf8);
        if (!written.shows_value()) {
            const bool same = n == written.length() && std::memcmp(line, written.data(), n) == 0;
            if (same) {
                std::fwrite(spelled.data(), 1, spelled.length(), out);
            }
            return same;
        }
        const std::size_t before = written.before();
        const std::size_t after = written.after_length();
        if (n <= before + after || std::memcmp(line, written.data(), before) != 0 ||
            std::memcmp(line + n - after, written.after(), after) != 0) {
            return false;
        }
        const char* value = line + before;
        const std::size_t digits = n - before - after;
        for (std::size_t i = value[0] == '-' ? 1 : 0; i < digits; ++i) {
            if (value[i] < '0' || value[i] > '9') {
                return false;
            }
        }
        std::fwrite(spelled.data(), 1, spelled.before(), out);
        std::fwrite(value, 1, digits, out);
        std::fwrite(spelled.after(), 1, spelled.after_length(), out);
        return true;
    });
    if (found) {
        return;
    }
    for (std::size_t i = 0; i < n; ++i) {
        const auto byte = static_cast<unsigned char>(line[i]);
        if (byte < 0x80 || narrated == encoding::utf8) {
            std::fputc(byte, out);
            continue;
        }
        const auto* letter = std::find_if(polish::letters.begin(), polish::letters.end(), [&](const polish::letter& l) {
            return static_cast<unsigned char>(l.latin2) == byte;
        });
        // A byte of no letter stands as the character of its number.
        put_utf8(letter != polish::letters.end() ? letter->code : char32_t{byte}, out);
    }
}

void narration_in_utf8(const char* bytes, std::size_t size, std::FILE* out)
{
    for (std::size_t at = 0; at < size;) {
        const void* end = std::memchr(bytes + at, '\n', size - at);
        const std::size_t line_end =
            end != nullptr ? static_cast<std::size_t>(static_cast<const char*>(end) - bytes) + 1 : size;
        line_in_utf8(bytes + at, line_end - at, out);
        at = line_end;
    }
}

// The recording of the run, in static storage: made at no cost when no
// option asks for it (its tables and buffers are there from the start).
record::session run;

const char summary[] = "Daje jednemu wezlowi klasy wenzel po kolei wartosci od 9 do 0. Wezel, ktory\n"
                       "juz ma wartosc, przekazuje nowa w dol lancucha, az przyjmie ja nowy wezel\n"
                       "na jego koncu; lancuch rosnie do dziesieciu wezlow, a na koniec pierwszy\n"
                       "wezel go rozbiera. Kazdy krok opisuje na standardowym wyjsciu bledow.\n";

}  // namespace

int main(int argc, char** argv)
{
    const options given = read_options(argc, argv, {"chain_demo", summary, "lancuch po kazdej podanej wartosci"});
    if (given.exit_now >= 0) {
        return given.exit_now;
    }
    if (given.draw || given.trace != nullptr || given.page != nullptr) {
        narrated = narration_encoding(STDERR_FILENO);
    }
    if (!recording::start(run, given, {"chain_demo", true, false, narration_in_utf8, {}})) {
        return 1;
    }

    // The root lives in a scope of its own, so that the teardown and its
    // narration are over before the streams are checked.
    {
        wenzel root;
        run.allocated(&root);
        for (int counter = 10; counter != 0;) {
            --counter;
            const bool passes_on = root.get_val() != 0;
            const std::size_t before = length(root);
            root.set_val(counter);
            if (passes_on && length(root) == before) {
                run.allocation_failed();
            }
            recording::step(run, nodes, {value_given, counter, &value_given_end}, {{"korzen", &root}});
        }
        // Each node releases its successor; the root itself is not allocated.
        for (const wenzel* w = root.get_next(); w != nullptr; w = w->get_next()) {
            run.freed(w);
        }
        run.ended(&root);
    }
    recording::step(run, nodes, torn_down, {{"korzen", nullptr}}, false);
    return run.finish(exit_status(0));
}
