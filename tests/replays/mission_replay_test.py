"""The missions' golden replays: each is played headless by the replay
player in a play folder assembled as the launcher assembles one (the built
data with the mission's map and file in place), must end on its recorded
digest and must print the mission's result line.

    mission_replay_test.py --replay PLAYER --run-dir DIR REPLAY...

A replay's file name is the mission's name."""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile


def assemble(run_dir, mission, folder):
    data = os.path.join(folder, "data")
    shutil.copytree(os.path.join(run_dir, "data"), data)
    missions = os.path.join(data, "missions")
    shutil.copyfile(os.path.join(missions, mission + ".gem"), os.path.join(data, "map.gem"))
    shutil.copyfile(os.path.join(missions, mission + ".mission"), os.path.join(data, "mission.dat"))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--replay", required=True)
    parser.add_argument("--run-dir", required=True)
    parser.add_argument("replays", nargs="+")
    options = parser.parse_args()
    failures = 0
    for replay in options.replays:
        mission = os.path.splitext(os.path.basename(replay))[0]
        with tempfile.TemporaryDirectory() as folder:
            assemble(options.run_dir, mission, folder)
            env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
            run = subprocess.run([options.replay, "--headless", os.path.abspath(replay)], cwd=folder, env=env,
                                 capture_output=True, text=True, timeout=120)
        result = re.search(r"^mission .+: victory at turn \d+$", run.stdout, re.MULTILINE)
        if run.returncode != 0 or not result:
            failures += 1
            print("%s: status %d, output:\n%s%s" % (replay, run.returncode, run.stdout, run.stderr))
        else:
            print("%s: %s" % (replay, result.group(0)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
