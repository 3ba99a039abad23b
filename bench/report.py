#!/usr/bin/env python3
"""Turns the JSON of one dunmarch_bench run into the tables of
docs/PERFORMANCE.md: medians of the repetitions and the ratios to the
yardsticks.

usage: report.py RESULTS.json"""
import json
import sys

MAPS = ["open256", "open1024", "walls30_512", "maze512", "mixed512"]


def main():
    with open(sys.argv[1]) as f:
        runs = json.load(f)["benchmarks"]
    medians = {}
    singles = {}
    for run in runs:
        if run.get("aggregate_name") == "median":
            medians[run["run_name"]] = run
        elif run.get("run_type") == "iteration":
            singles.setdefault(run["run_name"], run)

    def figure(name):
        return medians.get(name) or singles.get(name)

    print("| map | query | FindPath ms | Boost ms | floor ms | FindPath / Boost | FindPath / floor |")
    print("|---|---|---|---|---|---|---|")
    for kind, name in enumerate(MAPS):
        for corner, label in ((1, "corner to corner"), (0, "8 random pairs")):
            key = f"map:{kind}/corner:{corner}"
            ours, peer, floor = (figure(f"{b}/{key}") for b in ("BM_FindPath", "BM_BoostDijkstra", "BM_Floor"))
            if not (ours and peer and floor):
                continue
            t, p, fl = ours["real_time"], peer["real_time"], floor["real_time"]
            print(f"| {name} | {label} | {t:.2f} | {p:.2f} | {fl:.2f} | {t / p:.2f} | {t / fl:.2f} |")
    print()

    draw = {n: figure(n) for n in ("BM_DrawTree", "BM_ScreenUpdate", "BM_RedrawScreen", "BM_FrameMemcpy")}
    if all(draw.values()):
        memcpy = draw["BM_FrameMemcpy"]["real_time"]
        print("| drawing | µs | / memcpy |")
        print("|---|---|---|")
        for name, run in draw.items():
            print(f"| {name[3:]} | {run['real_time']:.1f} | {run['real_time'] / memcpy:.2f} |")
        print()

    step, touch = figure("BM_UnitStep/iterations:400"), figure("BM_TouchUnitRecords")
    if step and touch:
        print(f"unit step: {step['ns_per_unit'] * 1e9:.1f} ns per unit per turn; plain loop "
              f"{touch['ns_per_unit'] * 1e9:.2f} ns; ratio {step['ns_per_unit'] / touch['ns_per_unit']:.0f}; "
              f"{step['still_walking']:.0f} of {step['units']:.0f} units still walking after the timed turns")
    for run in runs:
        if run["run_name"].startswith("BM_JamThroughOnePass"):
            print(f"jam ({run['run_name']}): {run['turns']:.0f} turns, {run['through']:.0f} of 200 through, "
                  f"worst turn {run['worst_turn_ms']:.1f} ms, mean {run['mean_turn_ms']:.2f} ms")
    print()
    for run in runs:
        if run["run_name"].startswith("BM_SearchAllocations"):
            print(f"allocations {run.get('label', '')}: tiles {run['tiles']:.0f}, arrays {run['array_bytes']:.0f} B, "
                  f"peak {run['peak_bytes']:.0f} B, open list {run['open_list_bytes']:.0f} B, "
                  f"{run['allocations']:.0f} allocations, left after return {run['left_after']:.0f} B")
        if run["run_name"].startswith("BM_RoutesMatchPlainSearch"):
            print(f"route cross-check: {run['queries']:.0f} queries, {run['routes']:.0f} routes found, "
                  f"{'FAILED: ' + run['error_message'] if run.get('error_occurred') else 'all identical'}")


if __name__ == "__main__":
    main()
