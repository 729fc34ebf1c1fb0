#!/usr/bin/python3
"""Holds the fields that lists-trace(5) lists against the schema, both ways:
the fields of each kind of line (run, step, end), listed with .It Cm in the
page's three lists, are the properties of that line in the schema; and every
field of the objects inside (records, names, cycles) is named in the page.

Usage: trace_fields.py PAGE SCHEMA"""

import json
import re
import sys


def listed(page):
    """The fields of each list of the DESCRIPTION, in order: run, step, end."""
    description = page.split(".Sh DESCRIPTION", 1)[1].split(".Sh ", 1)[0]
    lists = []
    for block in re.findall(r"^\.Bl [^\n]*\n(.*?)^\.El$", description, re.S | re.M):
        fields = set()
        for line in re.findall(r"^\.It Cm (.*)$", block, re.M):
            fields.update(name.strip() for name in line.split(",") if name.strip())
        lists.append(fields)
    return lists


def main():
    with open(sys.argv[1], encoding="utf-8") as f:
        page = f.read()
    with open(sys.argv[2], encoding="utf-8") as f:
        schema = json.load(f)
    defs = schema["$defs"]
    found = []
    lists = listed(page)
    if len(lists) != 3:
        found.append("the page has %d lists of fields, not 3" % len(lists))
    for kind, fields in zip(("run", "step", "end"), lists):
        properties = set(defs[kind]["properties"])
        for name in sorted(properties - fields):
            found.append("%s: the schema has %s, the page does not list it" % (kind, name))
        for name in sorted(fields - properties):
            found.append("%s: the page lists %s, the schema does not have it" % (kind, name))
    named = set(re.findall(r"^\.Cm (\S+)", page, re.M)) | {f for fields in lists for f in fields}
    for inner in ("record", "allocated", "name", "cycle"):
        for name in sorted(set(defs[inner]["properties"]) - named):
            found.append("%s: the schema has %s, the page never names it" % (inner, name))
    for problem in found:
        print(problem, file=sys.stderr)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
