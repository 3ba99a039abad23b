"""End-to-end tests of the minimap on each shipped map, with real input under
Xvfb: its pixels against the whole map drawn by dunmarch-map render and
shrunk the way the game shrinks it, the view's outline where the playfield's
view is before and after scrolling, a click and a drag that move the view
(whose tiles then match the render there), and a new unit's dot. A window
file without the wholemap key keeps the minimap of the top-left cell, which
clicks leave alone.

The game's screen holds 16-bit colours and the render 24-bit ones: the mini
tiles lose their low bits when loaded, and a mean of them loses them again
in the picture, so pixels are compared within two 16-bit steps."""

import os
import shutil
import subprocess
import sys
import tempfile
import time
from types import SimpleNamespace

import gamedata
import harness
from gamedata import TANK_SPAWN, TILE
from harness import Game, VirtualDisplay, check, wait_until

TOLERANCE = 16
WHITE = (255, 255, 255)
DOT = (255, 224, 0)
MAPS = ("default", "islands", "pass")


def near(a, b, tolerance=TOLERANCE):
    return all(abs(x - y) <= tolerance for x, y in zip(a, b))


class Picture:
    """RGB pixels of a width x height picture, row by row."""

    def __init__(self, width, height, pixels):
        self.width, self.height, self.pixels = width, height, pixels

    def at(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.pixels[i:i + 3])


def shot_picture(shot):
    return Picture(shot.width, shot.height, shot.pixels)


def scaled_render(png, width, height):
    """The render shrunk to width x height by averaging equal blocks."""
    done = subprocess.run(["convert", png, "-alpha", "off", "-scale", "%dx%d!" % (width, height),
                           "-depth", "8", "rgb:-"], capture_output=True, check=True)
    return Picture(width, height, done.stdout)


