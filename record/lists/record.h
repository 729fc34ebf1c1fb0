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

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The kinds of value that a record may hold. */
enum lists_value_kind {
    LISTS_SIGNED = 1,   /* a signed integer type, char included when it is signed */
    LISTS_UNSIGNED = 2, /* an unsigned integer type, and _Bool or bool */
    LISTS_FLOATING = 3, /* float or double */
    LISTS_TEXT = 4,     /* char * or const char *, a string ended by a null byte (a char array too) */
    LISTS_NO_VALUE = 5  /* nothing: records that hold only their link */
};

/* A record type, as LISTS_TYPE describes it: where its link and its value
 * lie in it, and what the value is. */
struct lists_type {
    size_t link;      /* offsetof the link member, a pointer to the record type */
    size_t value;     /* offsetof the value member */
    int kind;         /* enum lists_value_kind */
    size_t size;      /* sizeof the value member (of a char array: its size; of a pointer: the pointer's) */
    const char *name; /* the type of the value as C spells it: "int", "unsigned long", "double", "char *" */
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

/* Not for use of their own: the kind and the name of a value's type. */
#define LISTS_KIND_OF_(X)                                                                                      \
    _Generic((X), char: ((char)-1 < 0 ? LISTS_SIGNED : LISTS_UNSIGNED), signed char: LISTS_SIGNED,              \
             short: LISTS_SIGNED, int: LISTS_SIGNED, long: LISTS_SIGNED, long long: LISTS_SIGNED,               \
             unsigned char: LISTS_UNSIGNED, unsigned short: LISTS_UNSIGNED, unsigned: LISTS_UNSIGNED,            \
             unsigned long: LISTS_UNSIGNED, unsigned long long: LISTS_UNSIGNED, _Bool: LISTS_UNSIGNED,           \
             float: LISTS_FLOATING, double: LISTS_FLOATING, char *: LISTS_TEXT, const char *: LISTS_TEXT)
#define LISTS_NAME_OF_(X)                                                                                      \
    _Generic((X), char: "char", signed char: "signed char", short: "short", int: "int", long: "long",           \
             long long: "long long", unsigned char: "unsigned char", unsigned short: "unsigned short",           \
             unsigned: "unsigned int", unsigned long: "unsigned long", unsigned long long: "unsigned long long", \
             _Bool: "_Bool", float: "float", double: "double", char *: "char *", const char *: "const char *")

#else /* C++ */

/* In C++ the same macro gives the same description, for a record type of
 * standard layout. lists::step (below) takes classes whose members are
 * private, through their accessors. */
#define LISTS_TYPE(TYPE, LINK, VALUE)                                                                          \
    (::lists::detail::describe<TYPE, decltype(::lists::detail::member_of<TYPE>().LINK),                         \
                               decltype(::lists::detail::member_of<TYPE>().VALUE)>(offsetof(TYPE, LINK),        \
                                                                                   offsetof(TYPE, VALUE)))

/* ... the C++ interface: lists::step, lists::freed, lists::type; written with
 * the library (see lists-record(3)). */

#endif /* __cplusplus */

#endif /* LISTS_RECORD_H */
