#!/usr/bin/env python3
"""Measures the real game in a real window under Xvfb: its turn rate (from a
build made with -DDUNMARCH_INSTRUMENT=ON, which reports it on stderr), its
start-up time from exec to the first full redraw beside bench/start_probe
(the same SDL start-up calls and nothing else), and the peak resident memory
of the shipped game with the default data.

usage: measure_game.py INSTRUMENTED_BUILD_DIR PLAIN_BUILD_DIR [SECONDS]
Both build folders hold the game and its data/; the plain one also holds
bench/start_probe. Prints one line per figure."""
import os
import statistics
import subprocess
import sys
import time

DISPLAY = ":97"
STARTS = 15


def start_xvfb():
    xvfb = subprocess.Popen(["Xvfb", DISPLAY, "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(1.0)
    return xvfb


def game_env():
    env = dict(os.environ, DISPLAY=DISPLAY)
    env.pop("SDL_VIDEODRIVER", None)
    return env


def stop(process):
    # The game swallows the first quit request, so it is killed outright.
    if process.poll() is None:
        process.kill()
    process.wait()


def turn_rates(build, seconds):
    game = subprocess.Popen([os.path.join(build, "dunmarch")], cwd=build, env=game_env(),
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    rates = []
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        line = game.stderr.readline()
        if not line:
            break
        if line.startswith("turns per second:"):
            rates.append(float(line.split(":")[1]))
    stop(game)
    return rates[1:]  # the first second includes start-up


def startup_ms(program, cwd):
    times = []
    for _ in range(STARTS):
        before = time.monotonic_ns()
        process = subprocess.Popen([program], cwd=cwd, env=game_env(), stdout=subprocess.DEVNULL,
                                   stderr=subprocess.PIPE, text=True)
        for line in process.stderr:
            if line.startswith("first redraw at"):
                times.append((int(line.split()[3]) - before) / 1e6)
                break
        stop(process)
    return statistics.median(times), min(times), max(times)


def peak_rss_kib(build, seconds):
    game = subprocess.Popen([os.path.join(build, "dunmarch")], cwd=build, env=game_env(),
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(seconds)
    peak = 0
    with open(f"/proc/{game.pid}/status") as status:
        for line in status:
            if line.startswith("VmHWM:"):
                peak = int(line.split()[1])
    stop(game)
    return peak


def main():
    instrumented, plain = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    seconds = float(sys.argv[3]) if len(sys.argv) > 3 else 10.0
    xvfb = start_xvfb()
    try:
        rates = turn_rates(instrumented, seconds)
        print(f"turns per second: median {statistics.median(rates):.1f} over {len(rates)} s "
              f"(min {min(rates):.1f}, max {max(rates):.1f}); ideal 100")
        game = startup_ms(os.path.join(instrumented, "dunmarch"), instrumented)
        probe = startup_ms(os.path.join(plain, "bench", "start_probe"), plain)
        print(f"start-up to first redraw: game median {game[0]:.1f} ms (min {game[1]:.1f}, max {game[2]:.1f}); "
              f"bare SDL median {probe[0]:.1f} ms (min {probe[1]:.1f}, max {probe[2]:.1f}); "
              f"ratio {game[0] / probe[0]:.2f}")
        print(f"peak resident memory of the game: {peak_rss_kib(plain, 3.0)} KiB")
    finally:
        stop(xvfb)


if __name__ == "__main__":
    main()
