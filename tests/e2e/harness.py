"""Runs the real game under a private Xvfb and drives it like a player.

Every test gets its own X server (Xvfb picks a free display number and tells
us through -displayfd, so tests may run in parallel), its own working
directory with a copy of the built data/ (so each run writes its own
logfile.log), and a pseudo-terminal as standard output so the game's printf
lines arrive line by line while it runs. Whatever happens, the game and the
X server are killed when the test ends, and if this script itself is killed
the kernel kills them too (PR_SET_PDEATHSIG).
"""

import argparse
import ctypes
import os
import pty
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

# ctest treats this exit status as "skipped".
SKIP = 77
# What every case on a virtual display runs: the server, the input and the
# screenshots.
X_TOOLS = ("Xvfb", "xdotool", "import")
# Every test must be over well before ctest's own limit.
TEST_DEADLINE_SECONDS = 45
# Waits for a single thing to happen on screen or in the output.
WAIT_SECONDS = 10
# Room around the 640x480 game window on the virtual screen.
SCREEN_SIZE = "800x600x24"
WINDOW_CAPTION = "Dunmarch"
_PR_SET_PDEATHSIG = 1


class TestFailure(Exception):
    """A check of a test did not hold."""


class Skipped(Exception):
    """A tool the test needs is not installed."""


def require_tools(*tools):
    """Skips the running case unless every tool is on PATH. With CI set (as
    CI sets it) a missing tool fails the case instead, naming the tool."""
    missing = [tool for tool in tools if not shutil.which(tool)]
    if not missing:
        return
    what = "%s not installed" % (" and ".join(missing) + (" is" if len(missing) == 1 else " are"))
    if os.environ.get("CI"):
        raise TestFailure(what + ", and CI is set")
    raise Skipped(what)


def check(condition, message):
    """Fails the running test with message unless condition holds."""
    if not condition:
        raise TestFailure(message)


def wait_until(predicate, what, timeout=WAIT_SECONDS, interval=0.05):
    """Polls predicate until it returns a true value, which is returned."""
    end = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > end:
            raise TestFailure("timed out waiting for " + what)
        time.sleep(interval)


def _die_with_parent():
    libc = ctypes.CDLL(None, use_errno=True)
    libc.prctl(_PR_SET_PDEATHSIG, signal.SIGKILL)


def _stop(process):
    if process is not None and process.poll() is None:
        process.kill()
        process.wait()


class VirtualDisplay:
    """An Xvfb of our own, on whatever display number was free."""

    def __init__(self, screen_size=SCREEN_SIZE):
        read_end, write_end = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", screen_size,
             "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL, preexec_fn=_die_with_parent)
        os.close(write_end)
        number = b""
        end = time.monotonic() + WAIT_SECONDS
        while not number.endswith(b"\n"):
            ready, _, _ = select.select([read_end], [], [], max(0.0, end - time.monotonic()))
            chunk = os.read(read_end, 16) if ready else b""
            if not chunk:
                os.close(read_end)
                _stop(self.process)
                raise TestFailure("Xvfb did not start")
            number += chunk
        os.close(read_end)
        self.name = ":" + number.decode().strip()

    def env(self):
        """The environment for X clients of this display."""
        env = dict(os.environ, DISPLAY=self.name)
        env.pop("SDL_VIDEODRIVER", None)
        return env

    def run(self, *args, check_status=True):
        """Runs an X client on this display and returns its standard output."""
        try:
            done = subprocess.run(list(args), env=self.env(), capture_output=True,
                                  timeout=WAIT_SECONDS)
        except subprocess.TimeoutExpired:
            raise TestFailure("%s did not finish" % " ".join(args))
        if check_status and done.returncode != 0:
            raise TestFailure("%s failed (%d): %s" % (" ".join(args), done.returncode,
                                                      done.stderr.decode(errors="replace")))
        return done.stdout

    def xdotool(self, *args, check_status=True):
        return self.run("xdotool", *args, check_status=check_status).decode()

    def close(self):
        _stop(self.process)


