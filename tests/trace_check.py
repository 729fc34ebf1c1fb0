#!/usr/bin/python3
"""Checks traces of lists (lists-trace(5)) as a program that reads them would:
every line valid JSON of the schema, the lines in their order, the links of
each step's chains consistent with its records, and, where asked, the texts
of the trace against what the run's streams received.

Usage: trace_check.py SCHEMA TRACE [--program NAME] [--stdout FILE]
                      [--stderr FILE] [--stdin FILE] [--without-end]
--stdout, --stderr: the file holds what the stream received, in UTF-8; the
texts of the trace, put together, must be the same. --stdin: the file holds
the input that the run consumed, byte for byte.
Exits 0 when the trace is right, 1 with the reasons on standard error when
it is not, 77 when Debian's python3-jsonschema is not installed."""

import argparse
import json
import sys

try:
    import jsonschema
except ImportError:
    print("python3-jsonschema is not installed", file=sys.stderr)
    sys.exit(77)


def reasons(error):
    """What is wrong, as said by the branches of a oneOf whose type fits."""
    branches = {}
    for inner in error.context:
        branches.setdefault(inner.relative_schema_path[0], []).append(inner)
    found = [reason for errors in branches.values() if not any(list(e.path) == ["type"] for e in errors)
             for inner in errors for reason in reasons(inner)]
    return found or [error.message]


def problems(schema, lines, args):
    validator = jsonschema.Draft202012Validator(schema)
    objects = []
    invalid = False
    for number, line in enumerate(lines, 1):
        try:
            value = json.loads(line)
        except ValueError as error:
            yield "line %d is not JSON: %s" % (number, error)
            return
        errors = ["line %d: %s" % (number, reason) for error in validator.iter_errors(value) for reason in reasons(error)]
        yield from errors
        invalid = invalid or bool(errors)
        objects.append(value)
    if invalid:
        return  # the checks that follow read the fields that the schema requires
    if not objects or objects[0].get("type") != "run":
        yield "the first line is not of type run"
        return
    ended = objects[-1].get("type") == "end"
    if not ended and not args.without_end:
        yield "the last line is not of type end"
    if args.program and objects[0].get("program") != args.program:
        yield "the trace is of %s, not of %s" % (objects[0].get("program"), args.program)
    steps = objects[1:-1] if ended else objects[1:]
    freed = set()
    for number, step in enumerate(steps, 1):
        if step.get("type") != "step" or step.get("step") != number:
            yield "line %d is not step %d" % (number + 1, number)
            continue
        records = step["records"]
        cycles = {(c["from"], c["to"]) for c in step["cycles"]}
        drawn = set()
        for here, after in zip(records, records[1:] + [None]):
            if here["id"] in drawn:
                yield "step %d: record %d is drawn twice" % (number, here["id"])
            drawn.add(here["id"])
            if (here["id"], here["next"]) in cycles:
                if here["next"] not in drawn:
                    yield "step %d: the cycle from %d goes to %d, not drawn before" % (number, here["id"], here["next"])
            elif here["next"] is not None and here["next"] != (after["id"] if after else None):
                yield "step %d: records: record %d links to %s" % (number, here["id"], here["next"])
        for source, target in cycles:
            if not any(r["id"] == source and r["next"] == target for r in records):
                yield "step %d: the cycle from %d to %d is no link of the step" % (number, source, target)
        for name in step["names"]:
            if name["id"] is not None and name["id"] not in drawn:
                yield "step %d: the name %s points at %s, not drawn" % (number, name["name"], name["id"])
        unreachable = step["unreachable"]
        known = drawn | {r["id"] for r in unreachable} | freed | set(step["freed"])
        for here, after in zip(unreachable, unreachable[1:] + [None]):
            # A record that nothing reaches links to the next of its chain, or
            # to a record that the step shows, or that was freed, as last met.
            if here["next"] is not None and here["next"] != (after["id"] if after else None) \
                    and here["next"] not in known:
                yield "step %d: unreachable: record %d links to %s" % (number, here["id"], here["next"])
        for chain in ("records", "unreachable"):
            for record in step[chain]:
                if record["id"] in freed:
                    yield "step %d: record %d was freed before" % (number, record["id"])
        if drawn & {r["id"] for r in step["unreachable"]}:
            yield "step %d: a record is both reached and unreachable" % number
        freed.update(step["freed"])
    if not ended:
        return
    end = objects[-1]
    ids = [record["id"] for record in end.get("allocated", [])]
    if ids != sorted(set(ids)):
        yield "the account at exit is not in the order of the ids: %s" % ids
    # Records may be freed after the last step too: the account counts them,
    # and no fewer than the steps said.
    if freed & set(ids) or not isinstance(end.get("freed"), int) or len(freed) > end.get("freed"):
        yield "the account at exit says %s freed, the steps %s" % (end.get("freed"), sorted(freed))
    for name, path in (("stdout", args.stdout), ("stderr", args.stderr)):
        if path is not None:
            with open(path, encoding="utf-8") as f:
                expected = f.read()
            kept = "".join(step.get(name, "") for step in objects[1:])
            if kept != expected:
                yield "the trace's %s differs from the stream's:\n%r\n%r" % (name, kept, expected)
    if args.stdin is not None:
        with open(args.stdin, "rb") as f:
            expected = f.read()
        kept = "".join(step.get("stdin", "") for step in objects[1:]).encode("latin-1")
        if kept != expected:
            yield "the trace's stdin differs from the input consumed:\n%r\n%r" % (kept, expected)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("schema")
    parser.add_argument("trace")
    parser.add_argument("--program")
    parser.add_argument("--stdout")
    parser.add_argument("--stderr")
    parser.add_argument("--stdin")
    parser.add_argument("--without-end", action="store_true", help="the run ended without its end (_exit)")
    args = parser.parse_args()
    with open(args.schema, encoding="utf-8") as f:
        schema = json.load(f)
    with open(args.trace, "rb") as f:
        data = f.read()
    try:
        text = data.decode("utf-8")
    except UnicodeDecodeError as error:
        print("the trace is not UTF-8: %s" % error, file=sys.stderr)
        return 1
    if not text.endswith("\n"):
        print("the trace does not end with a line end", file=sys.stderr)
        return 1
    found = list(problems(schema, text[:-1].split("\n"), args))
    for problem in found:
        print(problem, file=sys.stderr)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
