#!/usr/bin/env python3
"""The measure of lists-compare in bench/run, without the rest of the
benchmark: the two traces that it compares, 1,000 steps of 100 records
(some 5.4 MB each, as bench/README.md says), are traces of the schema; the
agreeing ones are the same bytes, the differing one differs at the last
record of the last step alone, so that every line is read either way, and
the built lists-compare says so (0, then 1 at step 1,000); and its CPU
seconds are user and system time both, of a run that spends most of its
time in the system.

Usage: bench_compare.py SOURCE_DIR LISTS_COMPARE"""

import json
import os
import re
import runpy
import subprocess
import sys
import tempfile
import types

import jsonschema

SOURCE, COMPARE = sys.argv[1], sys.argv[2]
failures = []


def fail(message):
    failures.append(message)
    print("FAIL: " + message, file=sys.stderr)


path = os.path.join(SOURCE, "bench", "run")
bench = types.SimpleNamespace(**runpy.run_path(path, run_name="bench_run"))

with open(os.path.join(SOURCE, "bench", "README.md"), encoding="utf-8") as f:
    prose = " ".join(f.read().split())
m = re.search(r"two traces of ([0-9,]+) steps of ([0-9,]+) records each \(([0-9.]+) MB a trace\)", prose)
if not m:
    fail("bench/README.md no longer says how large the traces of lists-compare are")
    sys.exit(1)
steps, records, megabytes = int(m.group(1).replace(",", "")), int(m.group(2).replace(",", "")), float(m.group(3))
if (bench.COMPARE_STEPS, bench.COMPARE_RECORDS) != (steps, records):
    fail("bench/run compares traces of %d steps of %d records, bench/README.md says %d of %d" % (
        bench.COMPARE_STEPS, bench.COMPARE_RECORDS, steps, records))
with open(os.path.join(SOURCE, "schema", "lists-trace.schema.json"), encoding="utf-8") as f:
    validator = jsonschema.Draft202012Validator(json.load(f))

with tempfile.TemporaryDirectory() as scratch:
    a, same, other = (os.path.join(scratch, name) for name in ("a.jsonl", "same.jsonl", "other.jsonl"))
    bench.compare_trace(a, 0)
    bench.compare_trace(same, 0)
    bench.compare_trace(other, -1)
    if round(os.path.getsize(a) / 1e6, 1) != megabytes:
        fail("a trace of lists-compare's measure is %d bytes, bench/README.md says %.1f MB" % (os.path.getsize(a), megabytes))
    with open(a, "rb") as f:
        lines = f.read().splitlines()
    with open(same, "rb") as f:
        if f.read().splitlines() != lines:
            fail("the traces that agree differ")
    with open(other, "rb") as f:
        others = f.read().splitlines()
    parsed = [json.loads(line) for line in lines]
    steps_found = [line for line in parsed if line["type"] == "step"]
    if len(steps_found) != steps or any(len(step["records"]) != records for step in steps_found):
        fail("the trace holds %d steps of %s records" % (len(steps_found), sorted({len(s["records"]) for s in steps_found})))
    for line in parsed[:2] + parsed[-2:]:
        for error in validator.iter_errors(line):
            fail("the trace's %s line is not of the schema: %s" % (line["type"], error.message))
    differing = [n for n, (x, y) in enumerate(zip(lines, others)) if x != y]
    if len(others) != len(lines) or differing != [len(lines) - 2]:
        fail("the differing trace differs at its lines %s, not at the last step's alone" % differing[:5])
    else:
        mine, theirs = parsed[-2], json.loads(others[-2])
        if theirs["records"][-1]["value"] == mine["records"][-1]["value"] or \
                dict(theirs, records=theirs["records"][:-1]) != dict(mine, records=mine["records"][:-1]):
            fail("the last step of the differing trace differs otherwise than at its last record")
    for b, status in ((same, 0), (other, 1)):
        run = subprocess.run([COMPARE, a, b], stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=300)
        if run.returncode != status:
            fail("lists-compare exits %d on %s, not %d" % (run.returncode, os.path.basename(b), status))
        if status == 1 and not re.match(rb"w kroku %d " % steps, run.stdout):
            fail("lists-compare finds the difference elsewhere than at step %d: %s" % (
                steps, run.stdout[:100].decode(errors="replace")))

    # A run that spends most of its time in the system (dd, a byte a call),
    # timed by bash too: cpu_seconds counts both kinds of time.
    times = os.path.join(scratch, "times")
    seconds, status = bench.cpu_seconds(["bash", "-c", "TIMEFORMAT='%%3U %%3S'; { time dd if=/dev/zero of=/dev/null "
                                         "bs=1 count=1000000 2>/dev/null; } 2>'%s'" % times])
    with open(times) as f:
        user, system = (float(value) for value in f.read().split())
    if status != 0 or system < 0.1:
        fail("dd spends %.3f s in the system, too little to tell (status %d)" % (system, status))
    elif seconds < user + system - 0.02:
        fail("cpu_seconds counts %.3f s of a run of %.3f s of user and %.3f s of system time" % (seconds, user, system))

if failures:
    sys.exit(1)
print("the measure of lists-compare: its traces, as large as said, differ at the last record alone; CPU seconds "
      "are user and system time")
