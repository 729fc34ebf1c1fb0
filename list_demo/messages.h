#ifndef LIST_DEMO_MESSAGES_H
#define LIST_DEMO_MESSAGES_H

// The messages of the dialogue and of the list operations, each one line on
// standard error that ends with a blank before its line end. The messages of
// the command line are common/options.h's, that of output that cannot be
// written common/console.h's, those of --trace and --page record/session.h's.
namespace message {

inline constexpr const char* no_number = "nie odczytalem liczby \n";
inline constexpr const char* out_of_range = "liczba poza zakresem \n";
inline constexpr const char* read_error = "blad odczytu ze standardowego wejscia \n";
inline constexpr const char* nothing_to_delete = "nie mam czego kasowac \n";
inline constexpr const char* not_created = "nie utworzylem zmiennej \n";
inline constexpr const char* nothing_to_attach_to = "nie mam do czego podlaczyc \n";

}  // namespace message

#endif
