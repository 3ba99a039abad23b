"""End-to-end tests of replays: a live session under Xvfb recorded with
DUNMARCH_RECORD and played back headless to the digest it ended with."""

import os
import subprocess
import sys
import tempfile

import harness
import replay_sessions
from harness import check


def recorded_jam_replays_to_its_end_digest(options):
    folder = tempfile.mkdtemp(prefix="dunmarch-replay-")
    path = os.path.join(folder, "jam.replay")
    try:
        replay_sessions.record(replay_sessions.jam, options, path)
        with open(path) as recorded:
            last = recorded.read().splitlines()[-1].split()
        check(len(last) == 3 and last[1] == "end", "the recording has no end line: %r" % last)
        played = subprocess.run([options.replay, "--headless", path], cwd=options.run_dir,
                                capture_output=True, text=True, timeout=harness.WAIT_SECONDS)
        check(played.returncode == 0, "the replay diverged: %r" % played.stderr)
        check(played.stdout.splitlines()[-1] == "end %s: %s" % (last[0], last[2]),
              "the replay ended with %r, the recording with %r" % (played.stdout, last))
    finally:
        if os.path.exists(path):
            os.remove(path)
        os.rmdir(folder)


CASES = [recorded_jam_replays_to_its_end_digest]

if __name__ == "__main__":
    sys.exit(harness.main(CASES))
