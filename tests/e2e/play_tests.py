"""End-to-end tests of play: creating units, selecting, moving, attacking,
scrolling and the menu, seen through screenshots of the game's window.

Positions come from data/windows.dat and terrain from data/map.gem and the
unit type files (gamedata.py); a region is judged only against other shots
of the same run, never against a stored picture."""

import sys
import time

import gamedata
import harness
from gamedata import BOAT_SPAWN, BOAT_TYPE, TANK_SPAWN, TANK_TYPE, TILE
from harness import Session, check, wait_until

# Frames of the game are 20 ms; a step of one tile at the slowest pace the
# tests pick takes 32 frames.
ARRIVAL_SECONDS = 20


class Play:
    """A running game with what the data says about its screen and map."""

    def __init__(self, game, options):
        self.game = game
        self.layout = gamedata.Layout(game.workdir + "/data")
        self.map = gamedata.GameMap(options.run_dir)
        self.types = gamedata.unit_types(options.run_dir)
        field = self.layout["playfield"]
        self.columns, self.rows = field.w // TILE, field.h // TILE
        self.plain = game.settled_screenshot()

    # --- where things are ---------------------------------------------------

    def tile_rect(self, tile, scroll=(0, 0)):
        field = self.layout["playfield"]
        return (field.abs_x + (tile[0] - scroll[0]) * TILE,
                field.abs_y + (tile[1] - scroll[1]) * TILE, TILE, TILE)

    def tile_look(self, shot, tile, scroll=(0, 0)):
        return shot.region(*self.tile_rect(tile, scroll))

    def panel_look(self, shot):
        return shot.region(*self.layout["unitinfo"].rect())

    def in_clear_view(self, tile):
        """Whether the tile is on screen at scroll (0, 0) with nothing over it."""
        x, y = tile
        return (0 <= x < self.columns and 0 <= y < self.rows
                and not self.layout.covers_playfield(self.tile_rect(tile)))

    def pick_target(self, unit_type, start, wanted):
        """A tile the type walks to from start, in clear view, satisfying
        wanted(tile, steps); the nearest such tile beyond the first step."""
        steps = self.map.reachable(unit_type, start)
        fitting = sorted((count, tile) for tile, count in steps.items()
                         if count >= 2 and self.in_clear_view(tile) and wanted(tile, count)
                         and tile not in (TANK_SPAWN, BOAT_SPAWN))
        check(fitting, "the map offers no suitable target for the %s" % unit_type.name)
        return fitting[0][1]

    # --- what the player does -------------------------------------------------

    def press(self, button, mouse_button=1):
        self.game.click(*self.layout[button].centre(), button=mouse_button)

    def click_tile(self, tile, mouse_button=1):
        x, y, _, _ = self.tile_rect(tile)
        self.game.click(x + TILE // 2, y + TILE // 2, button=mouse_button)

    def spawn(self, button, tile, mouse_button=1):
        """Presses a creation button and waits for a unit on its tile."""
        check(self.layout.shown(button), "%s is hidden in windows.dat" % button)
        self.press(button, mouse_button)
        wait_until(lambda: self.tile_look(self.game.screenshot(), tile)
                   != self.tile_look(self.plain, tile), "a unit on %s" % (tile,))
        return self.game.settled_screenshot()

    def select(self, tile, unselected):
        """Left-clicks the unit on tile; checks marker and info panel appear."""
        self.click_tile(tile)
        wait_until(lambda: self.panel_look(self.game.screenshot()) != self.panel_look(unselected),
                   "the unit info panel to show the unit")
        shot = self.game.settled_screenshot()
        check(self.tile_look(shot, tile) != self.tile_look(unselected, tile),
              "no marker appeared over the selected unit")
        return shot

    def wait_arrival(self, start, target):
        """Waits until the unit has left start and stands on target."""
        def arrived():
            shot = self.game.screenshot()
            return (self.tile_look(shot, start) == self.tile_look(self.plain, start)
                    and self.tile_look(shot, target) != self.tile_look(self.plain, target))
        wait_until(arrived, "the unit to walk from %s to %s" % (start, target),
                   timeout=ARRIVAL_SECONDS, interval=0.1)
        return self.game.settled_screenshot()


def new_tank_once(options):
    with Session(options) as game:
        play = Play(game, options)
        spawned = play.spawn("btnnewtank", TANK_SPAWN)
        for y in range(play.rows):
            for x in range(play.columns):
                if (x, y) != TANK_SPAWN:
                    check(play.tile_look(spawned, (x, y)) == play.tile_look(play.plain, (x, y)),
                          "tile %s changed when the tank was created" % ((x, y),))
        # The spawn tile is taken now: a second press creates nothing at all.
        play.press("btnnewtank")
        check(game.settled_screenshot() == spawned, "the second press changed the screen")


def select_and_move_tank(options):
    with Session(options) as game:
        play = Play(game, options)
        tank = play.types[TANK_TYPE]
        unselected = play.spawn("btnnewtank", TANK_SPAWN)
        selected = play.select(TANK_SPAWN, unselected)
        target = play.pick_target(tank, TANK_SPAWN,
                                  lambda tile, steps: 3 <= steps <= 6
                                  and tank.pixels_per_frame(play.map.terrain(*tile)) >= 1)
        game.focus()
        game.key("m")
        play.click_tile(target)
        play.wait_arrival(TANK_SPAWN, target)
        # The tank really stands there: drop the selection, then select
        # what is on the target tile, and the panel shows the tank again.
        play.click_tile(target, mouse_button=3)
        wait_until(lambda: play.panel_look(game.screenshot()) == play.panel_look(unselected),
                   "the right button to empty the unit info panel")
        play.click_tile(target)
        wait_until(lambda: play.panel_look(game.screenshot()) == play.panel_look(selected),
                   "the tank on the target tile to be selected")


def new_boat_moves_over_water(options):
    with Session(options) as game:
        play = Play(game, options)
        boat, tank = play.types[BOAT_TYPE], play.types[TANK_TYPE]
        # Any mouse button works a button: create the boat with the right one.
        unselected = play.spawn("btnnewboat", BOAT_SPAWN, mouse_button=3)
        play.select(BOAT_SPAWN, unselected)

        def open_water(tile, steps):
            # Water: where the boat is quick and the tank cannot go.
            terrain = play.map.terrain(*tile)
            return (not tank.can_enter(terrain) and boat.pixels_per_frame(terrain) >= 1
                    and steps <= 6)
        target = play.pick_target(boat, BOAT_SPAWN, open_water)
        if boat.action_buttons[0]:
            wait_until(lambda: game.screenshot().region(*play.layout["btnmove"].rect())
                       != play.plain.region(*play.layout["btnmove"].rect()),
                       "the move button to appear for the boat")
            play.press("btnmove")
        else:
            game.focus()
            game.key("m")
        play.click_tile(target)
        play.wait_arrival(BOAT_SPAWN, target)


def attack_kills(options):
    with Session(options) as game:
        play = Play(game, options)
        tank = play.types[TANK_TYPE]
        unselected = play.spawn("btnnewtank", TANK_SPAWN)
        play.select(TANK_SPAWN, unselected)

        def near_spawn(tile, steps):
            dx, dy = tile[0] - TANK_SPAWN[0], tile[1] - TANK_SPAWN[1]
            return ((dx * dx + dy * dy) ** 0.5 < tank.attack_range
                    and tank.pixels_per_frame(play.map.terrain(*tile)) >= 1)
        post = play.pick_target(tank, TANK_SPAWN, near_spawn)
        game.focus()
        game.key("m")
        play.click_tile(post)
        play.wait_arrival(TANK_SPAWN, post)
        # A second tank on the free spawn tile, within range of the first,
        # which is still selected.
        play.spawn("btnnewtank", TANK_SPAWN)
        game.key("a")
        hits = -(-tank.max_health // 5)
        for _ in range(hits - 1):
            play.click_tile(TANK_SPAWN)
        # Each attack order deals one hit of 5: one short of the kill, the
        # target still stands.
        shot = game.settled_screenshot()
        check(play.tile_look(shot, TANK_SPAWN) != play.tile_look(play.plain, TANK_SPAWN),
              "the target died before %d hits" % hits)
        play.click_tile(TANK_SPAWN)
        wait_until(lambda: play.tile_look(game.screenshot(), TANK_SPAWN)
                   == play.tile_look(play.plain, TANK_SPAWN),
                   "the target to disappear after %d hits" % hits)
        check(play.tile_look(game.settled_screenshot(), post) != play.tile_look(play.plain, post),
              "the attacker went away")


class ViewReader:
    """Tells the map view's scroll offset from a screenshot, by matching the
    tiles on screen against tile pictures seen in the first shot."""

    def __init__(self, play):
        self.play = play
        self.pictures = {}
        for y in range(play.rows):
            for x in range(play.columns):
                if play.in_clear_view((x, y)):
                    self.pictures.setdefault(play.map.tile(x, y),
                                             play.tile_look(play.plain, (x, y)))

    def offsets(self, shot):
        """Every scroll offset that the shot is consistent with."""
        play = self.play
        looks = {(x, y): play.tile_look(shot, (x, y))
                 for y in range(play.rows) for x in range(play.columns)
                 if play.in_clear_view((x, y))}
        found = []
        for sy in range(play.map.height - play.rows + 1):
            for sx in range(play.map.width - play.columns + 1):
                known = [(self.pictures[play.map.tile(x + sx, y + sy)], look)
                         for (x, y), look in looks.items()
                         if play.map.tile(x + sx, y + sy) in self.pictures]
                if len(known) * 2 >= len(looks) and all(a == b for a, b in known):
                    found.append((sx, sy))
        return found

    def expect(self, shot, offset, what):
        found = self.offsets(shot)
        check(found == [offset], "%s: the view shows offset %s, expected %s" % (what, found, offset))


def hold_until_still(game, keys, release=True):
    """Holds the keys down until the picture stops changing; returns it."""
    for key in keys:
        game.key_down(key)
    # While a key is held the view moves every frame; a shot that stays the
    # same for longer than a few frames means it has stopped.
    shot = game.settled_screenshot(0.3, "the view to stop while %s held" % "+".join(keys))
    if release:
        for key in keys:
            game.key_up(key)
    return shot


def arrows_scroll_to_the_edge(options):
    with Session(options) as game:
        play = Play(game, options)
        view = ViewReader(play)
        last = (play.map.width - play.columns, play.map.height - play.rows)
        check(last[0] > 0 and last[1] > 0, "the map is no larger than the view")
        view.expect(play.plain, (0, 0), "at start")
        game.focus()

        game.key("Right")
        moved = game.settled_screenshot()
        offset = view.offsets(moved)
        check(len(offset) == 1 and 0 < offset[0][0] < play.columns and offset[0][1] == 0,
              "a tap on right gave offset %s" % offset)
        shift = offset[0][0]
        # The picture moved left by whole tiles: what was at column c is now
        # at column c - shift.
        for y in range(play.rows):
            for x in range(shift, play.columns):
                if play.in_clear_view((x, y)) and play.in_clear_view((x - shift, y)):
                    check(play.tile_look(moved, (x - shift, y)) == play.tile_look(play.plain, (x, y)),
                          "the view did not shift by %d whole tiles at %s" % (shift, (x, y)))

        # Held long enough, the view stops with the map's last column showing.
        edge = hold_until_still(game, ["Right"], release=False)
        view.expect(edge, (last[0], 0), "right held")
        # Down together with right at the right edge moves neither way.
        game.key_down("Down")
        time.sleep(0.3)
        game.key_up("Down")
        game.key_up("Right")
        check(game.settled_screenshot() == edge, "down moved the view while right was held at the edge")

        view.expect(hold_until_still(game, ["Down"]), last, "down held")
        # One axis at a time: held together, the first axis to reach its
        # edge would stop the other one too.
        hold_until_still(game, ["Left"])
        hold_until_still(game, ["Up"])
        check(game.settled_screenshot() == play.plain, "back at the top left corner the screen differs")


def menu_cancel_and_exit(options):
    with Session(options) as game:
        play = Play(game, options)
        menu = play.layout["menu"].rect()
        check(not play.layout.shown("menu"), "the menu is shown at start")
        unselected = play.spawn("btnnewtank", TANK_SPAWN)
        play.select(TANK_SPAWN, unselected)
        # Opening the menu drops the selection: after Cancel the screen is
        # as it was before the tank was selected.
        play.press("btnshowmenu")
        wait_until(lambda: game.screenshot().region(*menu) != unselected.region(*menu),
                   "the menu to open")
        play.press("btncancel")
        check(game.settled_screenshot() == unselected,
              "after Cancel the screen is not as before the selection")
        play.press("btnshowmenu")
        wait_until(lambda: game.screenshot().region(*menu) != unselected.region(*menu),
                   "the menu to open again")
        play.press("btnexit")
        status = game.wait_exit()
        check(status == 0, "Exit ended the game with status %d" % status)


CASES = [
    new_tank_once,
    select_and_move_tank,
    new_boat_moves_over_water,
    attack_kills,
    arrows_scroll_to_the_edge,
    menu_cancel_and_exit,
]

if __name__ == "__main__":
    sys.exit(harness.main(CASES))
