#!/usr/bin/python3
"""Tests the page of a run (--page=FILE) in headless Chromium, through
chromium-driver and python3-selenium, with the network off.

Usage:
  page_test.py page CASE [NAME=PATH...]     one run's page, every check
  page_test.py axe CASE [NAME=PATH...]      axe-core on one run's page: light,
                                            dark, printed
  page_test.py large page_driver=PATH       a page of 1,000 steps of 100 records:
                                            its size, its first step shown
                                            (how soon: bench/run)
  page_test.py screenshot NAME=PATH... [--write PNG]
                                            a step's screenshot against the
                                            reference (or, with --write, made
                                            anew into PNG)
  page_test.py signals|cycle|keys|marks|account|policy|contents|live|attributes NAME=PATH...
                                            the signals said, a cycle's arrow
                                            back, the keys left to the browser,
                                            the marks of new and unreachable
                                            records, the account's leaks, the
                                            page's policy, its contents, the
                                            live region, the accessibility
                                            attributes

CASE names a run of the table RUNS; NAME=PATH gives the path of a program
(list_demo, list_demo_checked, ...) or of page_driver. Exits 77 (skipped)
when Chromium, its driver, selenium, tidy or poppler-utils is not installed,
and axe skips when axe-core is not (npm ci --prefix tests/browser)."""

import base64
import json
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import urllib.parse
import xml.etree.ElementTree as ET
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import texts as expected  # noqa: E402  (the expected texts, tests/support/texts.txt)

T = expected.text


def before_value(key):
    """The text of a key up to its first value."""
    return expected.read()[key].split("%")[0]

HERE = os.path.dirname(os.path.abspath(__file__))
REFERENCE = os.path.join(HERE, "page_step.png")
CHROMIUM = "/usr/bin/chromium"
CHROMEDRIVER = "/usr/bin/chromedriver"
SVG = "{http://www.w3.org/2000/svg}"

# The runs: the program (a NAME of the command line), its arguments, its
# input and environment, and what its page holds when no trace tells it.
LIST_INPUT = b"10 20 30 40 50\n30\n"
RUNS = {
    "list_demo": ("list_demo", [], LIST_INPUT, {}),
    "chain_demo": ("chain_demo", [], b"", {}),
    "elem_demo": ("elem_demo", [], b"", {}),
    # A failed allocation: list_demo's third record, chain_demo's fifth node,
    # elem_demo's fifth element.
    "list_demo_failed_allocation": ("list_demo_checked", [], LIST_INPUT, {"FAILALLOC_AT": "3"}),
    "chain_demo_failed_allocation": ("chain_demo_checked", [], b"", {"FAILALLOC_AT": "5"}),
    "elem_demo_failed_allocation": ("elem_demo_checked", [], b"", {"FAILALLOC_AT": "5"}),
    # The page writer alone, fed by page_driver with what no program makes:
    # a run that ends, one that SIGSEGV ends after its fourth step, one that
    # SIGALRM stops in the middle of a step, one that calls _exit, and the
    # first again into a FIFO.
    "edges": ("page_driver", ["edges"], b"", {}),
    "signal": ("page_driver", ["signal"], b"", {}),
    "interrupted": ("page_driver", ["interrupted"], b"", {}),
    "no_end": ("page_driver", ["no-end"], b"", {}),
    "fifo": ("page_driver", ["edges"], b"", {}),
    "traced": ("page_driver", ["traced"], b"", {}),
    # The examples of the recording library, which take their files from
    # LISTS_PAGE and LISTS_TRACE; the crash ends by SIGSEGV after its fourth
    # step.
    "reverse": ("reverse", [], b"", {}),
    "insert_after": ("insert_after", [], b"", {}),
    "crash": ("crash", [], b"", {}),
}
EXAMPLES = ("reverse", "insert_after", "crash")
# How each run of page_driver ends: its status (a negative one is the
# signal's) and its steps, at least.
ENDINGS = {"edges": (0, 7), "signal": (-11, 4), "interrupted": (-14, 5), "no_end": (0, 3), "fifo": (0, 7),
           "traced": (0, 4)}
# Addresses that no view has, or that do not decode, and the view each
# shows.
ADDRESSES = [("#%", "krok-1"), ("#%zz", "krok-1"), ("#krok-1%", "krok-1"), ("#nic", "krok-1"),
             ("#krok-999", "krok-1"), ("#krok-2%zz", "krok-2"), ("#%E0%A4%A", "krok-1"), ("#koniec%", "koniec")]


# What the README says of the page that check_page holds, each in the
# README's words: a run of the page checks each, so the words must still be
# there (a reworded sentence comes with its check).
README_PAGE = [
    "an address that names no step opens the first",  # ADDRESSES, whose view is krok-1 for no step
    "Printed, it is a handout on A4 (or Letter, chosen on the page)",  # check_handout
    "as many whole steps on a sheet as fit, or, chosen on the page, each step on a sheet of its own",
    "Without JavaScript the page shows every step one after the other",  # the page without scripts
]


class Failure(Exception):
    pass


def check(condition, what):
    if not condition:
        raise Failure(what)


def skip(why):
    print("SKIPPED: " + why)
    sys.exit(77)


def tools():
    for path in (CHROMIUM, CHROMEDRIVER):
        if not os.access(path, os.X_OK):
            skip(path + " is not installed (apt-get install chromium chromium-driver)")
    if shutil.which("tidy") is None:
        skip("tidy is not installed (apt-get install tidy)")
    if shutil.which("pdfinfo") is None or shutil.which("pdftotext") is None:
        skip("pdfinfo or pdftotext is not installed (apt-get install poppler-utils)")
    try:
        import selenium  # noqa: F401
    except ImportError:
        skip("selenium is not installed for /usr/bin/python3 (apt-get install python3-selenium)")


def short_folder(folder):
    """A new folder of the user's own in /tmp, or in folder where /tmp
    takes none."""
    try:
        return tempfile.mkdtemp(prefix="lists-", dir="/tmp")
    except OSError:
        return tempfile.mkdtemp(dir=folder)


def browser(folder, javascript=True):
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service

    # The browser's profile and scratch files go into a folder of its own
    # with a short path, whatever TMPDIR says: Chromium keeps a socket there,
    # whose path may not pass 108 bytes (and a TMPDIR that does not exist
    # stops ChromeDriver). The folder goes when the browser quits.
    scratch = short_folder(folder)
    options = webdriver.ChromeOptions()
    options.binary_location = CHROMIUM
    for flag in ("--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
                 "--disable-component-update", "--disable-sync", "--window-size=1000,800",
                 "--force-device-scale-factor=1", "--hide-scrollbars", "--font-render-hinting=none",
                 "--user-data-dir=" + os.path.join(scratch, "p")):
        options.add_argument(flag)
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")  # Chromium refuses to run as root with its sandbox
    if not javascript:
        options.add_experimental_option("prefs", {"profile.managed_default_content_settings.javascript": 2})
    options.set_capability("goog:loggingPrefs", {"browser": "ALL", "performance": "ALL"})
    env = dict(os.environ, TMPDIR=scratch)
    try:
        driver = webdriver.Chrome(service=Service(CHROMEDRIVER, log_output=os.devnull, env=env)
                                  if "log_output" in Service.__init__.__code__.co_varnames
                                  else Service(CHROMEDRIVER, env=env), options=options)
    except BaseException:
        shutil.rmtree(scratch, ignore_errors=True)
        raise
    quit_browser = driver.quit

    def quit_and_clean():
        try:
            quit_browser()
        finally:
            shutil.rmtree(scratch, ignore_errors=True)

    driver.quit = quit_and_clean
    driver.execute_cdp_cmd("Network.enable", {})
    driver.execute_cdp_cmd("Network.emulateNetworkConditions", {
        "offline": True, "latency": 0, "downloadThroughput": 0, "uploadThroughput": 0})
    return driver


def make_page(case, programs, folder):
    """Runs the case; returns the page's path and the trace's lines, if any."""
    name, args, stdin, env = RUNS[case]
    # In a sanitizer build, the leaks that elem_demo makes by design are the
    # memory tests' concern, not a difference of the streams.
    # The crash of an example is its own, not a sanitizer's.
    env = dict(env, ASAN_OPTIONS="detect_leaks=0:handle_segv=0")
    env = {k: v for k, v in dict(os.environ, **env).items() if not k.startswith("LISTS_")}
    page = os.path.join(folder, "przebieg ż " + case + ".html")
    trace = os.path.join(folder, case + ".jsonl")

    def recorded(page_file, trace_file=None):
        """The command and environment of a run that writes these files."""
        if name in EXAMPLES:
            files = dict(LISTS_PAGE=page_file, **({"LISTS_TRACE": trace_file} if trace_file else {}))
            return [programs[name], *args], dict(env, **files)
        options = ["--page=" + page_file] + (["--trace=" + trace_file] if trace_file else [])
        return [programs[name], *args, *options], env
    if name == "page_driver":
        command, run_env = [programs[name], *args, page] + ([trace] if case == "traced" else []), env
    else:
        command, run_env = recorded(page, trace)
    if case == "fifo":
        # Written into a FIFO, the page is the same bytes as into a file.
        os.mkfifo(page + ".fifo")
        writer = subprocess.Popen(command[:-1] + [page + ".fifo"], stderr=subprocess.PIPE, env=run_env)
        with open(page + ".fifo", "rb") as f:
            through = f.read()
        writer.wait()
        check(writer.returncode == 0, "fifo: page_driver failed: %r" % writer.stderr.read())
    run = subprocess.run(command, input=stdin, stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=run_env)
    check(os.path.exists(page), "%s wrote no page (status %d): %r" % (case, run.returncode, run.stderr[-500:]))
    if case == "fifo":
        with open(page, "rb") as f:
            check(f.read() == through, "fifo: the page through a FIFO differs from the page in a file")
    if name == "page_driver":
        check(run.returncode == ENDINGS[case][0], "%s: page_driver ended with %d, not %d: %r"
              % (case, run.returncode, ENDINGS[case][0], run.stderr[-500:]))
    if name != "page_driver":
        # The streams and the status of a run with the page alone are those
        # of the run without it.
        def streams(command, run_env):
            done = subprocess.run(command, input=stdin, stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=run_env)
            return done.returncode, done.stdout, done.stderr
        check(streams(*recorded(os.path.join(folder, "alone.html"))) == streams([programs[name], *args], env),
              "%s: the streams or the status with the page differ from those without it" % case)
        if case == "crash":
            check(run.returncode == -11, "crash ended with %d, not by SIGSEGV" % run.returncode)
    lines = []
    if os.path.exists(trace):
        with open(trace, encoding="utf-8") as f:
            lines = [json.loads(line) for line in f]
    return page, lines


