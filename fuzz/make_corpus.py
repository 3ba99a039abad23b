#!/usr/bin/env python3
"""Seed corpora for the fuzz targets, made from the default data.

usage: make_corpus.py DATA_DIR OUT_DIR [BMP_SUITE_DIR [MAP_TOOL]]

Writes OUT_DIR/<target>/ for every target, in each target's input format
(see the comment at the top of each *_fuzz.cpp). The BMP suite, when given
and present, adds seeds to the bitmap target; its files stay outside the
repository. With the map tool (dunmarch-map) the Tiled readers' seeds are
its export of a small map and of the default one as the real Tiled saves
them (headless) in each layer encoding, when Tiled is installed.
"""
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))
import tiled_tests  # noqa: E402


def read(path):
    with open(path, "rb") as f:
        return f.read()


def write(folder, name, data):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def sections(text):
    return re.findall(r"^\[([^\]\s]+)\]", text, re.M)


def keyed_text_seeds(data, out):
    windows = read(os.path.join(data, "windows.dat"))
    script = []
    for name in sections(windows.decode("latin-1")):
        for key in ("x", "y", "w", "h", "visible", "framecount"):
            script += ["S1 " + name, "I0 " + key]
        script += ["S1 " + name, "Q0 palette 1024"]
    write(out, "windows", ("\n".join(script) + "\n").encode() + b"\0" + windows)

    world = read(os.path.join(data, "world.dat"))
    script = ["S1 unittypes", "I0 unittypecount", "L0 unittype 1024", "E0 - 1024", "L0 unittype 1024",
              "E0 - 1024", "S1 cursors", "Q0 unitmarker 1024", "K0 unitmarker", "N0"]
    write(out, "world", ("\n".join(script) + "\n").encode() + b"\0" + world)

    unit_script = ["I1 typeid", "I1 maxhealth", "F1 speed", "F1 attackrange", "Q1 name 32", "Q1 palette 1024",
                   "Q1 infopal 1024", "f1 terraincost 16", "i1 actionbuttons 8", "L1 name 10", "E0 - 10"]
    for name in sorted(os.listdir(data)):
        if name.endswith(".dat") and name not in ("windows.dat", "world.dat"):
            write(out, name[:-4], ("\n".join(unit_script) + "\n").encode() + b"\0" + read(os.path.join(data, name)))

    write(out, "map", ("M0 -\n" * 24).encode() + b"\0" + read(os.path.join(data, "map.gem"))[:4096])
    example = b"#unit type\ntypeid = 010\nmaxhealth = 0x10\nspeed = -3\nname = \"Tank\" trailing\n" \
              b"bad =value\nterraincost = { 1 1 0.5 }\n[s]\nk = 1\n"
    write(out, "edges", b"I1 typeid\nI1 maxhealth\nF1 speed\nQ1 name 4\nK1 bad\nI0 k\nf1 terraincost 16\n"
                        b"S1 s\nI0 k\nK0 typeid\n\0" + example)


def tile_map_seeds(data, out):
    write(out, "default", read(os.path.join(data, "map.gem")))
    write(out, "example", b"plains test map\n3 2\n0 5 0 0   0 5 0 0   0 17 0 0\n0 5 0 0   0 40 0 0  0 41 0 0\n")
    write(out, "octal_hex", b"123 title with digits\n0x3 02\n0 010 0 0 0 0x1F 0 0 -1 -1 -1 -1\n0 181 0 0 0 500 0 0 0 7")


def windows_seeds(data, out):
    write(out, "default", read(os.path.join(data, "windows.dat")))


def world_defs_seeds(data, out):
    world = read(os.path.join(data, "world.dat"))
    write(out, "default_files", world)
    inputs = re.sub(rb'"data/([^"/]+\.dat)"', rb'"in/\1"', world)
    for name in re.findall(rb'"data/([^"/]+\.dat)"', world):
        inputs += b"\n=== " + name + b"\n" + read(os.path.join(data, name.decode()))
    write(out, "inline_types", inputs)


def bitmap_parameters(first, last, width, height, key):
    return struct.pack("<iiiiB", first, last, width, height, 1 if key else 0)


