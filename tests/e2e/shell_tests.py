"""End-to-end tests of the game's shell: start-up failure, the window, the
quit filter, quitting by key, and the activation messages."""

import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

import harness
from harness import Game, Session, check

FILTERED_QUIT = "Quit event filtered out -- try again."
# The two start-up failures; SDL's own text follows the prefix.
INIT_ERROR = "SDL: Init error - "
MODE_ERROR = "SDL: Couldn't set 640x480x16 video mode: "


def assert_clean_quit(game):
    """The game ended with status 0 and reported no error on the way."""
    status = game.wait_exit()
    check(status == 0, "exit status %d, expected 0" % status)
    check(game.log_lines() == [], "errors were reported: %r" % game.log_lines())


@harness.without_x
def no_video(options):
    # SDL's X11 driver without a display cannot start. Leaving DISPLAY unset
    # alone is not enough: SDL then falls back to an off-screen driver and
    # the game runs.
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    env["SDL_VIDEODRIVER"] = "x11"
    game = Game(options, env=env)
    try:
        status = game.wait_exit()
        check(status == 1, "exit status %d, expected 1" % status)
        lines = game.log_lines()
        check(len(lines) == 1, "the log should hold one line, it holds %r" % lines)
        report = lines[0]
        # sdl12-compat starts SDL 2's video driver inside SDL_Init, so a
        # missing display shows up as the init error, not the mode error.
        check(re.fullmatch(re.escape(INIT_ERROR) + r".+", report),
              "not an init error report: %r" % report)
        check(report in game.output().splitlines(),
              "the report is not on standard output: %r" % game.output())
    finally:
        game.close()


def window_and_quit_filter(options):
    with Session(options) as game:
        check(game.geometry() == (640, 480), "window is %dx%d" % game.geometry())
        game.close_request()
        game.wait_output(FILTERED_QUIT)
        # The swallowed request must not end the game, now or a little later.
        time.sleep(0.5)
        check(game.running(), "the first close request ended the game")
        check(game.find_window(), "the window went away")
        game.close_request()
        assert_clean_quit(game)
        check(game.output().count(FILTERED_QUIT) == 1,
              "the message should appear once: %r" % game.output())


def key_q_quits(options):
    with Session(options) as game:
        game.focus()
        game.key("q")
        assert_clean_quit(game)


def iconify_and_restore(options):
    with Session(options) as game:
        # Without a window manager nobody answers an iconify request, but
        # unmapping and mapping the window is what a window manager does to
        # iconify and restore it, and SDL reports it the same way.
        game.display.xdotool("windowunmap", "--sync", game.window)
        game.wait_output("App iconified")
        game.display.xdotool("windowmap", "--sync", game.window)
        game.wait_output("App activated")
        lines = [line for line in game.output().splitlines() if line.startswith("App ")]
        check(lines[:2] == ["App iconified", "App activated"],
              "activation lines in the wrong order: %r" % lines)
        game.focus()
        game.key("q")
        assert_clean_quit(game)


def a_stop_signal_ends_the_game_at_once_and_keeps_its_recording_whole(options):
    # Ctrl-C in the terminal and a session's logout are not the close box:
    # one signal is enough, and the recording plays back to its end.
    for signal_number in (signal.SIGINT, signal.SIGTERM):
        folder = tempfile.mkdtemp(prefix="dunmarch-signal-")
        replay = os.path.join(folder, "stopped.replay")
        try:
            with Session(options, {"DUNMARCH_RECORD": replay}) as game:
                game.focus()
                game.key("F5")
                game.process.send_signal(signal_number)
                status = game.wait_exit()
                check(status == 128 + signal_number, "%s: exit status %d, expected %d" %
                      (signal_number.name, status, 128 + signal_number))
                check(FILTERED_QUIT not in game.output(), "%s was taken for a close request" % signal_number.name)
                check(game.log_lines() == [], "errors were reported: %r" % game.log_lines())
            with open(replay) as recorded:
                lines = recorded.read().splitlines()
            check(lines and lines[-1].split()[1:2] == ["end"], "%s: the recording has no end: %r" %
                  (signal_number.name, lines[-1:]))
            played = subprocess.run([options.replay, "--headless", replay], cwd=options.run_dir,
                                    capture_output=True, text=True, timeout=harness.WAIT_SECONDS)
            check(played.returncode == 0, "%s: the recording does not replay to its end: %r" %
                  (signal_number.name, played.stderr))
        finally:
            shutil.rmtree(folder, ignore_errors=True)


CASES = [
    no_video,
    window_and_quit_filter,
    a_stop_signal_ends_the_game_at_once_and_keeps_its_recording_whole,
    key_q_quits,
    iconify_and_restore,
]

if __name__ == "__main__":
    sys.exit(harness.main(CASES))
