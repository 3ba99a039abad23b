"""End-to-end tests of the tools' command lines as a modder types them: the
data checker, the map converter and the replay player run from a working
folder of their own with relative paths, and the map converter's pictures
of maps too large to draw at full size."""

import filecmp
import os
import shutil
import subprocess
import sys
import tempfile
import zlib

import harness
import replay_tests
from harness import check

GOLDEN_JAM = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "replays", "jam.replay")

# Where a modder stands (below the scratch root) and how the data folder is
# written from there: the README's spellings, a folder above, a space.
RELATIVE_FOLDERS = [
    ("work", "mymod/data"),
    ("work", "./mymod/data"),
    ("work", "mymod/data/"),
    ("work", "../elsewhere/data"),
    ("work", "my mod/data"),
    ("work/mymod", "data"),
]


def tool(options, name):
    return options.replay if name == "dunmarch-replay" else os.path.join(os.path.dirname(options.game), name)


def run_tool(options, name, *args, cwd):
    done = subprocess.run([tool(options, name), *args], cwd=cwd, capture_output=True, text=True,
                          timeout=harness.WAIT_SECONDS * 2)
    return done.returncode, done.stdout + done.stderr


def copy_data(options, folder):
    """The built data's files (not its maps/) as the data folder folder, as
    they read without the keys added since the golden replays were made, so
    that the golden jam replay plays on them."""
    os.makedirs(folder)
    source = os.path.join(options.run_dir, replay_tests.CLASSIC_FOLDER, "data")
    for name in os.listdir(source):
        if os.path.isfile(os.path.join(source, name)):
            shutil.copy(os.path.join(source, name), folder)


def tank_spawn_flooded(tmx, flooded):
    """tmx with deep water on the tank's creation tile (5, 5), as flooded."""
    with open(tmx) as stream:
        text = stream.read()
    start = text.index('<data encoding="csv">\n') + len('<data encoding="csv">\n')
    rows = text[start:].split("\n")
    cells = rows[5].split(",")
    cells[5] = "757"
    rows[5] = ",".join(cells)
    with open(flooded, "w") as stream:
        stream.write(text[:start] + "\n".join(rows))


@harness.without_x
def relative_paths_mean_what_they_mean_where_a_tool_is_started(options):
    root = tempfile.mkdtemp(prefix="dunmarch-paths-")
    try:
        for name in ("work/mymod/data", "elsewhere/data", "work/my mod/data"):
            copy_data(options, os.path.join(root, name))
        shutil.copy(GOLDEN_JAM, os.path.join(root, "work", "jam replay"))
        original = os.path.join(options.run_dir, "data", "map.gem")
        for where, folder in RELATIVE_FOLDERS:
            cwd = os.path.join(root, where)
            data = os.path.normpath(os.path.join(cwd, folder))
            case = "from %s, %r" % (where, folder)

            status, said = run_tool(options, "dunmarch-check", folder, cwd=cwd)
            check((status, said) == (0, ""), "%s: dunmarch-check: %d %r" % (case, status, said))

            status, said = run_tool(options, "dunmarch-map", "export", folder, "my map.tmx", cwd=cwd)
            check((status, said) == (0, ""), "%s: export: %d %r" % (case, status, said))
            check(os.path.isfile(os.path.join(cwd, "my map.tsx")), "%s: no tileset beside the map" % case)

            os.remove(os.path.join(data, "map.gem"))
            status, said = run_tool(options, "dunmarch-map", "import", "my map.tmx", folder, cwd=cwd)
            check((status, said) == (0, ""), "%s: import: %d %r" % (case, status, said))
            check(filecmp.cmp(os.path.join(data, "map.gem"), original, shallow=False),
                  "%s: the imported map is not the exported one" % case)

            status, said = run_tool(options, "dunmarch-map", "import", "./my map.tmx", folder, "--out", "copy.gem",
                                    cwd=cwd)
            check((status, said) == (0, ""), "%s: import --out: %d %r" % (case, status, said))
            check(filecmp.cmp(os.path.join(cwd, "copy.gem"), original, shallow=False),
                  "%s: --out did not write copy.gem where the tool was started" % case)

            # Checker errors in what was written: status 3, naming the file
            # where it lies.
            tank_spawn_flooded(os.path.join(cwd, "my map.tmx"), os.path.join(cwd, "flooded.tmx"))
            status, said = run_tool(options, "dunmarch-map", "import", "flooded.tmx", folder, "--out", "flooded.gem",
                                    cwd=cwd)
            flooded = os.path.join(cwd, "flooded.gem")
            check(status == 3 and said.startswith(flooded + ":8: error: the tile (5, 5) of the button"),
                  "%s: import with checker errors: %d %r" % (case, status, said))

            status, said = run_tool(options, "dunmarch-map", "render", folder, "map.png", cwd=cwd)
            check((status, said) == (0, ""), "%s: render: %d %r" % (case, status, said))
            check(os.path.getsize(os.path.join(cwd, "map.png")) > 0, "%s: no picture" % case)

            game = os.path.dirname(data)
            replay = os.path.relpath(os.path.join(root, "work", "jam replay"), game)
            status, said = run_tool(options, "dunmarch-replay", "--headless", replay, cwd=game)
            check(status == 0, "%s: dunmarch-replay %s: %d %r" % (case, replay, status, said))
            for name in ("my map.tmx", "my map.tsx", "copy.gem", "flooded.tmx", "flooded.gem", "map.png"):
                os.remove(os.path.join(cwd, name))

        # Where there is no data/, the replay player says so and where it looked.
        status, said = run_tool(options, "dunmarch-replay", "--headless", "jam replay", cwd=os.path.join(root, "work"))
        looked = os.path.join(root, "work", "data", "windows.dat")
        check(status == 2 and "data/windows.dat cannot be read (looked for it at %s)" % looked in said
              and "differs" not in said, "no data/: %d %r" % (status, said))
    finally:
        shutil.rmtree(root, ignore_errors=True)


