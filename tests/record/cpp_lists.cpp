// A C++ program of a user's own that records its lists through the C++
// forms of lists/record.h: the delivered classes by their accessors, a class
// of its own by pointers to members and to accessors. What it does is
// chosen by its first argument: elem, wenzel, members, macro (LISTS_TYPE in
// C++), mixed (a name of class elem before one of class elem_int), and
// `text FORM T`: one step of a list of two texts of the type T (chars1,
// chars7, chars8, chars9, chars16: char arrays of that size; const_chars8;
// pointer, char *; const_pointer, const char *; fixed_pointer, char *const),
// described by FORM, macro (LISTS_TYPE) or members (lists::type);
// types (a step for each type of value, by LISTS_TYPE and by lists::type, each
// captioned by the form and the type's name), names (a step of 64 names by
// each form, 63 NULL and the last at a record), unnamed (a name that is a
// null pointer, by each form).
#include "elem.h"
#include "elem_int.h"
#include "wenzel.h"

#include <lists/record.h>

#include <climits>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

struct node {
    unsigned value;
    node* next;
};

class item {
public:
    item(float v, const item* n) : value_(v), next_(n) {}
    const item* next() const { return next_; }
    float value() const { return value_; }

private:
    float value_;
    const item* next_;
};

// Records of text values, each of its own type.
template <std::size_t N> struct chars {
    char value[N];
    chars* next;
};
struct const_chars8 {
    // cppcheck-suppress unusedStructMember ; read through LISTS_TYPE and lists::type
    const char value[8];
    // cppcheck-suppress unusedStructMember ; read through LISTS_TYPE and lists::type
    const_chars8* next;
};
struct text_pointer {
    // cppcheck-suppress unusedStructMember ; read through LISTS_TYPE and lists::type
    char* value;
    // cppcheck-suppress unusedStructMember ; read through LISTS_TYPE and lists::type
    text_pointer* next;
};
struct const_text_pointer {
    // cppcheck-suppress unusedStructMember ; read through LISTS_TYPE and lists::type
    const char* value;
    // cppcheck-suppress unusedStructMember ; read through LISTS_TYPE and lists::type
    const_text_pointer* next;
};
struct fixed_text_pointer {
    // cppcheck-suppress unusedStructMember ; read through LISTS_TYPE and lists::type
    char* const value;
    // cppcheck-suppress unusedStructMember ; read through LISTS_TYPE and lists::type
    fixed_text_pointer* next;
};

// One step of the list `first`, described by `form`; false for no form.
template <class Node> bool step_of(const char* form, const Node& first)
{
    if (std::strcmp(form, "macro") == 0) {
        lists_step(LISTS_TYPE(Node, next, value), "Teksty", "head", &first, static_cast<char*>(nullptr));
        return true;
    }
    if (std::strcmp(form, "members") == 0) {
        lists::step(lists::type(&Node::next, &Node::value), "Teksty", {{"head", &first}});
        return true;
    }
    return false;
}

bool text_step(const char* form, const char* type)
{
    static char ala[] = "ala";  // the text of a char *
    if (std::strcmp(type, "chars1") == 0) {
        chars<1> second{"", nullptr};
        return step_of(form, chars<1>{"", &second});
    }
    if (std::strcmp(type, "chars7") == 0) {
        chars<7> second{"siedem", nullptr};
        return step_of(form, chars<7>{"kot", &second});
    }
    if (std::strcmp(type, "chars8") == 0) {
        chars<8> second{"osiem..", nullptr};
        return step_of(form, chars<8>{"ala", &second});
    }
    if (std::strcmp(type, "chars9") == 0) {
        chars<9> second{"dziewiec", nullptr};
        return step_of(form, chars<9>{"ola", &second});
    }
    if (std::strcmp(type, "chars16") == 0) {
        chars<16> second{"pietnascie znak", nullptr};
        return step_of(form, chars<16>{"szesnascie", &second});
    }
    if (std::strcmp(type, "const_chars8") == 0) {
        const_chars8 second{"osiem..", nullptr};
        return step_of(form, const_chars8{"ala", &second});
    }
    if (std::strcmp(type, "pointer") == 0) {
        text_pointer second{nullptr, nullptr};
        return step_of(form, text_pointer{ala, &second});
    }
    if (std::strcmp(type, "const_pointer") == 0) {
        const_text_pointer second{"kot", nullptr};
        return step_of(form, const_text_pointer{"ola", &second});
    }
    if (std::strcmp(type, "fixed_pointer") == 0) {
        fixed_text_pointer second{ala, nullptr};
        return step_of(form, fixed_text_pointer{ala, &second});
    }
    return false;
}

template <class T> struct of {
    T value;
    of* next;
};

// One record holding `value`, recorded by each form that takes its type.
template <class T> void typed(T value)
{
    of<T> one{value, nullptr};
    const lists_type t = LISTS_TYPE(of<T>, next, value);
    lists_step(t, (std::string("LISTS_TYPE ") + t.name).c_str(), "head", &one, static_cast<char*>(nullptr));
    lists::step(lists::type(&of<T>::next, &of<T>::value), (std::string("lists::type ") + t.name).c_str(),
                {{"head", &one}});
}

