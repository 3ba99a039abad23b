"""Reads the game's data as far as the end-to-end tests need it: where the
windows are (data/windows.dat), what the unit types may enter and how far
they hit (data/world.dat and the type files), and the map (data/map.gem).
The tests take every position and every terrain from here, so they follow
the data instead of restating it."""

import os
import re
import struct
from collections import deque

TILE = 32
IMPASSABLE = 99999.0
TANK_TYPE, BOAT_TYPE = 0, 1
TANK_SPAWN, BOAT_SPAWN = (5, 5), (7, 7)

# The game's window tree is fixed in code; the data file gives only the
# position, size and visibility of each window.
WINDOW_PARENTS = {
    "root": None,
    "playfield": "root",
    "statuspanel": "root",
    "minimap": "statuspanel",
    "unitinfo": "statuspanel",
    "btnshowmenu": "statuspanel",
    "btnattack": "statuspanel",
    "btnmove": "statuspanel",
    "btnstop": "statuspanel",
    "btnnewboat": "statuspanel",
    "btnnewtank": "statuspanel",
    "menu": "root",
    "btncancel": "menu",
    "btnexit": "menu",
}

_C_INTEGER = re.compile(r"[+-]?(0[xX][0-9a-fA-F]+|0[0-7]*|[1-9][0-9]*)")


def c_integer(word):
    """An integer in C's notation (0x hex, leading 0 octal), as the game reads it."""
    match = _C_INTEGER.match(word)
    if not match:
        return 0
    text = match.group(0)
    sign = -1 if text.startswith("-") else 1
    digits = text.lstrip("+-")
    if digits[:2].lower() == "0x":
        return sign * int(digits[2:], 16)
    if digits.startswith("0"):
        return sign * int(digits, 8)
    return sign * int(digits)


def _quoted(text):
    match = re.search(r'"([^"]*)"', text)
    return match.group(1) if match else None


class KeyedFile:
    """A keyed text file: a title line, [sections], "key = value" lines."""

    def __init__(self, path):
        with open(path, encoding="latin-1") as stream:
            self.lines = stream.read().split("\n")[1:]

    def _key_line(self, key, section):
        inside = section is None
        for number, line in enumerate(self.lines):
            words = line.split()
            if not words or words[0].startswith("#"):
                continue
            if words[0].startswith("["):
                if section is not None:
                    inside = words[0] == "[%s]" % section
                continue
            if inside and words[0] == key and len(words) > 1 and words[1] == "=":
                return number
        return None

    def rest(self, key, section=None):
        """The text after "=" on the key's first line, or None."""
        number = self._key_line(key, section)
        if number is None:
            return None
        return self.lines[number].split("=", 1)[1]

    def words_after(self, key, section=None):
        """The words after "=", running on over the following lines."""
        number = self._key_line(key, section)
        if number is None:
            return []
        words = self.lines[number].split("=", 1)[1].split()
        for line in self.lines[number + 1:]:
            words += line.split()
        return words

    def integer(self, key, section=None):
        rest = self.rest(key, section)
        return None if rest is None or not rest.split() else c_integer(rest.split()[0])

    def real(self, key):
        rest = self.rest(key)
        return float(re.match(r"\s*([-+0-9.eE]+)", rest).group(1))

    def quoted(self, key, section=None):
        rest = self.rest(key, section)
        return None if rest is None else _quoted(rest)

    def reals(self, key, count):
        # The first word is the opening bracket, whatever it is.
        return [float(word) for word in self.words_after(key)[1:count + 1]]


class Window:
    def __init__(self, name, x, y, w, h, visible):
        self.name, self.x, self.y, self.w, self.h, self.visible = name, x, y, w, h, visible
        self.abs_x, self.abs_y = x, y

    def centre(self):
        return self.abs_x + self.w // 2, self.abs_y + self.h // 2

    def rect(self):
        return self.abs_x, self.abs_y, self.w, self.h


