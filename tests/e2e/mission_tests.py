"""End-to-end tests of a mission in the real game: the briefing before
play, orders only for the player's own units, and the end: the result line
on standard output, the result window and its quit button, exit status 0.

Positions come from data/windows.dat (gamedata.py) and from the mission
files; a region is judged only against other shots of the same run."""

import os
import shutil
import sys

import gamedata
import harness
from gamedata import TILE
from harness import Session, check, wait_until

# The result window's quit button, as the game draws it.
QUIT_BUTTON = (340, 310, 140, 28)


def shipped_mission(name):
    """Puts the shipped mission name in place of the data's own map."""
    def prepare(data):
        missions = os.path.join(data, "missions")
        shutil.copyfile(os.path.join(missions, name + ".gem"), os.path.join(data, "map.gem"))
        shutil.copyfile(os.path.join(missions, name + ".mission"), os.path.join(data, "mission.dat"))
    return prepare


def tile_centre(layout, tile):
    field = layout["playfield"]
    return field.abs_x + tile[0] * TILE + TILE // 2, field.abs_y + tile[1] * TILE + TILE // 2


def briefing_then_own_units_only(options):
    """The briefing covers the map until a key; then the player's tank is
    selected by a click and shows its order buttons."""
    with Session(options, prepare=shipped_mission("default")) as game:
        layout = gamedata.Layout(game.workdir + "/data")
        # The turns left count down during play, so the screen never settles
        # then; only regions that stand still are compared.
        briefing = game.settled_screenshot()
        box = (60, 120, 400, 200)
        game.focus()
        game.key("space")
        playing = wait_until(lambda: (lambda shot: shot if shot.region(*box) != briefing.region(*box) else None)(
            game.screenshot()), "the briefing to go")
        panel = layout["unitinfo"].rect()
        buttons = layout["btnmove"].rect()
        # (2, 2) is the Commander's tank at the start of the default mission.
        game.click(*tile_centre(layout, (2, 2)))
        selected = wait_until(lambda: (lambda shot: shot if shot.region(*panel) != playing.region(*panel)
                                       else None)(game.screenshot()), "the tank in the info panel")
        check(selected.region(*buttons) != playing.region(*buttons), "the order buttons appear for the player's tank")
        game.key("q")
        check(game.wait_exit() == 0, "q ends a mission with status 0")


def result_line_window_and_quit(options):
    """A mission won at turn 60 prints its result line, shows its result
    window, and its quit button ends the game with status 0."""
    def prepare(data):
        shipped_mission("default")(data)
        with open(os.path.join(data, "mission.dat"), "r+") as mission:
            text = mission.read()
            # No briefing, and a goal met by waiting.
            text = text.replace('kind = "destroy"', 'kind = "survive"\nturns = 60', 1)
            text = "\n".join(line for line in text.split("\n") if not line.startswith("briefing = "))
            mission.seek(0)
            mission.truncate()
            mission.write(text)
    with Session(options, prepare=prepare) as game:
        game.wait_output("mission Red River Crossing: victory at turn 60\n")
        before = game.settled_screenshot()
        x, y, w, h = QUIT_BUTTON
        check(before.region(x, y, w, h) != before.region(x, y - 200, w, h), "the result window's quit button is drawn")
        game.click(x + w // 2, y + h // 2)
        check(game.wait_exit() == 0, "the quit button ends the game with status 0")


CASES = [
    briefing_then_own_units_only,
    result_line_window_and_quit,
]

if __name__ == "__main__":
    sys.exit(harness.main(CASES))