def words(label, reachable, unreachable, freed):
    """The list in words, as the page is to say it."""
    def value(r):
        return "(pusty)" if r["empty"] else str(r["value"])
    text = " -> ".join([label] + [value(r) for r in reachable] + ["NULL"])
    if unreachable:
        text += "; nieosiagalne: " + ", ".join(
            "nr %d -> %s (%s)" % (r["id"], "nr %d" % r["next"] if r["next"] else "NULL", value(r))
            for r in unreachable)
    if freed:
        text += "; zwolnione: " + ", ".join("nr %d" % i for i in freed)
    return text


def records_of(group):
    result = []
    if group is None:
        return result
    for g in group.iter(SVG + "g"):
        if g.get("class") == "rekord":
            r = {"id": int(g.get("data-id")), "empty": g.get("data-pusty") == "tak",
                 "value": None if g.get("data-pusty") == "tak" else int(g.get("data-wartosc")),
                 "next": int(g.get("data-nastepny"))}
            # What the box shows: its value, its id, and its link unless it
            # is an arrow.
            texts = [t.text for t in g.iter(SVG + "text")]
            link = ["NULL"] if r["next"] == 0 else [] if g.find(SVG + "circle") is not None else ["-> nr %d" % r["next"]]
            check(texts == ["pusty" if r["empty"] else str(r["value"]), "nr %d" % r["id"]] + link,
                  "the box of %r shows %r" % (r, texts))
            result.append(r)
    return result


def picture_of(svg_text):
    """What an SVG shows: its records (reached, apart), the freed ids, its label."""
    try:
        root = ET.fromstring(svg_text)
    except ET.ParseError as error:
        raise Failure("not an SVG picture (%s): %s" % (error, svg_text[:80]))
    check(root.tag == SVG + "svg", "not an SVG picture: " + svg_text[:80])
    groups = {g.get("class"): g for g in root.iter(SVG + "g")}
    label = [t.text for t in root.iter(SVG + "text") if t.get("class") == "etykieta"]
    freed = [int(g.get("data-id")) for g in root.iter(SVG + "g") if g.get("class") == "zwolniony"]
    return {"reachable": records_of(groups.get("osiagalne")), "unreachable": records_of(groups.get("nieosiagalne")),
            "freed": freed, "label": label[0] if label else None, "alt": root.get("aria-label")}


def from_trace(lines):
    """The expected steps and account at exit, from the trace of the same run,
    records as records_of gives them."""
    def record(r):
        return {"id": r["id"], "empty": r["empty"], "value": None if r["empty"] else r["value"],
                "next": r["next"] or 0}
    steps, end, label = [], None, None
    for line in lines:
        if line["type"] == "step":
            # The page names the list by the step's first name, or by the
            # name it had before when the step names none.
            label = line["names"][0]["name"] if line["names"] else label
            steps.append(dict(line, label=label, reachable=[record(r) for r in line["records"]],
                              unreachable=[record(r) for r in line["unreachable"]]))
        elif line["type"] == "end":
            end = line
    return steps, end


def shown(text, raw=False):
    """A stream's text as the page shows it: a control character, or with
    `raw` every byte that is not printable ASCII, as \\xNN (a backslash of
    the input doubled, its line breaks and tabs as \\n and \\t)."""
    if not text:
        return "(nic)"
    if not raw:
        return re.sub(r"[\x00-\x08\x0b-\x1f\x7f-\x9f]", lambda m: "".join("\\x%02X" % b for b in m.group().encode()), text)
    out = []
    for byte in text.encode("utf-8", "surrogateescape"):
        c = chr(byte)
        out.append("\\\\" if c == "\\" else "\\n\n" if c == "\n" else "\\t" if c == "\t"
                   else c if 32 <= byte < 127 else "\\x%02X" % byte)
    return "".join(out)


def check_streams(view, section, trace):
    """What each stream received, as the trace has it."""
    from selenium.webdriver.common.by import By

    for stream, raw in (("stdout", False), ("stderr", False), ("stdin", True)):
        found = section.find_elements(By.CSS_SELECTOR, "pre." + stream)
        if stream not in trace:
            check(not found, "%s: the page shows %s, which the trace does not have" % (view, stream))
            continue
        check(len(found) == 1, "%s: %d views of %s" % (view, len(found), stream))
        text = found[0].get_attribute("textContent")
        check(text == shown(trace[stream], raw), "%s: %s shows %r, the trace %r" % (view, stream, text, trace[stream]))


def said_v2(step, seen):
    """A step of a trace of version 2 in words, as record::page says it;
    `seen` maps each id met in the steps before to its successor then (and
    is updated). The values that freed records held are not in the trace:
    each stands as a pattern."""
    def value(r, bare=False):
        if r["empty"]:
            return T("common.empty_value") if bare else "(%s)" % T("common.empty_value")
        v = r["value"]
        return "NULL" if v is None else v if isinstance(v, str) else json.dumps(v)
    records = step["records"]
    back = {c["from"] for c in step.get("cycles", [])}
    ids = bool(back)
    names = step["names"]
    at = lambda i: [n["name"] for n in names if n["id"] == i]  # noqa: E731
    starts = set()
    reached_before = set()
    for n in names:  # a name whose record no earlier name reaches starts a list
        if n["id"] is not None and n["id"] not in reached_before:
            starts.add(n["id"])
            # every record of that list is reached from here on
            by_id = {r["id"]: r for r in records}
            i = n["id"]
            while i is not None and i not in reached_before and i in by_id:
                reached_before.add(i)
                i = by_id[i]["next"]
    parts, text = [], ""
    for k, r in enumerate(records):
        chained = k > 0 and r["id"] not in starts and records[k - 1]["id"] not in back and \
            records[k - 1]["next"] == r["id"]
        if not chained:
            if k > 0:
                text += "; "
            text += ", ".join(at(r["id"])) + " -> "
        else:
            text += " -> " + ("[%s] " % ", ".join(at(r["id"])) if at(r["id"]) else "")
        text += value(r)
        marks = (["nr %d" % r["id"]] if ids else []) + ([T("common.new_mark")] if r["id"] not in seen else []) + \
            ([T("common.page_new_link")] if r["id"] in seen and seen[r["id"]] != r["next"] else [])
        if marks:
            text += " (" + ", ".join(marks) + ")"
        following = records[k + 1] if k + 1 < len(records) else None
        if r["next"] is None:
            text += " -> NULL"
        elif r["id"] in back or following is None or following["id"] in starts or following["id"] != r["next"]:
            text += " -> nr %d" % r["next"]
    nulls = ["%s = NULL" % n["name"] for n in names if n["id"] is None]
    text = "; ".join(([text] if text else []) + nulls) or T("common.page_no_names")
    if step["unreachable"]:
        text += "; %s " % T("common.page_unreachable_words") + ", ".join("nr %d (%s) -> %s" % (r["id"], value(r, True), "nr %d" % r["next"]
                                                                       if r["next"] is not None else "NULL")
                                                for r in step["unreachable"])
    if step["freed"]:
        text += "; %s " % T("common.page_freed_words") + ", ".join("nr %d (HELD)" % i for i in step["freed"])
    for r in records + step["unreachable"]:
        seen[r["id"]] = r["next"]
    return re.escape(text).replace("HELD", "[^)]*")


def check_v2(driver, steps, lines):
    """A page of record::page against the trace of the same run (version 2):
    each step in words, its caption, its failed allocation, its streams, and
    the account at exit."""
    from selenium.webdriver.common.by import By

    seen = {}
    expected = [line for line in lines if line["type"] == "step"]
    check(len(expected) == len(steps), "%d steps in the trace, %d on the page" % (len(expected), len(steps)))
    for view, step in zip(steps, expected):
        section = driver.find_element(By.ID, view)
        said = section.find_element(By.CSS_SELECTOR, "code[id$=slowami]").get_attribute("textContent")
        pattern = said_v2(step, seen)
        check(re.fullmatch(pattern, said), "%s: the words %r, the trace %r" % (view, said, pattern))
        heading = section.find_element(By.TAG_NAME, "h2").get_attribute("textContent")
        check(heading.endswith(step["caption"]), "%s: caption %r, the trace %r" % (view, heading, step["caption"]))
        failed = [a for a in section.find_elements(By.CSS_SELECTOR, ".awaria") if T("common.page_allocation_failed") in a.get_attribute("textContent")]
        check(bool(failed) == step["allocation_failed"], "%s: a failed allocation is %sshown"
              % (view, "not " if step["allocation_failed"] else ""))
        check(bool(section.find_elements(By.CSS_SELECTOR, ".ciecie")) == step["cut"], "%s: the cut is not said" % view)
        check_streams(view, section, step)
    ends = [line for line in lines if line["type"] == "end"]
    section = driver.find_element(By.ID, "koniec")
    told = section.get_attribute("textContent")
    if not ends:
        check(before_value("common.page_no_end_said") in told, "koniec: a run without its end is not said so")
        return
    account = ends[0]
    rows = [int(r.get_attribute("data-id")) for r in section.find_elements(By.CSS_SELECTOR, "tr[data-id]")]
    check(rows == [r["id"] for r in account["allocated"]], "koniec: the records %r, the trace %r" % (rows, account))
    reached = sum(1 for r in account["allocated"] if r["reachable"])
    check(T("common.page_still_allocated", len(account["allocated"]), reached, len(account["allocated"]) - reached,
            account["freed"]) in told,
          "koniec: the account is not said: %r" % told[:300])
    check(T("common.page_signalled", account["signal"]) in told if account["signal"] is not None
          else T("common.page_status", account["status"]) in told, "koniec: the status is not said")
    check((T("common.page_complete") in told) == account["complete"],
          "koniec: whether the record is complete is not said")
    if any(account.get(k) for k in ("stdout", "stderr", "stdin")):
        check_streams("koniec", section, account)


def text_of(driver, selector):
    from selenium.webdriver.common.by import By
    return driver.find_element(By.CSS_SELECTOR, selector).get_attribute("textContent")