def sound_seeds(data, out):
    """Two of the shipped sounds (the shortest: every file has the same
    shape, and short inputs keep the runs quick), and the click as 8-bit
    and as stereo."""
    folder = os.path.join(data, "sounds")
    names = [name for name in ("click.wav", "orderstop.wav") if os.path.exists(os.path.join(folder, name))]
    for name in names:
        write(out, name[:-4], read(os.path.join(folder, name)))
    if names:
        whole = read(os.path.join(folder, names[0]))
        samples = whole[44:]
        eight = bytes((struct.unpack_from("<h", samples, i)[0] >> 8) + 128 & 0xFF for i in range(0, len(samples), 2))
        write(out, "eight_bit", wav_bytes(1, 8, eight))
        write(out, "stereo", wav_bytes(2, 16, b"".join(samples[i:i + 2] * 2 for i in range(0, len(samples), 2))))


def wav_bytes(channels, bits, samples):
    rate = 44100
    block = channels * bits // 8
    return (b"RIFF" + struct.pack("<I", 36 + len(samples)) + b"WAVEfmt " +
            struct.pack("<IHHIIHH", 16, 1, channels, rate, rate * block, block, bits) +
            b"data" + struct.pack("<I", len(samples)) + samples)


def bitmap_seeds(data, suite, out):
    uses = {
        "palette.bmp": (0, 1637, 32, 32, False),
        "minipalette.bmp": (0, 1637, 4, 4, False),
        "tank.bmp": (0, 7, 32, 32, True),
        "boat.bmp": (0, 7, 32, 32, True),
        "tankinfo.bmp": (0, -1, 128, 128, False),
        "unitmarker.bmp": (0, -1, 32, 32, True),
        "btnnewtank.bmp": (0, 1, 72, 32, False),
        "font.bmp": (0, 0, 1, 1, False),
    }
    for name, use in uses.items():
        path = os.path.join(data, name)
        if os.path.exists(path):
            write(out, name[:-4], bitmap_parameters(*use) + read(path))
    if suite and os.path.isdir(suite):
        for folder, _, files in sorted(os.walk(suite)):
            for name in sorted(files):
                if name.endswith(".bmp"):
                    bitmap = read(os.path.join(folder, name))
                    group = os.path.basename(folder)
                    write(out, "suite_%s_%s_sprites" % (group, name[:-4]), bitmap_parameters(0, 7, 32, 32, True) + bitmap)
                    write(out, "suite_%s_%s_every" % (group, name[:-4]), bitmap_parameters(0, -1, 8, 8, False) + bitmap)


