"""End-to-end tests of the installation: the build installed into a fresh
prefix, the installed launcher starting the game in a per-user folder that
holds data/ (a link to the installed data) and the game's logfile.log."""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

import filecmp

import gamedata
import harness
import play_tests
import replay_tests
import tiled_tests
import tools_tests
from gamedata import BOAT_SPAWN, BOAT_TYPE, TANK_SPAWN, TANK_TYPE, TILE
from harness import Game, VirtualDisplay, check, wait_until

INSTALLED_FILES = [
    "bin/dunmarch",
    "bin/dunmarch-check",
    "bin/dunmarch-map",
    "libexec/dunmarch/dunmarch",
    "libexec/dunmarch/dunmarch-replay",
    "share/dunmarch/data/windows.dat",
    "share/dunmarch/data/palette.bmp",
    "share/dunmarch/data/maps/default.tmx",
    "share/dunmarch/data/maps/default.tsx",
    "share/dunmarch/data/maps/islands.tmx",
    "share/dunmarch/data/maps/islands.gem",
    "share/dunmarch/data/maps/pass.tmx",
    "share/dunmarch/data/maps/pass.gem",
    "share/dunmarch/data/maps/default-units.tsx",
    "share/dunmarch/data/missions/pass.tmx",
    "share/dunmarch/data/missions/pass.mission",
    "share/dunmarch/data/missions/pass.gem",
    "share/applications/dunmarch.desktop",
    "share/icons/hicolor/64x64/apps/dunmarch.png",
]


class Installation:
    """The build installed into a prefix of its own, with a home folder for
    the player beside it; removed at the end."""

    def __init__(self, options):
        self.root = tempfile.mkdtemp(prefix="dunmarch-install-")
        self.prefix = os.path.join(self.root, "prefix")
        self.home = os.path.join(self.root, "home")
        os.mkdir(self.home)
        cmake = shutil.which("cmake")
        check(cmake, "cmake is not on the path")
        done = subprocess.run([cmake, "--install", options.run_dir, "--prefix", self.prefix],
                              capture_output=True, timeout=harness.WAIT_SECONDS * 3)
        check(done.returncode == 0, "cmake --install failed: %s" % done.stderr.decode(errors="replace"))
        for name in INSTALLED_FILES:
            check(os.path.isfile(os.path.join(self.prefix, name)), "not installed: " + name)
        # The game, as a player starts it: the launcher on the path.
        self.options = argparse.Namespace(**vars(options))
        self.options.game = os.path.join(self.prefix, "bin", "dunmarch")

    def env(self, base, xdg_data_home=None):
        env = dict(base, HOME=self.home)
        env.pop("XDG_DATA_HOME", None)
        env.pop("SDL12COMPAT_WINDOW_SCALING", None)
        if xdg_data_home:
            env["XDG_DATA_HOME"] = xdg_data_home
        return env

    def check_user_folder(self, folder):
        """The per-user folder links data/ to the installed data."""
        link = os.path.join(folder, "data")
        check(os.path.islink(link), "%s is not a link" % link)
        check(os.path.realpath(link) == os.path.realpath(os.path.join(self.prefix, "share/dunmarch/data")),
              "data/ links to %s" % os.path.realpath(link))

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        shutil.rmtree(self.root, ignore_errors=True)
        return False


def log_of(folder):
    with open(os.path.join(folder, "logfile.log"), "rb") as log:
        return log.read().decode(errors="replace").splitlines()


def installed_game_runs_in_the_players_folder(options):
    with Installation(options) as installation:
        checker = subprocess.run([os.path.join(installation.prefix, "bin", "dunmarch-check"),
                                  os.path.join(installation.prefix, "share", "dunmarch", "data")],
                                 capture_output=True, timeout=harness.WAIT_SECONDS)
        check(checker.returncode == 0 and checker.stdout == b"",
              "the installed data does not pass the installed checker: %r" % checker.stdout)

        xdg = os.path.join(installation.root, "xdg")
        display = VirtualDisplay()
        game = None
        try:
            game = Game(installation.options, display, env=installation.env(display.env(), xdg))
            game.find_window()
            game.wait_first_picture()
            game.focus()
            game.key("q")
            status = game.wait_exit()
            check(status == 0, "exit status %d, expected 0" % status)
        finally:
            if game:
                game.close()
            display.close()
        folder = os.path.join(xdg, "dunmarch")
        installation.check_user_folder(folder)
        check(log_of(folder) == [], "errors were reported: %r" % log_of(folder))


