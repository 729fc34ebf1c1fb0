/* A C program of a user's own that records its lists through lists-record:
 * what it does is chosen by its first argument.
 *   reverse   builds 1, 2, 3 and reverses it with prev, cur and next named
 *   kinds     lists of text, double, unsigned values, a second list, NULL names
 *   texts     text values with a quote, a backslash, a line end and a byte of no character
 *   cycle     a list whose last record links back to the first, in two steps
 *   crash N   dereferences NULL after N steps (SIGSEGV)
 *   signal S  raises signal S after two steps
 *   handler   installs a SIGTERM handler of its own after one step, then raises SIGTERM
 *   quit      calls _exit(3) after two steps
 *   leak      allocates and frees as reverse does, recording each step
 *   names     one step of 64 names: 63 NULL, the last at a record
 *   ring      a ring of three records named, then no longer reached
 *   exiting   a SIGTERM handler of its own that calls exit(3), then raises SIGTERM
 *   ignored   ignores SIGPIPE, records a step, then writes to a closed pipe
 *   later F   records a step, sets LISTS_TRACE=F, records another
 *   long      one step of twelve records, whose first six fill 80 columns
 *   late      a list of 1, 2 (allocated) and 3 (automatic): 1 freed before the last
 *             step, 2 after it
 *   after     a list of 1, 2, 3 in one step, all freed after it
 *   text T    one step of a list of two texts of the type T: chars1, chars7, chars8,
 *             chars9, chars16 (char arrays of that size), const_chars8, pointer
 *             (char *), const_pointer (const char *) or fixed_pointer (char *const)
 *   types     a step for each type of value, captioned by its name, its record
 *             holding the value that tells the type's reading from another's
 *   siginfo   installs a SIGTERM handler of its own with SA_SIGINFO after one
 *             step, then raises SIGTERM */
#define _POSIX_C_SOURCE 200809L /* setenv */

#include <lists/record.h>

#include <errno.h>
#include <limits.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

struct node {
    int value;
    struct node *next;
};
struct word {
    const char *value;
    struct word *next;
};
struct real {
    double value;      /* cppcheck-suppress unusedStructMember ; read through real_type() */
    struct real *next; /* cppcheck-suppress unusedStructMember */
};
struct count {
    unsigned long value; /* cppcheck-suppress unusedStructMember ; read through count_type() */
    struct count *next;  /* cppcheck-suppress unusedStructMember */
};

/* Records of text values, each of its own type: char arrays of sizes
 * about that of a pointer, and pointers. */
#define TEXT_RECORD(NAME, VALUE)                                                                 \
    struct NAME {                                                                                \
        VALUE; /* cppcheck-suppress unusedStructMember ; read through LISTS_TYPE */              \
        struct NAME *next;                                                                       \
    }
TEXT_RECORD(chars1, char value[1]);
TEXT_RECORD(chars7, char value[7]);
TEXT_RECORD(chars8, char value[8]);
TEXT_RECORD(chars9, char value[9]);
TEXT_RECORD(chars16, char value[16]);
TEXT_RECORD(const_chars8, const char value[8]);
TEXT_RECORD(pointer, char *value);
TEXT_RECORD(const_pointer, const char *value);
TEXT_RECORD(fixed_pointer, char *const value);

/* One step of the list FIRST, SECOND of records of struct NAME. */
#define TEXT_STEP(NAME, FIRST, SECOND)                                                           \
    do {                                                                                         \
        struct NAME second = {SECOND, NULL};                                                     \
        struct NAME first = {FIRST, &second};                                                    \
        /* cppcheck-suppress [nullPointer,internalAstError] */                                   \
        lists_step(LISTS_TYPE(struct NAME, next, value), "Teksty", "head", &first, (char *)NULL); \
    } while (0)

static int text_step(const char *type)
{
    static char ala[] = "ala";
    if (strcmp(type, "chars1") == 0) {
        TEXT_STEP(chars1, "", "");
    } else if (strcmp(type, "chars7") == 0) {
        TEXT_STEP(chars7, "kot", "siedem");
    } else if (strcmp(type, "chars8") == 0) {
        TEXT_STEP(chars8, "ala", "osiem..");
    } else if (strcmp(type, "chars9") == 0) {
        TEXT_STEP(chars9, "ola", "dziewiec");
    } else if (strcmp(type, "chars16") == 0) {
        TEXT_STEP(chars16, "szesnascie", "pietnascie znak");
    } else if (strcmp(type, "const_chars8") == 0) {
        TEXT_STEP(const_chars8, "ala", "osiem..");
    } else if (strcmp(type, "pointer") == 0) {
        TEXT_STEP(pointer, ala, NULL);
    } else if (strcmp(type, "const_pointer") == 0) {
        TEXT_STEP(const_pointer, "ola", "kot");
    } else if (strcmp(type, "fixed_pointer") == 0) {
        TEXT_STEP(fixed_pointer, ala, ala);
    } else {
        return 1;
    }
    return 0;
}