class Image:
    """An RGB screenshot whose rectangles can be compared."""

    def __init__(self, width, height, pixels):
        self.width = width
        self.height = height
        self.pixels = pixels

    @staticmethod
    def from_ppm(data):
        # P6 header: magic, width, height, maximum value, one blank, pixels.
        fields = []
        pos = 0
        while len(fields) < 4:
            while data[pos:pos + 1].isspace():
                pos += 1
            if data[pos:pos + 1] == b"#":
                pos = data.index(b"\n", pos)
                continue
            start = pos
            while not data[pos:pos + 1].isspace():
                pos += 1
            fields.append(data[start:pos])
        check(fields[0] == b"P6" and fields[3] == b"255", "unexpected screenshot format")
        width, height = int(fields[1]), int(fields[2])
        pixels = data[pos + 1:pos + 1 + width * height * 3]
        check(len(pixels) == width * height * 3, "truncated screenshot")
        return Image(width, height, pixels)

    def region(self, x, y, w, h):
        """The bytes of a rectangle, row by row; clipped to the image."""
        x0, y0 = max(0, x), max(0, y)
        x1, y1 = min(self.width, x + w), min(self.height, y + h)
        rows = [self.pixels[(row * self.width + x0) * 3:(row * self.width + x1) * 3]
                for row in range(y0, y1)]
        return b"".join(rows)

    def __eq__(self, other):
        return isinstance(other, Image) and self.pixels == other.pixels