@harness.without_x
def launcher_falls_back_to_home_and_keeps_a_players_data(options):
    with Installation(options) as installation:
        # Without a display the game ends at once, but only after it has
        # written its report into the log of the folder it was started in.
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        env["SDL_VIDEODRIVER"] = "x11"
        # A variable of the player's named like one of the launcher's own
        # does not steer it: the game starts, not the replay player.
        env["replay"] = os.path.join(installation.root, "some.replay")
        folder = os.path.join(installation.home, ".local", "share", "dunmarch")
        for run in range(2):
            game = Game(installation.options, env=installation.env(env))
            try:
                status = game.wait_exit()
            finally:
                game.close()
            check(status == 1, "exit status %d, expected 1" % status)
            check(len(log_of(folder)) == 1, "the log should hold the start-up failure: %r" % log_of(folder))
            if run == 0:
                installation.check_user_folder(folder)
                # A player's own data folder in place of the link.
                os.remove(os.path.join(folder, "data"))
                os.mkdir(os.path.join(folder, "data"))
        check(not os.path.islink(os.path.join(folder, "data")), "the player's data/ was replaced")


# What --help must list.
HELP_OPTIONS = [b"--scale N", b"--record FILE", b"--replay FILE", b"--map FILE", b"--map NAME", b"--list-maps",
                b"--data DIR", b"--mute", b"--volume N"]

# Command lines the launcher refuses: the arguments, the exit status and a
# part of what it says (None: only the status is checked).
REFUSED = [
    (["--no-such-option"], 2, "unknown option: --no-such-option"),
    (["--scale"], 2, "dunmarch: --scale"),
    (["--scale", "0"], 2, "dunmarch: --scale takes"),
    (["--scale", "9"], 2, "dunmarch: --scale takes"),
    (["--scale", "2x"], 2, "dunmarch: --scale takes"),
    (["--scale="], 2, "dunmarch: --scale takes"),
    (["--scale", "$(touch x)"], 2, "dunmarch: --scale takes"),
    (["--volume"], 2, "dunmarch: --volume"),
    (["--volume", "101"], 2, "dunmarch: --volume"),
    (["--volume", "-1"], 2, "dunmarch: --volume"),
    (["--volume", "050"], 2, "dunmarch: --volume"),
    (["--volume", "5x"], 2, "dunmarch: --volume"),
    (["--volume", "$(touch x)"], 2, "dunmarch: --volume"),
    # The replay player records nothing, so a recording asked for with it is refused.
    (["--record", "new.replay", "--replay", "old.replay"], 2, "--record and --replay"),
    (["--replay", "old.replay", "--record", "new.replay"], 2, "--record and --replay"),
    (["--map"], 2, "--map needs a value"),
    (["--map", "map.png"], 2, "--map takes"),
    (["--map", "gone.tmx"], 1, "no such map file: gone.tmx"),
    (["--map", "atlantis"], 1, "no such map: atlantis"),
    (["--map", "../pass"], 2, "--map takes"),
    (["--map", "-pass"], 2, "--map takes"),
    (["--data", "none"], 1, "no such data folder: none"),
]


@harness.without_x
def launcher_lists_its_options_and_refuses_wrong_command_lines(options):
    with Installation(options) as installation:
        launcher = installation.options.game
        env = installation.env(os.environ)
        shown = subprocess.run([launcher, "--help"], capture_output=True, env=env, timeout=harness.WAIT_SECONDS)
        check(shown.returncode == 0, "--help ended with %d" % shown.returncode)
        check(shown.stdout.startswith(b"Usage: dunmarch"), "--help printed %r" % shown.stdout)
        for option in HELP_OPTIONS:
            check(option in shown.stdout, "--help does not list %r: %r" % (option, shown.stdout))
        for arguments, status, said in REFUSED:
            refused = subprocess.run([launcher, *arguments], capture_output=True, text=True, env=env,
                                     cwd=installation.root, timeout=harness.WAIT_SECONDS)
            check(refused.returncode == status and refused.stderr.startswith("dunmarch: ") and said in refused.stderr,
                  "%r: status %d, expected %d, said %r" % (arguments, refused.returncode, status, refused.stderr))
        check(not os.path.exists(os.path.join(installation.root, "x")), "an option's value was run as a command")
        check(not os.path.exists(os.path.join(installation.home, ".local", "share", "dunmarch")),
              "a refused command line still set up the player's folder")


