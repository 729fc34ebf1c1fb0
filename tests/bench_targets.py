#!/usr/bin/env python3
"""The benchmark's targets are those of bench/targets, which bench/run reads
with its own reader: every target that a table of bench/README.md or of
README.md states (a column headed "target") and every sentence of
bench/README.md that states one is held against it, and each target of the
file is stated in a table. bench/run refuses a targets file that is missing
or holds a line other than a target: status 2 and a message that names the
file, before it measures anything.

Usage: bench_targets.py SOURCE_DIR"""

import os
import re
import runpy
import subprocess
import sys
import tempfile
import types

SOURCE = sys.argv[1]
failures = []


def fail(message):
    failures.append(message)
    print("FAIL: " + message, file=sys.stderr)


def bench_run():
    """bench/run, as a module, for its reader and its names."""
    path = os.path.join(SOURCE, "bench", "run")
    module = types.SimpleNamespace(**runpy.run_path(path, run_name="bench_run"))
    return module


bench = bench_run()
targets = bench.read_targets(os.path.join(SOURCE, "bench", "targets"))

# The target columns of the documents' tables, by the headers of the two
# columns before each: the target that it states, or None where it is the
# row's program.
COLUMNS = {
    ("minimal writer", "ratio"): None,
    ("bare writes per message", "ratio"): "chain",
    ("no variable set: instructions a step", "ratio"): "record_idle",
    ("at 1,000", "ratio"): "record_trace",
    ("target", "page bytes"): "record_page_bytes",
    ("target", "first step, s"): "record_page_seconds",
    ("lists-compare", "CPU seconds"): "compare_seconds",
}
WORDS = {"one": 1, "two": 2, "three": 3, "four": 4, "five": 5}


def number(text):
    text = text.strip().replace(",", "")
    return float(WORDS.get(text, text))


def tables(text):
    """Each Markdown table of TEXT: its header's cells and its rows' cells."""
    found, lines = [], []
    for line in text.splitlines() + [""]:
        if line.startswith("|"):
            lines.append([cell.strip() for cell in line.strip().strip("|").split("|")])
        elif lines:
            found.append((lines[0], lines[2:]))
            lines = []
    return found


stated = set()
for document in ("bench/README.md", "README.md"):
    with open(os.path.join(SOURCE, document), encoding="utf-8") as f:
        text = f.read()
    for header, rows in tables(text):
        for column, title in enumerate(header):
            if title != "target":
                continue
            before = (header[column - 2] if column >= 2 else "", header[column - 1])
            if before not in COLUMNS:
                fail("%s: a table's target column after %s is none that this test knows: %s" % (
                    document, before, " | ".join(header)))
                continue
            for row in rows:
                name = COLUMNS[before] or row[1]
                if name not in targets:
                    fail("%s: a target of %s, which bench/targets does not hold: %s" % (document, name, " | ".join(row)))
                elif number(row[column]) != targets[name]:
                    fail("%s: the target of %s is %s, bench/targets says %g: %s" % (
                        document, name, row[column], targets[name], " | ".join(row)))
                stated.add(name)
for name in targets:
    if name not in stated:
        fail("bench/README.md states the target %s in no table" % name)

# The sentences of bench/README.md that state a target: each stands there,
# and each number that it states is the target's, in the unit given.
SENTENCES = [
    (r"its target is (one|two|three|[0-9.]+) seconds?", "compare_seconds", 1),
    (r"cost at most ([0-9.]+) times the instructions of `record_bare`", "record_idle", 1),
    (r"grow by at most ([0-9.]+) times", "record_trace", 1),
    (r"is at most ([0-9]+) MB", "record_page_bytes", 1000 * 1000),
    (r"MB \(([0-9,]+) bytes\)", "record_page_bytes", 1),
    (r"in under ([0-9.]+) seconds", "record_page_seconds", 1),
]
with open(os.path.join(SOURCE, "bench", "README.md"), encoding="utf-8") as f:
    prose = " ".join(f.read().split())
for pattern, name, unit in SENTENCES:
    matches = re.findall(pattern, prose)
    if not matches:
        fail("bench/README.md no longer says: %s" % pattern)
    for value in matches:
        if number(value) * unit != targets[name]:
            fail("bench/README.md states the target %s as %s (%s), bench/targets says %g" % (
                name, value, pattern, targets[name]))

# bench/run refuses each broken targets file with status 2 and a message
# that names it; the tree that it would measure is empty, so that a file
# taken fails otherwise (status 1), without measuring.
with open(os.path.join(SOURCE, "bench", "targets"), encoding="utf-8") as f:
    good = f.read()
lines = [line for line in good.splitlines() if line and not line.startswith("#")]
BROKEN = [
    ("a line of another form", good + "list_demo: 1.25\n", "not a line NAME VALUE"),
    ("a value that is not a number", good.replace(lines[0], lines[0].split()[0] + " 1,25"), "not a line NAME VALUE"),
    ("an unknown target", good + "lists_demo 1.25\n", "no such target: lists_demo"),
    ("a target twice", good + lines[-1] + "\n", "a second time"),
    ("a target missing", good.replace(lines[1] + "\n", ""), "no target " + lines[1].split()[0]),
    ("a target of 0", good.replace(lines[0], lines[0].split()[0] + " 0"), "not greater than 0"),
    ("no target at all", "# nothing\n", "no target "),
]
with tempfile.TemporaryDirectory() as scratch:
    tree = os.path.join(scratch, "tree")
    os.mkdir(tree)

    def run(path):
        env = dict(os.environ, LISTS_BENCH_TARGETS=path, LISTS_BENCH_TREE=tree)
        return subprocess.run([sys.executable, os.path.join(SOURCE, "bench", "run")], env=env, stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, timeout=120)

    path = os.path.join(scratch, "targets")
    with open(path, "w", encoding="utf-8") as f:
        f.write(good)
    taken = run(path)
    if taken.returncode == 2:
        fail("bench/run refuses the targets of bench/targets: %s" % taken.stderr.decode(errors="replace"))
    missing = run(os.path.join(scratch, "no such targets"))
    if missing.returncode != 2 or b"cannot read the targets" not in missing.stderr or b"no such targets" not in missing.stderr:
        fail("bench/run takes a missing targets file: status %d, %s" % (missing.returncode, missing.stderr[-500:]))
    for what, text, message in BROKEN:
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        refused = run(path)
        err = refused.stderr.decode(errors="replace")
        if refused.returncode != 2 or message not in err or path not in err or refused.stdout:
            fail("bench/run takes a targets file with %s: status %d, %s" % (what, refused.returncode, err[-500:]))

if failures:
    sys.exit(1)
print("bench targets: %d in bench/targets, each stated alike in the documents; broken files refused" % len(targets))
