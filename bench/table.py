#!/usr/bin/env python3
"""Turns the benchmark's JSON and the process measurements into one table.

usage: table.py MICRO.json RESULTS.txt
RESULTS.txt holds key=value lines; keys of repeated runs carry a prefix
("host_start.first_frame_ms=312.0").
"""
import collections
import json
import statistics
import sys


def load_micro(path):
    """The best processor time of each benchmark over its repetitions, with its
    counters: processor time leaves out the time the benchmark waited for a
    core, which other work on a shared machine would add to the wall clock."""
    with open(path) as f:
        data = json.load(f)
    best = {}
    for run in data["benchmarks"]:
        if run.get("run_type") != "iteration" or run.get("error_occurred"):
            continue
        name = run["run_name"]
        if name not in best or run["cpu_time"] < best[name]["cpu_time"]:
            best[name] = run
    return best


def load_results(path):
    values = collections.defaultdict(list)
    with open(path) as f:
        for line in f:
            key, sep, value = line.rstrip("\n").partition("=")
            if sep:
                values[key].append(value.strip())
    return values


def seconds(run):
    scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}[run["time_unit"]]
    return run["cpu_time"] * scale


def rate(value):
    if value >= 1e6:
        return f"{value / 1e6:.2f} M/s"
    return f"{value / 1e3:.0f} k/s"


def duration(value):
    if value >= 1e-3:
        return f"{value * 1e3:.2f} ms"
    return f"{value * 1e6:.0f} us"


def verdict(ok):
    if ok is None:
        return ""
    return "met" if ok else "NOT MET"


def numbers(values):
    out = []
    for v in values:
        try:
            out.append(float(v))
        except ValueError:
            pass
    return out