def _window_of(display, caption):
    """Waits for the one visible window whose name matches caption."""
    def search():
        found = display.xdotool("search", "--onlyvisible", "--name", caption, check_status=False).split()
        return found[0] if len(found) == 1 else None
    return harness.wait_until(search, "a window named %r" % caption)


def launcher_records_and_replays(options):
    with Installation(options) as installation:
        display = VirtualDisplay()
        folder = tempfile.mkdtemp(dir=installation.root)
        env = installation.env(display.env())
        launcher = installation.options.game
        game = watching = None
        try:
            # A relative name counts from where the launcher was started.
            game = subprocess.Popen([launcher, "--record", "my game.replay"], cwd=folder, env=env,
                                    stdout=subprocess.DEVNULL)
            window = _window_of(display, "^Dunmarch$")
            display.xdotool("windowfocus", "--sync", window)
            display.xdotool("key", "q")
            check(game.wait(harness.WAIT_SECONDS) == 0, "the recorded game did not end with status 0")
            replay = os.path.join(folder, "my game.replay")
            with open(replay) as recorded:
                lines = recorded.read().splitlines()
            check(lines and lines[-1].split()[1:2] == ["end"], "the recording has no end: %r" % lines[-1:])

            player = os.path.join(installation.prefix, "libexec", "dunmarch", "dunmarch-replay")
            headless = subprocess.run([player, "--headless", replay], capture_output=True, text=True,
                                      cwd=os.path.join(installation.home, ".local", "share", "dunmarch"),
                                      timeout=harness.WAIT_SECONDS)
            check(headless.returncode == 0, "the recording does not replay: %r" % headless.stderr)

            watching = subprocess.Popen([launcher, "--replay", "my game.replay"], cwd=folder, env=env,
                                        stdout=subprocess.DEVNULL)
            window = _window_of(display, r"^Dunmarch replay: turn .* \(end\)$")
            display.xdotool("windowfocus", "--sync", window)
            display.xdotool("key", "q")
            check(watching.wait(harness.WAIT_SECONDS) == 0, "the replay window did not close with q")
        finally:
            for process in (game, watching):
                if process is not None and process.poll() is None:
                    process.kill()
                    process.wait()
            display.close()


def start_installed_game(installation, display, *arguments, **variables):
    """The installed game started by its launcher with the arguments and
    environment variables, once it shows its first picture."""
    env = dict(installation.env(display.env()), **variables)
    game = Game(installation.options, display, env=env, arguments=arguments)
    try:
        game.find_window()
        game.wait_first_picture()
    except BaseException:
        game.close()
        raise
    return game


def launcher_hands_mute_and_volume_to_the_game(options):
    """The game's sound heard through SDL's disk driver: at 40 percent the
    button's click (a sound without a place) plays at 40 percent of the
    mixer's full 128; muted, nothing starts."""
    for arguments, volumes in ((["--volume", "40"], [51]), (["--mute"], [])):
        with Installation(options) as installation:
            folder = tempfile.mkdtemp(prefix="dunmarch-sound-")
            display = VirtualDisplay()
            game = None
            try:
                trace = os.path.join(folder, "trace.txt")
                game = start_installed_game(installation, display, *arguments, SDL_AUDIODRIVER="disk",
                                            SDL_DISKAUDIOFILE=os.path.join(folder, "audio.raw"),
                                            DUNMARCH_SOUND_TRACE=trace)
                plain = game.settled_screenshot()
                layout = gamedata.Layout(os.path.join(game.workdir, "data"))
                spawn = (TANK_SPAWN[0] * TILE, TANK_SPAWN[1] * TILE, TILE, TILE)
                game.click(*layout["btnnewtank"].centre())
                wait_until(lambda: game.screenshot().region(*spawn) != plain.region(*spawn), "a tank on its tile")
                game.focus()
                game.key("q")
                check(game.wait_exit() == 0, "%r: q did not end the game with status 0" % arguments)
                with open(trace) as started:
                    clicks = [line.split() for line in started if line.rstrip().endswith("click.wav")]
                heard = [int(words[words.index("volume") + 1]) for words in clicks]
                check(heard == volumes, "%r: the click played at %r, expected %r" % (arguments, heard, volumes))
            finally:
                if game:
                    game.close()
                display.close()
                shutil.rmtree(folder, ignore_errors=True)


