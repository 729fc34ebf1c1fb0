#!/usr/bin/env python3
"""The texts that the tests expect, read from tests/support/texts.txt (KEY,
a tab, the UTF-8 text with \\n, \\t and \\\\ escaped, one a line), with their
ISO-8859-2 and ASCII forms made here, apart from the programs' code.

As a program, for the shell tests: texts.py [--latin2 | --ascii] KEY [VALUE...]
writes the text of KEY, its conversions (%d, %s...) filled by the values in
order, in the form asked (UTF-8 by default), with no line end of its own."""

import os
import re
import sys

PATH = os.path.join(os.path.dirname(os.path.abspath(__file__)), "texts.txt")

_LETTERS = dict(zip("ąćęłńóśźżĄĆĘŁŃÓŚŹŻ", "acelnoszzACELNOSZZ"))
_CONVERSION = re.compile(r"%%|%[-+ #0-9.*hlLqjzt]*[diouxXeEfFgGaAcspn]")


def read(path=PATH):
    """Every entry of the file, as a dict; a malformed line is an error."""
    texts = {}
    last = None
    with open(path, encoding="utf-8", newline="") as f:
        contents = f.read()
    if contents and not contents.endswith("\n"):
        raise ValueError(f"{path}: the last line has no line end")
    for number, line in enumerate(contents.split("\n")[:-1], 1):
        key, tab, text = line.partition("\t")
        if not tab or "." not in key or (last is not None and key <= last):
            raise ValueError(f"{path}, line {number}: not KEY<TAB>TEXT in order: {line!r}")
        last = key
        texts[key] = re.sub(r"\\(.?)", _unescape, text)
    return texts


def _unescape(match):
    escapes = {"n": "\n", "t": "\t", "\\": "\\"}
    if match.group(1) not in escapes:
        raise ValueError(f"an escape other than \\n, \\t, \\\\: {match.group(0)!r}")
    return escapes[match.group(1)]


_texts = None


def text(key, *values):
    """The UTF-8 text of a key, its conversions filled by the values."""
    global _texts
    if _texts is None:
        _texts = read()
    if key not in _texts:
        raise KeyError(f"no text {key} in {PATH}")
    values = [str(v) for v in values]

    def fill(match):
        if match.group(0) == "%%":
            return "%"
        if not values:
            raise ValueError(f"too few values for {key}")
        return values.pop(0)

    filled = _CONVERSION.sub(fill, _texts[key])
    if values:
        raise ValueError(f"too many values for {key}")
    return filled


def latin2(utf8):
    """The ISO-8859-2 bytes of a UTF-8 text."""
    return utf8.encode("iso-8859-2")


def ascii(utf8):
    """Each Polish letter as its base letter; any other letter outside ASCII is an error."""
    plain = "".join(_LETTERS.get(c, c) for c in utf8)
    plain.encode("ascii")
    return plain


def main(args):
    form = "utf8"
    if args and args[0] in ("--latin2", "--ascii"):
        form = args.pop(0)[2:]
    if not args:
        sys.stderr.write("usage: texts.py [--latin2 | --ascii] KEY [VALUE...]\n")
        return 2
    utf8 = text(args[0], *args[1:])
    data = latin2(utf8) if form == "latin2" else ascii(utf8).encode() if form == "ascii" else utf8.encode()
    sys.stdout.buffer.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
