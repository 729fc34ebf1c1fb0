#!/usr/bin/env bash
# wenzel.o exports exactly the members of wenzel and needs nothing beyond
# the C++ runtime and the C library; each object links into a shared
# library as it is.
source "$(dirname "$0")/common.sh"

expected_wenzel='_ZN6wenzel7set_valEi
_ZN6wenzel8add_nextEi
_ZN6wenzelC1Ev
_ZN6wenzelC2Ev
_ZN6wenzelD1Ev
_ZN6wenzelD2Ev
_ZNK6wenzel7get_valEv'
[[ $(exported "$lib/wenzel.o") == "$expected_wenzel" ]] ||
  fail "wenzel.o exports $(exported "$lib/wenzel.o" | tr '\n' ' ')"
# Output, the terminal and locale queries (the environment and errno among
# them), allocation, the runtime's exception glue, the stack protector of a
# hardened build and the linker's table of addresses, nothing more.
allowed='^(stderr|fwrite|memcpy|__stack_chk_fail|isatty|newlocale|nl_langinfo_l|freelocale|strcmp|getenv|strchr|__errno_location|_ZnwmRKSt9nothrow_t|_ZSt7nothrow|_ZdlPv|_ZdlPvm|__gxx_personality_v0|__cxa_begin_catch|_ZSt9terminatev|_GLOBAL_OFFSET_TABLE_)$'
if extra=$(needed "$lib/wenzel.o" | grep -Ev "$allowed"); then
  fail "wenzel.o needs $extra"
fi

for object in "${objects[@]}"; do
  "$LISTS_CXX" -shared -o "$work/lib$object.so" "$lib/$object.o" || fail "$object.o does not link into a shared library"
done
echo "symbols: wenzel.o exports its members alone; ${#objects[@]} objects link into shared libraries"