def launcher_scales_the_window_and_the_game_takes_clicks_in_its_own_pixels(options):
    scale = 2
    with Installation(options) as installation:
        display = VirtualDisplay("1600x1200x24")
        game = None
        try:
            game = start_installed_game(installation, display, "--scale", str(scale))
            check(game.geometry() == (640 * scale, 480 * scale), "the window is %dx%d" % game.geometry())
            layout = gamedata.Layout(os.path.join(game.workdir, "data"))

            def look(shot, x, y, w, h):
                return shot.region(x * scale, y * scale, w * scale, h * scale)

            def click(x, y):
                game.click(x * scale + scale // 2, y * scale + scale // 2)

            plain = game.settled_screenshot()
            spawn = (TANK_SPAWN[0] * TILE, TANK_SPAWN[1] * TILE, TILE, TILE)
            # Every game pixel shows as a flat square: nearest neighbour.
            check(all(plain.region(x * scale, y * scale, scale, scale) == look(plain, x, y, 1, 1)[:3] * scale * scale
                      for x in range(0, 640, 7) for y in range(0, 480, 5)),
                  "the enlarged window is smoothed")
            click(*layout["btnnewtank"].centre())
            wait_until(lambda: look(game.screenshot(), *spawn) != look(plain, *spawn), "a tank on its tile")
            created = game.settled_screenshot()
            # The pixel under the mouse is the game's: the last one of the
            # tank's tile selects the tank.
            click(spawn[0] + TILE - 1, spawn[1] + TILE - 1)
            panel = layout["unitinfo"].rect()
            wait_until(lambda: look(game.screenshot(), *panel) != look(created, *panel),
                       "the info panel to show the selected tank")
            check(look(game.settled_screenshot(), *spawn) != look(created, *spawn),
                  "no marker over the selected tank")
        finally:
            if game:
                game.close()
            display.close()


def launcher_picks_the_largest_scale_that_fits_the_screen(options):
    # Within 85% of the screen: 680x510 holds the window once, 1360x1020
    # twice, 3264x1836 three times (four times would be 1920 high). A scale
    # that the player has set for sdl12-compat stands.
    with Installation(options) as installation:
        # --scale=N overrides a scale set in the environment.
        for screen, scale, variables, arguments in (
                ("800x600x24", 1, {}, ()), ("1600x1200x24", 2, {}, ()), ("3840x2160x24", 3, {}, ()),
                ("1600x1200x24", 1, {"SDL12COMPAT_WINDOW_SCALING": "1"}, ()),
                ("1600x1200x24", 2, {"SDL12COMPAT_WINDOW_SCALING": "1"}, ("--scale=2",))):
            display = VirtualDisplay(screen)
            game = None
            try:
                game = start_installed_game(installation, display, *arguments, **variables)
                check(game.geometry() == (640 * scale, 480 * scale),
                      "on a %s screen the window is %dx%d" % ((screen,) + game.geometry()))
            finally:
                if game:
                    game.close()
                display.close()


# The corner of the map that the Tiled map paints as a checkerboard of two
# tiles, neither of which the default map has there: deep water and rock.
PAINTED_CELLS = 4
PAINTED_TILES = (84, 126)


def painted_tile(x, y):
    return PAINTED_TILES[(x + y) % 2]


def tiled_map(installation):
    """The installed default map exported by the installed dunmarch-map, its
    corner painted, and saved by the real Tiled as JSON: a map made in Tiled."""
    harness.require_tools("tiled")
    folder = os.path.join(installation.root, "maps")
    os.mkdir(folder)
    tmx = os.path.join(folder, "painted.tmx")
    tool = os.path.join(installation.prefix, "bin", "dunmarch-map")
    done = subprocess.run([tool, "export", os.path.join(installation.prefix, "share", "dunmarch", "data"), tmx],
                          capture_output=True, timeout=harness.WAIT_SECONDS)
    check(done.returncode == 0, "export failed: %r" % done.stderr)
    tree = ElementTree.parse(tmx)
    data = tree.getroot().find("layer/data")
    width = int(tree.getroot().get("width"))
    gids = [int(word) for word in data.text.replace(",", " ").split()]
    for y in range(PAINTED_CELLS):
        for x in range(PAINTED_CELLS):
            gids[y * width + x] = painted_tile(x, y) + 1
    data.text = ",".join(str(gid) for gid in gids)
    tree.write(tmx, encoding="UTF-8", xml_declaration=True)
    tmj = os.path.join(folder, "painted.tmj")
    done = subprocess.run(["tiled", "--export-map", "json", tmx, tmj], capture_output=True,
                          env=tiled_tests.tiled_env(installation.root),
                          timeout=harness.WAIT_SECONDS * 3)
    check(done.returncode == 0, "Tiled could not save the map: %r" % done.stderr)
    return tmj


def launcher_plays_a_map_made_in_tiled(options):
    with Installation(options) as installation:
        tmj = tiled_map(installation)
        xdg = os.path.join(installation.root, "xdg")
        # A player's own data folder, which the map must not touch.
        own = os.path.join(xdg, "dunmarch", "data")
        os.makedirs(own)
        display = VirtualDisplay()
        game = None
        try:
            game = Game(installation.options, display, env=installation.env(display.env(), xdg), arguments=("--map", tmj))
            game.find_window()
            game.wait_first_picture()
            shot = game.settled_screenshot()
            field = gamedata.Layout(os.path.join(installation.prefix, "share", "dunmarch", "data"))["playfield"]

            def cell(x, y):
                return shot.region(field.abs_x + x * gamedata.TILE, field.abs_y + y * gamedata.TILE,
                                   gamedata.TILE, gamedata.TILE)
            corner = [(x, y) for y in range(PAINTED_CELLS) for x in range(PAINTED_CELLS)]
            for x, y in corner:
                twin = corner[painted_tile(x, y) == PAINTED_TILES[1]]
                check(cell(x, y) == cell(*twin), "cell (%d, %d) does not show the tile painted on it" % (x, y))
            check(cell(0, 0) != cell(1, 0), "the two painted tiles look the same")
            game.focus()
            game.key("q")
            check(game.wait_exit() == 0, "the game did not quit cleanly")
        finally:
            if game:
                game.close()
            display.close()
        play = os.path.join(xdg, "dunmarch", "play")
        check(log_of(play) == [], "errors were reported: %r" % log_of(play))
        check(not os.path.islink(os.path.join(play, "data", "map.gem")), "the map is still the installed one")
        check(os.path.isdir(own) and not os.path.islink(own) and os.listdir(own) == [],
              "the player's own data folder was touched")


@harness.without_x
def launcher_refuses_a_map_that_does_not_import(options):
    with Installation(options) as installation:
        launcher = installation.options.game
        xdg = os.path.join(installation.root, "xdg")
        env = installation.env(os.environ, xdg)
        broken = os.path.join(installation.root, "broken map.tmx")
        with open(broken, "w") as stream:
            stream.write('<?xml version="1.0"?>\n<map width="2" height="2" infinite="1">\n')
        refused = subprocess.run([launcher, "--map", broken], capture_output=True, env=env,
                                 timeout=harness.WAIT_SECONDS)
        check(refused.returncode == 1, "a broken map ended with %d, expected 1" % refused.returncode)
        check((broken + ":2: error: is damaged or truncated XML").encode() in refused.stderr,
              "stderr was %r" % refused.stderr)
        check(not os.path.exists(os.path.join(xdg, "dunmarch", "play", "logfile.log")), "the game was started")


@harness.without_x
def launcher_plays_a_data_folder_of_the_players(options):
    with Installation(options) as installation:
        mod = os.path.join(installation.root, "my mod")
        shutil.copytree(os.path.join(installation.prefix, "share", "dunmarch", "data"), mod)
        xdg = os.path.join(installation.root, "xdg")
        # Map files whose names --map NAME does not take are not listed as names.
        for name in ("my map", "v1.2", "_draft"):
            shutil.copy(os.path.join(mod, "maps", "pass.gem"), os.path.join(mod, "maps", name + ".gem"))
        listed = subprocess.run([installation.options.game, "--list-maps", "--data", mod], capture_output=True,
                                env=installation.env(os.environ, xdg), timeout=harness.WAIT_SECONDS)
        check(listed.returncode == 0 and listed.stdout.decode().splitlines() == ["default"] + SHIPPED_MAPS,
              "--list-maps --data: status %d, %r" % (listed.returncode, listed.stdout))
        # Without a display the game ends at once, after writing its report
        # into the log of the folder it was started in.
        env = {k: v for k, v in installation.env(os.environ, xdg).items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        env["SDL_VIDEODRIVER"] = "x11"
        done = subprocess.run([installation.options.game, "--data", mod], capture_output=True, env=env,
                              timeout=harness.WAIT_SECONDS)
        check(done.returncode == 1, "exit status %d, expected 1 without a display" % done.returncode)
        play = os.path.join(xdg, "dunmarch", "play")
        check(len(log_of(play)) == 1, "the game did not start in the play folder: %r" % os.listdir(xdg))
        for name in ("map.gem", "windows.dat", "palette.bmp"):
            link = os.path.join(play, "data", name)
            check(os.path.realpath(link) == os.path.realpath(os.path.join(mod, name)), "%s links to %s" %
                  (name, os.path.realpath(link)))


@harness.without_x
def launcher_takes_relative_maps_and_data_folders_from_where_it_was_started(options):
    # Without a display the game ends at once with status 1, after writing
    # its report into the log of the folder it was started in: enough to
    # see that it started, and on what.
    with Installation(options) as installation:
        installed = os.path.join(installation.prefix, "share", "dunmarch", "data")
        work = os.path.join(installation.root, "work")
        mod = os.path.join(work, "my mod")
        shutil.copytree(installed, mod)
        os.makedirs(os.path.join(installation.root, "maps"))
        mine = os.path.join(installation.root, "maps", "mine.gem")
        shutil.copy(os.path.join(installed, "maps", "islands.gem"), mine)
        tool = os.path.join(installation.prefix, "bin", "dunmarch-map")
        done = subprocess.run([tool, "export", installed, "spawn.tmx"], cwd=work, capture_output=True,
                              timeout=harness.WAIT_SECONDS)
        check(done.returncode == 0, "export failed: %r" % done.stderr)
        tools_tests.tank_spawn_flooded(os.path.join(work, "spawn.tmx"), os.path.join(work, "flooded.tmx"))
        xdg = os.path.join(installation.root, "xdg")
        env = {k: v for k, v in installation.env(os.environ, xdg).items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        env["SDL_VIDEODRIVER"] = "x11"
        play = os.path.join(xdg, "dunmarch", "play")
        # The arguments, where the data files come from, the map the game
        # plays, and what the launcher says on the way.
        for arguments, data, played, said in (
                (["--data", "my mod"], mod, os.path.join(mod, "map.gem"), ""),
                (["--data", "./my mod/", "--map", "pass"], mod, os.path.join(mod, "maps", "pass.gem"), ""),
                (["--map", "../maps/mine.gem"], installed, mine, ""),
                (["--map", "flooded.tmx", "--data", "my mod"], mod, None,
                 "/data/map.gem:8: error: the tile (5, 5) of the button \"btnnewtank\"")):
            done = subprocess.run([installation.options.game, *arguments], cwd=work, capture_output=True, text=True,
                                  env=env, timeout=harness.WAIT_SECONDS * 2)
            check(done.returncode == 1 and len(log_of(play)) == 1,
                  "%r: the game did not start: status %d, %r" % (arguments, done.returncode, done.stderr))
            check(said in done.stdout, "%r: printed %r, expected %r" % (arguments, done.stdout, said))
            link = os.path.join(play, "data", "windows.dat")
            check(os.path.realpath(link) == os.path.realpath(os.path.join(data, "windows.dat")),
                  "%r: windows.dat links to %s" % (arguments, os.path.realpath(link)))
            if played:
                check(filecmp.cmp(os.path.join(play, "data", "map.gem"), played, shallow=False),
                      "%r: the game does not play %s" % (arguments, played))
            else:
                cells = tiled_tests.map_cells(os.path.join(play, "data", "map.gem"))
                check(cells[3][4 * (5 * cells[1] + 5) + 1] == 756, "%r: the imported map is not played" % arguments)


def launcher_plays_a_replay_on_the_map_and_data_it_was_recorded_with(options):
    with Installation(options) as installation:
        work = os.path.join(installation.root, "work")
        installed = os.path.join(installation.prefix, "share", "dunmarch", "data")
        # The golden replay was made on the default map and the data as it
        # reads without the keys added since, here a map file of its own in a
        # data folder of its own, both named from work.
        classic = os.path.join(installation.options.run_dir, replay_tests.CLASSIC_FOLDER, "data")
        shutil.copytree(classic, os.path.join(work, "mod", "data"))
        shutil.copy(os.path.join(installed, "map.gem"), os.path.join(work, "jam map.gem"))
        shutil.copy(replay_tests.GOLDEN_JAM, os.path.join(work, "jam.replay"))
        display = VirtualDisplay()
        watching = None
        try:
            watching = subprocess.Popen([installation.options.game, "--replay", "jam.replay", "--map", "jam map.gem",
                                         "--data", "mod/data"], cwd=work, env=installation.env(display.env()),
                                        stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
            try:
                window = _window_of(display, r"^Dunmarch replay: turn .* \(end\)$")
            except harness.TestFailure:
                watching.kill()
                raise harness.TestFailure("the replay did not play to its end: %r" % watching.communicate()[1])
            display.xdotool("windowfocus", "--sync", window)
            display.xdotool("key", "q")
            check(watching.wait(harness.WAIT_SECONDS) == 0, "the replay window did not close with q")
        finally:
            if watching is not None and watching.poll() is None:
                watching.kill()
                watching.wait()
            display.close()


# The maps the game ships besides its default one.
SHIPPED_MAPS = ["islands", "pass"]


def move_unit(play, button, spawn, unit_type, wanted):
    """Creates a unit with button, selects it, sends it to the nearest tile
    in view that wanted accepts and waits until it stands there; then drops
    the selection again."""
    unselected = play.spawn(button, spawn)
    play.select(spawn, unselected)
    target = play.pick_target(unit_type, spawn, wanted)
    play.game.focus()
    play.game.key("m")
    play.click_tile(target)
    play.wait_arrival(spawn, target)
    play.click_tile(target, mouse_button=3)
    wait_until(lambda: play.panel_look(play.game.screenshot()) == play.panel_look(unselected),
               "the right button to empty the unit info panel")


def launcher_lists_and_plays_its_shipped_maps(options):
    with Installation(options) as installation:
        launcher = installation.options.game
        xdg = os.path.join(installation.root, "xdg")
        env = installation.env(os.environ, xdg)
        listed = subprocess.run([launcher, "--list-maps"], capture_output=True, env=env, timeout=harness.WAIT_SECONDS)
        check(listed.returncode == 0, "--list-maps: status %d" % listed.returncode)
        check(listed.stdout.decode().splitlines() == ["default"] + SHIPPED_MAPS,
              "--list-maps printed %r" % listed.stdout)
        maps = os.path.join(installation.prefix, "share", "dunmarch", "data", "maps")
        folder = os.path.join(xdg, "dunmarch", "play")
        for name in SHIPPED_MAPS:
            display = VirtualDisplay()
            game = None
            try:
                game = Game(installation.options, display, env=installation.env(display.env(), xdg),
                            arguments=("--map", name))
                game.find_window()
                game.wait_first_picture()
                check(filecmp.cmp(os.path.join(folder, "data", "map.gem"), os.path.join(maps, name + ".gem"),
                                  shallow=False), "%s: the game does not play the shipped map" % name)
                play = play_tests.Play(game, argparse.Namespace(run_dir=folder))
                tank, boat = play.types[TANK_TYPE], play.types[BOAT_TYPE]
                move_unit(play, "btnnewtank", TANK_SPAWN, tank, lambda tile, steps: 3 <= steps <= 6)
                move_unit(play, "btnnewboat", BOAT_SPAWN, boat,
                          lambda tile, steps: 3 <= steps <= 6 and not tank.can_enter(play.map.terrain(*tile)))
                game.focus()
                game.key("q")
                check(game.wait_exit() == 0, "%s: the game did not quit cleanly" % name)
            finally:
                if game:
                    game.close()
                display.close()
            check(log_of(folder) == [], "%s: errors were reported: %r" % (name, log_of(folder)))


def launcher_lists_plays_and_continues_its_shipped_missions(options):
    with Installation(options) as installation:
        launcher = installation.options.game
        xdg = os.path.join(installation.root, "xdg")
        env = installation.env(os.environ, xdg)
        shown = subprocess.run([launcher, "--help"], capture_output=True, env=env, timeout=harness.WAIT_SECONDS)
        for option in (b"--mission NAME", b"--difficulty", b"--list-missions", b"--continue FILE"):
            check(option in shown.stdout, "--help does not list %r: %r" % (option, shown.stdout))
        listed = subprocess.run([launcher, "--list-missions"], capture_output=True, env=env,
                                timeout=harness.WAIT_SECONDS)
        names = [line.split("\t")[0] for line in listed.stdout.decode().splitlines()]
        check(listed.returncode == 0 and names == ["default", "islands", "pass"],
              "--list-missions: status %d, %r" % (listed.returncode, listed.stdout))
        save = os.path.join(installation.root, "save.replay")
        with open(save, "w") as file:
            file.write("dunmarch replay 1\n")
        for arguments, status, said in ((["--mission", "atlantis"], 1, "no such mission: atlantis"),
                                        (["--mission", "../pass"], 2, "--mission takes"),
                                        (["--difficulty", "hard"], 2, "--difficulty goes with --mission"),
                                        (["--mission", "pass", "--difficulty", "brutal"], 2, "--difficulty takes"),
                                        (["--continue", save], 1, "no mission was played here yet"),
                                        (["--continue", save, "--record", save], 2, "--continue goes with")):
            refused = subprocess.run([launcher, *arguments], capture_output=True, env=env, timeout=harness.WAIT_SECONDS)
            check(refused.returncode == status and said in refused.stderr.decode(),
                  "%r: status %d, %r" % (arguments, refused.returncode, refused.stderr))
        missions = os.path.join(installation.prefix, "share", "dunmarch", "data", "missions")
        folder = os.path.join(xdg, "dunmarch", "play")
        display = VirtualDisplay()
        game = None
        try:
            game = Game(installation.options, display, env=installation.env(display.env(), xdg),
                        arguments=("--mission", "pass", "--difficulty", "hard"))
            game.find_window()
            game.wait_first_picture()
            check(filecmp.cmp(os.path.join(folder, "data", "map.gem"), os.path.join(missions, "pass.gem"),
                              shallow=False), "the game does not play the mission's map")
            with open(os.path.join(folder, "data", "mission.dat")) as mission:
                check('difficulty = "hard"' in mission.read(), "the difficulty is not written into the mission")
            game.focus()
            game.key("space", "F2")
            game.wait_output("Game saved to save.replay\n")
            game.key("q")
            check(game.wait_exit() == 0, "q ends the mission with status 0")
        finally:
            if game:
                game.close()
            display.close()
        # The save goes on in the play folder the mission left.
        display = VirtualDisplay()
        game = None
        try:
            game = Game(installation.options, display, env=installation.env(display.env(), xdg),
                        arguments=("--continue", os.path.join(folder, "save.replay")))
            game.find_window()
            game.wait_first_picture()
            check("Cannot go on" not in game.output(), "the save was refused: %r" % game.output())
            game.focus()
            game.key("q")
            check(game.wait_exit() == 0, "q ends the continued mission with status 0")
        finally:
            if game:
                game.close()
            display.close()


CASES = [
    installed_game_runs_in_the_players_folder,
    launcher_records_and_replays,
    launcher_falls_back_to_home_and_keeps_a_players_data,
    launcher_lists_its_options_and_refuses_wrong_command_lines,
    launcher_hands_mute_and_volume_to_the_game,
    launcher_scales_the_window_and_the_game_takes_clicks_in_its_own_pixels,
    launcher_picks_the_largest_scale_that_fits_the_screen,
    launcher_plays_a_map_made_in_tiled,
    launcher_refuses_a_map_that_does_not_import,
    launcher_plays_a_data_folder_of_the_players,
    launcher_lists_and_plays_its_shipped_maps,
    launcher_takes_relative_maps_and_data_folders_from_where_it_was_started,
    launcher_plays_a_replay_on_the_map_and_data_it_was_recorded_with,
    launcher_lists_plays_and_continues_its_shipped_missions,
]

if __name__ == "__main__":
    sys.exit(harness.main(CASES))