// Text in char arrays: one of the size of a pointer, one shorter.
template <std::size_t N> struct of_array {
    char value[N];
    of_array* next;
};

template <std::size_t N> void typed_array(const char (&text)[N], const char* type)
{
    of_array<N> one{};
    std::memcpy(one.value, text, N);
    lists_step(LISTS_TYPE(of_array<N>, next, value), (std::string("LISTS_TYPE ") + type).c_str(), "head", &one,
               static_cast<char*>(nullptr));
    lists::step(lists::type(&of_array<N>::next, &of_array<N>::value), (std::string("lists::type ") + type).c_str(),
                {{"head", &one}});
}

void every_type()
{
    typed_array("abcdefg", "char [8]");
    typed_array("ala", "char [4]");
    static char text[] = "ala";
    typed(static_cast<char>(-1));
    typed(static_cast<signed char>(SCHAR_MIN));
    typed(static_cast<unsigned char>(UCHAR_MAX));
    typed(static_cast<short>(SHRT_MIN));
    typed(static_cast<unsigned short>(USHRT_MAX));
    typed(INT_MIN);
    typed(UINT_MAX);
    typed(LONG_MIN);
    typed(ULONG_MAX);
    typed(LLONG_MIN);
    typed(ULLONG_MAX);
    typed(true);
    typed(0.1F);
    typed(0.1);
    typed(static_cast<char*>(text));
    typed(static_cast<const char*>("kot"));
}

// Eight names, all NULL, called PREFIX1 to PREFIX8.
// NOLINTNEXTLINE(cppcoreguidelines-macro-usage): a list of names, written once
#define NULLS8(prefix)                                                                                                 \
    {prefix "1", nullptr}, {prefix "2", nullptr}, {prefix "3", nullptr}, {prefix "4", nullptr}, {prefix "5", nullptr}, \
        {prefix "6", nullptr}, {prefix "7", nullptr},                                                                  \
    {                                                                                                                  \
        prefix "8", nullptr                                                                                            \
    }
// NOLINTNEXTLINE(cppcoreguidelines-macro-usage): the 63 names before the last
#define NULLS63                                                                                                        \
    NULLS8("a"), NULLS8("b"), NULLS8("c"), NULLS8("d"), NULLS8("e"), NULLS8("f"), NULLS8("g"), {"h1", nullptr},        \
        {"h2", nullptr}, {"h3", nullptr}, {"h4", nullptr}, {"h5", nullptr}, {"h6", nullptr},                           \
    {                                                                                                                  \
        "h7", nullptr                                                                                                  \
    }

void many_names()
{
    elem_int last;
    last.setval(64);
    lists::step("Wiele nazw", {NULLS63, {"last", &last}});
    const node other{64, nullptr};
    lists::step(lists::type(&node::next, &node::value), "Wiele nazw typu", {NULLS63, {"last", &other}});
}

}  // namespace

int main(int argc, char** argv)
{
    const char* what = argc > 1 ? argv[1] : "elem";
    if (std::strcmp(what, "text") == 0 && argc > 3) {
        return text_step(argv[2], argv[3]) ? 0 : 1;
    }
    if (std::strcmp(what, "elem") == 0) {
        auto* head = new elem_int;
        head->setval(1);
        elem* p = head;
        for (int v = 2; v <= 3; ++v) {
            auto* e = new elem_int;
            e->setval(v);
            p = p->insert_after(e);
            lists::step("Po wstawieniu", {{"head", head}, {"p", p}});
        }
        lists::step("Bez p", {{"head", head}, {"p", nullptr}});
        return 0;
    }
    if (std::strcmp(what, "mixed") == 0) {
        elem_int head;
        head.setval(1);
        elem_int second;
        second.setval(2);
        head.insert_after(&second);
        const elem* first = &head;
        lists::step("Mieszane", {{"first", first}, {"second", &second}});
        return 0;
    }
    if (std::strcmp(what, "wenzel") == 0) {
        wenzel root;
        root.set_val(2);
        root.set_val(1);
        const wenzel empty;
        lists::step("Po set_val", {{"root", &root}, {"empty", &empty}});
        return 0;
    }
    if (std::strcmp(what, "unnamed") == 0) {
        elem_int one;
        one.setval(1);
        lists::step("Bez nazwy", {{nullptr, &one}, {"p", &one}});
        const node other{2, nullptr};
        lists::step(lists::type(&node::next, &node::value), "Bez nazwy typu", {{"q", &other}, {nullptr, &other}});
        return 0;
    }
    if (std::strcmp(what, "names") == 0) {
        many_names();
        return 0;
    }
    if (std::strcmp(what, "types") == 0) {
        every_type();
        return 0;
    }
    node b{7, nullptr};
    node a{5, &b};
    if (std::strcmp(what, "macro") == 0) {
        lists_step(LISTS_TYPE(node, next, value), "Makro", "head", &a, static_cast<char*>(nullptr));
        return 0;
    }
    lists::step(lists::type(&node::next, &node::value), "Wezly", {{"head", &a}, {"b", &b}});
    const item second(2.5F, nullptr);
    const item first(0.5F, &second);
    lists::step(lists::type(&item::next, &item::value), "Elementy", {{"first", &first}});
    lists::freed(&a);
    return 0;
}