def play_seeds(data, out):
    windows = read(os.path.join(data, "windows.dat")).decode("latin-1")

    def key(section, name):
        body = re.search(r"^\[" + section + r"\]\n(.*?)(?=^\[|\Z)", windows, re.M | re.S)
        match = re.search(r"^" + name + r"\s*=\s*(-?\d+)", body.group(1), re.M) if body else None
        return int(match.group(1)) if match else 0

    def centre(window, parent):
        return (key(parent, "x") + key(window, "x") + key(window, "w") // 2,
                key(parent, "y") + key(window, "y") + key(window, "h") // 2)

    def record(kind, x, y):
        return struct.pack("<BHH", kind, x, y)

    def click(window, parent, button=1):
        return record(6 + 8 * button, *centre(window, parent))

    def tile(x, y, button=1):
        return record(7 + 8 * button, x, y)

    def game_key(index):  # 0 a, 1 m, 2 s, 3 up, 4 down, 5 left, 6 right, 7 F5, 8 F6, 9-12 1 2 3 9
        return record(5, index, 0) + record(5, index, 1)

    def box(x, y, w, h):  # from playfield tile (x, y) to the tile w columns and h rows on
        return record(7 + 8, x | w << 8, y | h << 8)

    control_down, control_up = record(5, 15, 0), record(5, 15, 1)

    idle = record(4, 15, 0)
    spawn = click("btnnewtank", "statuspanel") + click("btnnewboat", "statuspanel") + idle
    move = tile(5, 5) + game_key(1) + tile(9, 3) + idle * 4
    attack = click("btnnewtank", "statuspanel") + tile(5, 5, 3) + tile(5, 5) + game_key(0) + tile(9, 3) + idle * 3
    menu = click("btnshowmenu", "statuspanel") + idle + click("btncancel", "menu") + game_key(7) + game_key(8)
    scroll = record(5, 6, 0) + record(5, 4, 0) + idle + record(5, 6, 1) + record(5, 4, 1)
    write(out, "spawn_move", spawn + move)
    write(out, "attack", spawn + move + attack + game_key(2))
    write(out, "menu_scroll", spawn + menu + scroll + tile(16, 16) + tile(0, 0, 3))
    group = (box(4, 2, 6, 4) + control_down + game_key(11) + control_up + tile(1, 1, 3) + game_key(11)
             + game_key(1) + tile(12, 8) + idle * 4 + game_key(11) + game_key(2))
    write(out, "group_move", spawn + move + click("btnnewtank", "statuspanel") + group)


def mission_seeds(data, out):
    """The shipped missions, which the target reads and (on its own small
    map, where their units mostly do not fit) checks and refuses, and a
    small mission that fits that map and is played."""
    folder = os.path.join(data, "missions")
    for name in sorted(os.listdir(folder)) if os.path.isdir(folder) else []:
        if name.endswith(".mission"):
            write(out, name, read(os.path.join(folder, name)))
    write(out, "small.mission", b"""small
[mission]
title = "Small"
seed = 3
sidecount = 2
unitcount = 3
objectivecount = 1
[side0]
name = "Blue"
colour = [ 0 0 255 ]
reinforcements = [ 1 1 ]
[side1]
name = "Red"
colour = [ 255 0 0 ]
productioncount = 1
production = [ 8 1 0 30 2 ]
wave = [ 1 1 1 ]
pace = [ 20 20 20 ]
[unit0]
type = 0
tile = [ 1 1 ]
side = 0
[unit1]
type = 0
tile = [ 9 1 ]
side = 1
[unit2]
type = 1
tile = [ 12 0 ]
side = 1
[objective0]
kind = "destroy"
""")


def replay_seeds(out):
    """The golden replays, and a few made to end early or break."""
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "replays")
    golden = sorted(name for name in os.listdir(folder) if name.endswith(".replay"))
    for name in golden:
        write(out, name, read(os.path.join(folder, name)))
    groups = os.path.join(folder, "groups")
    for name in sorted(os.listdir(groups)) if os.path.isdir(groups) else []:
        if name.endswith(".replay"):
            write(out, "groups_" + name, read(os.path.join(groups, name)))
    if golden:
        text = read(os.path.join(folder, golden[0]))
        write(out, "cut-short", text[:len(text) * 2 // 3])
    write(out, "edited", b"dunmarch replay 1\nmap 4 4\ndata none data/a%20b.dat\n"
                         b"3 keydown 97 1\n4 other 17\n9 buttonup 65535 0 255\n9 end 00000000000000ff\n")


def tiled_seeds(map_tool, data, out):
    """Seeds named sheet.tmx's way: their tileset is sheet.tsx, which the
    targets write beside the input."""
    work = tempfile.mkdtemp(prefix="dunmarch-corpus-")
    env = tiled_tests.tiled_env(work)
    have_tiled = shutil.which("tiled") is not None
    try:
        for label, gem in (("small", tiled_tests.VALUES_MAP), ("default", os.path.join(data, "map.gem"))):
            game = os.path.join(work, label, "data")
            os.makedirs(game)
            shutil.copyfile(os.path.join(data, "palette.bmp"), os.path.join(game, "palette.bmp"))
            shutil.copyfile(gem, os.path.join(game, "map.gem"))
            tmx = os.path.join(work, "sheet.tmx")
            subprocess.run([map_tool, "export", game, tmx], check=True, capture_output=True)
            write(os.path.join(out, "tmx"), label + "_export", read(tmx))
            if not have_tiled:
                continue
            for encoding, compression in tiled_tests.ENCODINGS:
                name = "%s_%s_%s" % (label, encoding or "xml", compression or "plain")
                given = os.path.join(work, "given.tmx")
                tiled_tests.write_encoded(tmx, given, encoding, compression, os.path.join(work, "gids.raw"))
                saved, saved_json = os.path.join(work, "saved.tmx"), os.path.join(work, "saved.tmj")
                subprocess.run(["tiled", "--export-map", "tmx", given, saved], check=True, capture_output=True, env=env)
                subprocess.run(["tiled", "--export-map", "json", saved, saved_json], check=True, capture_output=True,
                               env=env)
                write(os.path.join(out, "tmx"), name, read(saved))
                write(os.path.join(out, "tmj"), name, read(saved_json))
            for kind, target in (("json", "tmj"), ("tmx", "tmx")):
                embedded = os.path.join(work, "embedded." + target)
                subprocess.run(["tiled", "--embed-tilesets", "--export-map", kind, tmx, embedded], check=True,
                               capture_output=True, env=env)
                write(os.path.join(out, target), label + "_embedded", read(embedded))
        tiled_mission_seeds(map_tool, data, work, env, have_tiled, out)
    finally:
        shutil.rmtree(work, ignore_errors=True)


def tiled_mission_seeds(map_tool, data, work, env, have_tiled, out):
    """The mission import's seeds: the test mission exported (its tiles from
    sheet-units.tsx, which the targets write too), as XML (first byte 0) and,
    saved by Tiled, as JSON (first byte 1); the XML also seeds the tmx target."""
    game = os.path.join(work, "mission", "data")
    shutil.copytree(data, game, ignore=shutil.ignore_patterns("maps", "missions"))
    missions = os.path.join(HERE, "..", "tests", "tools", "missions")
    for name in ("ford.gem", "ford.mission"):
        shutil.copyfile(os.path.join(missions, name), os.path.join(work, name))
    tmx = os.path.join(work, "sheet.tmx")
    subprocess.run([map_tool, "export", game, tmx, "--mission", os.path.join(work, "ford.mission")], check=True,
                   capture_output=True)
    write(os.path.join(out, "tiled_mission"), "ford_tmx", b"\0" + read(tmx))
    write(os.path.join(out, "tmx"), "ford_mission", read(tmx))
    if have_tiled:
        tmj = os.path.join(work, "sheet.tmj")
        subprocess.run(["tiled", "--export-map", "json", tmx, tmj], check=True, capture_output=True, env=env)
        write(os.path.join(out, "tiled_mission"), "ford_tmj", b"\1" + read(tmj))
        write(os.path.join(out, "tmj"), "ford_mission", read(tmj))


def mission_tiled_seeds(data, out):
    """The missions taken to Tiled and back: the shipped ones (beside their
    maps in the data's missions/) and the tests' mission, which uses every
    key."""
    folder = os.path.join(data, "missions")
    if os.path.isdir(folder):
        for name in sorted(os.listdir(folder)):
            if name.endswith(".mission"):
                write(out, name[:-8], read(os.path.join(folder, name)))
    write(out, "ford", read(os.path.join(HERE, "..", "tests", "tools", "missions", "ford.mission")))


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    data, out = sys.argv[1], sys.argv[2]
    suite = sys.argv[3] if len(sys.argv) > 3 else None
    map_tool = sys.argv[4] if len(sys.argv) > 4 else None
    keyed_text_seeds(data, os.path.join(out, "keyed_text"))
    tile_map_seeds(data, os.path.join(out, "tile_map"))
    windows_seeds(data, os.path.join(out, "windows"))
    world_defs_seeds(data, os.path.join(out, "world_defs"))
    bitmap_seeds(data, suite, os.path.join(out, "bitmap"))
    sound_seeds(data, os.path.join(out, "sound"))
    play_seeds(data, os.path.join(out, "play"))
    play_seeds(data, os.path.join(out, "play_mission"))
    mission_seeds(data, os.path.join(out, "mission"))
    replay_seeds(os.path.join(out, "replay"))
    mission_tiled_seeds(data, os.path.join(out, "mission_tiled"))
    if map_tool:
        tiled_seeds(map_tool, data, out)


if __name__ == "__main__":
    main()
