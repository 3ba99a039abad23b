#!/usr/bin/env python3
"""The replay player's command line on the golden replays and on copies of
them damaged, cut short and edited by hand, with the build's data and with
a changed copy of it. Each case prints what failed; the exit status is 1
when any did."""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile

STATUS_SAME, STATUS_DIVERGED, STATUS_UNPLAYABLE = 0, 1, 2


class Player:
    def __init__(self, program, folder):
        self.program = program
        self.folder = folder

    def run(self, *args):
        done = subprocess.run([self.program, *args], cwd=self.folder, capture_output=True, text=True, timeout=60)
        return done.returncode, done.stdout, done.stderr


def lines_of(path):
    with open(path) as replay:
        return replay.read().splitlines(keepends=True)


def header_of(lines):
    return [line for line in lines if not line[0].isdigit()]


def end_of(lines):
    turn, _, digest = lines[-1].split()
    return int(turn), digest


def write(folder, name, lines):
    path = os.path.join(folder, name)
    with open(path, "w") as replay:
        replay.write("".join(lines))
    return path


def expect(problems, what, condition, detail):
    if not condition:
        problems.append("%s: %s" % (what, detail))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--replay", required=True)
    parser.add_argument("--run-dir", required=True)
    parser.add_argument("golden")
    options = parser.parse_args()
    problems = []
    scratch = tempfile.mkdtemp(prefix="dunmarch-player-")
    try:
        shutil.copytree(os.path.join(options.run_dir, "data"), os.path.join(scratch, "data"))
        player = Player(options.replay, scratch)
        golden = lines_of(options.golden)
        end_turn, end_digest = end_of(golden)

        status, out, err = player.run("--headless", "--digest-every", "10", options.golden)
        digests = [line for line in out.splitlines() if re.match(r"^turn \d+: [0-9a-f]{16}$", line)]
        expect(problems, "the golden replay", status == STATUS_SAME, "status %d: %s" % (status, err))
        expect(problems, "--digest-every 10", len(digests) == (end_turn - 1) // 10,
               "%d digests for %d turns" % (len(digests), end_turn - 1))
        expect(problems, "the end line", out.splitlines()[-1:] == ["end %d: %s" % (end_turn, end_digest)], out[-80:])

        edited = golden[:-1] + ["%d end %016x\n" % (end_turn, int(end_digest, 16) ^ 1)]
        status, _, err = player.run("--headless", write(scratch, "edited-end.replay", edited))
        message = "replay diverged: turn %d, expected %016x, got %s" % (end_turn, int(end_digest, 16) ^ 1, end_digest)
        expect(problems, "another end digest", status == STATUS_DIVERGED and message in err, "status %d: %s" % (status, err))

        early = header_of(golden) + ["5 keydown 113 1\n", "%d end %s\n" % (end_turn, end_digest)]
        status, _, err = player.run("--headless", write(scratch, "early-quit.replay", early))
        expect(problems, "a quit before the recorded end", status == STATUS_DIVERGED
               and "replay diverged: turn 5, the game ended before the recorded end at turn %d" % end_turn in err,
               "status %d: %s" % (status, err))

        first_event = len(header_of(golden))
        broken = list(golden)
        broken[first_event] = " ".join(broken[first_event].split()[:-1]) + "\n"
        path = write(scratch, "broken.replay", broken)
        status, _, err = player.run("--headless", path)
        expect(problems, "a line missing a field", status == STATUS_UNPLAYABLE
               and err.startswith("%s:%d: error: " % (path, first_event + 1)), "status %d: %s" % (status, err))

        text = "".join(golden)
        cut = text[:text.rindex("\n", 0, len(text) - len(golden[-1]) - 1) + 4]
        path = os.path.join(scratch, "cut.replay")
        with open(path, "w") as replay:
            replay.write(cut)
        status, out, err = player.run("--headless", path)
        expect(problems, "a replay cut short", status == STATUS_SAME and "cut short" in err and "no end line" in err,
               "status %d: %s" % (status, err))

        # Digest counts the player could only drop unseen: one past the
        # largest it holds, and one for the window, which prints no digests.
        for args in (["--headless", "--digest-every", "18446744073709551616", options.golden],
                     ["--digest-every", "10", options.golden]):
            status, _, err = player.run(*args)
            expect(problems, "the command line %r" % args, status == STATUS_UNPLAYABLE
                   and err.startswith("dunmarch-replay: --digest-every"), "status %d: %s" % (status, err))

        with open(os.path.join(scratch, "data", "tank.dat"), "a") as tank:
            tank.write("# a comment the rules never read\n")
        status, _, err = player.run("--headless", options.golden)
        expect(problems, "other data", status == STATUS_UNPLAYABLE
               and err.strip() == "replay was made with other data: data/tank.dat differs", "status %d: %s" % (status, err))
        status, _, err = player.run("--headless", "--ignore-data", options.golden)
        expect(problems, "other data with --ignore-data", status == STATUS_SAME, "status %d: %s" % (status, err))

        for args in ([], ["--digest-every", "0", options.golden], ["--digest-every"], ["--fast", options.golden],
                     [options.golden, options.golden], [os.path.join(scratch, "missing.replay")]):
            status, _, err = player.run(*args)
            expect(problems, "the command line %r" % args, status == STATUS_UNPLAYABLE, "status %d: %s" % (status, err))
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    for problem in problems:
        print("FAILED:", problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