/* The record types, described once each (LISTS_TYPE's null pointers are
 * never dereferenced: they stand in sizeof and _Generic alone). */
static struct lists_type node_type(void)
{
    /* cppcheck-suppress [nullPointer,internalAstError] */
    return LISTS_TYPE(struct node, next, value);
}
static struct lists_type word_type(void)
{
    /* cppcheck-suppress [nullPointer,internalAstError] */
    return LISTS_TYPE(struct word, next, value);
}
static struct lists_type real_type(void)
{
    /* cppcheck-suppress [nullPointer,internalAstError] */
    return LISTS_TYPE(struct real, next, value);
}
static struct lists_type count_type(void)
{
    /* cppcheck-suppress [nullPointer,internalAstError] */
    return LISTS_TYPE(struct count, next, value);
}

/* A record type of each type of value that LISTS_TYPE takes, and a step of
 * one record of it holding VALUE, captioned by the type's name. */
#define VALUE_RECORD(NAME, T)                                                                    \
    struct NAME {                                                                                \
        T value;                                                                                 \
        struct NAME *next;                                                                       \
    };                                                                                           \
    static void NAME##_step(T value)                                                             \
    {                                                                                            \
        struct NAME one = {value, NULL};                                                         \
        /* cppcheck-suppress [nullPointer,internalAstError] */                                   \
        const struct lists_type type = LISTS_TYPE(struct NAME, next, value);                     \
        lists_step(type, type.name, "head", &one, (char *)NULL);                                 \
    }
VALUE_RECORD(of_char, char)
VALUE_RECORD(of_signed_char, signed char)
VALUE_RECORD(of_unsigned_char, unsigned char)
VALUE_RECORD(of_short, short)
VALUE_RECORD(of_unsigned_short, unsigned short)
VALUE_RECORD(of_int, int)
VALUE_RECORD(of_unsigned_int, unsigned int)
VALUE_RECORD(of_long, long)
VALUE_RECORD(of_unsigned_long, unsigned long)
VALUE_RECORD(of_long_long, long long)
VALUE_RECORD(of_unsigned_long_long, unsigned long long)
VALUE_RECORD(of_bool, _Bool)
VALUE_RECORD(of_float, float)
VALUE_RECORD(of_double, double)
VALUE_RECORD(of_text, char *)
VALUE_RECORD(of_const_text, const char *)

/* Text in char arrays: one of the size of a pointer, one shorter. */
struct of_array8 {
    char value[8];          /* cppcheck-suppress unusedStructMember ; read through LISTS_TYPE */
    struct of_array8 *next; /* cppcheck-suppress unusedStructMember */
};
struct of_array4 {
    char value[4];          /* cppcheck-suppress unusedStructMember ; read through LISTS_TYPE */
    struct of_array4 *next; /* cppcheck-suppress unusedStructMember */
};

static void every_type(void)
{
    struct of_array8 a8 = {"abcdefg", NULL};
    /* cppcheck-suppress [nullPointer,internalAstError] */
    lists_step(LISTS_TYPE(struct of_array8, next, value), "char [8]", "head", &a8, (char *)NULL);
    struct of_array4 a4 = {"ala", NULL};
    /* cppcheck-suppress [nullPointer,internalAstError] */
    lists_step(LISTS_TYPE(struct of_array4, next, value), "char [4]", "head", &a4, (char *)NULL);
    static char text[] = "ala";
    of_char_step((char)-1);
    of_signed_char_step(SCHAR_MIN);
    of_unsigned_char_step(UCHAR_MAX);
    of_short_step(SHRT_MIN);
    of_unsigned_short_step(USHRT_MAX);
    of_int_step(INT_MIN);
    of_unsigned_int_step(UINT_MAX);
    of_long_step(LONG_MIN);
    of_unsigned_long_step(ULONG_MAX);
    of_long_long_step(LLONG_MIN);
    of_unsigned_long_long_step(ULLONG_MAX);
    of_bool_step(1);
    of_float_step(0.1F);
    of_double_step(0.1);
    of_text_step(text);
    of_const_text_step("kot");
}

static struct node *push(struct node *head, int value)
{
    struct node *n = malloc(sizeof *n);
    if (n == NULL) {
        exit(2);
    }
    n->value = value;
    n->next = head;
    return n;
}

