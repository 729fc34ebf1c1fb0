// Uses of the delivered headers, and of list_demo's own, that must not
// compile, one case at a time:
// built with -DREJECTED_<case> it must fail, and with -DACCEPTED as well it
// must compile, so that each case fails for its own line and no other.
#include "czytaj.h"
#include "elem.h"
#include "elem_int.h"
#include "func.h"
#include "wenzel.h"

#include <lists/record.h>

#include <utility>

// Record types for the cases of lists/record.h.
struct record_of_a_pair {
    std::pair<int, int> value;
    int plain;
    record_of_a_pair* next;
    int* other;
    char name[8];
    signed char letters[8];
    unsigned char bytes[8];
    void* untyped;
};

// Values of the character types that are no integers of the library's,
// and of a floating type that it does not take.
struct record_of_characters {
    wchar_t wide;
    char16_t utf16;
    char32_t utf32;
    long double longer;
    int plain;
    record_of_characters* next;
};

// NOLINTBEGIN(cppcoreguidelines-macro-usage): a case is a line of code,
// accepted or rejected
#ifdef ACCEPTED
#define CASE(accepted, rejected) accepted
#else
#define CASE(accepted, rejected) rejected
#endif
// NOLINTEND(cppcoreguidelines-macro-usage)

void uses(wenzel& node, wenzel& other, elem_int* e);

void uses(wenzel& node, wenzel& other, elem_int* e)
{
#if defined(REJECTED_wenzel_copied)
    CASE(wenzel& copy = node, wenzel copy(node));
    (void)copy;
#elif defined(REJECTED_wenzel_moved)
    CASE(wenzel& moved = node, wenzel moved(std::move(node)));
    (void)moved;
#elif defined(REJECTED_wenzel_assigned)
    CASE((void)other, other = node);
#elif defined(REJECTED_set_val_without_a_value)
    CASE(node.set_val(1), node.set_val());
#elif defined(REJECTED_add_next_without_a_value)
    CASE(node.add_next(1), node.add_next());
#elif defined(REJECTED_set_val_on_a_const_node)
    const wenzel& reading = node;
    CASE(reading.get_val(), reading.set_val(1));
#elif defined(REJECTED_successor_changed_through_get_next)
    CASE(const wenzel* next = node.get_next(), wenzel* next = node.get_next());
    (void)next;
#elif defined(REJECTED_elem_deleted_through_its_base)
    elem* base = e;
    CASE(delete e, delete base);
    (void)base;
#elif defined(REJECTED_bare_elem)
    CASE(elem_int whole, elem bare);
#elif defined(REJECTED_insert_after_without_an_element)
    CASE(e->insert_after(nullptr), e->insert_after());
#elif defined(REJECTED_setval_without_a_value)
    CASE(e->setval(1), e->setval());
#elif defined(REJECTED_utworz_elem_without_a_prev)
    CASE((void)utworz_elem(1, nullptr), (void)utworz_elem(1));
#elif defined(REJECTED_odczyt_taken_for_an_int)
    CASE(const odczyt read = odczyt::ok, const int read = odczyt::ok);
    (void)read;
#elif defined(REJECTED_const_list_searched)
    // A list is shown through a const pointer, but the search gives back a
    // record to delete after, so it takes none.
    const element* shown = nullptr;
    CASE(pokaz(shown), szukaj_pelem(1, shown));
#elif defined(REJECTED_record_value_of_no_kind)
    // A value must be of an integer type, float, double or text.
    CASE((void)LISTS_TYPE(record_of_a_pair, next, plain), (void)LISTS_TYPE(record_of_a_pair, next, value));
#elif defined(REJECTED_record_value_of_signed_chars)
    // A text is an array of char, not of signed char.
    CASE((void)LISTS_TYPE(record_of_a_pair, next, name), (void)LISTS_TYPE(record_of_a_pair, next, letters));
#elif defined(REJECTED_record_value_of_unsigned_chars)
    // Nor of unsigned char.
    CASE((void)LISTS_TYPE(record_of_a_pair, next, name), (void)LISTS_TYPE(record_of_a_pair, next, bytes));
#elif defined(REJECTED_record_value_wchar_t)
    CASE((void)LISTS_TYPE(record_of_characters, next, plain), (void)LISTS_TYPE(record_of_characters, next, wide));
#elif defined(REJECTED_record_value_char16_t)
    CASE((void)LISTS_TYPE(record_of_characters, next, plain), (void)LISTS_TYPE(record_of_characters, next, utf16));
#elif defined(REJECTED_record_value_char32_t)
    CASE((void)LISTS_TYPE(record_of_characters, next, plain), (void)LISTS_TYPE(record_of_characters, next, utf32));
#elif defined(REJECTED_record_value_long_double)
    CASE((void)LISTS_TYPE(record_of_characters, next, plain), (void)LISTS_TYPE(record_of_characters, next, longer));
#elif defined(REJECTED_record_member_value_wchar_t)
    // The same by pointers to members.
    CASE((void)lists::type(&record_of_characters::next, &record_of_characters::plain).shape(),
         (void)lists::type(&record_of_characters::next, &record_of_characters::wide).shape());
#elif defined(REJECTED_record_member_value_long_double)
    CASE((void)lists::type(&record_of_characters::next, &record_of_characters::plain).shape(),
         (void)lists::type(&record_of_characters::next, &record_of_characters::longer).shape());
#elif defined(REJECTED_record_link_of_another_type)
    // The link must point to the record type.
    CASE((void)LISTS_TYPE(record_of_a_pair, next, plain), (void)LISTS_TYPE(record_of_a_pair, other, plain));
#elif defined(REJECTED_record_link_of_no_type)
    CASE((void)LISTS_TYPE(record_of_a_pair, next, plain), (void)LISTS_TYPE(record_of_a_pair, untyped, plain));
#endif
    (void)node;
    (void)other;
    (void)e;
}
