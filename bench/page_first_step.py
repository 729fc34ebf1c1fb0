#!/usr/bin/python3
"""How long headless Chromium, started as the browser tests start it (the
network off), takes from asking for a page to showing its first step; for
bench/run, run by /usr/bin/python3, which sees Debian's selenium.

Usage: page_first_step.py PAGE
Prints the seconds; exits 77 when Chromium, its driver or selenium is not
installed."""

import os
import sys
import tempfile
import time
import urllib.parse

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "tests", "browser"))


def main():
    try:
        import page_test
        from selenium.webdriver.support.ui import WebDriverWait
    except ImportError:
        return 77
    if not all(os.access(path, os.X_OK) for path in (page_test.CHROMIUM, page_test.CHROMEDRIVER)):
        return 77
    with tempfile.TemporaryDirectory() as folder:
        driver = page_test.browser(folder)
        try:
            driver.get("about:blank")
            start = time.monotonic()
            driver.get("file://" + urllib.parse.quote(os.path.abspath(sys.argv[1])))
            WebDriverWait(driver, 60, poll_frequency=0.01).until(lambda d: d.execute_script(
                "var s = document.querySelector('main > section'); return s !== null && s.offsetHeight > 0;"))
            print("%.3f" % (time.monotonic() - start))
        finally:
            driver.quit()
    return 0


if __name__ == "__main__":
    sys.exit(main())