def check_picture_file(driver, view, title):
    """The step's picture as a file of its own, offered once the step shows:
    an SVG with its own ground and colours (no currentColor), its texts as
    text, its step named."""
    from selenium.webdriver.common.by import By

    section = driver.find_element(By.ID, view)
    inline = section.find_element(By.CSS_SELECTOR, "svg.obraz").get_attribute("outerHTML")
    check("currentColor" not in inline, "%s: the picture draws in currentColor" % view)
    link = section.find_element(By.CSS_SELECTOR, "a.pobierz")
    check(link.is_displayed(), "%s: the picture is not offered" % view)
    href = link.get_attribute("href")
    prefix = "data:image/svg+xml;charset=utf-8,"
    check(href.startswith(prefix), "%s: the picture to save is not a data: SVG: %r" % (view, href[:60]))
    check(link.get_attribute("download").endswith(view + ".svg"), "%s: the file to save is misnamed" % view)
    saved = urllib.parse.unquote(href[len(prefix):])
    check("currentColor" not in saved, "%s: the saved picture draws in currentColor" % view)
    try:
        root = ET.fromstring(saved)
    except ET.ParseError as error:
        raise Failure("%s: the saved picture is not XML (%s)" % (view, error))
    check(root.tag == SVG + "svg", "%s: the saved picture is not an SVG" % view)
    check(root.find(SVG + "style") is not None and "fill:#fff" in root.find(SVG + "style").text,
          "%s: the saved picture has no colours of its own" % view)
    check(any(r.get("width") == "100%" for r in root.findall(SVG + "rect")), "%s: the saved picture has no ground" % view)
    check(title in root.find(SVG + "title").text, "%s: the saved picture does not name its step: %r"
          % (view, root.find(SVG + "title").text))
    inline_texts = [t.text for t in ET.fromstring(inline).iter(SVG + "text")]
    saved_texts = [t.text for t in root.iter(SVG + "text")][1:]  # after the heading that names the step
    check(saved_texts == inline_texts, "%s: the saved picture's texts %r differ from the page's %r"
          % (view, saved_texts[:5], inline_texts[:5]))


def luminance(rgb):
    def channel(c):
        c /= 255
        return c / 12.92 if c <= 0.03928 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (channel(c) for c in rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def check_slide(driver, view, url):
    """The step's saved picture placed on a black and on a white slide: its
    own white ground, and its ink against it at a contrast of 7:1 at least."""
    from selenium.webdriver.common.by import By

    href = driver.find_element(By.CSS_SELECTOR, "#%s a.pobierz" % view).get_attribute("href")
    for slide in ("#000000", "#ffffff"):
        driver.get("data:text/html;charset=utf-8," + urllib.parse.quote(
            "<!DOCTYPE html><body style='margin:0;background:%s'><img id='s' src=\"%s\"></body>" % (slide, href)))
        png = driver.find_element(By.ID, "s").screenshot_as_png
        width, height, rows = png_pixels(png)
        pixels = [p for row in rows for p in row]
        ground = max(set(pixels[:50]), key=pixels[:50].count)
        check(luminance(ground) > 0.9, "%s on %s: the picture's ground is %r, not white" % (view, slide, ground))
        darkest = min(pixels, key=luminance)
        contrast = (luminance(ground) + 0.05) / (luminance(darkest) + 0.05)
        inked = sum(1 for p in pixels if luminance(p) < 0.2) / len(pixels)
        check(contrast >= 7 and inked > 0.005, "%s on %s: ink at contrast %.1f, %.1f%% of the picture"
              % (view, slide, contrast, inked * 100))
    driver.get(url)


def check_recorded(driver, case, url, steps):
    """A page of record::page, from page_driver: what each case made, as the
    page shows it, and how the run ended."""
    from selenium.webdriver.common.by import By

    want_status, want_steps = ENDINGS[case]
    check(len(steps) >= want_steps if case == "interrupted" else len(steps) == want_steps,
          "%s: %d steps, not %d" % (case, len(steps), want_steps))
    text = lambda selector: text_of(driver, selector)  # noqa: E731
    end = text("#koniec")
    if want_status < 0:
        name = {11: "SIGSEGV", 14: "SIGALRM"}[-want_status]
        check((T("common.page_signalled", -want_status) + " (%s, " % name) in end,
              "%s: the signal is not said: %r" % (case, end[:300]))
        check(re.search(re.escape(T("common.page_steps_recorded", len(steps))) + "[ .]", end),
              "%s: the steps recorded are not said" % case)
        # The step that the signal stopped in the middle of, when it did (the
        # driver counts a step from the gathering of its records): the one
        # after the last step written; none when it came between steps.
        recorded = re.escape(T("common.page_steps_recorded", 1234567)).replace("1234567", "[0-9]+")
        stopped = re.escape(T("common.page_step_interrupted", 7654321)).replace("7654321", "([0-9]+)")
        interrupted = re.search(recorded + stopped, end)
        check(interrupted is None if case == "signal" else
              interrupted is None or int(interrupted.group(1)) == len(steps) + 1,
              "%s: the step interrupted is said as step %s, after %d steps written"
              % (case, interrupted and interrupted.group(1), len(steps)))
    elif case == "no_end":
        check(T("common.page_no_end_said", 3) in end,
              "no_end: the page does not say that the run ended without its end: %r" % end[:300])
    # Polish as it is written: the page's own texts with their letters.
    page_text = driver.execute_script("return document.body.textContent;")
    for plain in ("Nastepny", "Spis krokow", "slowami", "Wejscie", "wyjscie", "bledow", "pamieci", "osiagalne"):
        check(plain not in page_text, "%s: the page says %r without its Polish letters" % (case, plain))
    check("Następny" in page_text and "Spis kroków" in page_text, "%s: the controls lack Polish letters" % case)
    check(T("common.page_value_type") + "int" in text("#krok-1"), "%s: the type of the values is not said" % case)
    check(driver.find_elements(By.CSS_SELECTOR, "svg.obraz"), "%s: no picture of record::page" % case)
    if case == "traced":
        return
    if case not in ("edges", "fifo"):
        check(text("#krok-1 svg.obraz text.n") == "head", "%s: the name is not drawn at its record" % case)
        check("p = NULL" in text("#krok-1 svg.obraz"), "%s: the NULL name is not drawn" % case)
        return

    check(driver.execute_script("return document.querySelectorAll('script, main b, main i').length;") == 1,
          "a text of the run became markup")
    check(text("#krok-1 pre.stdin") == "\\xC5\\xBC 7\\x0D\\n\n\\\\", "UTF-8 input is shown as %r" % text("#krok-1 pre.stdin"))
    check(text("#krok-1 code[id$=slowami]") == "head = NULL", "an empty list is said %r" % text("#krok-1 code"))
    check(text("#krok-2 h2").endswith("Tekst <script>alert(1)</script> & \"cudzysłów\" 'apostrof' 100% #1 \\xC3("),
          "the caption is not shown as it is: %r" % text("#krok-2 h2"))
    names = [t.get_attribute("textContent") for t in driver.find_elements(By.CSS_SELECTOR, "#krok-2 svg text.n")]
    check(names == ["g\u0142owa <b>, p", "q", "druga", "z\\xFF\\xFE", "r = NULL"],
          "the names are drawn as %r" % names)
    said = text("#krok-2 code[id$=slowami]")
    words = {"new": T("common.new_mark"), "link": T("common.page_new_link"), "empty": T("common.empty_value"),
             "unreachable": T("common.page_unreachable_words"), "freed": T("common.page_freed_words")}
    check(said == ("g\u0142owa <b>, p -> -2147483648 (nr 1, {new}) -> ({empty}) (nr 2, {link}) -> [q] 2147483647 "
                   "(nr 3) -> NULL; druga -> 7 (nr 10) -> [z\\xFF\\xFE] 8 (nr 11) -> nr 2; r = NULL; {unreachable} nr 4 (40) "
                   "-> nr 5, nr 5 (50) -> nr 2, nr 6 (60) -> nr 6; {freed} nr 7 (12), nr 8 ({empty})").format(**words),
          "step 2 is said %r" % said)
    # What the step changed, drawn and not by colour alone.
    check(driver.execute_script("return document.querySelectorAll('#krok-2 rect.nowy').length;") == 1 and
          "nr 1 " + T("common.new_mark") in text("#krok-2 svg") and text("#krok-2 svg text.zm") == T("common.page_changed"),
          "the new record or the changed link of step 2 is not marked")
    freed = [g.get_attribute("textContent") for g in driver.find_elements(By.CSS_SELECTOR, "#krok-2 .zwolnione g")]
    held, empty = T("common.page_held"), T("common.empty_value")
    check(freed == ["12nr 7 (%s12)" % held, "%snr 8 (%s%s)" % (empty, held, empty)],
          "the freed records are drawn as %r" % freed)
    check(len(driver.find_elements(By.CSS_SELECTOR, "#krok-2 .nieosiagalne rect.ni")) == 3,
          "the unreachable records are not drawn dashed")
    check(text("#krok-2 .awaria") == T("common.page_allocation_failed"),
          "the failed allocation is not said")
    check(text("#krok-2 pre.stdout") == "wyjście \u017c\u00f3\u0142w \\x01\\x1B[31m \\xFF\\xFE \\xC0\\xAF "
          "\\xED\\xA0\\x80 \\xC2\\x85 koniec\n", "standard output is shown as %r" % text("#krok-2 pre.stdout"))
    check(text("#krok-2 pre.stderr") == "błędy\t<i>kursywa</i>\n", "standard error is shown as %r"
          % text("#krok-2 pre.stderr"))
    every = bytes(range(256)).decode("utf-8", "surrogateescape")
    check(text("#krok-3 pre.stdin") == shown(every, raw=True), "the input is shown as %r" % text("#krok-3 pre.stdin"))
    # A cycle: an arrow back, and "-> nr 1" in words.
    check(text("#krok-4 code[id$=slowami]") == "head -> 1 (nr 1) -> 2 (nr 2) -> [cur] 3 (nr 3, nowe dowiązanie) -> nr 1",
          "the cycle is said %r" % text("#krok-4 code[id$=slowami]"))
    check(len(driver.find_elements(By.CSS_SELECTOR, "#krok-4 g[data-wstecz='1'] path.w")) == 1,
          "the link back is not drawn as an arrow back")
    check(text("#krok-5 code[id$=slowami]") == "head -> ala <ma> \"kota\" & psa -> NULL -> z\\xFF\\xC5 -> "
          "bardzo długi tekst… -> NULL", "text values are said %r" % text("#krok-5 code[id$=slowami]"))
    check(T("common.page_value_type") + "char *" in text("#krok-5") and
          T("common.page_value_type") + "double" in text("#krok-6"),
          "the types of the values are not said")
    check(text("#krok-6 code[id$=slowami]") == "head -> -2.5 -> NaN -> -Infinity -> NULL", "doubles are said %r"
          % text("#krok-6 code[id$=slowami]"))
    check(before_value("common.page_cut") in text("#krok-7 .ciecie"), "the cut step is not said")
    check(not driver.find_elements(By.CSS_SELECTOR, "#krok-7 pre"), "a step without streams shows streams")
    check(T("common.page_status", 3) in end and T("common.page_incomplete") in end and
          T("common.page_still_allocated", 2, 1, 1, 3) in end, "the account is %r" % end[:400])
    check(text("#koniec pre.stderr") == "Naruszenie ochrony pamięci?\n", "the streams after the last step are not shown")
    # Every picture of the run in one file, each under the name of its step.
    driver.execute_script("document.getElementById('wszystkie').dispatchEvent(new Event('focus'));")
    href = driver.find_element(By.ID, "wszystkie").get_attribute("href")
    check(href.startswith("data:image/svg+xml;charset=utf-8,"), "the pictures of the run are not offered in one file")
    whole = ET.fromstring(urllib.parse.unquote(href.split(",", 1)[1]))
    headings = [t.text for t in whole.iter(SVG + "text") if t.get("class") == "n" and (t.text or "").startswith(
        "edges <&\">, Krok ")]
    check(len(headings) == len(steps) and "currentColor" not in href,
          "the file of every picture names %d steps of %d" % (len(headings), len(steps)))
    # The picture of step 2 as a slide, on black and on white.
    driver.get(url + "#krok-2")
    driver.find_element(By.CSS_SELECTOR, "#krok-2 a.pobierz")
    check_slide(driver, "krok-2", url)
    # At 400 px the wide list is laid out anew in more lines, at its size,
    # and its file stays as written.
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
        "width": 400, "height": 700, "deviceScaleFactor": 1, "mobile": False})
    driver.get(url + "#krok-3")
    narrow = driver.execute_script(
        "const svg = document.querySelector('#krok-3 svg.obraz'); const r = svg.getBoundingClientRect();"
        "return [r.width / svg.viewBox.baseVal.width, r.right <= window.innerWidth, svg.viewBox.baseVal.height,"
        " document.querySelector('#krok-3 a.pobierz').href];")
    driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})
    check(narrow[0] > 0.95 and narrow[1], "at 400 px the wide list is shrunk to %.2f" % narrow[0])
    wide_file = ET.fromstring(urllib.parse.unquote(narrow[3].split(",", 1)[1]))
    written = float(wide_file.get("height")) - 36  # the file puts the step's name over the picture
    check(narrow[2] >= written + 2 * 106, "at 400 px the wide list is %d high, as written %d" % (narrow[2], written))
    # The wide list wraps its rows within the window.
    driver.get(url + "#krok-3")
    check(driver.execute_script("const s = document.querySelector('#krok-3 svg.obraz');"
                                "return s.getBoundingClientRect().right <= window.innerWidth && "
                                "document.documentElement.scrollWidth <= window.innerWidth;"),
          "the wide list passes the window")
    driver.get(url)


