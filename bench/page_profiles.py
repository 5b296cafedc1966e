#!/usr/bin/env python3
"""Profiles every page of the app under the robot child and prints one table against the budgets.

Each page runs in a process of its own (`pennypen --headless --profile --autoplay --scene PAGE`),
so its start and load figures are those of a cold start on that page; then one process tours every
scene for the peak memory of a whole session. With --runs above 1 each figure is the median over
the runs (the machine's noise mostly goes one way, so the median is the fair figure). A bench: it
reports and never fails a build.
"""

import argparse
import json
import os
import statistics
import subprocess
import sys
import tempfile

START_BUDGET_MS = 300.0  # process start to the first drawn frame of the intro
LOAD_BUDGET_MS = 50.0  # every scene load
DRAW_BUDGET_MS = 3.3  # median drawn frame at 1920x1080, a tenth of a 30 fps frame
MEMORY_BUDGET_MB = 100.0  # peak resident memory after visiting every scene

# Scenes that are not pages a child opens: the hand-over at start and the reviewers' galleries.
NOT_PAGES = {"Startup", "Gallery", "AnswerGallery"}


def pages(content_dir):
    names = sorted(f[: -len("_a.json")] for f in os.listdir(os.path.join(content_dir, "scenes"))
                   if f.endswith("_a.json"))
    first = [n for n in ("IntroScene", "MenuScene") if n in names]
    return first + [n for n in names if n not in NOT_PAGES and n not in first]


def run(app, args, report_path):
    command = [app, "--headless", "--profile", "--autoplay", "--seed", "1", "--report", report_path] + args
    done = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    if done.returncode != 0:
        last = done.stderr.strip().splitlines()[-1:] or ["(nothing on stderr)"]
        raise RuntimeError(" ".join(command) + f": exit {done.returncode}: {last[0]}")
    with open(report_path) as file:
        return json.load(file)


def median(values):
    values = [v for v in values if v is not None]
    return statistics.median(values) if values else None


def figures(report):
    loads = report.get("loads") or []
    slowest = max(loads, key=lambda load: load["ms"]) if loads else None
    own = next((load["ms"] for load in loads if load["scene"] == report.get("start_scene")), None)
    spread = lambda key, which: (report.get(key) or {}).get(which)
    return {
        "start": report.get("start_ms"),
        "load": own,
        "slowest": slowest["ms"] if slowest else None,
        "slowest_scene": slowest["scene"] if slowest else "",
        "update": [spread("update_ms", w) for w in ("median", "p95", "worst")],
        "draw": [spread("draw_ms", w) for w in ("median", "p95", "worst")],
        "peak": report.get("peak_rss_mb"),
        "autoplay": report.get("autoplay"),
    }


def combine(runs):
    out = {
        "start": median([r["start"] for r in runs]),
        "load": median([r["load"] for r in runs]),
        "slowest": median([r["slowest"] for r in runs]),
        "slowest_scene": runs[-1]["slowest_scene"],
        "update": [median([r["update"][i] for r in runs]) for i in range(3)],
        "draw": [median([r["draw"][i] for r in runs]) for i in range(3)],
        "peak": median([r["peak"] for r in runs]),
        "autoplay": runs[-1]["autoplay"],
    }
    return out


def show(value, digits=1):
    return "-" if value is None else f"{value:.{digits}f}"


