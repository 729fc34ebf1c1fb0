/* Uses of <lists/record.h> in C that must not compile, one case at a time,
 * as rejected.cpp has them for C++: built with -DREJECTED_<case> it must
 * fail, and with -DACCEPTED as well it must compile. */
#include <lists/record.h>

struct other {
    int value;
};
struct c_record {
    int plain;
    long double longer;
    struct other pair;
    int *pointer;
    void *untyped;
    struct other *foreign;
    struct c_record *next;
};

#ifdef ACCEPTED
#define CASE(accepted, rejected) accepted
#else
#define CASE(accepted, rejected) rejected
#endif

struct lists_type described(void);

struct lists_type described(void)
{
#if defined(REJECTED_c_link_of_no_type)
    /* The link must point to the record type: not a void *. */
    return CASE(LISTS_TYPE(struct c_record, next, plain), LISTS_TYPE(struct c_record, untyped, plain));
#elif defined(REJECTED_c_link_of_another_type)
    return CASE(LISTS_TYPE(struct c_record, next, plain), LISTS_TYPE(struct c_record, foreign, plain));
#elif defined(REJECTED_c_value_long_double)
    /* A value must be of an integer type, _Bool, float, double or text. */
    return CASE(LISTS_TYPE(struct c_record, next, plain), LISTS_TYPE(struct c_record, next, longer));
#elif defined(REJECTED_c_value_struct)
    return CASE(LISTS_TYPE(struct c_record, next, plain), LISTS_TYPE(struct c_record, next, pair));
#elif defined(REJECTED_c_value_pointer_to_int)
    return CASE(LISTS_TYPE(struct c_record, next, plain), LISTS_TYPE(struct c_record, next, pointer));
#else
    return LISTS_TYPE(struct c_record, next, plain);
#endif
}