# The sheets of A4 that each program's handout may take at most (issue 29).
SHEETS = {"list_demo": 3, "chain_demo": 6, "elem_demo": 2}


def printed(driver, folder, name):
    """The page printed as the browser's print dialog prints it (the page's
    own paper): the size of its sheets and the text of each."""
    pdf = base64.b64decode(driver.execute_cdp_cmd("Page.printToPDF", {
        "printBackground": False, "preferCSSPageSize": True})["data"])
    path = os.path.join(folder, name + ".pdf")
    with open(path, "wb") as f:
        f.write(pdf)
    info = subprocess.run(["pdfinfo", path], stdout=subprocess.PIPE, text=True, check=True).stdout
    count = int(re.search(r"^Pages:\s+(\d+)", info, re.M).group(1))
    size = re.search(r"^Page size:\s+(.*)$", info, re.M).group(1)
    sheets = [subprocess.run(["pdftotext", "-layout", "-f", str(i), "-l", str(i), path, "-"], stdout=subprocess.PIPE,
                             text=True, check=True).stdout for i in range(1, count + 1)]
    return size, sheets


def check_handout(driver, case, folder, all_views):
    """The handout: A4, whole steps on as few sheets as they fit, each sheet
    after the first starting with a step; Letter when chosen; a step a sheet
    when chosen."""
    from selenium.webdriver.support.ui import Select
    from selenium.webdriver.common.by import By

    # A sheet of A4 within its margins is 273 mm high, 1032 CSS px.
    driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"media": "print"})
    tallest = driver.execute_script("return Math.max(...Array.from(document.querySelectorAll('main > section'))"
                                    ".map(s => s.getBoundingClientRect().height));")
    driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"media": ""})
    size, sheets = printed(driver, folder, "compact")
    check("(A4)" in size, "%s: the handout is printed on %s, not A4" % (case, size))
    steps = len(all_views) - 1
    text = "\n".join(sheets)
    for n in range(1, steps + 1):
        check(len(re.findall(r"Krok %d z %d:" % (n, steps), text)) == 1, "%s: step %d is not printed once" % (case, n))
    check(T("common.page_at_the_end") + ":" in text, "%s: the account at exit is not printed" % case)
    for i, sheet in enumerate(sheets[1:] if tallest < 1000 else [], start=2):
        first = sheet.strip().splitlines()[0].strip() if sheet.strip() else ""
        check(re.match(r"(Krok \d+ z \d+:|Na koniec:)", first), "%s: sheet %d starts inside a step: %r" % (case, i, first))
    if case in SHEETS:
        check(len(sheets) <= SHEETS[case], "%s: the handout takes %d sheets, more than %d" % (case, len(sheets), SHEETS[case]))
    print("%s: the handout takes %d sheets of A4" % (case, len(sheets)))

    Select(driver.find_element(By.ID, "papier")).select_by_value("letter")
    size, _ = printed(driver, folder, "letter")
    check("letter" in size.lower(), "%s: Letter chosen, printed on %s" % (case, size))
    Select(driver.find_element(By.ID, "papier")).select_by_value("A4")
    driver.find_element(By.ID, "osobno").click()
    size, sheets = printed(driver, folder, "apart")
    check("(A4)" in size and len(sheets) >= len(all_views), "%s: a step a sheet gives %d sheets of %s for %d views"
          % (case, len(sheets), size, len(all_views)))
    driver.find_element(By.ID, "osobno").click()


def visible_views(driver):
    return driver.execute_script(
        "return Array.from(document.querySelectorAll('main > section'))"
        ".filter(s => s.offsetHeight > 0).map(s => s.id);")


def views(driver):
    return driver.execute_script("return Array.from(document.querySelectorAll('main > section')).map(s => s.id);")


def load(driver, url):
    driver.get_log("performance")  # what the browser did before, on pages of its own
    driver.get(url)
    driver.execute_script("return document.readyState;")


def requests_made(driver, page_url):
    """Every request of the performance log but the page's own file."""
    made = []
    for entry in driver.get_log("performance"):
        message = json.loads(entry["message"])["message"]
        if message["method"] == "Network.requestWillBeSent":
            params = message["params"]
            url = params["request"]["url"]
            if params.get("documentURL", "").split("#")[0] == page_url and url.split("#")[0] != page_url:
                made.append(url)
    return made


def console_errors(driver):
    return [e for e in driver.get_log("browser") if e["level"] in ("SEVERE", "WARNING")]