static struct node *built(void)
{
    struct node *head = NULL;
    for (int v = 3; v >= 1; --v) {
        head = push(head, v);
        lists_step(node_type(), "Po dodaniu", "head", head, (char *)NULL);
    }
    return head;
}

static struct node *reversed(struct node *head)
{
    struct node *prev = NULL;
    struct node *cur = head;
    while (cur != NULL) {
        struct node *next = cur->next;
        cur->next = prev;
        prev = cur;
        cur = next;
        lists_step(node_type(), "Po kroku odwracania", "prev", prev, "cur", cur,
                   (char *)NULL);
    }
    return prev;
}

static void release(struct node *head)
{
    while (head != NULL) {
        struct node *next = head->next;
        lists_freed(head);
        free(head);
        head = next;
    }
    lists_step(node_type(), "Po zwolnieniu", "head", (struct node *)NULL, (char *)NULL);
}

/* The list 1, 2, 3 in a step; then, when `late`, 1 freed and a step of 2, 3,
 * with 3 in automatic storage; the records left on the heap are freed after
 * the last step. */
static void freed_late(int late)
{
    struct node last = {3, NULL};
    struct node *head = push(push(late ? &last : push(NULL, 3), 2), 1);
    lists_step(node_type(), "Lista", "head", head, (char *)NULL);
    if (late) {
        struct node *rest = head->next;
        lists_freed(head);
        free(head);
        head = rest;
        lists_step(node_type(), "Po zwolnieniu glowy", "head", head, (char *)NULL);
    }
    while (head != NULL && head != &last) {
        struct node *next = head->next;
        lists_freed(head);
        free(head);
        head = next;
    }
}

static volatile sig_atomic_t handled = 0;
static void own_handler(int signal)
{
    (void)signal;
    handled = 1;
    static const char said[] = "own handler\n";
    (void)!write(2, said, sizeof said - 1);
}

static void own_siginfo_handler(int signal, siginfo_t *info, void *context)
{
    (void)context;
    handled = signal == SIGTERM && info != NULL;
    static const char said[] = "own siginfo handler\n";
    (void)!write(2, said, sizeof said - 1);
}

static void exiting_handler(int signal)
{
    (void)signal;
    exit(3);
}

/* Eight names, all NULL, called PREFIX1 to PREFIX8. */
#define NULLS8(prefix)                                                                           \
    prefix "1", (struct node *)NULL, prefix "2", (struct node *)NULL, prefix "3",                \
        (struct node *)NULL, prefix "4", (struct node *)NULL, prefix "5", (struct node *)NULL,   \
        prefix "6", (struct node *)NULL, prefix "7", (struct node *)NULL, prefix "8",            \
        (struct node *)NULL

