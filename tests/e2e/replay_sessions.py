"""Scripted sessions of real play for replays: each drives the real game
under Xvfb with xdotool, recording to a file when asked, and ends the game
the way a player does (q, the menu's Exit, or closing the window twice).

The golden replays under tests/replays are these sessions, recorded by
record_replays.py; the end-to-end replay tests record some of them afresh.
Targets come from the data (gamedata.py), so the sessions follow a new map.
"""

import math
import time

from gamedata import BOAT_SPAWN, TANK_SPAWN, TANK_TYPE
from harness import Session, check, wait_until
from play_tests import Play

RECORD_VARIABLE = "DUNMARCH_RECORD"
# Long enough for units to work through a jam at the game's pace.
SETTLE_SECONDS = 4
HIT_POINTS = 5


def _sign(value):
    return (value > 0) - (value < 0)


def tie_target(play, unit_type, start=TANK_SPAWN):
    """A knight's move from start over tiles of one terrain factor, with no
    cheaper tile around: the two routes there (the straight step first or
    the diagonal first) cost the same, so the tie rule picks the route. The
    factor is a power of two, so the sums round as they do for 1, where the
    game's rule (compare before rounding) lets the later route win and the
    changed rule of the tests (compare as stored) keeps the first."""
    def factor(tile):
        return unit_type.terrain_cost[play.map.terrain(*tile)]
    sx, sy = start
    for dx, dy in ((-2, -1), (2, -1), (-2, 1), (2, 1), (-1, -2), (1, -2), (-1, 2), (1, 2)):
        goal = (sx + dx, sy + dy)
        if abs(dx) == 2:
            middles = [(sx + _sign(dx), sy), (sx + _sign(dx), sy + dy)]
        else:
            middles = [(sx, sy + _sign(dy)), (sx + dx, sy + _sign(dy))]
        tiles = [start, goal] + middles
        if not all(play.map.inside(*t) and unit_type.can_enter(play.map.terrain(*t)) for t in tiles):
            continue
        if len({factor(t) for t in tiles}) != 1 or math.frexp(factor(start))[0] != 0.5:
            continue
        if not play.in_clear_view(goal) or goal == BOAT_SPAWN:
            continue
        around = [(x, y) for x in range(min(sx, goal[0]) - 1, max(sx, goal[0]) + 2)
                  for y in range(min(sy, goal[1]) - 1, max(sy, goal[1]) + 2) if play.map.inside(x, y)]
        if all(factor(t) >= factor(start) for t in around):
            return goal
    check(False, "no knight's move from %s crosses tiles of one factor" % (start,))


def _mirror(tile, centre):
    return (2 * centre[0] - tile[0], 2 * centre[1] - tile[1])


def _near_beyond(play, unit_type, start, through):
    """The tile the type can stand on nearest to the point as far beyond
    through as through lies from start, on through's far side."""
    wanted = _mirror(start, through)
    sx, sy = through
    fitting = [(x, y) for x in range(play.columns) for y in range(play.rows)
               if play.in_clear_view((x, y)) and unit_type.can_enter(play.map.terrain(x, y))
               and (x - sx) * (sx - start[0]) + (y - sy) * (sy - start[1]) > 0
               and (x, y) not in (TANK_SPAWN, BOAT_SPAWN)]
    check(fitting, "no tile beyond %s" % (through,))
    return min(fitting, key=lambda t: ((t[0] - wanted[0]) ** 2 + (t[1] - wanted[1]) ** 2, t))


def _quit_with_key(game):
    game.focus()
    game.key("q")
    status = game.wait_exit()
    check(status == 0, "q ended the game with status %d" % status)


def _tank_on_tie_post(play):
    """A tank moved from the spawn to a knight's move away; this is the
    session's first route, which the tie rule decides."""
    tank = play.types[TANK_TYPE]
    unselected = play.spawn("btnnewtank", TANK_SPAWN)
    play.select(TANK_SPAWN, unselected)
    post = tie_target(play, tank)
    play.game.focus()
    play.game.key("m")
    play.click_tile(post)
    play.wait_arrival(TANK_SPAWN, post)
    return post


def build_units(options, extra_env=None):
    with Session(options, extra_env) as game:
        play = Play(game, options)
        play.spawn("btnnewtank", TANK_SPAWN)
        play.spawn("btnnewboat", BOAT_SPAWN, mouse_button=3)
        _quit_with_key(game)


