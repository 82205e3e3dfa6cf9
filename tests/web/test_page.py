#!/usr/bin/env python3
"""The web page in headless Chromium, served from the loopback address.

  test_page.py stills|running|address WEB_BUILD_DIR HOST_MIRROWEN2

stills   seeded stills in the page equal, byte for byte, `mirrowen2 --render`
         of the same seed, size, depth, time and settings (WebGL2 and 2D canvas)
running  the saver keeps drawing without blocking the page: a timer of the
         page fires meanwhile, the picture changes, palette steps are shown
         without new drawing, a resize is followed, the console has no error
address  unknown and malformed address settings give one console line each
         and the page draws all the same
"""
import base64, os, subprocess, sys, tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import Browser, Server, read_png_rgb  # noqa: E402

failures = []


def check(condition, what):
    print(("ok   " if condition else "FAIL ") + what, flush=True)
    if not condition:
        failures.append(what)


def render(program, folder, args):
    """The host renderer's picture for the arguments, as RGB bytes; no user settings file."""
    out = os.path.join(folder, "render.png")
    env = dict(os.environ, XDG_CONFIG_HOME=os.path.join(folder, "config"), HOME=folder)
    subprocess.run([program, "--render", out] + args, check=True, env=env, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, timeout=300)
    return read_png_rgb(out)


def page_still(browser, server, query, timeout=120):
    browser.open(server.base + "index.html?" + query)
    browser.wait_for("document.documentElement.dataset.state === 'done' || "
                     "document.documentElement.dataset.state === 'failed'", timeout, "the still of " + query)
    state = browser.evaluate("document.documentElement.dataset.state")
    stats = browser.evaluate("mirrowen2Stats()")
    pixels = base64.b64decode(browser.evaluate("mirrowen2Pixels()"))
    return state, stats, pixels