def check_page(case, page, lines, folder):
    from selenium.webdriver.common.by import By
    from selenium.webdriver.common.keys import Keys

    tidy = subprocess.run(["tidy", "-q", "-e", "--show-warnings", "yes", page], stdout=subprocess.PIPE,
                          stderr=subprocess.STDOUT, text=True)
    check(tidy.returncode == 0, "tidy finds errors or warnings in the page:\n" + tidy.stdout[:2000])
    with open(page, "rb") as f:
        html = f.read()
    check(b"<!--lists:" not in html, "a mark of the template is left in the page")
    html.decode("utf-8")  # raises when the page is not UTF-8
    check(re.search(rb"[\x00-\x08\x0b\x0c\x0e-\x1f\x7f]", html) is None, "the page holds a control character")

    with open(os.path.join(HERE, "..", "..", "README.md"), encoding="utf-8") as f:
        readme = " ".join(f.read().split())
    for words in README_PAGE:
        check(words in readme, "the README no longer says what the page test holds: %r" % words)

    url = "file://" + urllib.parse.quote(os.path.abspath(page))
    driver = browser(folder)
    try:
        load(driver, url)
        seconds = driver.execute_script(
            "const t = performance.getEntriesByType('navigation')[0]; return t.loadEventEnd / 1000;")
        print("%s: %d bytes, loaded in %.3f s" % (case, len(html), seconds))
        check(driver.execute_script("return performance.getEntriesByType('resource').length;") == 0,
              "the page loads resources")
        made = requests_made(driver, url)
        check(not made, "the page makes requests: %r" % made)
        errors = console_errors(driver)
        check(not errors, "the console has errors: %r" % errors)
        check(driver.execute_script("return document.documentElement.lang;") == "pl", "the page is not lang=pl")
        check(driver.execute_script("return document.characterSet;") == "UTF-8", "the page is not UTF-8")

        all_views = views(driver)
        steps = [v for v in all_views if v.startswith("krok-")]
        check(all_views == ["krok-%d" % (i + 1) for i in range(len(steps))] + ["koniec"],
              "the views are not krok-1 ... krok-N, koniec: %r" % all_views)
        check(len(steps) > 0, "the page has no step")

        # Each step: its picture, inline and as the file to save, its words.
        expected, account = from_trace(lines)
        if lines:
            check(len(expected) == len(steps), "%d steps in the trace, %d on the page" % (len(expected), len(steps)))
        # A page of record::page (its pictures are svg.obraz), or of the
        # programs' page writer of before.
        fresh = driver.execute_script("return document.querySelector('svg.obraz') !== null;")
        if fresh and lines:
            check(lines[0].get("version") == 2, "a page of record::page beside a trace of version %r"
                  % lines[0].get("version"))
            check_v2(driver, steps, lines)
            expected, account = [], None
        for index, view in enumerate(steps):
            section = driver.find_element(By.ID, view)
            if fresh:
                if index < 10 or index == len(steps) - 1:
                    driver.execute_script("location.hash = arguments[0];", "#" + view)
                    check_picture_file(driver, view, "Krok %d z %d" % (index + 1, len(steps)))
                check(("Krok %d z %d" % (index + 1, len(steps))) in
                      section.find_element(By.TAG_NAME, "h2").get_attribute("textContent"),
                      "%s: the heading does not say its number of the whole" % view)
                continue
            svg = section.find_element(By.TAG_NAME, "svg").get_attribute("outerHTML")
            picture = picture_of(svg)
            link = section.find_element(By.CSS_SELECTOR, "a.pobierz")
            href = link.get_attribute("href")
            prefix = "data:image/svg+xml;charset=utf-8,"
            check(href.startswith(prefix), "%s: the picture to save is not a data: SVG" % view)
            saved = urllib.parse.unquote(urllib.parse.urldefrag(href)[0][len(prefix):])
            check(picture_of(saved) == picture, "%s: the SVG to save differs from the one shown" % view)
            check(link.get_attribute("download").endswith(view + ".svg"), "%s: the file to save is misnamed" % view)
            said = section.find_element(By.CSS_SELECTOR, "figcaption code").get_attribute("textContent")
            check(said == picture["alt"], "%s: the words %r differ from the picture's %r" % (view, said, picture["alt"]))
            check(said == words(picture["label"], picture["reachable"], picture["unreachable"], picture["freed"]),
                  "%s: the words %r do not say the picture %r" % (view, said, picture))
            if expected:
                step = expected[index]
                want = {k: step[k] for k in ("reachable", "unreachable", "freed", "label")}
                got = {k: picture[k] for k in want}
                check(got == want, "%s: the picture shows %r, the trace %r" % (view, got, want))
                check(bool(section.find_elements(By.CSS_SELECTOR, ".awaria")) == step["allocation_failed"],
                      "%s: a failed allocation is %sshown" % (view, "not " if step["allocation_failed"] else ""))
                check_streams(view, section, step)
                heading = section.find_element(By.TAG_NAME, "h2").get_attribute("textContent")
                check(heading.endswith(step["caption"]), "%s: caption %r, the trace %r" % (view, heading, step["caption"]))
            check(("Krok %d z %d" % (index + 1, len(steps))) in section.find_element(By.TAG_NAME, "h2").get_attribute("textContent"),
                  "%s: the heading does not say its number of the whole" % view)

        if account is not None:
            section = driver.find_element(By.ID, "koniec")
            rows = [int(r.get_attribute("data-id")) for r in section.find_elements(By.CSS_SELECTOR, "tr[data-id]")]
            check(rows == [r["id"] for r in account["allocated"]],
                  "koniec: the records %r, the trace %r" % (rows, account["allocated"]))
            told = section.get_attribute("textContent")
            check(("Wciaz przydzielone rekordy: %d " % len(account["allocated"])) in told and
                  ("Zwolnione w czasie przebiegu: %d." % account["freed"]) in told,
                  "koniec: the account is not said: %r" % told[:300])
            check(("sygnal %d." % account["signal"]) in told if account["signal"]
                  else ("Status wyjscia: %d." % account["status"]) in told, "koniec: the status is not said")
            if any(account.get(k) for k in ("stdout", "stderr", "stdin")):
                check_streams("koniec", section, account)

        if case in ENDINGS:
            driver.execute_script("location.hash = '';")
            check_recorded(driver, case, url, steps)

        # Any address: one that does not decode, or that no view has, shows
        # step 1 or the view it names, with no error.
        for address, view in ADDRESSES:
            view = view if view in all_views else "krok-1"
            load(driver, url + address)
            at_view = driver.execute_script("return Array.from(document.querySelectorAll('main > section'))"
                                            ".filter(s => s.offsetHeight > 0).map(s => s.id);")
            check(at_view == [view], "%s shows %r, not %s" % (address, at_view, view))
            check(not console_errors(driver), "%s: the console has errors: %r" % (address, console_errors(driver)))
        load(driver, url)

        # Stepping, by keyboard and by buttons; the address follows.
        def at(view):
            # The view follows the address when the browser fires hashchange,
            # after the key or the click has returned.
            hashes = ("#" + view, "") if view == "krok-1" else ("#" + view,)
            for _ in range(50):
                state = driver.execute_script("return [location.hash, Array.from(document.querySelectorAll("
                                              "'main > section')).filter(s => s.offsetHeight > 0).map(s => s.id)];")
                if state[0] in hashes and state[1] == [view]:
                    return
                time.sleep(0.05)
            raise Failure("at %s, the address is %r and the page shows %r" % (view, state[0], state[1]))
        last = len(steps)
        at("krok-1")
        body = driver.find_element(By.TAG_NAME, "body")
        body.send_keys(Keys.ARROW_LEFT)
        at("krok-1")
        if last > 1:
            body.send_keys(Keys.ARROW_RIGHT)
            at("krok-2")
        body.send_keys(Keys.END)
        at("koniec")
        body.send_keys(Keys.ARROW_RIGHT)
        at("koniec")
        body.send_keys(Keys.HOME)
        at("krok-1")
        driver.find_element(By.ID, "ostatni").click()
        at("koniec")
        driver.find_element(By.ID, "poprzedni").click()
        at("krok-%d" % last)
        driver.find_element(By.ID, "pierwszy").click()
        at("krok-1")
        if last > 1:
            driver.find_element(By.ID, "nastepny").click()
            at("krok-2")
            check(driver.find_element(By.ID, "ktory").text == "Krok 2 z %d" % last, "the place is not said")
            check(driver.find_element(By.ID, "ktory").get_attribute("aria-live") == "polite",
                  "a change of step is not announced")
            driver.back()
            at("krok-1")
            driver.back()
            at("krok-%d" % last)
            driver.forward()
            at("krok-1")
        # A visible focus on the controls, reached by the keyboard.
        driver.execute_script("document.activeElement.blur(); window.focus();")
        body.send_keys(Keys.TAB)
        focused = driver.switch_to.active_element
        check(focused.tag_name in ("button", "summary", "a"), "Tab reaches %s first" % focused.tag_name)
        check(focused.value_of_css_property("outline-style") not in ("none", ""), "the focus is not visible")
        # An address opens its step, and the page stays within the window.
        for view in (steps[-1], "koniec", steps[len(steps) // 2]):
            load(driver, url + "#" + view)
            at(view)
            check(driver.execute_script("return document.documentElement.scrollWidth <= window.innerWidth;"),
                  "%s: the page is wider than the window" % view)
        # Any window: at 400 CSS px, and at 200 % zoom of 1280 px, no
        # sideways scrolling, and the controls stay in view when a step's
        # address opens or the page scrolls.
        for width, scale in ((400, 1), (640, 2), (320, 1)):
            driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
                "width": width, "height": 700, "deviceScaleFactor": scale, "mobile": False})
            for view in (steps[0], steps[len(steps) // 2], steps[-1], "koniec"):
                load(driver, url + "#" + view)
                at(view)
                state = driver.execute_script(
                    "window.scrollTo(0, document.body.scrollHeight / 3);"
                    "const nav = document.getElementById('sterowanie').getBoundingClientRect();"
                    "const svg = document.querySelector('#' + arguments[0] + ' svg');"
                    "return [document.documentElement.scrollWidth, window.innerWidth, nav.top, nav.bottom,"
                    " window.innerHeight, svg === null || svg.closest('.przewijanie') !== null ? 0 :"
                    " svg.getBoundingClientRect().right];", view)
                check(state[0] <= state[1] and state[5] <= state[1],
                      "%s at %d px: the page is %d px wide, its picture ends at %d" % (view, width, state[0], state[5]))
                check(0 <= state[2] and state[3] <= state[4], "%s at %d px: the controls are out of view" % (view, width))
                # A picture of record::page wraps its lines rather than shrink.
                scale = driver.execute_script(
                    "const svg = document.querySelector('#' + arguments[0] + ' svg.obraz');"
                    "return svg === null ? null : svg.getBoundingClientRect().width / svg.viewBox.baseVal.width;", view)
                check(scale is None or scale >= 0.85, "%s at %d px: the picture is shrunk to %.2f" % (view, width, scale or 0))
        driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})

        # Dark by the browser's preference.
        colours = []
        for scheme in ("light", "dark"):
            driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {
                "features": [{"name": "prefers-color-scheme", "value": scheme}]})
            colours.append(driver.execute_script("return getComputedStyle(document.documentElement).backgroundColor;"))
        check(colours[0] != colours[1], "no dark colours: %r" % colours)
        driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"features": []})

        # Print: every view, no controls, a page at least each.
        driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"media": "print"})
        check(visible_views(driver) == all_views, "the print view shows %r" % visible_views(driver))
        check(not driver.find_element(By.ID, "sterowanie").is_displayed(), "the print view shows the buttons")
        driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"media": ""})
        check_handout(driver, case, folder, all_views)
        check(not console_errors(driver), "the console has errors: %r" % console_errors(driver))
        check(not requests_made(driver, url), "the page makes requests: %r" % requests_made(driver, url))
    finally:
        driver.quit()

    # Without JavaScript, every view one after the other, no buttons.
    driver = browser(folder, javascript=False)
    try:
        load(driver, url)
        check(visible_views(driver) == all_views, "without JavaScript the page shows %r" % visible_views(driver))
        check(not driver.find_element(By.ID, "sterowanie").is_displayed(), "without JavaScript the buttons show")
    finally:
        driver.quit()


def large(programs):
    """A page of 1,000 steps of 100 records: at most 20 MB, its first step
    shown, no error in the console. How soon the first step shows (under
    3 s) is held by the benchmark, bench/run through bench/page_first_step.py
    (bench/README.md), not here: eight tests at once make the browser's time
    the machine's load. The 60 s here only catch a page that hangs."""
    from selenium.common.exceptions import TimeoutException
    from selenium.webdriver.support.ui import WebDriverWait

    with tempfile.TemporaryDirectory() as folder:
        page = os.path.join(folder, "large.html")
        subprocess.run([programs["page_driver"], "large", page], check=True)
        size = os.path.getsize(page)
        driver = browser(folder)
        try:
            try:
                driver.set_page_load_timeout(60)
                load(driver, "file://" + urllib.parse.quote(page))
                WebDriverWait(driver, 60, poll_frequency=0.05).until(lambda d: d.execute_script(
                    "var s = document.getElementById('krok-1'); return s !== null && s.offsetHeight > 0;"))
            except TimeoutException:
                raise Failure("the page of 1,000 steps of 100 records did not show its first step in 60 s")
            seconds = driver.execute_script("return performance.getEntriesByType('navigation')[0]"
                                            ".domContentLoadedEventEnd / 1000;")
            shown = driver.execute_script("return [document.getElementById('ktory').textContent,"
                                          " document.getElementById('krok-1').offsetHeight > 0];")
            errors = console_errors(driver)
        finally:
            driver.quit()
    print("large: %d bytes, the first step shown in %.2f s (bench/run holds the target)" % (size, seconds))
    check(size <= 20 * 1000 * 1000, "the page of 1,000 steps of 100 records is %d bytes" % size)
    check(shown == ["Krok 1 z 1000", True], "the page shows %r" % shown)
    check(not errors, "the console has errors: %r" % errors)


def axe_source():
    """axe-core as npm installed it for these tests (npm ci --prefix
    tests/browser), or where LISTS_AXE_CORE names its axe.min.js."""
    path = os.environ.get("LISTS_AXE_CORE") or os.path.join(HERE, "node_modules", "axe-core", "axe.min.js")
    if not os.path.exists(path):
        skip("axe-core is not installed (npm ci --prefix tests/browser)")
    with open(os.path.join(HERE, "package.json"), encoding="utf-8") as f:
        pinned = json.load(f)["dependencies"]["axe-core"]
    with open(os.path.join(os.path.dirname(path), "package.json"), encoding="utf-8") as f:
        found = json.load(f)["version"]
    check(found == pinned, "axe-core %s is installed, the tests pin %s" % (found, pinned))
    with open(path, encoding="utf-8") as f:
        return f.read()