def main():
    micro = load_micro(sys.argv[1])
    res = load_results(sys.argv[2])
    rows = []  # (what, measured, reference, ratio, goal, met) or a section title

    def section(title):
        rows.append(title)

    def row(what, measured, reference="", ratio="", goal="", met=None):
        rows.append((what, measured, reference, ratio, goal, verdict(met)))

    def per_second(name):
        run = micro.get(name)
        return 1.0 / seconds(run) if run else None

    section("Drawing on a 1920x1080 surface, one segment a call (segments per second)")
    shapes = [("line of 30 px", "BM_SoftLine{}/30", "BM_CairoLine/30", "BM_BareLine/30"),
              ("line of 300 px", "BM_SoftLine{}/300", "BM_CairoLine/300", "BM_BareLine/300"),
              ("cubic curve of ~{:.0f} px", "BM_SoftCurve{}/100", "BM_CairoCurve/100", "BM_BareCurve/100")]
    for label, ours, cairo, bare in shapes:
        if "{" in label:
            run = micro.get(ours.format(32))
            label = label.format(run["length"] if run and "length" in run else 100)
        cairo_rate, bare_rate = per_second(cairo), per_second(bare)
        for depth in (32, 8):
            ours_rate = per_second(ours.format(depth))
            if ours_rate is None:
                continue
            what = f"{label}, soft device {depth}-bit"
            if depth == 32 and cairo_rate:
                ratio = ours_rate / cairo_rate
                row(what, rate(ours_rate), f"cairo, no antialiasing {rate(cairo_rate)}", f"{ratio:.1f}x cairo",
                    ">= 4x cairo", ratio >= 4)
            if bare_rate:
                slower = bare_rate / ours_rate
                row(what, rate(ours_rate), f"bare Bresenham loop {rate(bare_rate)}", f"{slower:.2f}x its time",
                    "<= 1.5x bare", slower <= 1.5)

    section("Screen conversion of a full picture to 0x00RRGGBB (time per frame)")
    for size in ("1920/1080", "3840/2160"):
        shown = size.replace("/", "x")
        copy = micro.get(f"BM_Memcpy/{size}")
        for name, what in ((f"BM_Convert8/{size}", f"{shown}, 8-bit, after a palette change"),
                           (f"BM_Convert32/{size}", f"{shown}, 32-bit"),
                           (f"BM_ToRgbAndPack8/{size}", f"{shown}, 8-bit through ToRgb and packing")):
            run = micro.get(name)
            if run is None or copy is None:
                continue
            ratio = seconds(run) / seconds(copy)
            full_hd_goal = size == "1920/1080" and name.startswith("BM_Convert8")
            row(what, duration(seconds(run)), f"memcpy of the frame {duration(seconds(copy))}", f"{ratio:.2f}x memcpy",
                "<= 3x memcpy" if full_hd_goal else "", (ratio <= 3) if full_hd_goal else None)

    section("DrawFigure at 1920x1080 through the drawing window (time per call)")
    figures = [("Rotes64Lines", "64 copies, 4x4 tiles, lines"),
               ("Rotes64Curves", "64 copies, 4x4 tiles, curves"),
               ("Rotes64Hexagons", "64 copies, 4x4 tiles, hexagons"),
               ("Web12", "web of 12 copies, 4x4 tiles, lines")]
    for key, label in figures:
        for depth in (32, 8):
            run = micro.get(f"BM_DrawFigure{depth}_{key}")
            if run is None:
                continue
            segments = int(run.get("segments", 0))
            row(f"{label}, {depth}-bit", duration(seconds(run)), f"{segments} segments",
                rate(segments / seconds(run)).replace("/s", " seg/s"))

    cpu_seconds = res.get("cpu_seconds", ["20"])[0]
    section(f"The saver at default settings under Xvfb 1920x1080x24 (processor: {cpu_seconds} s after 3 s)")

    def cpu_row(prefix, what):
        share = numbers(res.get(f"{prefix}.cpu_share", []))
        server = numbers(res.get(f"{prefix}.also_cpu_share", []))
        if not share:
            row(what, "not measured", "", "", "<= 5% of a core")
            return
        ref = f"Xvfb meanwhile {server[0] * 100:.1f}%" if server else ""
        row(what, f"{share[0] * 100:.1f}% of a core", ref, "", "<= 5% of a core", share[0] <= 0.05)

    cpu_row("host_cpu", "mirrowen2 -s, processor use")
    cpu_row("wine_cpu", "Mirrowen2.scr /s under Wine, processor use")

    def start_row(prefix, what, reference="", goal="<= 400 ms"):
        times = numbers(res.get(f"{prefix}.first_frame_ms", []))
        if not times:
            row(what, "not measured", reference, "", goal)
            return
        median = statistics.median(times)
        spread = f" ({min(times):.0f}-{max(times):.0f})" if len(times) > 1 else ""
        windows = numbers(res.get(f"{prefix}.window_ms", []))
        if windows:
            reference = f"window shown at {statistics.median(windows):.0f} ms; " + reference
        row(what, f"{median:.0f} ms{spread}", reference, "", goal, (median <= 400) if goal else None)

    speed = "250 ms speed measurement"
    start_row("host_start", "mirrowen2 -s, start to first drawn pixel", speed)
    start_row("headless_start", "mirrowen2 --describe 1, start to first pattern", speed)
    # Under Wine the start is Wine's own process and window creation: an observation.
    start_row("wine_start", "Mirrowen2.scr /s under Wine, start to first drawn pixel", speed, goal="")
    start_row("wine_start_desktop", "the same with Wine's desktop process running", speed, goal="")
    start_row("wine_trivial", "a one-line Windows program under Wine, start to its output", "Wine's own start",
              goal="")

    print_table(rows, res)
    print()
    print_peers(res)
    print()
    print_presenters(res)
    print()
    print_first_pixels(res)


def median_of(res, key):
    values = numbers(res.get(key, []))
    return statistics.median(values) if values else None


PEERS = ("ours", "kaleidescope", "qix", "xspirograph")


