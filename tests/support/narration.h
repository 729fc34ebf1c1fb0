#ifndef TESTS_NARRATION_H
#define TESTS_NARRATION_H

// The lines that wenzel nodes write, in ISO-8859-2.

#include <string>
#include <vector>

namespace narration {

inline std::string created()
{
    return "(wenzel) utworzono nowy obiekt\n";
}

inline std::string stored(int v)
{
    return "*set_val***Ustawiam warto\266\346 w obiekcie VAL=" + std::to_string(v) + "\n";
}

inline std::string found_a_value()
{
    return "*set_val***Wykry\263em jak\261\266 warto\266\346 w istniej\261cym obiekcie , pr\363buje utworzy\346 "
           "inny***\n";
}

inline std::string passed_on(int v)
{
    return "add_next<NR=" + std::to_string(v) +
           "Nie utworzono nowego w\352z\263a bo ten ju\277 istnieje , ka\277e to zrobi\346 mojemu potomkowi>\n";
}

inline std::string no_new_node()
{
    return "add_next<Nie utworzono nowego w\352z\263a>\n";
}

inline std::string killing(int v)
{
    return " (~wenzel) Zabijam obiekt NR=" + std::to_string(v) + "\n";
}

inline std::string has_a_successor()
{
    return " (~wenzel) a chwileczke , ja ma potomka , najpierw go wyko\361cze \n";
}

inline std::string farewell()
{
    return " (~wenzel) czas na moje samobojstwo ,zegnajcie\n";
}

// What set_val(v) on the first node of a chain of n nodes, the first holding
// a value, writes when the new node can be allocated.
inline std::string appended(int v, int n)
{
    std::string text = found_a_value();
    for (int i = 1; i < n; ++i) {
        text += passed_on(v);
    }
    return text + created() + stored(v);
}

// The teardown of a chain holding values, from the front.
inline std::string teardown(const std::vector<int>& values)
{
    std::string text;
    for (int v : values) {
        if (!text.empty()) {
            text += has_a_successor();
        }
        text += killing(v);
    }
    return text + farewell();
}

}  // namespace narration

#endif