int main(int argc, char **argv)
{
    const char *what = argc > 1 ? argv[1] : "reverse";
    if (strcmp(what, "reverse") == 0 || strcmp(what, "leak") == 0) {
        struct node *head = reversed(built());
        printf("%d %d %d\n", head->value, head->next->value, head->next->next->value);
        release(head);
        return 0;
    }
    if (strcmp(what, "kinds") == 0) {
        struct word w2 = {"kot", NULL};
        struct word w1 = {"ala", &w2};
        struct word w0 = {NULL, &w1};
        lists_step(word_type(), "Slowa", "first", &w0, "second", &w2, "none",
                   (struct word *)NULL, (char *)NULL);
        struct real r1 = {-2.5, NULL};
        struct real r0 = {0.1, &r1};
        struct real apart = {1e300 * 1e300, NULL};
        struct real sum = {0.1 + 0.2, NULL};
        lists_step(real_type(), "Liczby", "a", &r0, "b", &apart, "sum", &sum, (char *)NULL);
        struct count c0 = {18446744073709551615UL, NULL};
        lists_step(count_type(), "Licznik", "c", &c0, (char *)NULL);
        return 0;
    }
    if (strcmp(what, "texts") == 0) {
        struct word w1 = {"bajt \xff, nie znak", NULL};
        struct word w0 = {"\"cytat\" i \\ oraz\nnowy wiersz", &w1};
        lists_step(word_type(), "Teksty", "head", &w0, (char *)NULL);
        return 0;
    }
    if (strcmp(what, "long") == 0) {
        struct node records[12];
        for (int i = 0; i < 12; ++i) {
            records[i].value = i < 4 ? 10 * (i + 1) : 10 * (i + 6); /* a row of 80 columns */
            records[i].next = i < 11 ? &records[i + 1] : NULL;
        }
        lists_step(node_type(), "Dluga", "head", &records[0], (char *)NULL);
        return 0;
    }
    if (strcmp(what, "cycle") == 0) {
        struct node c = {3, NULL};
        struct node b = {2, &c};
        struct node a = {1, &b};
        c.next = &a;
        lists_step(node_type(), "Cykl", "head", &a, "p", &b, (char *)NULL);
        lists_step(node_type(), "Cykl, p dalej", "head", &a, "p", &c, (char *)NULL);
        return 0;
    }
    if (strcmp(what, "crash") == 0) {
        const int steps = argc > 2 ? atoi(argv[2]) : 4;
        struct node *head = NULL;
        for (int i = 1;; ++i) {
            if (i > steps) {
                head = NULL;
                /* cppcheck-suppress nullPointer ; the crash */
                printf("%d\n", head->value);
            }
            head = push(head, i);
            lists_step(node_type(), "Po dodaniu", "head", head, (char *)NULL);
        }
    }
    if (strcmp(what, "signal") == 0) {
        struct node *head = built();
        (void)head;
        raise(argc > 2 ? atoi(argv[2]) : SIGTERM);
        return 0;
    }
    if (strcmp(what, "handler") == 0) {
        struct node *head = push(NULL, 1);
        lists_step(node_type(), "Jeden", "head", head, (char *)NULL);
        signal(SIGTERM, own_handler);
        lists_step(node_type(), "Dwa", "head", head, (char *)NULL);
        raise(SIGTERM);
        return handled ? 5 : 6;
    }
    if (strcmp(what, "siginfo") == 0) {
        struct node *head = push(NULL, 1);
        lists_step(node_type(), "Jeden", "head", head, (char *)NULL);
        struct sigaction own;
        memset(&own, 0, sizeof own);
        own.sa_sigaction = own_siginfo_handler;
        own.sa_flags = SA_SIGINFO;
        sigemptyset(&own.sa_mask);
        sigaction(SIGTERM, &own, NULL);
        lists_step(node_type(), "Dwa", "head", head, (char *)NULL);
        raise(SIGTERM);
        return handled ? 5 : 6;
    }
    if (strcmp(what, "types") == 0) {
        every_type();
        return 0;
    }
    if (strcmp(what, "names") == 0) {
        struct node last = {64, NULL};
        lists_step(node_type(), "Wiele nazw", NULLS8("a"), NULLS8("b"), NULLS8("c"), NULLS8("d"),
                   NULLS8("e"), NULLS8("f"), NULLS8("g"), "h1", (struct node *)NULL, "h2",
                   (struct node *)NULL, "h3", (struct node *)NULL, "h4", (struct node *)NULL, "h5",
                   (struct node *)NULL, "h6", (struct node *)NULL, "h7", (struct node *)NULL, "last",
                   &last, (char *)NULL);
        return 0;
    }
    if (strcmp(what, "ring") == 0) {
        struct node c = {3, NULL};
        struct node b = {2, &c};
        struct node a = {1, &b};
        c.next = &a;
        lists_step(node_type(), "Pierscien", "head", &a, (char *)NULL);
        lists_step(node_type(), "Bez niego", "head", (struct node *)NULL, (char *)NULL);
        return 0;
    }
    if (strcmp(what, "exiting") == 0) {
        struct node *head = push(NULL, 1);
        lists_step(node_type(), "Jeden", "head", head, (char *)NULL);
        signal(SIGTERM, exiting_handler);
        lists_step(node_type(), "Dwa", "head", head, (char *)NULL);
        raise(SIGTERM);
        return 6;
    }
    if (strcmp(what, "ignored") == 0) {
        signal(SIGPIPE, SIG_IGN);
        struct node one = {1, NULL};
        lists_step(node_type(), "Jeden", "head", &one, (char *)NULL);
        int ends[2];
        if (pipe(ends) != 0) {
            return 4;
        }
        close(ends[0]);
        const ssize_t written = write(ends[1], "x", 1);
        const int failure = errno;
        lists_step(node_type(), "Po zapisie", "head", &one, (char *)NULL);
        return written < 0 && failure == EPIPE ? 0 : 5;
    }
    if (strcmp(what, "later") == 0 && argc > 2) {
        struct node one = {1, NULL};
        lists_step(node_type(), "Jeden", "head", &one, (char *)NULL);
        if (setenv("LISTS_TRACE", argv[2], 1) != 0) {
            return 4;
        }
        lists_step(node_type(), "Dwa", "head", &one, (char *)NULL);
        return 0;
    }
    if (strcmp(what, "late") == 0 || strcmp(what, "after") == 0) {
        freed_late(strcmp(what, "late") == 0);
        return 0;
    }
    if (strcmp(what, "text") == 0 && argc > 2) {
        return text_step(argv[2]);
    }
    if (strcmp(what, "quit") == 0) {
        struct node *head = built();
        (void)head;
        _exit(3);
    }
    return 1;
}
