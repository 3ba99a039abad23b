"""End-to-end tests of group control with the shipped data: a dragged box
selects the tanks inside it and none outside, shift adds and takes out,
control with a number keeps a group that the number brings back, and five
tanks sent to one tile stand on five tiles around it. Seen through
screenshots: a selected tank shows the marker over it."""

import sys

import harness
from gamedata import BOAT_SPAWN, TANK_SPAWN, TANK_TYPE, TILE
from harness import Session, check, wait_until
from play_tests import ARRIVAL_SECONDS, Play


def posts(play, count):
    """count tiles near the spawn that the tank walks to at a full pixel a
    frame, in clear view, two apart from each other and from the spawn, so
    that a box can take some of them and leave the others."""
    tank = play.types[TANK_TYPE]
    steps = play.map.reachable(tank, TANK_SPAWN)
    fitting = sorted((count_, tile) for tile, count_ in steps.items()
                     if 2 <= count_ <= 8 and play.in_clear_view(tile)
                     and tank.pixels_per_frame(play.map.terrain(*tile)) >= 1
                     and tile not in (TANK_SPAWN, BOAT_SPAWN))
    chosen = []
    for _, tile in fitting:
        if all(max(abs(tile[0] - t[0]), abs(tile[1] - t[1])) >= 2 for t in chosen + [TANK_SPAWN]):
            chosen.append(tile)
        if len(chosen) == count:
            return chosen
    check(False, "the map offers no %d posts near the spawn" % count)


def place_tanks(play, tiles):
    """Creates a tank for each tile, walks it there and drops the selection;
    returns the settled screenshot with every tank standing unselected."""
    game = play.game
    game.focus()
    for tile in tiles:
        unselected = play.spawn("btnnewtank", TANK_SPAWN)
        play.select(TANK_SPAWN, unselected)
        game.key("m")
        play.click_tile(tile)
        play.wait_arrival(TANK_SPAWN, tile)
        play.click_tile(tile, mouse_button=3)
    return game.settled_screenshot()


def drag(play, start, end):
    """Left press on the middle of tile start, release on the middle of tile end."""
    sx, sy, _, _ = play.tile_rect(start)
    ex, ey, _, _ = play.tile_rect(end)
    half = TILE // 2
    play.game.display.xdotool("mousemove", "--window", play.game.window, str(sx + half), str(sy + half),
                              "mousedown", "1",
                              "mousemove", "--window", play.game.window, str(ex + half), str(ey + half),
                              "mouseup", "1")


def drag_watching_the_box(play, start, end):
    """drag, with a look at the screen while the button is held: the box's
    top edge runs white from the press to the pointer."""
    game = play.game
    sx, sy, _, _ = play.tile_rect(start)
    ex, ey, _, _ = play.tile_rect(end)
    half = TILE // 2
    x0, x1 = sorted((sx + half, ex + half))
    y0 = min(sy, ey) + half
    game.display.xdotool("mousemove", "--window", game.window, str(sx + half), str(sy + half), "mousedown", "1",
                         "mousemove", "--window", game.window, str(ex + half), str(ey + half))
    # White as the 16-bit screen holds it: every channel near full.
    wait_until(lambda: min(game.screenshot().region(x0, y0, x1 - x0 + 1, 1)) >= 0xF0,
               "the box's edge to be drawn while dragging")
    game.display.xdotool("mouseup", "1")


def expect_marked(play, placed, tiles, marked, what):
    """Waits until exactly the tanks of marked, among tiles, show the marker."""
    def matches():
        shot = play.game.screenshot()
        return all((play.tile_look(shot, t) != play.tile_look(placed, t)) == (t in marked) for t in tiles)
    wait_until(matches, what)


def box_shift_and_groups(options):
    with Session(options) as game:
        play = Play(game, options)
        tanks = posts(play, 3)
        placed = place_tanks(play, tanks)
        first, second, third = tanks
        inside = [t for t in tanks
                  if min(first[0], second[0]) <= t[0] <= max(first[0], second[0])
                  and min(first[1], second[1]) <= t[1] <= max(first[1], second[1])]
        check(third not in inside, "the third post lies in the box of the other two")

        drag_watching_the_box(play, first, second)
        expect_marked(play, placed, tanks, inside, "the box to select the tanks inside it")
        game.key_down("shift")
        play.click_tile(third)
        expect_marked(play, placed, tanks, [first, second, third], "shift and a click to add a tank")
        play.click_tile(first)
        expect_marked(play, placed, tanks, [second, third], "shift and a click to take one out")
        game.key_up("shift")

        game.key("ctrl+3")
        play.click_tile(second, mouse_button=3)
        expect_marked(play, placed, tanks, [], "the right button to drop the selection")
        game.key("3")
        expect_marked(play, placed, tanks, [second, third], "3 to bring the group back")
        # The browser's way: shift with a number keeps a group too.
        play.click_tile(second, mouse_button=3)
        drag(play, first, first)  # a click: the one tank
        expect_marked(play, placed, tanks, [first], "a click to select one tank")
        game.key("shift+5")
        play.click_tile(first, mouse_button=3)
        game.key("5")
        expect_marked(play, placed, tanks, [first], "5 to bring back the group kept with shift")


def five_tanks_spread_around_one_tile(options):
    with Session(options) as game:
        play = Play(game, options)
        tanks = posts(play, 5)
        placed = place_tanks(play, tanks)
        xs = [t[0] for t in tanks]
        ys = [t[1] for t in tanks]
        drag(play, (min(xs), min(ys)), (max(xs), max(ys)))
        expect_marked(play, placed, tanks, tanks, "the box to select all five tanks")
        tank = play.types[TANK_TYPE]
        steps = play.map.reachable(tank, TANK_SPAWN)
        # An open block of three by three, in clear view, away from the tanks.
        def open_block(centre):
            cx, cy = centre
            block = [(cx + dx, cy + dy) for dx in (-1, 0, 1) for dy in (-1, 0, 1)]
            return all(t in steps and play.in_clear_view(t)
                       and tank.pixels_per_frame(play.map.terrain(*t)) >= 1
                       and t not in tanks + [TANK_SPAWN, BOAT_SPAWN] for t in block)
        centres = sorted((steps[t], t) for t in steps if open_block(t) and steps[t] >= 3)
        check(centres, "no open block of three by three to send the tanks to")
        goal = centres[0][1]
        game.key("m")
        play.click_tile(goal)
        around = [(goal[0] + dx, goal[1] + dy) for dx in (-1, 0, 1) for dy in (-1, 0, 1)]

        def standing():
            shot = game.settled_screenshot()
            left = all(play.tile_look(shot, t) == play.tile_look(play.plain, t) for t in tanks)
            taken = [t for t in around if play.tile_look(shot, t) != play.tile_look(play.plain, t)]
            return left and len(taken) == 5
        wait_until(standing, "five tanks standing on five tiles around %s" % (goal,),
                   timeout=ARRIVAL_SECONDS, interval=0.2)
        # Stopped: the picture stays as it is.
        still = game.settled_screenshot()
        game.key("F5")
        check(game.settled_screenshot(gap=0.5) == still, "a tank was still moving")


CASES = [box_shift_and_groups, five_tanks_spread_around_one_tile]

if __name__ == "__main__":
    sys.exit(harness.main(CASES))
