/*
 * Loads a table of messages from a file of KEY<TAB>TEXT lines and turns an entry into the exact
 * bytes that a test can compare with a program's output. The file is read and checked once, at the
 * first lookup, and the table is then shared by all later lookups. A looked-up text may still hold
 * printf conversions, which are filled with values as a separate step, and the result can then be
 * re-encoded from UTF-8. Malformed input throws at every stage, so a mistake in the table or in a
 * call does not pass as an odd expected text.
 */
#include "texts.h"

#include "run.h"

#include <iconv.h>

#include <algorithm>
#include <cstring>
#include <sstream>
#include <stdexcept>
#include <utility>

namespace expected {

const std::string& texts_path()
{
    static const std::string path = EXPECTED_TEXTS;
    return path;
}

namespace {

// Takes an escape's two characters together, so a doubled backslash before n gives a backslash and
// an n, not a line end.
std::string unescaped(const std::string& text, std::size_t line)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out.push_back(text[i]);
            continue;
        }
        // A backslash at the very end gets '\0' here, which the next test refuses like any unknown
        // escape.
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        if (next != 'n' && next != 't' && next != '\\') {
            throw std::runtime_error("texts, line " + std::to_string(line) + ": an escape other than \\n, \\t, \\\\");
        }
        out.push_back(next == 'n' ? '\n' : next == 't' ? '\t' : '\\');
        ++i;
    }
    return out;
}

// The inverse of unescaped: a line end or tab inside a text must not look like the end of an entry
// or of a key.
std::string escaped(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\\') {
            out += "\\\\";
        } else {
            out.push_back(c);
        }
    }
    return out;
}

}  // namespace

std::map<std::string, std::string> read_texts(const std::string& contents)
{
    std::map<std::string, std::string> entries;
    // std::getline would accept an unfinished last line silently, so a file cut short is caught
    // here. Empty contents pass and give an empty map.
    if (!contents.empty() && contents.back() != '\n') {
        throw std::runtime_error("texts: the last line has no line end");
    }
    std::istringstream lines(contents);
    std::string last;
    std::size_t number = 0;
    for (std::string line; std::getline(lines, line);) {
        ++number;
        const std::size_t tab = line.find('\t');
        const std::string where = "texts, line " + std::to_string(number);
        // An empty line is refused here too, as it has no tab.
        if (tab == std::string::npos || tab == 0) {
            throw std::runtime_error(std::string(where).append(": not KEY<TAB>TEXT: ").append(line));
        }
        const std::string key = line.substr(0, tab);
        if (key.find('.') == std::string::npos || key.find_first_of(" \\") != std::string::npos) {
            throw std::runtime_error(std::string(where).append(": not a key CATALOGUE.NAME: ").append(key));
        }
        // Keys must rise strictly in byte order, the order in which std::map walks them, so
        // written_texts puts entries back in the same order. An empty last means the first line,
        // since no key is empty.
        if (!last.empty() && key <= last) {
            std::string why = where + ": ";
            why.append(key).append(key == last ? " twice" : " out of order, after ").append(key == last ? "" : last);
            throw std::runtime_error(why);
        }
        last = key;
        // Only the first tab separates; later ones stay in the text.
        entries.emplace(key, unescaped(line.substr(tab + 1), number));
    }
    return entries;
}

std::string written_texts(const std::map<std::string, std::string>& texts)
{
    std::string out;
    for (const auto& [key, value] : texts) {
        out.append(key).append("\t").append(escaped(value)).append("\n");
    }
    return out;
}

const std::map<std::string, std::string>& texts()
{
    // If reading throws, the static stays uninitialised and the next call tries again.
    static const std::map<std::string, std::string> all = read_texts(read_file(texts_path()));
    return all;
}

const std::string& raw(const std::string& key)
{
    const auto found = texts().find(key);
    if (found == texts().end()) {
        throw std::out_of_range("no text " + key + " in " + texts_path());
    }
    return found->second;
}

