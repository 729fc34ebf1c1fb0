/* lists/record.h: pictures, a trace and a page of the lists of a program of
 * your own. Link with lists-record (pkg-config lists-record, or the CMake
 * target lists::record); see lists-record(3).
 *
 *     struct node { int value; struct node *next; };
 *     lists_step(LISTS_TYPE(struct node, next, value), "Po odwróceniu",
 *                "head", head, "prev", prev, (char *)NULL);
 *
 * Each call is a step: its caption, then pairs of a name and a pointer,
 * ended by a null pointer. What is made of the steps is chosen by the
 * environment when the first step is made: LISTS_DRAW (any value) draws
 * each step on standard error, LISTS_TRACE=FILE writes the trace of
 * lists-trace(5), LISTS_PAGE=FILE the page of the run. With none of them
 * set, a step does nothing but test a flag.
 *
 * The library writes nothing on the program's standard output, takes no
 * memory from malloc or new and changes no exit status. It reads a record
 * when a step reaches it, and never again once nothing reaches it. Its own
 * failures are said once each on standard error; they never end the
 * program. C11 and C++17. */
#ifndef LISTS_RECORD_H
#define LISTS_RECORD_H

/* The C part keeps the style of C. */
/* clang-format off */

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The kinds of value that a record may hold. */
enum lists_value_kind {
    LISTS_SIGNED = 1,   /* a signed integer type, char included when it is signed */
    LISTS_UNSIGNED = 2, /* an unsigned integer type, and _Bool or bool */
    LISTS_FLOATING = 3, /* float or double */
    LISTS_TEXT = 4,     /* char * or const char *: a pointer to a string ended by a null byte, or NULL */
    LISTS_NO_VALUE = 5, /* nothing: records that hold only their link */
    LISTS_CHAR_ARRAY = 6 /* a char array (of const char too) holding a string: read up to its null byte or its end */
};

/* A record type, as LISTS_TYPE describes it: where its link and its value
 * lie in it, and what the value is. */
struct lists_type {
    size_t link;      /* offsetof the link member, a pointer to the record type */
    size_t value;     /* offsetof the value member */
    int kind;         /* enum lists_value_kind */
    size_t size;      /* sizeof the value member (of a char array: its size; of a pointer: the pointer's) */
    const char *name; /* the type of the value as C spells it: "int", "unsigned long", "double", "char *";
                       * of a char array, its elements' type, "char" or "const char", which the library
                       * spells with the array's size: "char[8]" */
};

/* A step: the caption (UTF-8), then pairs of a name (a string) and a
 * pointer to a record of `type` (or NULL), ended by a null pointer in the
 * place of a name. Each record reachable from the named pointers is drawn
 * once, in the order of its links; a link to a record drawn before in the
 * step is a cycle, drawn as such and not followed. */
void lists_step(struct lists_type type, const char *caption, ...);

/* Says that `record` is released, or about to be: the next step shows it
 * freed, with the value it held when last met, instead of unreachable.
 * NULL, and a record that no step has met, are ignored. */
void lists_freed(const void *record);

#ifdef __cplusplus
}
#endif

#ifndef __cplusplus

/* LISTS_TYPE(TYPE, LINK, VALUE): the record type TYPE, whose member LINK
 * points to the next record (a TYPE *) and whose member VALUE is its value;
 * a value of another type, or a LINK of another type, does not compile. */
#define LISTS_TYPE(TYPE, LINK, VALUE)                                                                          \
    ((struct lists_type){offsetof(TYPE, LINK) + 0 * sizeof(char[_Generic(((TYPE *)0)->LINK, TYPE *: 1)]),      \
                         offsetof(TYPE, VALUE), LISTS_KIND_OF_(((TYPE *)0)->VALUE),                             \
                         sizeof(((TYPE *)0)->VALUE), LISTS_NAME_OF_(((TYPE *)0)->VALUE)})