def accessibility(case, programs):
    """axe-core finds no violation on the page, light, dark, and as the
    handout prints it."""
    source = axe_source()
    with tempfile.TemporaryDirectory() as folder:
        page, _ = make_page(case, programs, folder)
        driver = browser(folder)
        try:
            load(driver, "file://" + urllib.parse.quote(os.path.abspath(page)) + "#krok-1")
            found = []
            for scheme, media, view in (("light", "", "krok-1"), ("dark", "", "krok-1"), ("light", "", "koniec"),
                                        ("dark", "", "koniec"), ("light", "print", "koniec")):
                driver.execute_script("location.hash = arguments[0];", "#" + view)
                driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {
                    "media": media, "features": [{"name": "prefers-color-scheme", "value": scheme}]})
                result = driver.execute_async_script(
                    source + "\n;const done = arguments[arguments.length - 1];"
                    "axe.run(document, {runOnly: {type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa',"
                    " 'wcag22aa', 'best-practice']}}).then(r => done({violations: r.violations.map(v => ({id: v.id,"
                    " help: v.help, nodes: v.nodes.slice(0, 3).map(n => n.target.join(' '))})), passes: r.passes.length}),"
                    " e => done({error: String(e)}));")
                check("error" not in result, "axe-core failed: %r" % result.get("error"))
                layout = "%s, %s" % (scheme, "printed" if media else view)
                print("%s, %s: %d rules pass, %d violations" % (case, layout, result["passes"], len(result["violations"])))
                found += ["%s: %s (%s) at %s" % (layout, v["id"], v["help"], v["nodes"]) for v in result["violations"]]
            check(not found, "axe-core finds violations:\n  " + "\n  ".join(found))
        finally:
            driver.quit()


def png_pixels(data):
    """Width, height and rows of (r, g, b) of an 8-bit RGB or RGBA PNG."""
    check(data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        chunk = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", chunk)
        elif kind == b"IDAT":
            idat += chunk
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = header
    check(depth == 8 and colour in (2, 6) and interlace == 0, "a PNG of another kind: %r" % (header,))
    channels = 3 if colour == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = previous[i]
            c = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([tuple(line[x * channels:x * channels + 3]) for x in range(width)])
        previous = line
    return width, height, rows


def screenshot(programs, write):
    """The view of the last step of list_demo's run: its size near the
    reference's, and ink along the top line of each of its five boxes."""
    from selenium.webdriver.common.by import By

    case = "list_demo"
    with tempfile.TemporaryDirectory() as folder:
        page, _ = make_page(case, programs, folder)
        driver = browser(folder)
        try:
            driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {
                "features": [{"name": "prefers-color-scheme", "value": "light"}]})
            load(driver, "file://" + urllib.parse.quote(os.path.abspath(page)) + "#krok-7")
            figure = driver.find_element(By.CSS_SELECTOR, "#krok-7 figure")
            png = figure.screenshot_as_png
            origin = figure.rect
            # The boxes of the reached records: of common/page.h, or of record::page.
            boxes = [g.rect for g in figure.find_elements(By.CSS_SELECTOR, "g.rekord rect, .osiagalne > g > rect")]
        finally:
            driver.quit()
    width, height, rows = png_pixels(png)
    print("screenshot: %dx%d, %d boxes" % (width, height, len(boxes)))
    if write:
        with open(write, "wb") as f:
            f.write(png)
        return
    with open(REFERENCE, "rb") as f:
        ref_width, ref_height, _ = png_pixels(f.read())
    check(abs(width - ref_width) <= ref_width * 0.1 and abs(height - ref_height) <= ref_height * 0.1,
          "the screenshot is %dx%d, the reference %dx%d" % (width, height, ref_width, ref_height))
    check(len(boxes) == 5, "the step shows %d boxes, not 5" % len(boxes))

    def ink(x, y):
        r, g, b = rows[y][x]
        return r + g + b < 3 * 128

    background = sum(ink(x, y) for y in range(height) for x in range(width)) / (width * height)
    check(0.01 < background < 0.3, "the screenshot is %.1f%% ink" % (background * 100))
    for box in boxes:
        top = round(box["y"] - origin["y"])
        left, right = round(box["x"] - origin["x"]), round(box["x"] - origin["x"] + box["width"])
        inked = sum(any(ink(x, y) for y in range(max(top - 2, 0), min(top + 3, height)))
                    for x in range(max(left, 0), min(right, width)))
        check(inked >= 0.9 * (right - left), "a box's top line is not drawn at x=%d..%d" % (left, right))


# How the page says each signal that lists-record catches: its name (as the
# system names it) and what it means.
SIGNAL_MEANINGS = {name: T("common.signal_" + name) for name in
                   ("SIGSEGV", "SIGBUS", "SIGFPE", "SIGILL", "SIGABRT", "SIGINT", "SIGTERM", "SIGHUP", "SIGPIPE")}


def page_url(page):
    return "file://" + urllib.parse.quote(os.path.abspath(page))


def signals(programs):
    """A program of a user's own (c_lists) stopped by each signal that the
    library catches, raised after two steps, and one that dereferences NULL:
    the page says the signal's number, its name and what it means."""
    import signal as signal_module

    runs = [(["signal", str(int(getattr(signal_module, name)))], name) for name in SIGNAL_MEANINGS]
    runs.append((["crash", "2"], "SIGSEGV"))
    with tempfile.TemporaryDirectory() as folder:
        driver = browser(folder)
        try:
            for args, name in runs:
                number = int(getattr(signal_module, name))
                page = os.path.join(folder, "%s.html" % "-".join(args))
                env = {k: v for k, v in os.environ.items() if not k.startswith("LISTS_")}
                env.update(LISTS_PAGE=page, ASAN_OPTIONS="detect_leaks=0:handle_segv=0:handle_sigbus=0:"
                           "handle_sigfpe=0:handle_sigill=0:handle_abort=0")
                run = subprocess.run([programs["c_lists"], *args], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                     env=env)
                check(run.returncode == -number, "c_lists %s ended with %d, not by %s" % (" ".join(args), run.returncode,
                                                                                       name))
                load(driver, page_url(page) + "#koniec")
                end = text_of(driver, "#koniec")
                said = T("common.page_signalled", number) + " (%s, %s)." % (name, SIGNAL_MEANINGS[name])
                check(said in end, "c_lists %s: the page does not say %r: %r" % (" ".join(args), said, end[:300]))
        finally:
            driver.quit()


def arrow_tip(d):
    """Where an SVG path of M/m, H/h, V/v, L/l commands stands when its
    arrowhead (the first relative move after the start) begins."""
    x = y = 0.0
    moves = 0
    for command, numbers in re.findall(r"([MmHhVvLl])([^MmHhVvLl]*)", d):
        values = [float(v) for v in re.findall(r"-?\d+(?:\.\d+)?", numbers)]
        if command in "Mm":
            moves += 1
            if moves > 1:
                return x, y
        pairs = command in "MmLl"
        for i in range(0, len(values), 2 if pairs else 1):
            if command == "M" or command == "L":
                x, y = values[i], values[i + 1]
            elif command == "m" or command == "l":
                x, y = x + values[i], y + values[i + 1]
            elif command == "H":
                x = values[i]
            elif command == "h":
                x += values[i]
            elif command == "V":
                y = values[i]
            else:
                y += values[i]
    return x, y


def cycle(programs):
    """A list whose last record links back to its first, in two steps (the
    link made in the first, kept in the second): each step draws the link
    back as an arrow that ends at the left side of the record it goes to."""
    with tempfile.TemporaryDirectory() as folder:
        page = os.path.join(folder, "cycle.html")
        env = {k: v for k, v in os.environ.items() if not k.startswith("LISTS_")}
        subprocess.run([programs["c_lists"], "cycle"], stdout=subprocess.DEVNULL, env=dict(env, LISTS_PAGE=page),
                       check=True)
        with open(page, encoding="utf-8") as f:
            html = f.read()
    sections = re.findall(r'<section id="(krok-\d+)".*?</section>', html, re.S)
    check(len(sections) == 2, "the cycle's page has the steps %r, not two" % sections)
    for view in sections:
        svg = re.search(r'<section id="%s".*?(<svg[^>]*class="obraz".*?</svg>)' % view, html, re.S).group(1)
        root = ET.fromstring(svg)
        records = [g for g in root.iter(SVG + "g") if g.find(SVG + "rect") is not None]

        def at(g):
            return [float(v) for v in re.findall(r"-?\d+", g.get("transform"))]
        back = [g for g in records if g.get("data-wstecz")]
        check(len(back) == 1, "%s: %d records link back, not one" % (view, len(back)))
        arrows = [p for p in back[0].iter(SVG + "path") if "w" in (p.get("class") or "").split()]
        check(len(arrows) == 1, "%s: the link back to nr %s is not drawn as an arrow" % (view, back[0].get("data-wstecz")))
        target = [g for g in records if any((t.text or "").split()[:2] == ["nr", back[0].get("data-wstecz")]
                                            for t in g.iter(SVG + "text") if t.get("class") == "nr")]
        check(len(target) == 1, "%s: no record nr %s to go back to" % (view, back[0].get("data-wstecz")))
        tip = arrow_tip(arrows[0].get("d"))
        x, y = at(back[0])[0] + tip[0], at(back[0])[1] + tip[1]
        left, top = at(target[0])
        height = float(target[0].find(SVG + "rect").get("height"))
        check(abs(x - left) <= 1 and top <= y <= top + height,
              "%s: the arrow back ends at (%g, %g), not at the left of nr %s at (%g, %g)"
              % (view, x, y, back[0].get("data-wstecz"), left, top))


