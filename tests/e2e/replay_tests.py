"""End-to-end tests of replays: a live session under Xvfb recorded with
DUNMARCH_RECORD and played back headless to the digest it ended with."""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

import gamedata
import harness
import replay_sessions
from gamedata import TANK_SPAWN, TILE
from harness import Session, VirtualDisplay, check, wait_until

GOLDEN_JAM = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "replays", "jam.replay")
# Long enough for 25 turns at the game's pace of one every 20 ms.
PAUSE_WATCHED_SECONDS = 0.5
# The golden replays were recorded with one-unit selection; the build keeps
# that data, without the group control key, in this folder of the run folder.
CLASSIC_FOLDER = "classic"
CAPTION = re.compile(r"^Dunmarch replay: turn (\d+) of (\d+)( \((paused|end)\))?$")


def record_and_replay(options, session, name):
    """Records session, plays the recording headless and checks that it
    ends with the recorded digest; returns the recording's lines."""
    folder = tempfile.mkdtemp(prefix="dunmarch-replay-")
    path = os.path.join(folder, name + ".replay")
    try:
        replay_sessions.record(session, options, path)
        with open(path) as recorded:
            lines = recorded.read().splitlines()
        last = lines[-1].split()
        check(len(last) == 3 and last[1] == "end", "the recording has no end line: %r" % last)
        played = subprocess.run([options.replay, "--headless", path], cwd=options.run_dir,
                                capture_output=True, text=True, timeout=harness.WAIT_SECONDS)
        check(played.returncode == 0, "the replay diverged: %r" % played.stderr)
        check(played.stdout.splitlines()[-1] == "end %s: %s" % (last[0], last[2]),
              "the replay ended with %r, the recording with %r" % (played.stdout, last))
        return lines
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def recorded_jam_replays_to_its_end_digest(options):
    record_and_replay(options, replay_sessions.jam, "jam")


def minimap_session(options, extra_env=None):
    """A tank made and given the move order, then the minimap clicked and
    dragged, the drag let go over the playfield, and q."""
    with Session(options, extra_env) as game:
        layout = gamedata.Layout(os.path.join(game.workdir, "data"))
        panel = layout["minimap"]
        game.click(*layout["btnnewtank"].centre())
        field = layout["playfield"]
        game.click(field.abs_x + TANK_SPAWN[0] * TILE + TILE // 2, field.abs_y + TANK_SPAWN[1] * TILE + TILE // 2)
        game.focus()
        game.key("m")
        game.click(panel.abs_x + panel.w * 3 // 4, panel.abs_y + panel.h // 2)
        game.display.xdotool("mousemove", "--window", game.window, str(panel.abs_x + 10), str(panel.abs_y + 10),
                             "mousedown", "1")
        for step in range(1, 6):
            game.display.xdotool("mousemove", "--window", game.window, str(panel.abs_x + 10 + step * 25),
                                 str(panel.abs_y + 10 + step * 20))
            time.sleep(0.1)
        game.display.xdotool("mousemove", "--window", game.window, "200", "200", "mouseup", "1")
        time.sleep(0.3)
        game.key("q")
        check(game.wait_exit() == 0, "q did not end the game with status 0")


def recorded_minimap_drag_replays_to_its_end_digest(options):
    lines = record_and_replay(options, minimap_session, "minimap")
    kinds = [line.split()[1] for line in lines if line[:1].isdigit()]
    check("motion" in kinds, "the drag recorded no motion: %r" % kinds)


def replay_window_pauses_and_steps(options):
    display = VirtualDisplay()
    player = subprocess.Popen([options.replay, GOLDEN_JAM], cwd=os.path.join(options.run_dir, CLASSIC_FOLDER),
                              env=display.env(),
                              stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    try:
        def caption():
            if player.poll() is not None:
                check(False, "the player ended early: %r" % player.stderr.read())
            found = display.xdotool("search", "--onlyvisible", "--name", "^Dunmarch replay", check_status=False)
            ids = found.split()
            if len(ids) != 1:
                return None
            match = CAPTION.match(display.xdotool("getwindowname", ids[0]).strip())
            return (ids[0], int(match.group(1)), match.group(4)) if match else None

        window, _, _ = wait_until(caption, "the replay's window")
        display.xdotool("windowfocus", "--sync", window)
        display.xdotool("key", "space")
        _, paused_at, state = wait_until(lambda: (lambda c: c if c and c[2] == "paused" else None)(caption()),
                                         "the caption to say paused")
        time.sleep(PAUSE_WATCHED_SECONDS)
        time_passes = caption()[1]
        check(time_passes == paused_at, "the turn went on while paused: %d, then %d" % (paused_at, time_passes))
        display.xdotool("key", "period")
        wait_until(lambda: caption()[1] == paused_at + 1, "one step from turn %d" % paused_at)
        check(caption()[2] == "paused", "a step ended the pause")
        display.xdotool("key", "space")
        wait_until(lambda: caption()[2] == "end", "the replay to reach its end", timeout=harness.WAIT_SECONDS * 2)
        display.xdotool("key", "q")
        check(player.wait(harness.WAIT_SECONDS) == 0, "q did not end the player with status 0")
    finally:
        if player.poll() is None:
            player.kill()
            player.wait()
        display.close()


CASES = [recorded_jam_replays_to_its_end_digest, recorded_minimap_drag_replays_to_its_end_digest,
         replay_window_pauses_and_steps]

if __name__ == "__main__":
    sys.exit(harness.main(CASES))