def describe_difference(expected, actual, width):
    if len(expected) != len(actual):
        return "sizes %d and %d bytes" % (len(expected), len(actual))
    differing = [i // 3 for i in range(0, len(expected), 3) if expected[i:i + 3] != actual[i:i + 3]]
    if not differing:
        return "equal"
    first = differing[0]
    return "%d pixels differ, the first at (%d, %d): %s in the picture, %s in the page" % (
        len(differing), first % width, first // width, tuple(expected[first * 3:first * 3 + 3]),
        tuple(actual[first * 3:first * 3 + 3]))


# seed, size, simulated ms, depth, extra settings (address form), presenter.
# Saving switches a true-colour display to 256 colours, as on Windows; the
# preview keeps true colour.
STILLS = [
    (7, (320, 240), 20000, 32, {}, "webgl2"),
    (7, (320, 240), 20000, 8, {}, "webgl2"),
    (7, (320, 240), 20000, 32, {"mode": "preview"}, "webgl2"),
    (94, (200, 150), 8000, 8, {}, "2d"),
    (16, (160, 100), 30000, 32, {"max-colors": "-3"}, "2d"),
    (16, (160, 100), 30000, 32, {"mode": "preview"}, "2d"),
    # screen-clearing wipes (they use the machine speed) in the second drawing
    (25, (160, 120), 36000, 32, {"min-time": "20", "max-time": "20", "clear-screen": "100"}, "webgl2"),
    (25, (160, 120), 36000, 8, {"min-time": "20", "max-time": "20", "clear-screen": "100"}, "2d"),
    # frames that never wait
    (3, (96, 64), 3000, 8, {"speed": "0"}, "webgl2"),
    # the smallest picture, and a long narrow one
    (11, (1, 1), 2000, 8, {}, "webgl2"),
    (12, (300, 2), 2000, 32, {"mode": "preview"}, "2d"),
]


def test_stills(browser, server, program, folder):
    for seed, (w, h), ms, depth, extra, renderer in STILLS:
        args = ["--seed", str(seed), "--size", "%dx%d" % (w, h), "--ms", str(ms), "--depth", str(depth)]
        query = "seed=%d&size=%dx%d&ms=%d&depth=%d&renderer=%s" % (seed, w, h, ms, depth, renderer)
        for name, value in extra.items():
            args += ["--" + name, value]
            query += "&%s=%s" % (name, value)
        width, height, expected = render(program, folder, args)
        state, stats, pixels = page_still(browser, server, query)
        what = "still %s: " % query
        check(state == "done" and (stats["width"], stats["height"]) == (width, height) == (w, h),
              what + "done at its size (%s, %s)" % (state, stats))
        check(stats["renderer"] == renderer, what + "drawn through %s (%s)" % (renderer, stats["renderer"]))
        check(pixels == expected, what + "equal to --render: " + describe_difference(expected, pixels, w))
        direct = depth == 32 and extra.get("mode") == "preview"
        check(stats["paletteSteps"] == (0 if direct else 1),
              what + ("true colour" if direct else "a palette display") + " (%s)" % stats)
        check(not browser.console and not browser.exceptions,
              what + "no console line %s %s" % (browser.console, browser.exceptions))


def test_running(browser, server, program, folder):
    browser.resize(400, 300)
    browser.open(server.base + "index.html?seed=5")
    browser.wait_for("document.documentElement.dataset.state === 'running' && mirrowen2Stats().presents > 0",
                     60, "the first picture")
    stats = browser.evaluate("mirrowen2Stats()")
    check((stats["width"], stats["height"]) == (400, 300), "the canvas fills the window: %s" % stats)
    first = base64.b64decode(browser.evaluate("mirrowen2Pixels()"))
    # A timer of the page's own fires while the saver draws: the page is not blocked.
    browser.evaluate("window.testTicks = 0; setInterval(function () { window.testTicks++; }, 20); true")
    browser.wait_for("window.testTicks >= 40", 60, "40 ticks of a 20 ms timer")
    later = browser.evaluate("mirrowen2Stats()")
    check(later["presents"] > stats["presents"], "pictures keep coming (%d, then %d)" %
          (stats["presents"], later["presents"]))
    second = base64.b64decode(browser.evaluate("mirrowen2Pixels()"))
    check(first != second, "the picture changes over time")
    # The palette display's steps (its palette built colour by colour, then
    # cycling) reach the canvas as palettes.
    browser.wait_for("mirrowen2Stats().paletteSteps > 5", 60, "pictures with a palette step")
    check(True, "palette steps are shown (%s)" % browser.evaluate("mirrowen2Stats()"))
    browser.resize(320, 200)
    browser.wait_for("mirrowen2Stats().width === 320 && mirrowen2Stats().height === 200", 30, "the new size")
    check(True, "the canvas follows the window's size")
    shown = browser.evaluate("mirrowen2Stats().presents")
    browser.wait_for("mirrowen2Stats().presents > %d" % shown, 30, "pictures after the resize")
    # Input as on a web page: a mouse move shows the full-screen button and
    # ends nothing; F goes full screen, Esc leaves it.
    for x in range(10, 300, 29):
        browser.mouse_move(x, x // 2)
    shown = browser.evaluate("mirrowen2Stats().presents")
    browser.wait_for("mirrowen2Stats().presents > %d" % (shown + 5), 30, "pictures after mouse moves")
    check(browser.evaluate("document.documentElement.dataset.state") == "running" and
          not browser.evaluate("document.getElementById('fullscreen').classList.contains('hidden')"),
          "mouse moves end nothing and show the full-screen button")
    browser.key("f", "KeyF", 70)
    browser.wait_for("document.fullscreenElement !== null", 30, "full screen after F")
    check(True, "F goes full screen")
    browser.key("Escape", "Escape", 27)
    browser.wait_for("document.fullscreenElement === null", 30, "the end of full screen after Esc")
    shown = browser.evaluate("mirrowen2Stats().presents")
    browser.wait_for("mirrowen2Stats().presents > %d" % shown, 30, "pictures after leaving full screen")
    check(True, "Esc leaves full screen and the drawing goes on")
    browser.drain()
    errors = [t for k, t in browser.console if k == "error"] + browser.exceptions
    check(not errors, "no console error %s" % errors)
    check(not browser.console, "no console line at all %s" % browser.console)
    # Short drawings, each followed by a clear: a palette display clears by
    # stepping its palette to the background, pictures that send no pixel.
    # Each picture is read as it is shown; one shown for a palette step alone
    # must differ from the one before it.
    for renderer in ("webgl2", "2d"):
        browser.open(server.base + "index.html?seed=5&min-time=1&max-time=1&clear-screen=100&renderer=" + renderer)
        browser.wait_for("typeof mirrowen2Pixels === 'function'", 60, "the page's script")
        browser.evaluate("window.testSteps = []; window.mirrowen2Watch = function (paletteOnly) {"
                         "  var now = mirrowen2Pixels();"
                         "  if (paletteOnly) window.testSteps.push(now !== window.testLast);"
                         "  window.testLast = now; }; true")
        browser.wait_for("window.testSteps.indexOf(true) >= 0", 60, "a picture changed by a palette step alone")
        check(browser.evaluate("mirrowen2Stats().renderer") == renderer,
              "%s: a palette step alone changes the picture (%d such steps, %d changed)" % (
                  renderer, browser.evaluate("window.testSteps.length"),
                  browser.evaluate("window.testSteps.filter(Boolean).length")))


def test_address(browser, server, program, folder):
    # A still with bad items of each kind beside good ones (two of them
    # encoded: "%2D3" is -3, "1%30" is 10): the good ones count, and a bad
    # one after a good one of its name leaves the good one.
    bad = {"bogus": "1", "speed": "fast", "depth": "16", "use-animation": "2", "mode": "full",
           "size": "10x", "seed": "12x", "min-time": "-"}
    query = "seed=5&size=160x120&ms=3000&max-colors=%2D3&max-time=1%30&" + "&".join(
        "%s=%s" % item for item in bad.items())
    state, stats, pixels = page_still(browser, server, query)
    browser.drain()
    width, height, expected = render(program, folder, ["--seed", "5", "--size", "160x120", "--ms", "3000",
                                                       "--max-colors", "-3", "--max-time", "10"])
    check(state == "done", "a still with bad items is drawn (%s)" % state)
    check(pixels == expected, "its good items count: " + describe_difference(expected, pixels, width))
    lines = [t for k, t in browser.console]
    for name in bad:
        named = [line for line in lines if "'%s'" % name in line or " %s takes" % name in line]
        check(len(named) == 1, "one console line names %s: %s" % (name, named))
    check(any("use-animation takes 1 or 0" in line for line in lines), "a flag takes 1 or 0: %s" % lines)
    check(len(lines) == len(bad), "one line for each bad item, none for the good ones: %s" % lines)
    check(all(k == "warning" for k, t in browser.console), "as warnings: %s" % browser.console)
    # A number beyond the range is held at the nearer end, as the Linux options hold it.
    state, stats, held = page_still(browser, server, "seed=5&size=160x120&ms=3000&max-colors=-300")
    _, _, ten = page_still(browser, server, "seed=5&size=160x120&ms=3000&max-colors=-10")
    check(held == ten and not browser.console, "max-colors=-300 draws as -10, with no console line")
    # A flag takes 1 or 0, or its bare name, or "no-" before it.
    _, _, cycling = page_still(browser, server, "seed=5&size=160x120&ms=3000")
    _, _, still = render(program, folder, ["--seed", "5", "--size", "160x120", "--ms", "3000",
                                           "--no-use-animation"])
    check(still != cycling, "colour cycling changes the still (else the flag checks below prove nothing)")
    for query, off in (("use-animation=0", True), ("no-use-animation", True), ("no-use-animation=1", True),
                       ("no-use-animation=0", False), ("use-animation", False), ("use-animation=1", False)):
        _, _, pixels = page_still(browser, server, "seed=5&size=160x120&ms=3000&" + query)
        check(pixels == (still if off else cycling) and not browser.console,
              "%s draws with colour cycling %s" % (query, "off" if off else "on"))
    # The running page too: an unknown item, and the saver runs.
    browser.open(server.base + "index.html?nonsense&speed=20")
    browser.wait_for("document.documentElement.dataset.state === 'running' && mirrowen2Stats().presents > 2",
                     60, "the running page's pictures")
    browser.drain()
    lines = [t for k, t in browser.console]
    check(len(lines) == 1 and "nonsense" in lines[0], "the running page names the unknown item once: %s" % lines)


def main():
    which, build, program = sys.argv[1], sys.argv[2], sys.argv[3]
    if not os.path.exists(os.path.join(build, "mirrowen2.wasm")):
        print("no web build in %s" % build)
        return 1
    if which != "running" and not os.access(program, os.X_OK):
        print("the host program %s is missing: build the host preset first" % program)
        return 1
    server = Server(build)
    browser = None
    try:
        browser = Browser(400, 300)
        with tempfile.TemporaryDirectory(prefix="mirrowen2-web-") as folder:
            {"stills": test_stills, "running": test_running, "address": test_address}[which](
                browser, server, program, folder)
    finally:
        if browser:
            browser.close()
        server.stop()
    print("%d failed" % len(failures) if failures else "all passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
