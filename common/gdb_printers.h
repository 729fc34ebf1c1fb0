#ifndef COMMON_GDB_PRINTERS_H
#define COMMON_GDB_PRINTERS_H

// Tells gdb where the pretty-printers of the delivered objects are, in the
// section .debug_gdb_scripts of each object that includes this header; gdb
// reads the section of every program linked with such an object. The build
// defines one of these, for the objects alone:
//   LISTS_GDB_PRINTERS_FILE  the path of the installed script, which gdb
//                            loads from there (an entry of kind 1)
//   LISTS_GDB_PRINTERS_TEXT  the path of the script to copy into the
//                            section itself (an entry of kind 4, its first
//                            line the script's name)
// The entries of the objects are the same string, which the linker keeps
// once ("MS": mergeable strings), so gdb loads the script once.
#if defined(LISTS_GDB_PRINTERS_FILE)
asm(".pushsection .debug_gdb_scripts, \"MS\", @progbits, 1\n"
    ".byte 1\n"
    ".asciz \"" LISTS_GDB_PRINTERS_FILE "\"\n"
    ".popsection\n");
#elif defined(LISTS_GDB_PRINTERS_TEXT)
asm(".pushsection .debug_gdb_scripts, \"MS\", @progbits, 1\n"
    ".byte 4\n"
    ".ascii \"lists_printers.py\\n\"\n"
    ".incbin \"" LISTS_GDB_PRINTERS_TEXT "\"\n"
    ".byte 0\n"
    ".popsection\n");
#endif

#endif