def print_peers(res):
    """The hack beside the stock hacks: one column each, then the ratio of ours
    to the reference and the goal."""
    size = "1920x1080"

    def of(who, key, at=size):
        return median_of(res, f"peer{at}.{who}.{key}")

    def total(who, at=size):
        client, server = of(who, "cpu_share", at), of(who, "also_cpu_share", at)
        return client + server if client is not None and server is not None else None

    def pct(v):
        return "-" if v is None else f"{v * 100:.2f}%"

    def mb(v):
        return "-" if v is None else f"{v / 1024:.1f} MB"

    def ms(v):
        return "-" if v is None else f"{v:.0f} ms"

    peers = [p for p in PEERS if p != "ours"]
    rows = []
    # (what, value per program, formatter, ratio text, goal text, met)
    qix_total = total("qix")
    ours_total = total("ours")
    ratio = ours_total / qix_total if ours_total is not None and qix_total else None
    rows.append(("client processor share", [of(p, "cpu_share") for p in PEERS], pct, "", "", None))
    rows.append(("client + X server", [total(p) for p in PEERS], pct,
                 "-" if ratio is None else f"{ratio:.2f}x qix", "<= 1.5x qix", None if ratio is None else ratio <= 1.5))
    rss = [of(p, "rss_kb") for p in PEERS]
    peer_rss = [v for v in rss[1:] if v is not None]
    rss_ratio = rss[0] / statistics.mean(peer_rss) if rss[0] is not None and peer_rss else None
    rows.append(("resident memory", rss, mb, "-" if rss_ratio is None else f"{rss_ratio:.2f}x the peers' mean",
                 "<= 2x", None if rss_ratio is None else rss_ratio <= 2))
    first = [of(p, "first_frame_ms") for p in PEERS]
    rows.append(("first drawn pixel", first, ms, "", "60 ms (the Linux issue's)",
                 None if first[0] is None else first[0] <= 60))

    made = sum(numbers(res.get(f"peer{size}.ours.palette_steps_made", [])))
    shown = sum(numbers(res.get(f"peer{size}.ours.palette_steps_shown", [])))
    steps = shown / made if made else None

    big = "3840x2160"
    big_ours, big_qix = total("ours", big), total("qix", big)
    big_ratio = big_ours / big_qix if big_ours is not None and big_qix else None
    huge_ours = total("ours", "7680x4320")
    growth = huge_ours / big_ours if huge_ours is not None and big_ours else None

    header = ["Xvfb 1920x1080x24, -root, defaults"] + list(PEERS) + ["ratio", "goal", ""]
    table = [header]
    for what, values, fmt, ratio_text, goal, met in rows:
        table.append([what] + [fmt(v) for v in values] + [ratio_text, goal, verdict(met)])
    table.append(["palette steps shown / made", f"{shown:.0f} / {made:.0f}" if made else "-", "", "", "",
                  "-" if steps is None else f"{steps:.3f}", ">= 0.95", verdict(None if steps is None else steps >= 0.95)])
    table.append([f"client + X server at {big}", pct(big_ours), "", pct(big_qix), "",
                  "-" if big_ratio is None else f"{big_ratio:.2f}x qix", "<= 1.5x qix",
                  verdict(None if big_ratio is None else big_ratio <= 1.5)])
    table.append(["client + X server at 7680x4320", pct(huge_ours), "", "", "",
                  "-" if growth is None else f"{growth:.2f}x the cost at {big}", "<= 4x (the pixels)",
                  verdict(None if growth is None else growth <= 4)])
    widths = [max(len(r[i]) for r in table) for i in range(len(header))]
    rounds = len(numbers(res.get(f"peer{size}.ours.cpu_share", [])))
    print(f"Beside the peer hacks: medians of {rounds} rounds, each program in turn on the same Xvfb; "
          f"processor share over {res.get('peer_cpu_seconds', ['?'])[0]} s after 3 s")
    for i, r in enumerate(table):
        print("  ".join(c.ljust(w) for c, w in zip(r, widths)).rstrip())
        if i == 0:
            print("  ".join("-" * w for w in widths))


SIZES = ("1280x720", "1920x1080", "3840x2160", "7680x4320")


def print_rows(title, header, table):
    table = [header] + table
    widths = [max(len(r[i]) for r in table) for i in range(len(header))]
    print(title)
    for i, r in enumerate(table):
        print("  ".join(c.ljust(w) for c, w in zip(r, widths)).rstrip())
        if i == 0:
            print("  ".join("-" * w for w in widths))