// Puts values in place of the conversions as they are, ignoring width and precision: "%-5d of
// %s%%" with "3" and "x" gives "3 of x%". With rest set, it stands for each conversion left once
// the values run out; with rest null, the counts must match.
std::string filled(const std::string& text, const std::vector<std::string>& values, const char* rest)
{
    std::string out;
    std::size_t next = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out.push_back(text[i]);
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == '%') {
            out.push_back('%');
            ++i;
            continue;
        }
        // Flags, width, precision and length, then the conversion.
        const std::size_t end = text.find_first_not_of("-+ #0123456789.*hlLqjzt", i + 1);
        if (end == std::string::npos || std::strchr("diouxXeEfFgGaAcspn", text[end]) == nullptr) {
            throw std::runtime_error("not a conversion at " + std::to_string(i) + ": " + text);
        }
        if (next < values.size()) {
            out += values[next++];
        } else if (rest != nullptr) {
            out += rest;
        } else {
            throw std::invalid_argument("too few values for: " + text);
        }
        i = end;
    }
    if (next < values.size()) {
        throw std::invalid_argument("too many values for: " + text);
    }
    return out;
}

std::string converted(const std::string& text, const char* from_encoding, const char* to_encoding)
{
    iconv_t conversion = iconv_open(to_encoding, from_encoding);
    if (conversion == reinterpret_cast<iconv_t>(-1)) {  // NOLINT: iconv's own failure value
        throw std::runtime_error(std::string("iconv cannot convert ") + from_encoding + " to " + to_encoding);
    }
    std::string input = text;
    // Twice the input is enough between UTF-8 and ISO-8859-2, whose characters take at most two
    // bytes in UTF-8. A conversion that needs more room fails and throws below.
    std::string out(2 * input.size(), '\0');
    char* from = input.data();
    char* to = out.data();
    std::size_t left = input.size();
    std::size_t room = out.size();
    const std::size_t done = iconv(conversion, &from, &left, &to, &room);
    // Closed before the result is looked at, so that the throw does not leak the descriptor.
    iconv_close(conversion);
    if (done == static_cast<std::size_t>(-1) || left != 0) {
        throw std::runtime_error(std::string("not ") + from_encoding + " or not " + to_encoding + ": " + text);
    }
    // room is what iconv left unused: "ą" is two bytes, gets a buffer of four, fills one in
    // ISO-8859-2 and leaves three, so one byte is kept.
    out.resize(out.size() - room);
    return out;
}

std::string latin2(const std::string& utf8)
{
    return converted(utf8, "UTF-8", "ISO-8859-2");
}

std::string ascii(const std::string& utf8)
{
    static const std::vector<std::pair<std::string, char>> letters = {
        {"ą", 'a'}, {"ć", 'c'}, {"ę", 'e'}, {"ł", 'l'}, {"ń", 'n'}, {"ó", 'o'}, {"ś", 's'}, {"ź", 'z'}, {"ż", 'z'},
        {"Ą", 'A'}, {"Ć", 'C'}, {"Ę", 'E'}, {"Ł", 'L'}, {"Ń", 'N'}, {"Ó", 'O'}, {"Ś", 'S'}, {"Ź", 'Z'}, {"Ż", 'Z'}};
    std::string plain;
    for (std::size_t i = 0; i < utf8.size();) {
        // Compares whole UTF-8 sequences at i, and i then moves past all bytes of the letter, so
        // "żółw" becomes "zolw".
        const auto found = std::find_if(letters.begin(), letters.end(),
                                        [&](const auto& l) { return utf8.compare(i, l.first.size(), l.first) == 0; });
        if (found != letters.end()) {
            plain.push_back(found->second);
            i += found->first.size();
        } else if (static_cast<unsigned char>(utf8[i]) < 0x80) {
            plain.push_back(utf8[i++]);
        } else {
            throw std::runtime_error("not a Polish letter in: " + utf8);
        }
    }
    return plain;
}

std::string in(const std::string& encoding, const std::string& utf8)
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

}  // namespace expected
