#!/usr/bin/env python3
"""Measures the real game in a real window under Xvfb: its turn rate (from a
build made with -DDUNMARCH_INSTRUMENT=ON, which reports it on stderr), its
start-up time from exec to the first full redraw beside bench/start_probe
(the same SDL start-up calls and nothing else), and the peak resident memory
of the shipped game with the default data.

usage: measure_game.py INSTRUMENTED_BUILD_DIR PLAIN_BUILD_DIR [SECONDS]
       measure_game.py INSTRUMENTED_BUILD_DIR [--page SITE_DIR...] [--scales]
                       [--seconds S] [--rounds N]
Both build folders hold the game and its data/; the plain one also holds
bench/start_probe. Prints one line per figure.

The second form compares turn rates in rounds in which each contender runs
for S seconds (default 10) in turn, N rounds (default 5): with --page, the
native game and the page of each measuring browser build given (its site/
folder, from scripts/build-web.sh -DDUNMARCH_INSTRUMENT=ON) in headless
Chromium; with --scales, the native game in a window scaled 1 and 2 times
by sdl12-compat."""
import argparse
import functools
import http.server
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import threading
import time

STARTS = 15
# Room for the game's window at twice its size.
SCREEN = "1920x1200x24"
RATE_LINE = "turns per second:"
CHROMIUM = os.environ.get("CHROMIUM", "chromium")


# The display of the Xvfb that start_xvfb started.
display = None


def start_xvfb():
    """An Xvfb on whatever display number is free; others may run beside."""
    global display
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", SCREEN, "-nolisten", "tcp"],
                            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as told:
        display = ":" + told.readline().strip()
    return xvfb


def game_env():
    env = dict(os.environ, DISPLAY=display)
    env.pop("SDL_VIDEODRIVER", None)
    return env


def stop(process):
    # The game swallows the first quit request, so it is killed outright.
    if process.poll() is None:
        process.kill()
    process.wait()


def read_rates(process, stream, seconds):
    """The turn rates a running game reports within seconds, then stops it."""
    rates = []
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        line = stream.readline()
        if not line:
            break
        # The page's console lines reach Chromium's log in quotes.
        at = line.find(RATE_LINE)
        if at >= 0:
            rates.append(float(line[at + len(RATE_LINE):].split()[0].rstrip('",')))
    stop(process)
    return rates[1:]  # the first second includes start-up


def turn_rates(build, seconds, scale=1):
    env = game_env()
    if scale != 1:
        env.update(SDL12COMPAT_WINDOW_SCALING=str(scale), SDL12COMPAT_SCALE_METHOD="nearest")
    game = subprocess.Popen([os.path.join(build, "dunmarch")], cwd=build, env=env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    return read_rates(game, game.stderr, seconds)


def serve(site):
    """A quiet HTTP server of the site on a free port, in a thread."""
    class Quiet(http.server.SimpleHTTPRequestHandler):
        def log_message(self, *args):
            pass
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(Quiet, directory=site))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def page_turn_rates(url, seconds):
    """The page in headless Chromium as the browser tests open it; its
    console reaches Chromium's log on stderr."""
    profile = tempfile.mkdtemp(prefix="dunmarch-measure-")
    args = [CHROMIUM, "--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
            "--disable-component-update", "--disable-sync", "--window-size=800,600",
            "--enable-logging=stderr", "--user-data-dir=" + profile, url]
    if os.getuid() == 0:
        args.insert(1, "--no-sandbox")
    # A session of its own, so that every process Chromium starts ends with it.
    browser = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True,
                               errors="replace", start_new_session=True)
    try:
        return read_rates(browser, browser.stderr, seconds)
    finally:
        try:
            os.killpg(browser.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        shutil.rmtree(profile, ignore_errors=True)


def median_line(name, rates):
    return (f"{name}: median {statistics.median(rates):.1f} turns per second over {len(rates)} s "
            f"(min {min(rates):.1f}, max {max(rates):.1f})")


def compare(contenders, rounds):
    """Rounds in which each (name, measure) contender runs in turn; the
    medians of every second of each, and each one's ratio to the first."""
    rates = {name: [] for name, _ in contenders}
    for _ in range(rounds):
        medians = []
        for name, measure in contenders:
            got = measure()
            rates[name] += got
            medians.append(f"{name} {statistics.median(got):.1f}")
        print("  round: " + ", ".join(medians), flush=True)
    yardstick = contenders[0][0]
    for name, _ in contenders:
        print(median_line(name, rates[name]))
    for name, _ in contenders[1:]:
        print(f"{name} / {yardstick}: {statistics.median(rates[name]) / statistics.median(rates[yardstick]):.3f}")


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


def compare_pages(instrumented, sites, seconds, rounds):
    servers = [serve(site) for site in sites]
    xvfb = start_xvfb()
    contenders = [("native game", lambda: turn_rates(instrumented, seconds))]
    for site, server in zip(sites, servers):
        # The link starts the default map; a page without a start screen ignores it.
        url = f"http://127.0.0.1:{server.server_address[1]}/?map=default"
        name = "page " + os.path.basename(os.path.dirname(site) if os.path.basename(site) == "site" else site)
        contenders.append((name, lambda url=url: page_turn_rates(url, seconds)))
    try:
        compare(contenders, rounds)
    finally:
        stop(xvfb)
        for server in servers:
            server.shutdown()


def compare_scales(instrumented, seconds, rounds):
    xvfb = start_xvfb()
    try:
        compare([("scale 1", lambda: turn_rates(instrumented, seconds)),
                 ("scale 2", lambda: turn_rates(instrumented, seconds, scale=2))], rounds)
    finally:
        stop(xvfb)


def compare_main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--page", nargs="+", metavar="SITE_DIR", default=[])
    parser.add_argument("--scales", action="store_true")
    parser.add_argument("--seconds", type=float, default=10.0)
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("instrumented")
    options = parser.parse_args()
    instrumented = os.path.abspath(options.instrumented)
    if options.page:
        compare_pages(instrumented, [os.path.abspath(site) for site in options.page], options.seconds,
                      options.rounds)
    if options.scales:
        compare_scales(instrumented, options.seconds, options.rounds)


def main():
    if any(argument.startswith("--") for argument in sys.argv[1:]):
        compare_main()
        return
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
