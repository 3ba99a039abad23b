#!/usr/bin/env python3
"""A changed rule makes a replay diverge at the turn where it first shows.

The changed player runs on a core that compares route costs as they are
stored (rounded to float) rather than before rounding, so that of two
routes of the same cost the first found always keeps the tie. That rule
first decides something at the first route a session plans, and the
recording sessions make that route a tie: their first
move order sends a tank a knight's move over tiles of one terrain factor
(replay_sessions.tie_target). So, read from the recording alone: the turn
where the rule first shows is the turn of the first left-button release on
the playfield after the move key (m) went down. Until that turn both
players give the same digest after every turn, from that turn on they
differ, and the changed player reports "replay diverged" against the
recorded end. A replay with no such order plans no route, and the changed
player must end it as recorded.
"""

import argparse
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import gamedata  # noqa: E402

MOVE_KEY = 109  # SDLK_m
LEFT_BUTTON = 1
DIGEST_LINE = re.compile(r"^(turn|end) (\d+): ([0-9a-f]{16})$")


def first_move_order_turn(path, playfield):
    """The stated rule above, or None when the replay gives no move order."""
    move_chosen = False
    with open(path) as replay:
        for line in replay:
            words = line.split()
            if len(words) < 2 or not words[0].isdigit():
                continue
            if words[1] == "keydown" and int(words[2]) == MOVE_KEY:
                move_chosen = True
            elif words[1] == "buttonup" and move_chosen and int(words[4]) == LEFT_BUTTON:
                x, y = int(words[2]), int(words[3])
                if (playfield.abs_x <= x < playfield.abs_x + playfield.w
                        and playfield.abs_y <= y < playfield.abs_y + playfield.h):
                    return int(words[0])
    return None


def recorded_end(path):
    with open(path) as replay:
        for line in replay:
            words = line.split()
            if len(words) == 3 and words[1] == "end":
                return int(words[0]), words[2]
    return None


def digests(player, path, run_dir):
    """Exit status, {turn: digest} after every turn, the end line and stderr."""
    done = subprocess.run([player, "--headless", "--digest-every", "1", path], cwd=run_dir,
                          capture_output=True, text=True, timeout=60)
    per_turn, end = {}, None
    for line in done.stdout.splitlines():
        match = DIGEST_LINE.match(line)
        if match and match.group(1) == "turn":
            per_turn[int(match.group(2))] = match.group(3)
        elif match:
            end = (int(match.group(2)), match.group(3))
    return done.returncode, per_turn, end, done.stderr


def check_replay(options, path, playfield):
    name = os.path.basename(path)
    expected_turn = first_move_order_turn(path, playfield)
    end = recorded_end(path)
    if end is None:
        return ["%s has no end line" % name]
    status, plain, plain_end, errors = digests(options.replay, path, options.run_dir)
    if status != 0 or plain_end != end:
        return ["%s does not play back as recorded: %s" % (name, errors.strip())]
    status, changed, changed_end, errors = digests(options.changed, path, options.run_dir)
    if expected_turn is None:
        if status != 0 or changed != plain:
            return ["%s plans no route, yet the changed tie changed it: %s" % (name, errors.strip())]
        return []
    problems = []
    differing = [turn for turn in sorted(plain) if changed.get(turn) != plain[turn]]
    first = differing[0] if differing else None
    if first != expected_turn:
        problems.append("%s: the changed tie first shows at turn %s, expected at turn %d (the first move order)"
                        % (name, first, expected_turn))
    message = "replay diverged: turn %d, expected %s, got %s" % (end[0], end[1], changed_end[1] if changed_end else "?")
    if status != 1 or message not in errors:
        problems.append("%s: the changed player said %r (status %d), expected %r" % (name, errors.strip(), status, message))
    return problems


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--replay", required=True)
    parser.add_argument("--changed", required=True)
    parser.add_argument("--run-dir", required=True)
    parser.add_argument("replays", nargs="+")
    options = parser.parse_args()
    playfield = gamedata.Layout(os.path.join(options.run_dir, "data"))["playfield"]
    problems = []
    diverging = 0
    for path in options.replays:
        problems += check_replay(options, path, playfield)
        diverging += first_move_order_turn(path, playfield) is not None
    if diverging == 0:
        problems.append("no golden replay gives a move order, so nothing shows the changed tie")
    for problem in problems:
        print("FAILED:", problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
