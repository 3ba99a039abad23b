#!/usr/bin/env python3
"""Records every golden replay: plays each scripted session of
replay_sessions.py in the real game under Xvfb and writes NAME.replay to the
output folder, then checks that each plays back headless to its end digest.

usage: record_replays.py --game GAME --replay PLAYER --run-dir DIR
                         --close-request PROGRAM --out FOLDER
(scripts/record-replays.sh builds everything and passes these.)
"""

import argparse
import os
import subprocess
import sys

import replay_sessions
from harness import TestFailure


def main():
    parser = argparse.ArgumentParser()
    for option in ("--game", "--replay", "--run-dir", "--close-request", "--out"):
        parser.add_argument(option, required=True)
    options = parser.parse_args()
    # The game runs in a folder of its own.
    for name in ("game", "replay", "run_dir", "close_request"):
        setattr(options, name, os.path.abspath(getattr(options, name)))
    shipped = options.run_dir
    # The sessions of one-unit selection play on the data without group
    # control, which the build keeps in classic/; the group sessions on the
    # shipped data, into groups/.
    for sessions, run_dir, out in ((replay_sessions.SESSIONS, os.path.join(shipped, "classic"), options.out),
                                   (replay_sessions.GROUP_SESSIONS, shipped, os.path.join(options.out, "groups"))):
        options.run_dir = run_dir
        os.makedirs(out, exist_ok=True)
        for session in sessions:
            path = os.path.abspath(os.path.join(out, session.__name__ + ".replay"))
            try:
                replay_sessions.record(session, options, path)
            except TestFailure as failure:
                sys.exit("%s: %s" % (session.__name__, failure))
            check = subprocess.run([options.replay, "--headless", path], cwd=options.run_dir,
                                   capture_output=True, text=True)
            if check.returncode != 0:
                sys.exit("%s does not play back: %s" % (path, check.stderr.strip()))
            print("%s: %s" % (path, check.stdout.strip().splitlines()[-1]))


if __name__ == "__main__":
    main()
