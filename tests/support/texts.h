#ifndef TESTS_SUPPORT_TEXTS_H
#define TESTS_SUPPORT_TEXTS_H

// The texts that the tests expect the programs, the library and the page to
// write, read from tests/support/texts.txt, where each is spelled once in
// UTF-8 under its key (CATALOGUE.NAME), one a line: KEY, a tab, the text with
// "\n", "\t" and "\\" escaped. The ISO-8859-2 and ASCII forms are made here,
// by the C library's iconv and a table of the Polish letters of the tests'
// own, apart from the programs' code, so that a wrong form is caught.

#include <map>
#include <string>
#include <vector>

namespace expected {

// The path of texts.txt.
const std::string& texts_path();

// The entries of a file in the format of texts.txt; a line that is not
// "KEY<TAB>TEXT", an escape other than the three, a key out of order or
// twice are errors, with the line's number.
std::map<std::string, std::string> read_texts(const std::string& contents);

// The file's text of each entry: KEY<TAB>TEXT, escaped, one a line, sorted.
std::string written_texts(const std::map<std::string, std::string>& texts);

// Every entry of texts.txt.
const std::map<std::string, std::string>& texts();

// The UTF-8 text of a key; a key that texts.txt does not hold is an error.
const std::string& raw(const std::string& key);

// A text with its conversions ("%d", "%s", "%zu"... as printf(3) reads
// them, "%%" for a "%") replaced, in order, by the values given; each
// conversion left over is replaced by `rest` (unless it is null, when too
// few values are an error). Too many values are an error.
std::string filled(const std::string& text, const std::vector<std::string>& values, const char* rest = nullptr);

inline std::string value_text(const std::string& v)
{
    return v;
}
inline std::string value_text(const char* v)
{
    return v;
}
template <class T> std::string value_text(T v)
{
    return std::to_string(v);
}

// The UTF-8 text of a key, its conversions filled by the values.
template <class... Values> std::string text(const std::string& key, const Values&... values)
{
    return filled(raw(key), {value_text(values)...});
}

// A text converted by the C library's iconv between two encodings.
std::string converted(const std::string& text, const char* from_encoding, const char* to_encoding);

// A message of the command line or of the recording as the programs say it:
// "PROGRAM: WHAT QUOTED", the text of the key `what` with the argument or the
// file as quoted, then ": REASON" when there is one, and the line end.
inline std::string said(const std::string& program, const std::string& what, const std::string& quoted,
                        const std::string& reason = "")
{
    return program + ": " + text(what) + " " + quoted + (reason.empty() ? "" : ": " + reason) + "\n";
}

// The forms of a UTF-8 text: ISO-8859-2 (by iconv), ASCII (each Polish
// letter as its base letter), or by name: "utf8", "latin2", "ascii".
std::string latin2(const std::string& utf8);
std::string ascii(const std::string& utf8);
std::string in(const std::string& encoding, const std::string& utf8);

}  // namespace expected

#endif
