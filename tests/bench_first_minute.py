#!/usr/bin/env python3
"""bench/first_minute, without its fresh clones: the two commands that it
times are those of the README's Quick start; its table gives each time its
ratio to the bare build's, for a table of times; and the figures of its
table in bench/README.md are such ratios of the seconds stated there, to
their rounding.

Usage: bench_first_minute.py SOURCE_DIR"""

import os
import re
import runpy
import sys
import types

SOURCE = sys.argv[1]
failures = []


def fail(message):
    failures.append(message)
    print("FAIL: " + message, file=sys.stderr)


path = os.path.join(SOURCE, "bench", "first_minute")
first_minute = types.SimpleNamespace(**runpy.run_path(path, run_name="first_minute"))

with open(os.path.join(SOURCE, "README.md"), encoding="utf-8") as f:
    readme = f.read()
quick_start = readme[readme.index("## Quick start"):]
quick_start = quick_start[:quick_start.index("\n## ", 1)]
commands = first_minute.readme_commands()
for command in commands:
    if "\n" + command + "\n" not in quick_start:
        fail("bench/first_minute times %r, which the README's Quick start does not show" % command)

# base, prompt, tests seconds, and the ratios that the table must give.
TIMES = [
    ((2.0, 3.0, 50.0), ("1.00", "1.50", "25.00")),
    ((4.0, 1.0, 2.0), ("1.00", "0.25", "0.50")),
    ((1.5, 1.5, 45.0), ("1.00", "1.00", "30.00")),
]
for (base, prompt, tests), ratios in TIMES:
    lines = first_minute.table(commands[0], commands[1], base, prompt, tests)
    got = tuple(line.rstrip(" |").rsplit("| ", 1)[1] for line in lines[2:])
    seconds = tuple(line.split(" | ")[-2] for line in lines[2:])
    if got != ratios:
        fail("for %.1f, %.1f and %.1f seconds, the table gives the ratios %s, not %s" % (base, prompt, tests, got, ratios))
    if seconds != tuple("%.1f" % value for value in (base, prompt, tests)):
        fail("for %.1f, %.1f and %.1f seconds, the table gives the seconds %s" % (base, prompt, tests, seconds))

# bench/README.md's figures: each ratio that of its seconds to the bare
# build's, within what the seconds' rounding to a tenth allows.
with open(os.path.join(SOURCE, "bench", "README.md"), encoding="utf-8") as f:
    text = f.read()
section = text[text.index("## bench/first_minute"):]
rows = re.findall(r"^\| [^|]+ \| ([0-9.]+) \| ([0-9.]+) \|$", section, re.M)
if len(rows) != 3:
    fail("bench/README.md's table of bench/first_minute has %d rows of figures, not 3" % len(rows))
else:
    base = float(rows[0][0])
    for seconds, ratio in rows:
        low = (float(seconds) - 0.05) / (base + 0.05)
        high = (float(seconds) + 0.05) / (base - 0.05)
        if not low - 0.005 <= float(ratio) <= high + 0.005:
            fail("bench/README.md states %s seconds as a ratio of %s to %.1f, not within %.2f to %.2f" % (
                seconds, ratio, base, low, high))

if failures:
    sys.exit(1)
print("first minute: the Quick start's commands, and each ratio to the bare build's")
