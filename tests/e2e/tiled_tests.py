"""The map converter with the real Tiled: our export opened and saved again
by Tiled (as JSON, back as XML, with the tileset embedded, and in every
layer encoding Tiled writes) imports to identical cells; Tiled's saves
broken afterwards give their exact errors; and Tiled's own renderer draws
our export pixel for pixel as dunmarch-map render does.

Run as the other end-to-end modules are (see harness.main); dunmarch-map is
the program beside the game. Tiled runs headless (QT_QPA_PLATFORM=offscreen);
without it the cases are skipped (status 77), or fail with CI set.
"""

import base64
import gzip
import json
import os
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree
import zlib

import harness
from gamedata import c_integer
from harness import TestFailure, check

TIMEOUT_SECONDS = 30
WANG_DUMP = os.path.join(os.path.dirname(os.path.abspath(__file__)), "tiled_wang_dump.js")
VALUES_MAP = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools", "maps", "values.gem")
# A mission on a map of land and water that uses every key of the mission file.
MISSION_MAP = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools", "missions", "ford.gem")
MISSION_FILE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools", "missions", "ford.mission")
# Tiled's layer formats: (encoding, compression) as it writes them in XML,
# None for the deprecated one <tile> element a cell.
ENCODINGS = [("csv", None), ("base64", None), ("base64", "zlib"), ("base64", "gzip"), ("base64", "zstd"),
             (None, None)]


def run(*args, **kwargs):
    done = subprocess.run(list(args), capture_output=True, timeout=TIMEOUT_SECONDS, **kwargs)
    check(done.returncode == 0, "%s failed (%d): %s%s" % (" ".join(args), done.returncode,
                                                          done.stdout.decode(errors="replace"),
                                                          done.stderr.decode(errors="replace")))
    return done.stdout


def tiled_env(folder):
    """The environment for Tiled, headless, its settings kept in folder."""
    return dict(os.environ, QT_QPA_PLATFORM="offscreen", XDG_CONFIG_HOME=folder, XDG_RUNTIME_DIR=folder)


def map_cells(path):
    """Title, size and the four values of every cell, as the game reads them."""
    with open(path, encoding="latin-1") as stream:
        title = stream.readline().rstrip("\n")
        numbers = [c_integer(word) for word in stream.read().split()]
    width, height = numbers[0], numbers[1]
    return title, width, height, numbers[2:2 + 4 * width * height]


