"""Save and continue: a mission saved at one turn and gone on from reaches
the same digest as the game never interrupted, and a save is refused by a
game of other data.

    save_continue_test.py --game MISSION_GAME"""
import argparse
import os
import re
import subprocess
import sys
import tempfile

SAVE_TURN = 1500
END_TURN = 2500


def run(game, *arguments):
    result = subprocess.run([game, *arguments], capture_output=True, text=True, timeout=240,
                            env=dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy"))
    digest = re.search(r"digest ([0-9a-f]{16})", result.stdout)
    return result, digest.group(1) if digest else None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--game", required=True)
    game = parser.parse_args().game
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        save = os.path.join(folder, "save.replay")
        saved, uninterrupted = run(game, "default", "--bot", "--save-at", str(SAVE_TURN), "--keep-save", save,
                                   "--turns", str(END_TURN))
        if saved.returncode != 0 or "Game saved to save.replay" not in saved.stdout or not uninterrupted:
            failures.append("the saving game: status %d\n%s%s" % (saved.returncode, saved.stdout, saved.stderr))
        continued, digest = run(game, "default", "--continue", save, "--turns", str(END_TURN))
        if continued.returncode != 0 or digest != uninterrupted:
            failures.append("the continued game ended on %s, the uninterrupted one on %s\n%s%s" %
                            (digest, uninterrupted, continued.stdout, continued.stderr))
        idle, idle_digest = run(game, "default", "--turns", str(END_TURN))
        if idle_digest == uninterrupted:
            failures.append("a game nobody played ends on the same digest: the comparison proves nothing")
        other, _ = run(game, "pass", "--continue", save, "--turns", str(END_TURN))
        if other.returncode == 0 or "made with other data" not in other.stderr:
            failures.append("a save continued on other data: status %d\n%s" % (other.returncode, other.stderr))
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
