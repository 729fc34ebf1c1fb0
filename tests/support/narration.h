#ifndef TESTS_SUPPORT_NARRATION_H
#define TESTS_SUPPORT_NARRATION_H

// The lines that wenzel nodes write, spelled in UTF-8 as a UTF-8 terminal
// shows them; latin2() gives the ISO-8859-2 bytes that files, pipes and
// Latin-2 terminals get, converted by the C library's iconv, and ascii() the
// plain letters that any other terminal gets.

#include <iconv.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace narration {

// The text converted by the C library's iconv between two encodings.
inline std::string converted(const std::string& text, const char* from_encoding, const char* to_encoding)
{
    iconv_t conversion = iconv_open(to_encoding, from_encoding);
    if (conversion == reinterpret_cast<iconv_t>(-1)) {  // NOLINT: iconv's own failure value
        throw std::runtime_error(std::string("iconv cannot convert ") + from_encoding + " to " + to_encoding);
    }
    std::string input = text;
    std::string out(2 * input.size(), '\0');
    char* from = input.data();
    char* to = out.data();
    std::size_t left = input.size();
    std::size_t room = out.size();
    const std::size_t done = iconv(conversion, &from, &left, &to, &room);
    iconv_close(conversion);
    if (done == static_cast<std::size_t>(-1) || left != 0) {
        throw std::runtime_error(std::string("not ") + from_encoding + " or not " + to_encoding + ": " + text);
    }
    out.resize(out.size() - room);
    return out;
}

inline std::string latin2(const std::string& utf8)
{
    return converted(utf8, "UTF-8", "ISO-8859-2");
}

// Each Polish letter of a UTF-8 text as its base letter.
inline std::string ascii(const std::string& utf8)
{
    static const std::vector<std::pair<std::string, char>> letters = {
        {"ą", 'a'}, {"ć", 'c'}, {"ę", 'e'}, {"ł", 'l'}, {"ń", 'n'}, {"ó", 'o'}, {"ś", 's'}, {"ź", 'z'}, {"ż", 'z'},
        {"Ą", 'A'}, {"Ć", 'C'}, {"Ę", 'E'}, {"Ł", 'L'}, {"Ń", 'N'}, {"Ó", 'O'}, {"Ś", 'S'}, {"Ź", 'Z'}, {"Ż", 'Z'}};
    std::string text;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto found = std::find_if(letters.begin(), letters.end(),
                                        [&](const auto& l) { return utf8.compare(i, l.first.size(), l.first) == 0; });
        if (found != letters.end()) {
            text.push_back(found->second);
            i += found->first.size();
        } else if (static_cast<unsigned char>(utf8[i]) < 0x80) {
            text.push_back(utf8[i++]);
        } else {
            throw std::runtime_error("not a Polish letter in: " + utf8);
        }
    }
    return text;
}

// The text in the encoding named: "utf8", "latin2" or "ascii".
inline std::string in(const std::string& encoding, const std::string& utf8)
{
    if (encoding == "utf8") {
        return utf8;
    }
    if (encoding == "latin2") {
        return latin2(utf8);
    }
    if (encoding == "ascii") {
        return ascii(utf8);
    }
    throw std::invalid_argument("no such encoding: " + encoding);
}

inline std::string created()
{
    return "(wenzel) utworzono nowy obiekt\n";
}

inline std::string stored(int v)
{
    return "*set_val***Ustawiam wartość w obiekcie VAL=" + std::to_string(v) + "\n";
}

inline std::string found_a_value()
{
    return "*set_val***Wykryłem jakąś wartość w istniejącym obiekcie , próbuje utworzyć inny***\n";
}

inline std::string passed_on(int v)
{
    return "add_next<NR=" + std::to_string(v) +
           "Nie utworzono nowego węzła bo ten już istnieje , każe to zrobić mojemu potomkowi>\n";
}

inline std::string no_new_node()
{
    return "add_next<Nie utworzono nowego węzła>\n";
}

inline std::string killing(int v)
{
    return " (~wenzel) Zabijam obiekt NR=" + std::to_string(v) + "\n";
}

inline std::string has_a_successor()
{
    return " (~wenzel) a chwileczke , ja ma potomka , najpierw go wykończe \n";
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

// The whole narration of chain_demo: the values 9 down to 0, then the teardown.
inline std::string chain_demo()
{
    std::string text = created() + stored(9);
    for (int v = 8; v >= 0; --v) {
        text += appended(v, 9 - v);
    }
    return text + teardown({9, 8, 7, 6, 5, 4, 3, 2, 1, 0});
}

// The whole narration of tests/installed/wenzel_client.cpp.
inline std::string wenzel_client()
{
    return created() + stored(4) + appended(2, 1) + passed_on(1) + created() + stored(1) + teardown({4, 2, 1});
}

}  // namespace narration

#endif
