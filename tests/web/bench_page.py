#!/usr/bin/env python3
"""Measures the web page: the size of its script and module, compressed, and
the time from the page's load event to its first drawn picture in headless
Chromium (a few loads; the median). Not a test: the figures go in the README.

  bench_page.py WEB_BUILD_DIR [LOADS]
"""
import gzip, os, statistics, sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import Browser, Server  # noqa: E402


def main():
    build = sys.argv[1]
    loads = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    sizes = {}
    for name in ("mirrowen2.js", "mirrowen2.wasm", "index.html"):
        data = open(os.path.join(build, name), "rb").read()
        sizes[name] = (len(data), len(gzip.compress(data, 9)))
        print("%-15s %8d bytes, %8d compressed (gzip -9)" % (name, *sizes[name]))
    print("script and module: %d bytes compressed (goal: at most 600 KB)" %
          (sizes["mirrowen2.js"][1] + sizes["mirrowen2.wasm"][1]))
    server = Server(build)
    browser = Browser(1280, 720)
    try:
        times = []
        for _ in range(loads):
            browser.open(server.base + "index.html")
            browser.wait_for("mirrowen2Stats().presents > 0 && "
                             "performance.getEntriesByType('navigation')[0].loadEventStart > 0", 60)
            first = browser.evaluate("mirrowen2Stats().firstPresentAt - "
                                     "performance.getEntriesByType('navigation')[0].loadEventStart")
            times.append(first)
        print("first drawn picture after the load event, 1280x720: median %.0f ms (%s; goal: at most 200 ms)" %
              (statistics.median(times), ", ".join("%.0f" % t for t in times)))
    finally:
        browser.close()
        server.stop()


if __name__ == "__main__":
    main()