class Layout:
    """The windows of data/windows.dat at their absolute screen positions."""

    def __init__(self, data_dir):
        keyed = KeyedFile(os.path.join(data_dir, "windows.dat"))
        self.windows = {}
        for name, parent in WINDOW_PARENTS.items():
            values = [keyed.integer(key, name) for key in ("x", "y", "w", "h", "visible")]
            if None in values:
                raise ValueError("window %s is incomplete in windows.dat" % name)
            window = Window(name, *values[:4], values[4] != 0)
            if parent is not None:
                window.abs_x += self.windows[parent].abs_x
                window.abs_y += self.windows[parent].abs_y
            self.windows[name] = window

    def __getitem__(self, name):
        return self.windows[name]

    def shown(self, name):
        """Whether the window and all its ancestors are visible."""
        while name is not None:
            if name != "root" and not self.windows[name].visible:
                return False
            name = WINDOW_PARENTS[name]
        return True

    def covers_playfield(self, rect):
        """Whether a window drawn after the playfield overlaps rect at start."""
        for name in ("statuspanel", "menu") + tuple(n for n, p in WINDOW_PARENTS.items()
                                                    if p in ("statuspanel", "menu")):
            if self.shown(name) and _overlap(self.windows[name].rect(), rect):
                return True
        return False


def _overlap(a, b):
    return a[0] < b[0] + b[2] and b[0] < a[0] + a[2] and a[1] < b[1] + b[3] and b[1] < a[1] + a[3]


class UnitType:
    def __init__(self, path):
        keyed = KeyedFile(path)
        self.type_id = keyed.integer("typeid")
        self.max_health = keyed.integer("maxhealth")
        self.attack_range = keyed.real("attackrange")
        self.name = keyed.quoted("name")
        self.terrain_cost = keyed.reals("terraincost", 16)
        self.action_buttons = [c_integer(word) for word in keyed.words_after("actionbuttons")[1:9]]

    def can_enter(self, terrain):
        return 0 <= terrain < len(self.terrain_cost) and self.terrain_cost[terrain] != IMPASSABLE

    def pixels_per_frame(self, terrain):
        return int(1.0 / self.terrain_cost[terrain])


def unit_types(run_dir):
    """The unit types by type index, from data/world.dat."""
    world = KeyedFile(os.path.join(run_dir, "data", "world.dat"))
    count = world.integer("unittypecount", "unittypes")
    names = [_quoted(line) for line in world.lines if line.split()[:2] == ["unittype", "="]]
    types = {}
    for name in names[:count]:
        unit_type = UnitType(os.path.join(run_dir, name))
        types[unit_type.type_id] = unit_type
    return types


def _bitmap_width(path):
    with open(path, "rb") as bitmap:
        header = bitmap.read(26)
    return struct.unpack_from("<i", header, 18)[0]


class GameMap:
    """The tiles and terrain classes of data/map.gem."""

    def __init__(self, run_dir):
        data_dir = os.path.join(run_dir, "data")
        with open(os.path.join(data_dir, "map.gem"), encoding="latin-1") as stream:
            stream.readline()
            numbers = [c_integer(word) for word in stream.read().split()]
        self.width, self.height = numbers[0], numbers[1]
        records = numbers[2:2 + 4 * self.width * self.height]
        self.tiles = records[1::4]
        per_row = _bitmap_width(os.path.join(data_dir, "palette.bmp")) // TILE
        self.terrains = [int(tile / per_row) for tile in self.tiles]

    def inside(self, x, y):
        return 0 <= x < self.width and 0 <= y < self.height

    def tile(self, x, y):
        return self.tiles[y * self.width + x]

    def terrain(self, x, y):
        return self.terrains[y * self.width + x]

    def reachable(self, unit_type, start):
        """Tiles the type can walk to from start, by straight steps only (a
        subset of what the game's eight-way search reaches), with the number
        of steps."""
        steps = {start: 0}
        queue = deque([start])
        while queue:
            x, y = queue.popleft()
            for nx, ny in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)):
                if (self.inside(nx, ny) and (nx, ny) not in steps
                        and unit_type.can_enter(self.terrain(nx, ny))):
                    steps[(nx, ny)] = steps[(x, y)] + 1
                    queue.append((nx, ny))
        return steps