def keys(programs):
    """Only the bare keys step, pressed where nothing else takes them: Left
    or Right, Home or End with Ctrl, Alt, Shift or Meta, taken by another
    handler first, or pressed in a form control stay the browser's own (the
    view and the address stay, the browser's action is not prevented, and
    the paper's list moves with them)."""
    from selenium.webdriver.common.action_chains import ActionChains
    from selenium.webdriver.common.by import By
    from selenium.webdriver.common.keys import Keys

    key_names = ((Keys.ARROW_RIGHT, "Right"), (Keys.ARROW_LEFT, "Left"), (Keys.HOME, "Home"), (Keys.END, "End"))
    with tempfile.TemporaryDirectory() as folder:
        page, _ = make_page("list_demo", programs, folder)
        driver = browser(folder)
        try:
            load(driver, page_url(page) + "#krok-2")
            driver.execute_script("window.prevented = []; window.taking = false;"
                                  "document.addEventListener('keydown', e => window.prevented.push(e.defaultPrevented));"
                                  "document.body.addEventListener('keydown', e => { if (window.taking) e.preventDefault(); });")
            body = driver.find_element(By.TAG_NAME, "body")

            def state():
                time.sleep(0.2)  # the view follows the address on hashchange
                return driver.execute_script("return [location.hash, Array.from(document.querySelectorAll("
                                             "'main > section')).filter(s => s.offsetHeight > 0).map(s => s.id),"
                                             " window.prevented.splice(0), document.getElementById('papier').value];")

            def stays(how, key_name, taken=False, paper="A4"):
                now = state()
                check(now[:2] == ["#krok-2", ["krok-2"]] and (taken or True not in now[2]) and now[3] == paper,
                      "%s %s: the page moves to %r (shows %r), prevents the browser's action %r or leaves the "
                      "paper %r, not %r" % (how, key_name, now[0], now[1], now[2], now[3], paper))
            for modifier, name in ((Keys.CONTROL, "Ctrl"), (Keys.ALT, "Alt"), (Keys.SHIFT, "Shift"), (Keys.META, "Meta")):
                for key, key_name in key_names:
                    ActionChains(driver).key_down(modifier, body).send_keys(key).key_up(modifier).perform()
                    stays(name + "+", key_name)
            driver.execute_script("window.taking = true;")
            for key, key_name in key_names:
                body.send_keys(key)
                stays("taken by another handler:", key_name, taken=True)
            driver.execute_script("window.taking = false;")
            # In the paper's list the keys choose the paper.
            paper = driver.find_element(By.ID, "papier")
            for key, key_name, chosen in ((Keys.ARROW_RIGHT, "Right", "letter"), (Keys.ARROW_LEFT, "Left", "A4"),
                                          (Keys.END, "End", "letter"), (Keys.HOME, "Home", "A4")):
                paper.send_keys(key)
                stays("in the paper's list:", key_name, paper=chosen)
            apart = driver.find_element(By.ID, "osobno")
            for key, key_name in key_names:
                apart.send_keys(key)
                stays("on the checkbox of a step a sheet:", key_name)
            driver.execute_script("document.activeElement.blur();")
            body.send_keys(Keys.ARROW_RIGHT)
            now = state()
            check(now[:2] == ["#krok-3", ["krok-3"]] and now[2] == [True], "Right alone does not step: %r" % now)
        finally:
            driver.quit()


def marks(programs):
    """A record new in the step has a thicker box than the others, of the
    same colour (not by colour alone), and one that nothing reaches a dashed
    box, on the page light and dark and in the picture saved."""
    from selenium.webdriver.common.by import By

    measure = ("const svg = document.querySelector(arguments[0]);"
               "const style = e => getComputedStyle(e);"
               "const fresh = svg.querySelector('rect.nowy'), plain = svg.querySelector('.osiagalne rect:not(.nowy)');"
               "return [parseFloat(style(fresh).strokeWidth), parseFloat(style(plain).strokeWidth),"
               " style(fresh).stroke, style(plain).stroke, style(plain).strokeDasharray,"
               " Array.from(svg.querySelectorAll('.nieosiagalne rect')).map(r => style(r).strokeDasharray)];")

    def dashed(got, where):
        check(got[4] == "none" and len(got[5]) == 3 and all(d not in ("none", "") for d in got[5]),
              "%s: the unreachable records are drawn %r, a reached one %r" % (where, got[5], got[4]))
    with tempfile.TemporaryDirectory() as folder:
        page, _ = make_page("edges", programs, folder)
        driver = browser(folder)
        try:
            load(driver, page_url(page) + "#krok-2")
            for scheme in ("light", "dark"):
                driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {
                    "features": [{"name": "prefers-color-scheme", "value": scheme}]})
                got = driver.execute_script(measure, "#krok-2 svg.obraz")
                check(got[0] >= 2 * got[1] and got[2] == got[3],
                      "%s: the new record's box is %g wide in %s, another's %g in %s" % (scheme, got[0], got[2], got[1], got[3]))
                dashed(got, scheme)
            driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"features": []})
            href = driver.find_element(By.CSS_SELECTOR, "#krok-2 a.pobierz").get_attribute("href")
            driver.get(href)
            got = driver.execute_script(measure, "svg")
            check(got[0] >= 2 * got[1] and got[2] == got[3],
                  "the saved picture: the new record's box is %g wide in %s, another's %g in %s"
                  % (got[0], got[2], got[1], got[3]))
            dashed(got, "the saved picture")
        finally:
            driver.quit()


def account(programs):
    """The account at exit of a real run that leaves its records leaked
    (elem_demo) and of one that leaves them reachable (page_driver's traced
    run): each record's row says which, as the trace of the same run has
    it."""
    from selenium.webdriver.common.by import By

    kinds = set()
    with tempfile.TemporaryDirectory() as folder:
        driver = browser(folder)
        try:
            for case in ("elem_demo", "traced"):
                page, lines = make_page(case, programs, folder)
                allocated = [line for line in lines if line["type"] == "end"][0]["allocated"]
                kinds |= {r["reachable"] for r in allocated}
                load(driver, page_url(page) + "#koniec")
                rows = [(int(r.get_attribute("data-id")),
                         r.find_elements(By.TAG_NAME, "td")[-1].get_attribute("textContent"))
                        for r in driver.find_elements(By.CSS_SELECTOR, "#koniec tr[data-id]")]
                want = [(r["id"], T("common.page_yes") if r["reachable"] else T("common.page_leak")) for r in allocated]
                check(rows == want, "%s, koniec: the records said %r, the trace %r" % (case, rows, want))
        finally:
            driver.quit()
    check(kinds == {True, False}, "the runs leave no records of both kinds")


# The page's policy, whole: what it may load is its own, inline, and its
# pictures, which are data:.
POLICY = "default-src 'none'; style-src 'unsafe-inline'; script-src 'unsafe-inline'; img-src data:"


def policy(programs):
    """The page's own policy, as one meta element in its head before the
    style and the script it governs, is the whole of POLICY; and each of its
    directives holds in the browser: nothing from any address (images,
    scripts, style sheets, fonts, frames, objects, media, workers, requests),
    while an inline script runs, an inline style applies and a data: image
    loads."""
    with tempfile.TemporaryDirectory() as folder:
        page, _ = make_page("list_demo", programs, folder)
        driver = browser(folder)
        try:
            load(driver, page_url(page))
            head = driver.execute_script(
                "return Array.from(document.head.children).map(e => [e.tagName.toLowerCase(),"
                " (e.getAttribute('http-equiv') || '').toLowerCase(), e.getAttribute('content')]);")
            tried = driver.execute_async_script(
                "const done = arguments[arguments.length - 1], seen = [];"
                "document.addEventListener('securitypolicyviolation', e => seen.push(e.effectiveDirective + ' ' + e.blockedURI));"
                "for (const src of ['https://example.org/a.png', 'http://example.org/b.png', 'file:///etc/c.png']) {"
                " const i = new Image(); i.src = src; document.body.appendChild(i); }"
                "const s = document.createElement('script'); s.src = 'https://example.org/d.js'; document.body.appendChild(s);"
                "fetch('https://example.org/e').catch(() => {});"
                "const l = document.createElement('link'); l.rel = 'stylesheet'; l.href = 'https://example.org/f.css';"
                " document.head.appendChild(l);"
                "const t = document.createElement('style'); t.textContent = '@font-face { font-family: g; src: "
                "url(https://example.org/g.woff); } #sterowanie { font-family: g; outline-offset: 7px; }';"
                " document.head.appendChild(t);"
                "const f = document.createElement('iframe'); f.src = 'https://example.org/h.html'; document.body.appendChild(f);"
                "const o = document.createElement('object'); o.data = 'https://example.org/i.swf'; document.body.appendChild(o);"
                "const v = document.createElement('video'); v.src = 'https://example.org/j.webm'; document.body.appendChild(v);"
                "try { new Worker('data:text/javascript,0'); } catch (error) { seen.push('worker ' + error.name); }"
                "const inline = document.createElement('script'); inline.textContent = 'window.inlineRan = true;';"
                " document.body.appendChild(inline);"
                "const d = new Image(); d.onload = () => seen.push('data: image loads'); d.src = 'data:image/svg+xml,' +"
                " encodeURIComponent('<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1\" height=\"1\"/>');"
                "setTimeout(() => done(seen.sort().concat([window.inlineRan === true,"
                " getComputedStyle(document.getElementById('sterowanie')).outlineOffset])), 1000);")
        finally:
            driver.quit()
    policies = [e for e in head if e[1] == "content-security-policy"]
    check(len(policies) == 1 and policies[0][0] == "meta", "the page has %d policies: %r" % (len(policies), policies))
    check(policies[0][2] == POLICY, "the page's policy is %r, not %r" % (policies[0][2], POLICY))
    governed = [i for i, e in enumerate(head) if e[0] in ("style", "script", "link")]
    check(governed and head.index(policies[0]) < min(governed),
          "the page's policy comes after what it governs: %r" % [e[0] for e in head])
    want = ["connect-src https://example.org/e", "data: image loads", "font-src https://example.org/g.woff",
            "frame-src https://example.org", "img-src file", "img-src http://example.org/b.png",
            "img-src https://example.org/a.png", "media-src https://example.org/j.webm", "object-src https://example.org",
            "script-src-elem https://example.org/d.js", "style-src-elem https://example.org/f.css", "worker-src data",
            True, "7px"]
    check(tried == want, "the page's policy does %r, not %r" % (tried, want))


def contents(programs):
    """The contents list every step in order, each by its number and
    caption, then the account at exit."""
    from selenium.webdriver.common.by import By

    with tempfile.TemporaryDirectory() as folder:
        page, lines = make_page("list_demo", programs, folder)
        captions = [line["caption"] for line in lines if line["type"] == "step"]
        driver = browser(folder)
        try:
            load(driver, page_url(page))
            entries = [(a.get_attribute("hash"), a.get_attribute("textContent"))
                       for a in driver.find_elements(By.CSS_SELECTOR, ".spis ul a")]
        finally:
            driver.quit()
    want = [("#krok-%d" % (i + 1), "%s: %s" % (T("common.page_step", i + 1), c)) for i, c in enumerate(captions)]
    check(entries[:-1] == want and entries[-1][0] == "#koniec",
          "the contents list %r, not the steps %r and then the account" % (entries, want))


