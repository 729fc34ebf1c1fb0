// Gives one node the values 9 down to 0; the chain grows to ten nodes and is
// torn down when the first node goes out of scope. The narration is the
// program's output: when standard error cannot be written, the run fails.
// With --draw it also draws the chain after every value given.
#include "charset.h"
#include "console.h"
#include "draw.h"
#include "options.h"
#include "wenzel.h"

namespace {

draw::shown show(const wenzel& w)
{
    return {w.get_val() == 0, w.get_val()};
}

const wenzel* next(const wenzel& w)
{
    return w.get_next();
}

const char summary[] = "Daje jednemu wezlowi klasy wenzel po kolei wartosci od 9 do 0. Wezel, ktory\n"
                       "juz ma wartosc, przekazuje nowa w dol lancucha, az przyjmie ja nowy wezel\n"
                       "na jego koncu; lancuch rosnie do dziesieciu wezlow, a na koniec pierwszy\n"
                       "wezel go rozbiera. Kazdy krok opisuje na standardowym wyjsciu bledow.\n";

}  // namespace

int main(int argc, char** argv)
{
    const options given = read_options(argc, argv, "chain_demo", summary);
    if (given.exit_now >= 0) {
        return given.exit_now;
    }
    const draw::style style = given.draw ? draw::for_standard_output(narration_encoding(STDERR_FILENO) == encoding::utf8) : draw::style{};

    // The root lives in a scope of its own, so that the teardown and its
    // narration are over before the streams are checked.
    {
        wenzel root;
        for (int counter = 10; counter != 0;) {
            --counter;
            root.set_val(counter);
            if (given.draw) {
                char caption[32];
                std::snprintf(caption, sizeof caption, "Po set_val(%d):", counter);
                draw::picture(style, caption, "korzen", draw::chain<wenzel>{&root, show, next});
            }
        }
    }
    return exit_status(0);
}