def png_rgb(path):
    """Width, height and rows of RGB triples of a PNG that CImage wrote."""
    with open(path, "rb") as stream:
        data = stream.read()
    at, packed, width, height = 8, b"", 0, 0
    while at < len(data):
        length = int.from_bytes(data[at:at + 4], "big")
        kind, body = data[at + 4:at + 8], data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height = int.from_bytes(body[:4], "big"), int.from_bytes(body[4:8], "big")
        elif kind == b"IDAT":
            packed += body
        at += 12 + length
    raw = zlib.decompress(packed)
    stride = 1 + 3 * width
    check(all(raw[row * stride] == 0 for row in range(height)), "%s: a row with a filter" % path)
    return width, height, [raw[row * stride + 1:(row + 1) * stride] for row in range(height)]


@harness.without_x
def render_draws_large_maps_at_the_cell_size_that_fits(options):
    root = tempfile.mkdtemp(prefix="dunmarch-render-")
    try:
        data = os.path.join(root, "data")
        copy_data(options, data)
        # 300 cells across: wider than one strip of drawn cells, and too
        # wide for 32 pixels a cell within 8192.
        width, height = 300, 2
        with open(os.path.join(data, "map.gem"), "w") as stream:
            stream.write("wide\n%d %d\n" % (width, height))
            for cell in range(width * height):
                stream.write("0 %d 0 0\n" % ((cell * 37) % 1638))
        for cell, size in ((None, 27), ("32", 32), ("16", 16)):
            args = ["render", data, os.path.join(root, "%s.png" % size)] + (["--cell", cell] if cell else [])
            status, said = run_tool(options, "dunmarch-map", *args, cwd=root)
            check((status, said) == (0, ""), "--cell %s: %d %r" % (cell, status, said))
            drawn = png_rgb(os.path.join(root, "%s.png" % size))
            check(drawn[:2] == (width * size, height * size), "--cell %s drew %r" % (cell, drawn[:2]))
        _, _, full = png_rgb(os.path.join(root, "32.png"))
        _, _, half = png_rgb(os.path.join(root, "16.png"))
        # Each pixel of the half-size picture is the rounded mean of the four
        # under it, on both sides of the strips' seam (cell 256).
        for x in list(range(250 * 16, 262 * 16)) + [0, width * 16 - 1]:
            for y in (0, 17, 31):
                for channel in range(3):
                    block = [full[2 * y + dy][3 * (2 * x + dx) + channel] for dy in (0, 1) for dx in (0, 1)]
                    check(half[y][3 * x + channel] == (sum(block) + 2) // 4,
                          "pixel (%d, %d) is not the mean of the full-size picture's" % (x, y))
        for cell in ("0", "33", "x", "1.5"):
            status, said = run_tool(options, "dunmarch-map", "render", data, "bad.png", "--cell", cell, cwd=root)
            check(status == 2 and "--cell takes a whole number of pixels from 1 to 32" in said,
                  "--cell %s: %d %r" % (cell, status, said))
        status, said = run_tool(options, "dunmarch-map", "export", data, "x.tmx", "--cell", "8", cwd=root)
        check(status == 2 and "--cell belongs to render" in said, "export --cell: %d %r" % (status, said))
        check(not os.path.exists(os.path.join(root, "bad.png")), "a refused command line wrote a picture")
    finally:
        shutil.rmtree(root, ignore_errors=True)


CASES = [
    relative_paths_mean_what_they_mean_where_a_tool_is_started,
    render_draws_large_maps_at_the_cell_size_that_fits,
]

if __name__ == "__main__":
    sys.exit(harness.main(CASES))