class Workbench:
    """A game folder with the built data (and a map of our choosing), a
    folder for the Tiled files, and the tools."""

    def __init__(self, options, map_file):
        self.options = options
        self.root = tempfile.mkdtemp(prefix="dunmarch-tiled-")
        self.data = os.path.join(self.root, "game", "data")
        shutil.copytree(os.path.join(options.run_dir, "data"), self.data)
        if map_file:
            shutil.copyfile(map_file, os.path.join(self.data, "map.gem"))
        self.work = os.path.join(self.root, "tiled")
        os.mkdir(self.work)
        self.env = tiled_env(self.root)
        self.original = map_cells(os.path.join(self.data, "map.gem"))

    def path(self, name):
        return os.path.join(self.work, name)

    def tiled(self, *args):
        run("tiled", *args, env=self.env)

    def map_tool(self, *args):
        return run(os.path.join(os.path.dirname(self.options.game), "dunmarch-map"), *args)

    def export(self):
        self.map_tool("export", self.data, self.path("map.tmx"))
        return self.path("map.tmx")

    def check_imports_identical(self, tiled_file):
        gem = self.path(os.path.basename(tiled_file) + ".gem")
        printed = self.map_tool("import", tiled_file, self.data, "--out", gem)
        check(printed == b"", "the data checker found %r in the import of %s" % (printed, tiled_file))
        imported = map_cells(gem)
        check(imported[:3] == self.original[:3], "%s: title or size %r, expected %r" %
              (tiled_file, imported[:3], self.original[:3]))
        if imported[3] != self.original[3]:
            first = next(i for i, (a, b) in enumerate(zip(imported[3], self.original[3])) if a != b)
            raise TestFailure("%s: cell %d value %d is %d, expected %d" % (
                tiled_file, first // 4, first % 4, imported[3][first], self.original[3][first]))

    def close(self):
        shutil.rmtree(self.root, ignore_errors=True)


def layer_data(tmx):
    """The <data> element of the one tile layer of a TMX file."""
    return ElementTree.parse(tmx).getroot().find("layer/data")


def gids_of(tmx):
    data = layer_data(tmx)
    check(data.get("encoding") == "csv", "our export is not CSV")
    return [int(word) for word in data.text.replace(",", " ").split()]


def encode(gids, encoding, compression, zstd_file):
    """The <data> element's attributes and text for gids."""
    raw = b"".join(gid.to_bytes(4, "little") for gid in gids)
    if encoding == "csv":
        return {"encoding": "csv"}, ",".join(str(gid) for gid in gids)
    if encoding is None:
        return {}, None
    if compression == "zlib":
        raw = zlib.compress(raw)
    elif compression == "gzip":
        raw = gzip.compress(raw)
    elif compression == "zstd":
        with open(zstd_file, "wb") as stream:
            stream.write(raw)
        raw = run("zstd", "-q", "-c", zstd_file)
    attributes = {"encoding": "base64"}
    if compression:
        attributes["compression"] = compression
    return attributes, base64.b64encode(raw).decode()


def write_encoded(source_tmx, target_tmx, encoding, compression, zstd_file):
    """Our export with its layer data in another of Tiled's formats."""
    tree = ElementTree.parse(source_tmx)
    data = tree.getroot().find("layer/data")
    gids = [int(word) for word in data.text.replace(",", " ").split()]
    attributes, text = encode(gids, encoding, compression, zstd_file)
    data.attrib.clear()
    data.attrib.update(attributes)
    data.text = text
    if text is None:
        for gid in gids:
            ElementTree.SubElement(data, "tile", {"gid": str(gid)})
    tree.write(target_tmx, encoding="UTF-8", xml_declaration=True)


def round_trip(options, map_file):
    bench = Workbench(options, map_file)
    try:
        tmx = bench.export()
        # Tiled's JSON, then back to XML from it, and with the tileset embedded.
        bench.tiled("--export-map", "json", tmx, bench.path("map.tmj"))
        bench.check_imports_identical(bench.path("map.tmj"))
        bench.tiled("--export-map", "tmx", bench.path("map.tmj"), bench.path("back.tmx"))
        bench.check_imports_identical(bench.path("back.tmx"))
        bench.tiled("--embed-tilesets", "--export-map", "json", tmx, bench.path("embedded.json"))
        with open(bench.path("embedded.json")) as stream:
            check("image" in json.load(stream)["tilesets"][0], "Tiled did not embed the tileset")
        bench.check_imports_identical(bench.path("embedded.json"))
        # Tiled saves a map in the layer format it was read in: each format
        # is handed to it once and saved again, as XML and as JSON.
        for encoding, compression in ENCODINGS:
            name = "%s-%s" % (encoding or "xml", compression or "plain")
            given = bench.path("given-%s.tmx" % name)
            write_encoded(tmx, given, encoding, compression, bench.path("gids.raw"))
            saved = bench.path("saved-%s.tmx" % name)
            bench.tiled("--export-map", "tmx", given, saved)
            data = layer_data(saved)
            check((data.get("encoding"), data.get("compression")) == (encoding, compression),
                  "Tiled saved %s as %r" % (name, data.attrib))
            bench.check_imports_identical(saved)
            saved_json = bench.path("saved-%s.tmj" % name)
            bench.tiled("--export-map", "json", saved, saved_json)
            with open(saved_json) as stream:
                layer = json.load(stream)["layers"][0]
            check(layer.get("encoding", "csv") == (encoding or "csv") and
                  layer.get("compression", "") == (compression or ""),
                  "Tiled's JSON of %s has %r" % (name, {k: layer.get(k) for k in ("encoding", "compression")}))
            bench.check_imports_identical(saved_json)
    finally:
        bench.close()


def check_refused(bench, tiled_file, error):
    """The import of tiled_file fails with exactly error and writes nothing."""
    gem = bench.path("refused.gem")
    done = subprocess.run([os.path.join(os.path.dirname(bench.options.game), "dunmarch-map"), "import", tiled_file,
                           bench.data, "--out", gem], capture_output=True, timeout=TIMEOUT_SECONDS)
    check(done.returncode == 1, "%s: status %d, expected 1" % (tiled_file, done.returncode))
    check(done.stderr.decode() == error, "%s: printed %r, expected %r" % (tiled_file, done.stderr.decode(), error))
    check(not os.path.exists(gem), "%s: a map was written" % tiled_file)


def rgb_bytes(png):
    """Width, height and the RGB bytes of a PNG, through ImageMagick."""
    size = run("identify", "-format", "%w %h", png).split()
    return int(size[0]), int(size[1]), run("convert", png, "-alpha", "off", "-depth", "8", "rgb:-")


def tiled_draws_as_render(options, map_file):
    bench = Workbench(options, map_file)
    try:
        tmx = bench.export()
        run("tmxrasterizer", tmx, bench.path("tiled.png"), env=bench.env)
        bench.map_tool("render", bench.data, bench.path("render.png"))
        theirs = rgb_bytes(bench.path("tiled.png"))
        ours = rgb_bytes(bench.path("render.png"))
        _, width, height, _ = bench.original
        check(ours[:2] == (width * 32, height * 32), "render drew %r for a %d x %d map" % (ours[:2], width, height))
        check(theirs[:2] == ours[:2], "tmxrasterizer drew %r, render %r" % (theirs[:2], ours[:2]))
        if theirs[2] != ours[2]:
            first = next(i for i in range(len(ours[2])) if ours[2][i] != theirs[2][i]) // 3
            raise TestFailure("the pictures differ first at pixel (%d, %d)" % (first % ours[0], first // ours[0]))
    finally:
        bench.close()


def declared_wang_set(tsx):
    """Name, colour count and every tile's eight values of the tileset's one
    Wang set, as the file declares them."""
    wang_set = ElementTree.parse(tsx).getroot().find("wangsets/wangset")
    check(wang_set is not None, "%s has no Wang set" % tsx)
    tiles = {int(tile.get("tileid")): [int(value) for value in tile.get("wangid").split(",")]
             for tile in wang_set.findall("wangtile")}
    return wang_set.get("name"), len(wang_set.findall("wangcolor")), tiles


def with_tiled(case):
    """Marks a case that runs Tiled but no X server."""
    def run_case(options):
        harness.require_tools("tiled", "tmxrasterizer")
        case(options)
    run_case.__name__ = case.__name__
    return harness.without_x(run_case)


@with_tiled
def tiled_saves_broken_after_it_give_their_errors(options):
    bench = Workbench(options, VALUES_MAP)
    try:
        tmx = bench.export()
        bench.tiled("--export-map", "json", tmx, bench.path("map.tmj"))
        with open(bench.path("map.tmj")) as stream:
            text = stream.read()
        cut = bench.path("cut.tmj")
        with open(cut, "w") as stream:
            stream.write(text[:len(text) // 2])
        check_refused(bench, cut, "%s:%d: error: is damaged or truncated JSON\n" % (cut, text[:len(text) // 2].count("\n") + 1))

        # A flipped tile: Tiled's flag for a horizontal flip on cell (2, 1).
        saved = json.loads(text)
        layer = saved["layers"][0]
        layer["data"][8 + 2] |= 0x80000000
        flipped = bench.path("flipped.tmj")
        with open(flipped, "w") as stream:
            json.dump(saved, stream)
        check_refused(bench, flipped, "%s:0: error: layer \"tiles\", cell (2, 1): the tile is flipped or rotated, "
                      "but the game draws tiles only as the sheet holds them\n" % flipped)

        # Tiled's zlib save with the end of its block lost.
        given = bench.path("given.tmx")
        write_encoded(tmx, given, "base64", "zlib", bench.path("gids.raw"))
        bench.tiled("--export-map", "tmx", given, bench.path("zlib.tmx"))
        tree = ElementTree.parse(bench.path("zlib.tmx"))
        data = tree.getroot().find("layer/data")
        data.text = data.text.strip()[:-8]
        data.text += "=" * (-len(data.text) % 4)
        tree.write(bench.path("short.tmx"), encoding="UTF-8", xml_declaration=True)
        check_refused(bench, bench.path("short.tmx"), "%s:0: error: layer \"tiles\": the zlib-compressed data is "
                      "damaged or truncated\n" % bench.path("short.tmx"))
    finally:
        bench.close()


@with_tiled
def default_map_round_trips_through_tiled(options):
    round_trip(options, None)


@with_tiled
def map_of_values_round_trips_through_tiled(options):
    round_trip(options, VALUES_MAP)


@with_tiled
def tiled_draws_the_default_map_as_render_does(options):
    tiled_draws_as_render(options, None)


@with_tiled
def tiled_draws_the_map_of_values_as_render_does(options):
    tiled_draws_as_render(options, VALUES_MAP)


@with_tiled
def tiled_reads_the_terrain_brush_as_exported(options):
    """Tiled's own reading of the exported corner set, written out by a
    tileset format of a Tiled extension, is the set the tileset declares."""
    bench = Workbench(options, None)
    try:
        bench.export()
        extensions = os.path.join(bench.root, "tiled", "extensions")
        os.makedirs(extensions)
        shutil.copy(WANG_DUMP, extensions)
        dump = bench.path("wang.json")
        bench.tiled("--export-tileset", "wangdump", bench.path("map.tsx"), dump)
        with open(dump) as stream:
            read = json.load(stream)
        name, colours, tiles = declared_wang_set(bench.path("map.tsx"))
        check(len(read) == 1, "Tiled read %d Wang sets" % len(read))
        # Tiled's type 0 is a corner set.
        check((read[0]["name"], read[0]["type"], read[0]["colors"]) == (name, 0, colours),
              "Tiled read the set as %r" % ({k: read[0][k] for k in ("name", "type", "colors")},))
        read_tiles = {int(tile): values for tile, values in read[0]["tiles"].items()}
        check(len(tiles) > colours * 14, "only %d tiles in the set" % len(tiles))
        if read_tiles != tiles:
            first = next(t for t in sorted(set(tiles) | set(read_tiles)) if tiles.get(t) != read_tiles.get(t))
            raise TestFailure("tile %d: declared %r, Tiled read %r" % (first, tiles.get(first), read_tiles.get(first)))
    finally:
        bench.close()


def mission_text(path):
    """A mission file without its title line, which names the file it came from."""
    with open(path, encoding="latin-1") as stream:
        return stream.read().split("\n", 1)[1]


@with_tiled
def mission_round_trips_through_tiled(options):
    """A mission exported, saved again by Tiled as JSON, back as XML and with
    its tilesets embedded, imports to the same map and the same mission
    file as our own export does, and Tiled keeps every unit object."""
    bench = Workbench(options, MISSION_MAP)
    try:
        shutil.copyfile(MISSION_FILE, os.path.join(bench.data, "mission.dat"))
        tmx = bench.export()
        check(os.path.exists(bench.path("map-units.tsx")) and os.path.exists(bench.path("map-units.png")),
              "the export wrote no unit tileset")
        bench.check_imports_identical(tmx)
        expected = mission_text(bench.path("map.tmx.mission"))
        check("[unit2]" in expected and "[area0]" in expected and "production = [ 7 0 1 70 1 ]" in expected,
              "our own import lost the mission: %r" % expected)
        bench.tiled("--export-map", "json", tmx, bench.path("map.tmj"))
        bench.tiled("--export-map", "tmx", bench.path("map.tmj"), bench.path("back.tmx"))
        bench.tiled("--embed-tilesets", "--export-map", "json", tmx, bench.path("embedded.json"))
        with open(bench.path("map.tmj")) as stream:
            layers = {layer["name"]: layer for layer in json.load(stream)["layers"]}
        units = layers["units"]["objects"]
        check([unit.get("type") for unit in units] == ["Tank", "Boat", "Tank"] and all(unit.get("gid") for unit in units),
              "Tiled saved the units as %r" % units)
        for saved in ("map.tmj", "back.tmx", "embedded.json"):
            bench.check_imports_identical(bench.path(saved))
            got = mission_text(bench.path(saved + ".mission"))
            check(got == expected, "%s imports to the mission\n%s\nexpected\n%s" % (saved, got, expected))
    finally:
        bench.close()


CASES = [
    tiled_saves_broken_after_it_give_their_errors,
    default_map_round_trips_through_tiled,
    map_of_values_round_trips_through_tiled,
    tiled_draws_the_default_map_as_render_does,
    tiled_draws_the_map_of_values_as_render_does,
    tiled_reads_the_terrain_brush_as_exported,
    mission_round_trips_through_tiled,
]

if __name__ == "__main__":
    sys.exit(harness.main(CASES))