/* Not for use of their own: the kind and the name of a value's type. A char
 * array is told from a pointer by its address, a pointer to an array of
 * its own size, since the array itself is taken as a pointer by _Generic;
 * an array of another type is taken as a pointer to its elements there,
 * which is no value, and does not compile. */
#define LISTS_CHAR_ARRAY_(X, IS_ARRAY, IS_CONST_ARRAY, OTHER)                                                  \
    _Generic(&(X), char(*)[sizeof(X)]: IS_ARRAY, const char(*)[sizeof(X)]: IS_CONST_ARRAY, default: OTHER)
#define LISTS_KIND_OF_(X) LISTS_CHAR_ARRAY_(X, LISTS_CHAR_ARRAY, LISTS_CHAR_ARRAY, LISTS_SCALAR_KIND_OF_(X))
#define LISTS_NAME_OF_(X) LISTS_CHAR_ARRAY_(X, "char", "const char", LISTS_SCALAR_NAME_OF_(X))
#define LISTS_SCALAR_KIND_OF_(X)                                                                               \
    _Generic((X), char: ((char)-1 < 0 ? LISTS_SIGNED : LISTS_UNSIGNED), signed char: LISTS_SIGNED,              \
             short: LISTS_SIGNED, int: LISTS_SIGNED, long: LISTS_SIGNED, long long: LISTS_SIGNED,               \
             unsigned char: LISTS_UNSIGNED, unsigned short: LISTS_UNSIGNED, unsigned: LISTS_UNSIGNED,            \
             unsigned long: LISTS_UNSIGNED, unsigned long long: LISTS_UNSIGNED, _Bool: LISTS_UNSIGNED,           \
             float: LISTS_FLOATING, double: LISTS_FLOATING, char *: LISTS_TEXT, const char *: LISTS_TEXT)
#define LISTS_SCALAR_NAME_OF_(X)                                                                               \
    _Generic((X), char: "char", signed char: "signed char", short: "short", int: "int", long: "long",           \
             long long: "long long", unsigned char: "unsigned char", unsigned short: "unsigned short",           \
             unsigned: "unsigned int", unsigned long: "unsigned long", unsigned long long: "unsigned long long", \
             _Bool: "_Bool", float: "float", double: "double", char *: "char *", const char *: "const char *")

#else /* C++ */

/* clang-format on */

/* In C++ the same macro gives the same description, for a record type of
 * standard layout. lists::step (below) takes classes whose members are
 * private, through their accessors. */
// NOLINTNEXTLINE(cppcoreguidelines-macro-usage): the same macro as in C
#define LISTS_TYPE(TYPE, LINK, VALUE)                                                                                  \
    (::lists::detail::describe<TYPE, decltype(::lists::detail::member_of<TYPE>().LINK),                                \
                               decltype(::lists::detail::member_of<TYPE>().VALUE)>(offsetof(TYPE, LINK),               \
                                                                                   offsetof(TYPE, VALUE)))

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <type_traits>
#include <utility>

/* Not for use of their own: what the C++ forms hand the library. A record
 * type by the functions that read it: the next record, and the value. */
extern "C" {
struct lists_reading_ {
    int empty;                         /* the record holds no value */
    long long signed_value;            /* LISTS_SIGNED */
    unsigned long long unsigned_value; /* LISTS_UNSIGNED */
    double floating_value;             /* LISTS_FLOATING */
    int single;                        /* a float */
    const char* text_value;            /* LISTS_TEXT */
    size_t text_size;                  /* of a char array: its size; else (size_t)-1 */
};
struct lists_shape_ {
    const void* (*next)(const void* record, const void* context);
    void (*read)(const void* record, const void* context, struct lists_reading_* into);
    const void* context;
    int kind;         /* enum lists_value_kind */
    const char* name; /* the type of the value as C spells it; of a char array, as in struct lists_type */
    size_t size;      /* of a char array: its size */
};
void lists_step_shaped_(const struct lists_shape_* shape, const char* caption, const char* const* names,
                        const void* const* records, size_t count);
}