def print_presenters(res):
    """What each presenter sends per picture of the same seeded run (the same
    on every machine), and the shared-memory presenter's full-frame step
    beside two copies of the frame (this machine, this run)."""
    def value(size, who, key):
        return median_of(res, f"counts{size}.{who}.{key}")

    def kb(v):
        return "-" if v is None else (f"{v / 1024:.1f} KiB" if v < 1024 * 1024 else f"{v / 1048576:.2f} MiB")

    def count(v):
        return "-" if v is None else f"{v:,.0f}"

    table = []
    for size in SIZES:
        for who in ("shm", "gl"):
            pictures = value(size, who, "pictures")
            palette = value(size, who, "palette_bytes_per_picture")
            pixels = value(size, who, "pixel_bytes_per_picture")
            converted = value(size, who, "pixels_converted_per_picture")
            if pictures is None:
                continue
            goal, met = "", None
            if who == "gl":
                goal = "palette <= 1 KiB, 0 converted"
                met = palette is not None and palette <= 1024 and converted == 0
            table.append([size, "GL" if who == "gl" else "shared memory", count(pictures), kb(palette), kb(pixels),
                          count(converted), goal, verdict(met)])
    print_rows("Presenters, per picture shown: a seeded run (--seed 7, 3 simulated seconds, 256 colours cycling), "
               "at most one picture each 1/60 s",
               ["size", "presenter", "pictures", "palette sent", "pixels sent", "pixels converted", "goal", ""], table)
    print()
    floor = []
    for size in SIZES:
        step = median_of(res, f"floor{size}.step_ms")
        copy = median_of(res, f"floor{size}.memcpy_ms")
        if step is None or copy is None:
            continue
        ratio = step / (2 * copy)
        goal = size in ("1920x1080", "3840x2160")
        floor.append([size, f"{step:.2f} ms", f"{2 * copy:.2f} ms", f"{ratio:.2f}x", "<= 1.3x" if goal else "",
                      verdict(ratio <= 1.3) if goal else ""])
    print_rows("Shared memory, a palette step that recolours every pixel: processor time of the client and the X "
               "server a step, beside two memcpys of the 32-bit frame in the same run (the least of the rounds)",
               ["size", "client + server", "two memcpys", "ratio", "goal", ""], floor)


def print_first_pixels(res):
    table = []
    for key, what in (("first_cycling", "cycling (-s)"), ("first_direct", "direct colour (-s --no-use-animation)"),
                      ("first_direct_cleared", "direct colour, every drawing cleared (--clear-screen 100)")):
        for size in SIZES:
            times = numbers(res.get(f"{key}{size}.first_frame_ms", []))
            if not times:
                continue
            worst = max(times)
            table.append([what, size, str(len(times)), f"{statistics.median(times):.0f} ms", f"{worst:.0f} ms",
                          "<= 60 ms", verdict(worst <= 60)])
    print_rows("First drawn pixel, start to a drawn pixel on the screen, several runs of each kind",
               ["run", "size", "runs", "median", "worst", "goal", ""], table)


def print_table(rows, res):
    header = ("Measurement", "Measured", "Reference", "Ratio", "Goal", "")
    widths = [len(h) for h in header]
    for r in rows:
        if isinstance(r, tuple):
            widths = [max(w, len(c)) for w, c in zip(widths, r)]
    total = sum(widths) + 2 * (len(widths) - 1)

    def line(cells):
        return "  ".join(c.ljust(w) for c, w in zip(cells, widths)).rstrip()

    model = res.get("cpu_model", ["unknown"])[0]
    cores = res.get("cores", ["?"])[0]
    print(f"Machine: {model}, {cores} cores; load average at start {res.get('load', ['?'])[0]}; "
          f"{res.get('date', [''])[0]}")
    print(f"Benchmark figures: the least processor time of {res.get('repetitions', ['?'])[0]} interleaved repetitions; "
          "start times: the median (and range) of several starts")
    print("=" * total)
    print(line(header))
    for r in rows:
        if isinstance(r, tuple):
            print(line(r))
        else:
            print("-" * total)
            print(r)
    print("=" * total)


if __name__ == "__main__":
    main()