def mark(value, budget):
    if value is None:
        return "?"
    return "met" if value <= budget else "MISSED"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default="build", help="the build tree holding pennypen")
    parser.add_argument("--content", default=os.path.join(os.path.dirname(__file__), "..", "content"))
    parser.add_argument("--frames", type=int, default=240, help="frames per page")
    parser.add_argument("--tour-frames", type=int, default=60, help="frames per scene on the tour")
    parser.add_argument("--runs", type=int, default=1, help="runs per page; figures are their medians")
    parser.add_argument("--size", default="1920x1080")
    parser.add_argument("--only", nargs="*", help="these pages only")
    options = parser.parse_args()

    app = os.path.join(options.build, "pennypen")
    if not os.access(app, os.X_OK):
        print(f"page profiles: no {app}; build it first", file=sys.stderr)
        return 0
    names = options.only or pages(options.content)
    rows = []
    with tempfile.TemporaryDirectory(prefix="pennypen_profiles_") as scratch:
        report_path = os.path.join(scratch, "report.json")
        for name in names:
            try:
                runs = [figures(run(app, ["--scene", name, "--frames", str(options.frames), "--size", options.size],
                                    report_path)) for _ in range(options.runs)]
            except RuntimeError as error:
                print(f"page profiles: {error}", file=sys.stderr)
                continue
            rows.append((name, combine(runs)))
        tour = None
        if not options.only:
            try:
                tour = run(app, ["--scene", "Startup", "--tour", str(options.tour_frames), "--size", options.size],
                           report_path)
            except RuntimeError as error:
                print(f"page profiles: {error}", file=sys.stderr)

    print(f"\nPage profiles at {options.size}, {options.frames} frames a page under the robot child"
          f"{f', medians of {options.runs} runs' if options.runs > 1 else ''} (ms, MB)\n")
    header = (f"{'page':<18} {'start':>7} {'load':>7}  {'slowest load':<26} {'update med/p95/worst':>20}  "
              f"{'draw med/p95/worst':>20} {'peak':>7}  {'load':<6} {'draw':<6}")
    print(header)
    print("-" * len(header))
    for name, f in rows:
        slowest = f"{show(f['slowest'])} {f['slowest_scene']}" if f["slowest"] is not None else "-"
        update = "/".join(show(v) for v in f["update"])
        draw = "/".join(show(v) for v in f["draw"])
        print(f"{name:<18} {show(f['start']):>7} {show(f['load']):>7}  {slowest:<26} {update:>20}  {draw:>20} "
              f"{show(f['peak']):>7}  {mark(f['slowest'], LOAD_BUDGET_MS):<6} {mark(f['draw'][0], DRAW_BUDGET_MS):<6}")

    print("\nBudgets")
    intro = dict(rows).get("IntroScene")
    if intro:
        print(f"  start to the intro's first drawn frame <= {START_BUDGET_MS:.0f} ms: "
              f"{show(intro['start'])} ms, {mark(intro['start'], START_BUDGET_MS)}")
    slowest_row = max(rows, key=lambda row: row[1]["slowest"] or 0.0, default=None)
    tour_loads = (tour or {}).get("loads") or []
    tour_slowest = max(tour_loads, key=lambda load: load["ms"], default=None)
    if slowest_row:
        print(f"  every scene load <= {LOAD_BUDGET_MS:.0f} ms: slowest on a cold start "
              f"{show(slowest_row[1]['slowest'])} ms ({slowest_row[1]['slowest_scene']}), "
              f"{mark(slowest_row[1]['slowest'], LOAD_BUDGET_MS)}")
    if tour_slowest:
        print(f"                         slowest on the tour {show(tour_slowest['ms'])} ms "
              f"({tour_slowest['scene']}), {mark(tour_slowest['ms'], LOAD_BUDGET_MS)}")
    missed_draw = [name for name, f in rows if mark(f["draw"][0], DRAW_BUDGET_MS) != "met"]
    print(f"  median drawn frame <= {DRAW_BUDGET_MS} ms on every page: "
          + ("met" if not missed_draw else f"MISSED on {len(missed_draw)} of {len(rows)}: {' '.join(missed_draw)}"))
    if tour:
        heaviest = max(tour_loads, key=lambda load: load.get("resident_mb") or 0.0, default=None)
        print(f"  peak memory after visiting every scene <= {MEMORY_BUDGET_MB:.0f} MB: "
              f"{show(tour.get('peak_rss_mb'))} MB, {mark(tour.get('peak_rss_mb'), MEMORY_BUDGET_MB)}"
              + (f" (most resident after loading {heaviest['scene']}: {show(heaviest.get('resident_mb'))} MB)"
                 if heaviest else ""))
    return 0


if __name__ == "__main__":
    sys.exit(main())