// Every index below is bounded by its loop.
// NOLINTBEGIN(cppcoreguidelines-pro-bounds-constant-array-index)
namespace lists {
namespace detail {

// Declared only, for LISTS_TYPE's decltype of a member.
template <class T> T& member_of();

template <class T> constexpr bool unsupported = false;

// The kind and the C spelling of a value's type; any other type does not
// compile.
template <class V> constexpr int kind_of()
{
    using T = std::remove_cv_t<V>;
    if constexpr (std::is_same_v<T, bool>) {
        return LISTS_UNSIGNED;
    } else if constexpr (std::is_array_v<T> && std::is_same_v<std::remove_cv_t<std::remove_extent_t<T>>, char>) {
        return LISTS_CHAR_ARRAY;
    } else if constexpr (std::is_same_v<T, char*> || std::is_same_v<T, const char*>) {
        return LISTS_TEXT;
    } else if constexpr (std::is_integral_v<T> && !std::is_same_v<T, wchar_t> && !std::is_same_v<T, char16_t> &&
                         !std::is_same_v<T, char32_t>) {
        if constexpr (std::is_signed_v<T>) {
            return LISTS_SIGNED;
        } else {
            return LISTS_UNSIGNED;
        }
    } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
        return LISTS_FLOATING;
    } else {
        static_assert(unsupported<T>, "lists: the value must be of a standard integer type, float, double or text");
        return 0;
    }
}

template <class V> constexpr const char* name_of()
{
    using T = std::remove_cv_t<V>;
    if constexpr (std::is_array_v<T>) {
        // A char array by its elements' type; the library adds the size.
        if constexpr (std::is_const_v<std::remove_extent_t<V>>) {
            return "const char";
        } else {
            return "char";
        }
    } else if constexpr (std::is_same_v<T, bool>) {
        return "bool";
    } else if constexpr (std::is_same_v<T, char>) {
        return "char";
    } else if constexpr (std::is_same_v<T, signed char>) {
        return "signed char";
    } else if constexpr (std::is_same_v<T, unsigned char>) {
        return "unsigned char";
    } else if constexpr (std::is_same_v<T, short>) {
        return "short";
    } else if constexpr (std::is_same_v<T, unsigned short>) {
        return "unsigned short";
    } else if constexpr (std::is_same_v<T, int>) {
        return "int";
    } else if constexpr (std::is_same_v<T, unsigned>) {
        return "unsigned int";
    } else if constexpr (std::is_same_v<T, long>) {
        return "long";
    } else if constexpr (std::is_same_v<T, unsigned long>) {
        return "unsigned long";
    } else if constexpr (std::is_same_v<T, long long>) {
        return "long long";
    } else if constexpr (std::is_same_v<T, unsigned long long>) {
        return "unsigned long long";
    } else if constexpr (std::is_same_v<T, float>) {
        return "float";
    } else if constexpr (std::is_same_v<T, double>) {
        return "double";
    } else if constexpr (std::is_same_v<T, const char*>) {
        return "const char *";
    } else {
        return "char *";
    }
}

// LISTS_TYPE in C++: the link must be a TYPE *.
template <class Type, class Link, class Value> constexpr lists_type describe(size_t link, size_t value)
{
    static_assert(std::is_same_v<std::remove_cv_t<Link>, Type*>, "lists: LINK must be a pointer to the record type");
    return lists_type{link, value, kind_of<Value>(), sizeof(Value), name_of<Value>()};
}

// A value into a reading, by its kind.
template <class V> void put(const V& v, lists_reading_& into)
{
    using T = std::remove_cv_t<std::remove_reference_t<V>>;
    constexpr int kind = kind_of<T>();
    if constexpr (kind == LISTS_CHAR_ARRAY) {
        into.text_value = v;
        into.text_size = sizeof(T);
    } else if constexpr (kind == LISTS_TEXT) {
        into.text_value = v;
    } else if constexpr (kind == LISTS_FLOATING) {
        into.floating_value = static_cast<double>(v);
        into.single = std::is_same_v<T, float> ? 1 : 0;
    } else if constexpr (kind == LISTS_SIGNED) {
        // A signed char, or a char where it is signed, keeps its sign: the value as it is.
        into.signed_value = static_cast<long long>(v);  // NOLINT(bugprone-signed-char-misuse,cert-str34-c)
    } else {
        into.unsigned_value = static_cast<unsigned long long>(v);
    }
}

inline lists_reading_ fresh()
{
    return lists_reading_{0, 0, 0, 0, 0, nullptr, static_cast<size_t>(-1)};
}

// The classes with accessors: get_next() and get_val() (a record holding 0 is
// empty, as in wenzel), get_next() and getval() (elem_int, whose get_next()
// gives its base class), or get_next() alone (elem: no value).
template <class T, class = void> struct has_get_val : std::false_type {
};
template <class T> struct has_get_val<T, std::void_t<decltype(std::declval<const T&>().get_val())>> : std::true_type {
};
template <class T, class = void> struct has_getval : std::false_type {
};
template <class T> struct has_getval<T, std::void_t<decltype(std::declval<const T&>().getval())>> : std::true_type {
};
template <class T, class = void> struct has_get_next : std::false_type {
};
template <class T> struct has_get_next<T, std::void_t<decltype(std::declval<const T&>().get_next())>> : std::true_type {
};

template <class T> const void* next_by_accessor(const void* record, const void* /*context*/)
{
    // The next record is a T too, though get_next() may give its base.
    return static_cast<const T*>(static_cast<const T*>(record)->get_next());
}
template <class T> void read_by_accessor(const void* record, const void* /*context*/, lists_reading_* into)
{
    // Every record of the chain is taken as a T, as the chain's own class
    // (elem_int) is derived from the one that get_next() gives (elem).
    const T& r = *static_cast<const T*>(record);
    if constexpr (has_get_val<T>::value) {
        const auto v = r.get_val();
        put(v, *into);
        into->empty = v == 0 ? 1 : 0;
    } else if constexpr (has_getval<T>::value) {
        put(r.getval(), *into);
    } else {
        into->empty = 1;
    }
}

template <class T> constexpr bool has_value()
{
    return has_get_val<T>::value || has_getval<T>::value;
}

template <class T> lists_shape_ shape_by_accessors()
{
    static_assert(has_get_next<T>::value, "lists: the class needs get_next(), or lists::type(...)");
    if constexpr (has_get_val<T>::value) {
        using V = std::decay_t<decltype(std::declval<const T&>().get_val())>;
        return {next_by_accessor<T>, read_by_accessor<T>, nullptr, kind_of<V>(), name_of<V>(), sizeof(V)};
    } else if constexpr (has_getval<T>::value) {
        using V = std::decay_t<decltype(std::declval<const T&>().getval())>;
        return {next_by_accessor<T>, read_by_accessor<T>, nullptr, kind_of<V>(), name_of<V>(), sizeof(V)};
    } else {
        return {next_by_accessor<T>, read_by_accessor<T>, nullptr, LISTS_NO_VALUE, "void", 0};
    }
}

inline constexpr size_t most_names = 64;

// The type of the value that lists::type reads: a member's as declared (a
// char array stays one), an accessor's result as a value.
template <class Node, class Value, class = void> struct value_of {
    using type = std::decay_t<std::invoke_result_t<Value, const Node&>>;
};
template <class Node, class V> struct value_of<Node, V Node::*, std::enable_if_t<!std::is_function_v<V>>> {
    using type = V;
};

}  // namespace detail