class Game:
    """One run of the game binary in a fresh working directory, with the
    command-line arguments args; prepare, when given, is called with the
    copied data folder before the game starts."""

    def __init__(self, options, display=None, env=None, arguments=(), prepare=None):
        self.options = options
        self.display = display
        self.workdir = tempfile.mkdtemp(prefix="dunmarch-e2e-")
        shutil.copytree(os.path.join(options.run_dir, "data"),
                        os.path.join(self.workdir, "data"))
        if prepare:
            prepare(os.path.join(self.workdir, "data"))
        if env is None:
            env = display.env() if display else dict(os.environ)
        self._output = bytearray()
        self._lock = threading.Lock()
        master, slave = pty.openpty()
        self._stderr = open(os.path.join(self.workdir, "stderr.txt"), "wb")
        self.process = subprocess.Popen(
            [options.game, *arguments], cwd=self.workdir, env=env, stdin=subprocess.DEVNULL,
            stdout=slave, stderr=self._stderr, preexec_fn=_die_with_parent)
        os.close(slave)
        self._reader = threading.Thread(target=self._read, args=(master,), daemon=True)
        self._reader.start()
        self.window = None

    def _read(self, master):
        while True:
            try:
                chunk = os.read(master, 4096)
            except OSError:
                chunk = b""
            if not chunk:
                break
            with self._lock:
                self._output += chunk
        os.close(master)

    def output(self):
        """Everything the game wrote to standard output so far."""
        with self._lock:
            text = bytes(self._output).decode(errors="replace")
        return text.replace("\r\n", "\n")

    def wait_output(self, text, count=1):
        """Waits until text has been printed count times."""
        wait_until(lambda: self.output().count(text) >= count,
                   "%r on standard output (got %r)" % (text, self.output()))

    def wait_exit(self, timeout=WAIT_SECONDS):
        """Waits for the game to end and returns its exit status."""
        try:
            status = self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            raise TestFailure("the game did not end; output so far: %r" % self.output())
        self._reader.join(WAIT_SECONDS)
        return status

    def running(self):
        return self.process.poll() is None

    def log_lines(self):
        with open(os.path.join(self.workdir, "logfile.log"), "rb") as log:
            return log.read().decode(errors="replace").splitlines()

    # --- the game's window -------------------------------------------------

    def find_window(self):
        """Waits for the game's window to be mapped; returns its id."""
        def search():
            check(self.running(), "the game ended early: %r" % self.output())
            found = self.display.xdotool("search", "--onlyvisible", "--name",
                                         "^%s$" % WINDOW_CAPTION, check_status=False)
            ids = found.split()
            return ids[0] if len(ids) == 1 else None
        self.window = wait_until(search, "the game's window")
        return self.window

    def wait_first_picture(self):
        """Waits until the window shows more than one colour: until then the
        game is still loading and its window is blank."""
        def drawn():
            pixels = self.screenshot().pixels
            return pixels != pixels[:3] * (len(pixels) // 3)
        wait_until(drawn, "the game's first picture")

    def geometry(self):
        """(width, height) of the game's window."""
        for line in self.display.xdotool("getwindowgeometry", self.window).splitlines():
            line = line.strip()
            if line.startswith("Geometry:"):
                width, height = line.split()[1].split("x")
                return int(width), int(height)
        raise TestFailure("no geometry for the game's window")

    def screenshot(self):
        return Image.from_ppm(self.display.run("import", "-window", self.window, "-depth", "8", "ppm:-"))

    def settled_screenshot(self, gap=0.1, what="the screen to settle"):
        """A screenshot once two in a row, gap seconds apart, are the same."""
        previous = [self.screenshot()]

        def steady():
            time.sleep(gap)
            shot = self.screenshot()
            same = shot == previous[0]
            previous[0] = shot
            return shot if same else None
        return wait_until(steady, what, interval=0)

    def focus(self):
        # Without a window manager nothing gives the window the keyboard.
        self.display.xdotool("windowfocus", "--sync", self.window)

    def key(self, *names):
        """Presses and releases each key, through the X test extension."""
        self.display.xdotool("key", "--delay", "40", *names)

    def key_down(self, name):
        self.display.xdotool("keydown", name)

    def key_up(self, name):
        self.display.xdotool("keyup", name)

    def click(self, x, y, button=1):
        """Presses and releases a mouse button at a point of the window."""
        # One xdotool run, so the click follows the move on one connection.
        # (--sync would wait for ever when the pointer is already there.)
        self.display.xdotool("mousemove", "--window", self.window, str(x), str(y),
                             "click", str(button))

    def close_request(self):
        """Asks the window to close, as a window manager's close box does."""
        self.display.run(self.options.close_request, self.window)

    def close(self):
        _stop(self.process)
        self._stderr.close()
        shutil.rmtree(self.workdir, ignore_errors=True)


class Session:
    """A display and a game on it, torn down together; extra_env adds
    variables to the game's environment, prepare changes its data folder
    before it starts (see Game)."""

    def __init__(self, options, extra_env=None, prepare=None):
        self.options = options
        self.extra_env = extra_env or {}
        self.prepare = prepare
        self.display = None
        self.game = None

    def __enter__(self):
        self.display = VirtualDisplay()
        self.game = Game(self.options, self.display, env=dict(self.display.env(), **self.extra_env),
                         prepare=self.prepare)
        self.game.find_window()
        self.game.wait_first_picture()
        return self.game

    def __exit__(self, *exc):
        if self.game:
            self.game.close()
        if self.display:
            self.display.close()
        return False


def _on_terminate(signum, frame):
    raise SystemExit(128 + signum)


def _on_deadline(signum, frame):
    raise TestFailure("the test ran out of time")


def main(case_list):
    """Command line of a test module: run one named case, or list them."""
    cases = {case.__name__: case for case in case_list}
    parser = argparse.ArgumentParser()
    parser.add_argument("--game")
    parser.add_argument("--run-dir")
    parser.add_argument("--close-request")
    parser.add_argument("--replay")
    parser.add_argument("--list", action="store_true")
    parser.add_argument("case", nargs="?")
    options = parser.parse_args()
    if options.list:
        print(";".join(cases))
        return 0
    case = cases.get(options.case)
    if case is None:
        parser.error("unknown case %r; known: %s" % (options.case, ", ".join(cases)))
    signal.signal(signal.SIGTERM, _on_terminate)
    signal.signal(signal.SIGALRM, _on_deadline)
    signal.alarm(TEST_DEADLINE_SECONDS)
    try:
        if getattr(case, "needs_x", True):
            require_tools(*X_TOOLS)
        case(options)
    except Skipped as skipped:
        print("skipped:", skipped)
        return SKIP
    except TestFailure as failure:
        print("FAILED:", failure)
        return 1
    print("passed")
    return 0


def without_x(case):
    """Marks a case that needs no X server."""
    case.needs_x = False
    return case


if __name__ == "__main__":
    sys.exit("this module is used by the test modules")