class MinimapRun:
    """A data folder with one shipped map as its map, the render of that map,
    and the game started on it."""

    def __init__(self, options, map_name, strip_wholemap=False):
        self.folder = tempfile.mkdtemp(prefix="dunmarch-minimap-")
        data = os.path.join(self.folder, "data")
        shutil.copytree(os.path.join(options.run_dir, "data"), data)
        if map_name != "default":
            shutil.copy(os.path.join(data, "maps", map_name + ".gem"), os.path.join(data, "map.gem"))
        if strip_wholemap:
            with open(os.path.join(data, "windows.dat")) as layout:
                lines = [line for line in layout if not line.startswith("wholemap")]
            with open(os.path.join(data, "windows.dat"), "w") as layout:
                layout.writelines(lines)
        self.render = os.path.join(self.folder, "render.png")
        subprocess.run([os.path.join(os.path.dirname(options.game), "dunmarch-map"), "render", data, self.render],
                       check=True, capture_output=True)
        self.map = gamedata.GameMap(self.folder)
        self.layout = gamedata.Layout(data)
        panel = self.layout["minimap"]
        self.panel = panel
        per_cell = min(panel.w // self.map.width, panel.h // self.map.height)
        check(per_cell >= 1, "the shipped maps fit the panel at whole pixels a cell")
        self.per_cell = per_cell
        self.left = panel.abs_x + (panel.w - self.map.width * per_cell) // 2
        self.top = panel.abs_y + (panel.h - self.map.height * per_cell) // 2
        field = self.layout["playfield"]
        self.field = field
        self.columns, self.rows = field.w // TILE, field.h // TILE
        self.display = VirtualDisplay()
        self.game = Game(SimpleNamespace(**dict(vars(options), run_dir=self.folder)), self.display)
        self.game.find_window()
        self.game.wait_first_picture()
        self.game.focus()

    def close(self):
        self.game.close()
        self.display.close()
        shutil.rmtree(self.folder, ignore_errors=True)

    # --- where things are ---------------------------------------------------

    def cell_point(self, cell):
        """A point of the window inside the minimap's cell."""
        return (self.left + cell[0] * self.per_cell + self.per_cell // 2,
                self.top + cell[1] * self.per_cell + self.per_cell // 2)

    def centred(self, cell):
        """The scroll offset that centres the view on cell, kept on the map."""
        def axis(c, view, size):
            return max(0, min(c - view // 2, size - view))
        return axis(cell[0], self.columns, self.map.width), axis(cell[1], self.rows, self.map.height)

    def outline(self, scroll):
        """The minimap pixels of the view's outline at scroll."""
        x0, y0 = self.left + scroll[0] * self.per_cell, self.top + scroll[1] * self.per_cell
        x1 = self.left + min(scroll[0] + self.columns, self.map.width) * self.per_cell - 1
        y1 = self.top + min(scroll[1] + self.rows, self.map.height) * self.per_cell - 1
        edge = {(x, y) for x in range(x0, x1 + 1) for y in (y0, y1)}
        return edge | {(x, y) for y in range(y0, y1 + 1) for x in (x0, x1)}

    # --- what the screen shows ------------------------------------------------

    def minimap_faults(self, shot, scroll, dots=()):
        """Pixels of the minimap that are not the shrunk render, the view's
        outline at scroll or the dots' colour at the dots' cells."""
        shown = shot_picture(shot)
        width, height = self.map.width * self.per_cell, self.map.height * self.per_cell
        expected = scaled_render(self.render, width, height)
        outline = self.outline(scroll)
        dot_pixels = {(self.left + c[0] * self.per_cell + dx, self.top + c[1] * self.per_cell + dy)
                      for c in dots for dx in range(max(2, self.per_cell)) for dy in range(max(2, self.per_cell))}
        faults = []
        for y in range(height):
            for x in range(width):
                point = (self.left + x, self.top + y)
                want = DOT if point in dot_pixels else WHITE if point in outline else expected.at(x, y)
                if not near(shown.at(*point), want):
                    faults.append((point, shown.at(*point), want))
        return faults

    def view_matches(self, shot, scroll, samples=12):
        """Whether the playfield shows the render's tiles from scroll, judged
        on samples x samples points of the view."""
        shown = shot_picture(shot)
        render = self.render_picture()
        for j in range(samples):
            for i in range(samples):
                x = (i * self.columns * TILE) // samples + 5
                y = (j * self.rows * TILE) // samples + 7
                rx, ry = scroll[0] * TILE + x, scroll[1] * TILE + y
                if not near(shown.at(self.field.abs_x + x, self.field.abs_y + y), render.at(rx, ry)):
                    return False
        return True

    def render_picture(self):
        if not hasattr(self, "_render"):
            self._render = scaled_render(self.render, self.map.width * TILE, self.map.height * TILE)
        return self._render

    def scroll_shown(self, shot):
        """Every scroll offset whose render tiles the playfield shows."""
        return [(sx, sy) for sy in range(self.map.height - self.rows + 1)
                for sx in range(self.map.width - self.columns + 1) if self.view_matches(shot, (sx, sy), 8)]

    def expect_view(self, scroll, what, dots=()):
        """Waits for the playfield to show scroll, then checks the minimap."""
        shot = wait_until(lambda: (lambda s: s if self.view_matches(s, scroll) else None)(self.game.screenshot()),
                          "the view at %s (%s)" % (scroll, what))
        shot = self.game.settled_screenshot()
        faults = self.minimap_faults(shot, scroll, dots)
        check(not faults, "%s: %d minimap pixels differ, first %s" % (what, len(faults), faults[:3]))

    def xdotool(self, *args):
        self.display.xdotool(*args)


def check_map(options, map_name):
    run = MinimapRun(options, map_name)
    try:
        # At the start: the whole map, the view at the top-left corner.
        run.expect_view((0, 0), "at the start")

        # Scrolling with the arrows moves the outline with the view.
        run.game.key_down("Right")
        run.game.key_down("Down")
        time.sleep(0.3)
        run.game.key_up("Right")
        run.game.key_up("Down")
        shot = run.game.settled_screenshot()
        offsets = run.scroll_shown(shot)
        check(len(offsets) == 1 and offsets[0] != (0, 0), "after scrolling the view shows %s" % offsets)
        run.expect_view(offsets[0], "after scrolling")

        # A click centres the view on the clicked cell, kept on the map.
        for cell in ((run.map.width * 3 // 4, run.map.height // 2), (1, run.map.height - 1)):
            x, y = run.cell_point(cell)
            run.game.click(x, y)
            run.expect_view(run.centred(cell), "clicked on cell %s" % (cell,))

        # A drag follows the mouse while the button is held.
        start, middle, end = (2, 2), (run.map.width // 2, run.map.height // 3), (run.map.width - 3, 4)
        run.xdotool("mousemove", "--window", run.game.window, *map(str, run.cell_point(start)), "mousedown", "1")
        run.expect_view(run.centred(start), "the drag's press")
        for cell in (middle, end):
            run.xdotool("mousemove", "--window", run.game.window, *map(str, run.cell_point(cell)))
            run.expect_view(run.centred(cell), "dragged to cell %s" % (cell,))
        run.xdotool("mouseup", "1")

        # A new tank shows as a dot on its tile.
        button = run.layout["btnnewtank"]
        run.game.click(*button.centre())
        run.expect_view(run.centred(end), "a tank made", dots=(TANK_SPAWN,))
    finally:
        run.close()


def minimap_of_the_default_map(options):
    check_map(options, "default")


def minimap_of_islands(options):
    check_map(options, "islands")


def minimap_of_pass(options):
    check_map(options, "pass")


def minimap_without_wholemap_shows_the_top_left_and_ignores_clicks(options):
    run = MinimapRun(options, "islands", strip_wholemap=True)
    try:
        shot = run.game.settled_screenshot()
        # 4 x 4 tiles from the top-left cell: as many as the panel holds.
        cells = run.panel.w // 4, run.panel.h // 4
        expected = scaled_render(run.render, run.map.width * 4, run.map.height * 4)
        shown = shot_picture(shot)
        faults = [(x, y) for y in range(cells[1] * 4) for x in range(cells[0] * 4)
                  if not near(shown.at(run.panel.abs_x + x, run.panel.abs_y + y), expected.at(x, y))]
        check(not faults, "%d pixels of the minimap differ from the top-left cells, first %s" % (len(faults), faults[:3]))
        run.game.click(*run.cell_point((50, 50)))
        run.xdotool("mousemove", "--window", run.game.window, str(run.panel.abs_x + 20), str(run.panel.abs_y + 20),
                    "mousedown", "1", "mousemove", "--window", run.game.window, str(run.panel.abs_x + 100),
                    str(run.panel.abs_y + 90), "mouseup", "1")
        check(run.game.settled_screenshot() == shot, "a click or a drag on the minimap changed the screen")
    finally:
        run.close()


CASES = [minimap_of_the_default_map, minimap_of_islands, minimap_of_pass,
         minimap_without_wholemap_shows_the_top_left_and_ignores_clicks]

if __name__ == "__main__":
    sys.exit(harness.main(CASES))