// A named pointer of a step, for the classes with accessors: {"head", head}.
class named {
public:
    template <class T>
    named(const char* name, const T* record)  // NOLINT(google-explicit-constructor): {"head", head}
        : name_(name), record_(record), shape_(detail::shape_by_accessors<T>), valued_(detail::has_value<T>())
    {
    }
    named(const char* name, std::nullptr_t)  // NOLINT(google-explicit-constructor): {"p", nullptr}
        : name_(name), record_(nullptr), shape_(nullptr), valued_(false)
    {
    }
    const char* name() const { return name_; }
    const void* record() const { return record_; }
    lists_shape_ (*shape() const)() { return shape_; }
    bool valued() const { return valued_; }

private:
    const char* name_;
    const void* record_;
    lists_shape_ (*shape_)();
    bool valued_;
};

// A step of records of classes with accessors (get_next(), and get_val() or
// getval()): lists::step("Po wstawieniu", {{"head", head}, {"p", p}}). The
// records are read as the first name whose class holds a value says, else
// as the first name's class.
inline void step(const char* caption, std::initializer_list<named> names)
{
    const char* called[detail::most_names];
    const void* records[detail::most_names];
    size_t n = 0;
    lists_shape_ (*shape)() = nullptr;
    bool valued = false;
    for (const named& one : names) {
        if (n == detail::most_names) {
            break;
        }
        called[n] = one.name();
        records[n] = one.record();
        ++n;
        if (one.shape() != nullptr && (shape == nullptr || (one.valued() && !valued))) {
            shape = one.shape();
            valued = one.valued();
        }
    }
    if (shape == nullptr) {
        const lists_shape_ none{nullptr, nullptr, nullptr, LISTS_NO_VALUE, "void", 0};
        lists_step_shaped_(&none, caption, called, records, n);
        return;
    }
    const lists_shape_ s = shape();
    lists_step_shaped_(&s, caption, called, records, n);
}