def accessible(driver, selector):
    """The browser's own accessibility node of the element that selector
    finds: its role, name, description and properties, as a screen reader
    takes them; None when there is no such element or it is not exposed
    (hidden)."""
    root = driver.execute_cdp_cmd("DOM.getDocument", {"depth": 0})["root"]["nodeId"]
    node = driver.execute_cdp_cmd("DOM.querySelector", {"nodeId": root, "selector": selector})["nodeId"]
    if node == 0:
        return None
    found = driver.execute_cdp_cmd("Accessibility.getPartialAXTree", {"nodeId": node, "fetchRelatives": False})["nodes"][0]
    if found.get("ignored"):
        return None
    said = {"role": found["role"]["value"], "name": found.get("name", {}).get("value", ""),
            "description": found.get("description", {}).get("value", "")}
    said.update({p["name"]: p["value"].get("value") for p in found.get("properties", [])})
    return said


def live(programs):
    """The place said (#ktory) is the live region that announces the step: a
    polite, atomic status, as written and as the browser exposes it; on
    each step, by key and by button, its text becomes that view's words,
    once, and a key or a button that moves nowhere says nothing."""
    from selenium.webdriver.common.by import By
    from selenium.webdriver.common.keys import Keys

    with tempfile.TemporaryDirectory() as folder:
        page, lines = make_page("list_demo", programs, folder)
        total = sum(1 for line in lines if line["type"] == "step")
        said = ["Krok %d z %d" % (n, total) for n in range(1, total + 1)] + ["Na koniec"]
        driver = browser(folder)
        try:
            load(driver, page_url(page))
            region = driver.execute_script(
                "const r = document.getElementById('ktory'); return [r.getAttribute('role'),"
                " r.getAttribute('aria-live'), r.getAttribute('aria-atomic'), r.textContent,"
                " r.closest('nav') === document.getElementById('sterowanie')];")
            check(region == ["status", "polite", "true", said[0], True],
                  "the place said is written %r, not a polite atomic status in the controls saying %r"
                  % (region, said[0]))
            exposed = accessible(driver, "#ktory")
            check(exposed is not None and {k: exposed.get(k) for k in ("role", "live", "atomic")} ==
                  {"role": "status", "live": "polite", "atomic": True},
                  "the browser exposes the place said as %r" % exposed)
            driver.execute_script(
                "window.said = []; const r = document.getElementById('ktory');"
                "new MutationObserver(() => window.said.push(r.textContent)).observe(r,"
                " {childList: true, characterData: true, subtree: true});")
            body = driver.find_element(By.TAG_NAME, "body")
            last = len(said) - 1
            # How each move is made, and the view it leads to, from the one
            # before.
            moves = [("Right", lambda: body.send_keys(Keys.ARROW_RIGHT), n) for n in range(1, last + 1)]
            moves += [("Right at the end", lambda: body.send_keys(Keys.ARROW_RIGHT), last)]
            moves += [("Left", lambda: body.send_keys(Keys.ARROW_LEFT), n) for n in range(last - 1, -1, -1)]
            moves += [("Left at the start", lambda: body.send_keys(Keys.ARROW_LEFT), 0),
                      ("End", lambda: body.send_keys(Keys.END), last), ("Home", lambda: body.send_keys(Keys.HOME), 0)]
            button = lambda name: lambda: driver.find_element(By.ID, name).click()  # noqa: E731
            moves += [("the button Następny", button("nastepny"), n) for n in range(1, last + 1)]
            moves += [("the button Poprzedni", button("poprzedni"), n) for n in range(last - 1, -1, -1)]
            moves += [("the button Ostatni", button("ostatni"), last), ("the button Pierwszy", button("pierwszy"), 0)]
            at = 0
            for how, move, to in moves:
                move()
                view = "krok-%d" % (to + 1) if to < last else "koniec"
                for _ in range(50):
                    time.sleep(0.05)
                    shown = driver.execute_script("return Array.from(document.querySelectorAll('main > section'))"
                                                  ".filter(s => s.offsetHeight > 0).map(s => s.id);")
                    if shown == [view]:
                        break
                time.sleep(0.1)  # a move that goes nowhere has nothing to wait for
                heard = driver.execute_script("return [window.said.splice(0), document.getElementById('ktory').textContent];")
                want = [said[to]] if to != at else []
                check(shown == [view] and heard == [want, said[to]],
                      "%s from %s to %s: the page shows %r and the place said announces %r, saying %r, not %r"
                      % (how, said[at], said[to], shown, heard[0], heard[1], want))
                at = to
        finally:
            driver.quit()


def attributes(programs):
    """Every accessibility attribute that the page sets (page/page.html,
    page/page.js, record/page.h), a row each, held in a real run at each
    view, where some change as the page steps: as written (@NAME, or the
    element's text) and as the browser exposes it to a screen reader (its
    role, name, description and states). The page's language, title and
    viewport; the controls' landmark and name, the buttons' names and which
    are disabled, the labels of the paper's list and of the checkbox, the
    contents' summary; each step a region named by its heading, its picture
    an image named by the list in words and described by its SVG title, its
    picture to save; the account a region with its table's caption and
    column headers; the links to save the pictures. (The live region has a
    test of its own.)"""
    with tempfile.TemporaryDirectory() as folder:
        page, lines = make_page("list_demo", programs, folder)
        captions = [line["caption"] for line in lines if line["type"] == "step"]
        total = len(captions)
        driver = browser(folder)
        try:
            load(driver, page_url(page))

            def value(selector, what):
                if what.startswith("@") or what == "text":
                    return driver.execute_script(
                        "const e = document.querySelector(arguments[0]); return e === null ? 'no element' :"
                        " arguments[1] === 'text' ? e.textContent : e.getAttribute(arguments[1].slice(1));",
                        selector, what)
                exposed = accessible(driver, selector)
                return "not exposed" if exposed is None else exposed.get(what)

            def disabled(first, last):
                return [("#pierwszy", "disabled", True if first else None), ("#poprzedni", "disabled", True if first else None),
                        ("#nastepny", "disabled", True if last else None), ("#ostatni", "disabled", True if last else None)]
            everywhere = [
                ("html", "@lang", "pl"), ("head > title", "text", "Przebieg programu list_demo"),
                ("meta[name=viewport]", "@content", "width=device-width, initial-scale=1"),
                ("#sterowanie", "@aria-label", "Przechodzenie po krokach"), ("#sterowanie", "@hidden", None),
                ("#sterowanie", "role", "navigation"), ("#sterowanie", "name", "Przechodzenie po krokach"),
                ("#pierwszy", "name", "\u00ab Pierwszy"), ("#poprzedni", "name", "\u25c0 Poprzedni"),
                ("#nastepny", "name", "Następny \u25b6"), ("#ostatni", "name", "Ostatni \u00bb"),
                *[("#%s" % b, "@type", "button") for b in ("pierwszy", "poprzedni", "nastepny", "ostatni")],
                ("#wydruk", "@hidden", None), ("#papier", "role", "combobox"), ("#papier", "name", "Papier do druku:"),
                ("#osobno", "role", "checkbox"), ("#osobno", "name", "każdy krok na osobnej kartce (do slajdów)"),
                (".spis summary", "name", "Spis kroków"),
                ("#wszystkie", "@download", "list_demo-wszystkie-kroki.svg"),
                ("#wszystkie", "name", "Pobierz obrazy wszystkich kroków w jednym pliku (SVG)")]
            views = []
            for n, caption in enumerate(captions, start=1):
                step = "#krok-%d" % n
                words = value(step + " figcaption code", "text")
                views.append(("krok-%d" % n, [
                    (step, "@aria-labelledby", "krok-%d-tytul" % n), (step, "role", "region"),
                    (step, "name", "Krok %d z %d: %s" % (n, total, caption)),
                    (step + " svg.obraz", "@role", "img"), (step + " svg.obraz", "@aria-labelledby", "krok-%d-slowami" % n),
                    (step + " svg.obraz", "role", "image"), (step + " svg.obraz", "name", words),
                    (step + " svg.obraz > title", "text", "Krok %d: %s" % (n, caption)),
                    (step + " svg.obraz", "description", "Krok %d: %s" % (n, caption)),
                    (step + " a.pobierz", "@download", "list_demo-krok-%d.svg" % n), (step + " a.pobierz", "@hidden", None),
                    (step + " a.pobierz", "name", "Pobierz obraz kroku %d (SVG)" % n),
                    *disabled(n == 1, False)] + (everywhere if n == 1 else [])))
            headers = ["nr", "wartość", "następny", "osiągalny"]
            views.append(("koniec", [
                ("#koniec", "@aria-labelledby", "koniec-tytul"), ("#koniec", "role", "region"),
                ("#koniec", "name", "Na koniec: stan pamięci"), ("#koniec table > caption", "text", "Rekordy wciąż przydzielone"),
                ("#koniec table", "name", "Rekordy wciąż przydzielone"),
                *[row for i, h in enumerate(headers, start=1) for row in (
                    ("#koniec thead th:nth-child(%d)" % i, "@scope", "col"),
                    ("#koniec thead th:nth-child(%d)" % i, "role", "columnheader"),
                    ("#koniec thead th:nth-child(%d)" % i, "name", h))],
                *disabled(False, True)]))
            wrong = []
            for view, rows in views:
                driver.execute_script("location.hash = arguments[0];", "#" + view)
                for _ in range(50):
                    if driver.execute_script("return document.getElementById(arguments[0]).offsetHeight > 0;", view):
                        break
                    time.sleep(0.05)
                for selector, what, want in rows:
                    got = value(selector, what)
                    if got != want:
                        wrong.append("at %s, %s %s is %r, not %r" % (view, selector, what, got, want))
        finally:
            driver.quit()
    check(not wrong, "the page's accessibility attributes:\n  " + "\n  ".join(wrong))


NETS = {"signals": signals, "cycle": cycle, "keys": keys, "marks": marks, "account": account, "policy": policy,
        "contents": contents, "live": live, "attributes": attributes}

def main():
    tools()
    args = sys.argv[1:]
    write = None
    if "--write" in args:
        write = args[args.index("--write") + 1]
        del args[args.index("--write"):args.index("--write") + 2]
    if not args or args[0] not in ("page", "screenshot", "axe", "large") + tuple(NETS):
        sys.exit(__doc__)
    what = args[0]
    case = args[1] if what in ("page", "axe") else None
    programs = dict(a.split("=", 1) for a in args[2 if case else 1:])
    try:
        if what in NETS:
            NETS[what](programs)
        elif what == "screenshot":
            screenshot(programs, write)
        elif what == "axe":
            accessibility(case, programs)
        elif what == "large":
            large(programs)
        else:
            with tempfile.TemporaryDirectory() as folder:
                page, lines = make_page(case, programs, folder)
                check_page(case, page, lines, folder)
    except Failure as failure:
        print("FAIL: %s" % failure, file=sys.stderr)
        return 1
    print("passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
