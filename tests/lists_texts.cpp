// Prints every entry of every catalogue of texts, from the catalogues' own
// lists: "KEY<TAB>TEXT" a line, sorted by key, KEY "CATALOGUE.NAME", TEXT in
// UTF-8 as spelled, with \n, \t and \\ escaped. A text with a value in it
// ("%d", "%s") is printed as spelled.
#include "chain_demo/texts.h"
#include "common/common_texts.h"
#include "elem_demo/texts.h"
#include "list_demo/texts.h"
#include "lists-compare/texts.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct entry {
    std::string key;
    std::string text;
};

// The entries of a catalogue, as its list names them.
#define LISTS_TEXTS_ENTRY(catalogue, kind, name, text) {catalogue "." #name, text},
#define LISTS_TEXTS_LIST_DEMO(kind, name, text) LISTS_TEXTS_ENTRY("list_demo", kind, name, text)
#define LISTS_TEXTS_CHAIN_DEMO(kind, name, text) LISTS_TEXTS_ENTRY("chain_demo", kind, name, text)
#define LISTS_TEXTS_ELEM_DEMO(kind, name, text) LISTS_TEXTS_ENTRY("elem_demo", kind, name, text)
#define LISTS_TEXTS_LISTS_COMPARE(kind, name, text) LISTS_TEXTS_ENTRY("lists-compare", kind, name, text)
#define LISTS_TEXTS_COMMON(kind, name, text) LISTS_TEXTS_ENTRY("common", kind, name, text)

std::vector<entry> every_entry()
{
    return {LIST_DEMO_TEXTS(LISTS_TEXTS_LIST_DEMO) CHAIN_DEMO_TEXTS(LISTS_TEXTS_CHAIN_DEMO) ELEM_DEMO_TEXTS(
        LISTS_TEXTS_ELEM_DEMO) LISTS_COMPARE_TEXTS(LISTS_TEXTS_LISTS_COMPARE) COMMON_TEXTS(LISTS_TEXTS_COMMON)};
}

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
            out += c;
        }
    }
    return out;
}

}  // namespace

int main()
{
    std::vector<entry> entries = every_entry();
    std::sort(entries.begin(), entries.end(), [](const entry& a, const entry& b) { return a.key < b.key; });
    for (const entry& e : entries) {
        std::printf("%s\t%s\n", e.key.c_str(), escaped(e.text).c_str());
    }
    return std::fflush(stdout) == 0 && std::ferror(stdout) == 0 ? 0 : 1;
}
