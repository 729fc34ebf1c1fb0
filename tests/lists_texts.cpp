// Prints every entry of every catalogue of texts, from the catalogues' own
// lists: "KEY<TAB>TEXT" a line, sorted by key, KEY "CATALOGUE.NAME", TEXT in
// UTF-8 as spelled, with \n, \t and \\ escaped. A text with a value in it
// ("%d", "%s") is printed as spelled. The lines are written as the
// expected texts are (tests/support/texts.h).
#include "chain_demo/texts.h"
#include "common/common_texts.h"
#include "elem_demo/texts.h"
#include "list_demo/texts.h"
#include "lists-compare/texts.h"
#include "texts.h"

#include <cstdio>
#include <map>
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

}  // namespace

int main()
{
    std::map<std::string, std::string> texts;
    for (const entry& e : every_entry()) {
        texts.emplace(e.key, e.text);
    }
    std::fputs(expected::written_texts(texts).c_str(), stdout);
    return std::fflush(stdout) == 0 && std::ferror(stdout) == 0 ? 0 : 1;
}
