#!/usr/bin/python3
"""Tests the page of a run (--page=FILE) in headless Chromium, through
chromium-driver and python3-selenium, with the network off.

Usage:
  page_test.py page CASE [NAME=PATH...]     one run's page, every check
  page_test.py screenshot NAME=PATH... [--write PNG]
                                            a step's screenshot against the
                                            reference (or, with --write, made
                                            anew into PNG)

CASE names a run of the table RUNS; NAME=PATH gives the path of a program
(list_demo, list_demo_checked, ...) or of page_driver. Exits 77 (skipped)
when Chromium, its driver, selenium or tidy is not installed."""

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
    # The page writer alone, fed by page_driver with what no program makes.
    "edges": ("page_driver", [], b"", {}),
}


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
    try:
        import selenium  # noqa: F401
    except ImportError:
        skip("selenium is not installed for /usr/bin/python3 (apt-get install python3-selenium)")


def browser(folder, javascript=True):
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service

    options = webdriver.ChromeOptions()
    options.binary_location = CHROMIUM
    for flag in ("--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
                 "--disable-component-update", "--disable-sync", "--window-size=1000,800",
                 "--force-device-scale-factor=1", "--hide-scrollbars", "--font-render-hinting=none",
                 "--user-data-dir=" + tempfile.mkdtemp(dir=folder)):
        options.add_argument(flag)
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")  # Chromium refuses to run as root with its sandbox
    if not javascript:
        options.add_experimental_option("prefs", {"profile.managed_default_content_settings.javascript": 2})
    options.set_capability("goog:loggingPrefs", {"browser": "ALL", "performance": "ALL"})
    # The browser's own scratch files go into the test's folder, whatever
    # TMPDIR says (a TMPDIR that does not exist stops ChromeDriver).
    env = dict(os.environ, TMPDIR=folder)
    driver = webdriver.Chrome(service=Service(CHROMEDRIVER, log_output=os.devnull, env=env)
                              if "log_output" in Service.__init__.__code__.co_varnames
                              else Service(CHROMEDRIVER, env=env), options=options)
    driver.execute_cdp_cmd("Network.enable", {})
    driver.execute_cdp_cmd("Network.emulateNetworkConditions", {
        "offline": True, "latency": 0, "downloadThroughput": 0, "uploadThroughput": 0})
    return driver


def make_page(case, programs, folder):
    """Runs the case; returns the page's path and the trace's lines, if any."""
    name, args, stdin, env = RUNS[case]
    # In a sanitizer build, the leaks that elem_demo makes by design are the
    # memory tests' concern, not a difference of the streams.
    env = dict(env, ASAN_OPTIONS="detect_leaks=0")
    page = os.path.join(folder, "przebieg ż " + case + ".html")
    trace = os.path.join(folder, case + ".jsonl")
    command = [programs[name]]
    if name == "page_driver":
        command += args + [page]
    else:
        command += args + ["--page=" + page, "--trace=" + trace]
    run = subprocess.run(command, input=stdin, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                         env=dict(os.environ, **env))
    check(os.path.exists(page), "%s wrote no page (status %d): %r" % (case, run.returncode, run.stderr[-500:]))
    if name != "page_driver":
        # The streams and the status of a run with --page alone are those
        # of the run without it.
        def streams(*options):
            done = subprocess.run([programs[name], *args, *options], input=stdin, stdout=subprocess.PIPE,
                                  stderr=subprocess.PIPE, env=dict(os.environ, **env))
            return done.returncode, done.stdout, done.stderr
        check(streams("--page=" + os.path.join(folder, "alone.html")) == streams(),
              "%s: the streams or the status with --page differ from those without it" % case)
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


def check_edges(driver):
    """What page_driver gave, escaped: no markup of its texts, every byte
    that is not UTF-8 (and of the input, not printable ASCII) as \\xNN."""
    from selenium.webdriver.common.by import By

    def text(selector):
        return driver.find_element(By.CSS_SELECTOR, selector).get_attribute("textContent")
    check(driver.execute_script("return document.querySelectorAll('script, main b, main i').length;") == 1,
          "a text of the run became markup")
    check(text("#krok-1 pre.stdin") == "\\xC5\\xBC 7\\x0D\\n\n\\\\", "UTF-8 input is shown as %r" % text("#krok-1 pre.stdin"))
    check(text("#krok-2 h2").endswith("Tekst <script>alert(1)</script> & \"cudzyslow\" 'apostrof' 100% #1"),
          "the caption is not shown as it is: %r" % text("#krok-2 h2"))
    check(text("#krok-2 .etykieta") == "g\u0142owa <b>", "the label is not shown as it is")
    check(text("#krok-2 pre.stdout") == "wyjscie \u017c\u00f3\u0142w \\x01\\x1B[31m \\xFF\\xFE \\xC0\\xAF "
          "\\xED\\xA0\\x80 \\xC2\\x85 koniec\n", "standard output is shown as %r" % text("#krok-2 pre.stdout"))
    check(text("#krok-2 pre.stderr") == "bledy\t<i>kursywa</i>\n", "standard error is shown as %r"
          % text("#krok-2 pre.stderr"))
    every = bytes(range(256)).decode("utf-8", "surrogateescape")
    check(text("#krok-3 pre.stdin") == shown(every, raw=True), "the input is shown as %r" % text("#krok-3 pre.stdin"))
    check("sygnal 11." in text("#koniec"), "the signal that ended the run is not said")
    page = driver.current_url.split("#")[0]
    driver.get(page + "#krok-3")
    check(driver.execute_script("const s = document.querySelector('#krok-3 .przewijanie');"
                                "return s.scrollWidth > s.clientWidth && "
                                "document.documentElement.scrollWidth <= window.innerWidth;"),
          "the wide list does not scroll within the window")
    driver.get(page)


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
        for index, view in enumerate(steps):
            section = driver.find_element(By.ID, view)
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

        if case == "edges":
            check_edges(driver)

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
        pdf = base64.b64decode(driver.execute_cdp_cmd("Page.printToPDF", {"printBackground": False})["data"])
        pages = len(re.findall(rb"/Type\s*/Page(?![s\w])", pdf))
        check(pages >= len(all_views), "the PDF has %d pages for %d views" % (pages, len(all_views)))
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
            boxes = [g.rect for g in figure.find_elements(By.CSS_SELECTOR, "g.rekord rect")]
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


def main():
    tools()
    args = sys.argv[1:]
    write = None
    if "--write" in args:
        write = args[args.index("--write") + 1]
        del args[args.index("--write"):args.index("--write") + 2]
    if not args or args[0] not in ("page", "screenshot"):
        sys.exit(__doc__)
    what = args[0]
    case = args[1] if what == "page" else None
    programs = dict(a.split("=", 1) for a in args[2 if case else 1:])
    try:
        if what == "screenshot":
            screenshot(programs, write)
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