def jam(options, extra_env=None):
    """Two tanks sent through each other's way: each meets the other and
    waits or goes around."""
    with Session(options, extra_env) as game:
        play = Play(game, options)
        tank = play.types[TANK_TYPE]
        post = _tank_on_tie_post(play)
        # The second tank goes past the first, the first back past the spawn.
        beyond = _near_beyond(play, tank, TANK_SPAWN, post)
        back = _near_beyond(play, tank, post, TANK_SPAWN)
        play.click_tile(post, mouse_button=3)
        second = play.spawn("btnnewtank", TANK_SPAWN)
        play.select(TANK_SPAWN, second)
        game.key("m")
        play.click_tile(beyond)
        play.click_tile(beyond, mouse_button=3)
        play.click_tile(post)
        game.key("m")
        play.click_tile(back)
        time.sleep(SETTLE_SECONDS)
        _quit_with_key(game)


def attack_kills(options, extra_env=None):
    with Session(options, extra_env) as game:
        play = Play(game, options)
        tank = play.types[TANK_TYPE]
        post = _tank_on_tie_post(play)
        play.spawn("btnnewtank", TANK_SPAWN)
        game.key("a")
        for _ in range(-(-tank.max_health // HIT_POINTS)):
            play.click_tile(TANK_SPAWN)
        wait_until(lambda: play.tile_look(game.screenshot(), TANK_SPAWN)
                   == play.tile_look(play.plain, TANK_SPAWN), "the target to be destroyed")
        check(play.tile_look(game.screenshot(), post) != play.tile_look(play.plain, post),
              "the attacker went away")
        _quit_with_key(game)


def scrolling(options, extra_env=None):
    """The arrows held, alone and together; the game closed with the window
    (the first request is swallowed, the second quits)."""
    with Session(options, extra_env) as game:
        game.focus()
        for keys in (["Right"], ["Right", "Down"], ["Left"], ["Up"]):
            for key in keys:
                game.key_down(key)
            time.sleep(0.5)
            for key in keys:
                game.key_up(key)
        game.close_request()
        game.wait_output("Quit event filtered out -- try again.")
        game.close_request()
        status = game.wait_exit()
        check(status == 0, "closing the window ended the game with status %d" % status)


def menu(options, extra_env=None):
    with Session(options, extra_env) as game:
        play = Play(game, options)
        unselected = play.spawn("btnnewtank", TANK_SPAWN)
        play.select(TANK_SPAWN, unselected)
        menu_rect = play.layout["menu"].rect()
        for closing in ("btncancel", "btnexit"):
            play.press("btnshowmenu")
            wait_until(lambda: game.screenshot().region(*menu_rect) != unselected.region(*menu_rect),
                       "the menu to open")
            play.press(closing)
        status = game.wait_exit()
        check(status == 0, "Exit ended the game with status %d" % status)


def group_move(options, extra_env=None):
    """Three tanks taken with a box, kept as group 2, dropped and brought
    back with 2, then sent to one tile: they spread around it."""
    import group_tests
    with Session(options, extra_env) as game:
        play = Play(game, options)
        tanks = group_tests.posts(play, 3)
        placed = group_tests.place_tanks(play, tanks)
        xs = [t[0] for t in tanks]
        ys = [t[1] for t in tanks]
        group_tests.drag(play, (min(xs), min(ys)), (max(xs), max(ys)))
        group_tests.expect_marked(play, placed, tanks, tanks, "the box to select the three tanks")
        game.key("ctrl+2")
        play.click_tile(tanks[0], mouse_button=3)
        game.key("2")
        group_tests.expect_marked(play, placed, tanks, tanks, "2 to bring the group back")
        game.key("m")
        play.click_tile(TANK_SPAWN)
        time.sleep(SETTLE_SECONDS)
        _quit_with_key(game)


# Recorded with one-unit selection: the data without group control.
SESSIONS = [build_units, jam, attack_kills, scrolling, menu]
# Recorded with the shipped data, into the groups folder.
GROUP_SESSIONS = [group_move]


def record(session, options, path):
    """Plays session with the game recording to path."""
    session(options, {RECORD_VARIABLE: path})