// A record type of any class, by pointers to its members or to accessors:
// lists::type(&node::next, &node::value), lists::type(&node::next_node,
// &node::get_value).
template <class Node, class Link, class Value> class type_of {
public:
    constexpr type_of(Link link, Value value) : link_(link), value_(value) {}

    lists_shape_ shape() const
    {
        using V = typename detail::value_of<Node, Value>::type;
        return {next, read, this, detail::kind_of<V>(), detail::name_of<V>(), sizeof(V)};
    }

private:
    static const void* next(const void* record, const void* context)
    {
        const auto* self = static_cast<const type_of*>(context);
        return std::invoke(self->link_, *static_cast<const Node*>(record));
    }
    static void read(const void* record, const void* context, lists_reading_* into)
    {
        const auto* self = static_cast<const type_of*>(context);
        detail::put(std::invoke(self->value_, *static_cast<const Node*>(record)), *into);
    }

    Link link_;
    Value value_;
};

template <class Node, class L, class V>
constexpr type_of<Node, L Node::*, V Node::*> type(L Node::*link, V Node::*value)
{
    return {link, value};
}

// A named pointer of a step of a type_of.
template <class Node> struct pointer {
    const char* name;
    const Node* record;
};

template <class Node, class Link, class Value>
void step(const type_of<Node, Link, Value>& t, const char* caption, std::initializer_list<pointer<Node>> names)
{
    const char* called[detail::most_names];
    const void* records[detail::most_names];
    size_t n = 0;
    for (const pointer<Node>& one : names) {
        if (n == detail::most_names) {
            break;
        }
        called[n] = one.name;
        records[n] = one.record;
        ++n;
    }
    const lists_shape_ s = t.shape();
    lists_step_shaped_(&s, caption, called, records, n);
}

// Says that `record` is released, or about to be (see lists_freed).
inline void freed(const void* record)
{
    lists_freed(record);
}

}  // namespace lists
   // NOLINTEND(cppcoreguidelines-pro-bounds-constant-array-index)

#endif /* __cplusplus */

#endif /* LISTS_RECORD_H */
