#!/usr/bin/env python3
"""Writes the browser page's template: shell.html with the controls table
taken from the README's "How to play" and the list of what the start
screen offers taken from the data folder, so that neither is written
twice.

usage: make_page.py SHELL README DATA_DIR OUT
"""
import html
import json
import os
import re
import sys

# The names the launcher takes for --map NAME; the page takes the same.
NAME = re.compile(r"^[A-Za-z0-9][A-Za-z0-9_-]*$")


def inline(text):
    """A line of the README's Markdown as HTML: its code spans and nothing else."""
    parts = text.split("`")
    return "".join(f"<code>{html.escape(part)}</code>" if i % 2 else html.escape(part)
                   for i, part in enumerate(parts))


def controls(readme):
    """The tables of the README's "How to play", each after its label line
    ("Mouse:", "Keys:"), as HTML."""
    lines = readme.split("\n")
    start = lines.index("## How to play") + 1
    end = next(i for i in range(start, len(lines)) if lines[i].startswith("## "))
    out = []
    label = None
    rows = []
    for line in lines[start:end] + [""]:
        if line.startswith("|"):
            cells = [cell.strip() for cell in line.strip().strip("|").split("|")]
            if not all(re.fullmatch(r"-+", cell) for cell in cells):
                rows.append(cells)
            continue
        if rows:
            head, *body = rows
            out.append(f"<table><caption>{inline(label or '')}</caption><thead><tr>"
                       + "".join(f"<th>{inline(cell)}</th>" for cell in head) + "</tr></thead><tbody>"
                       + "".join("<tr>" + "".join(f"<td>{inline(cell)}</td>" for cell in row) + "</tr>"
                                 for row in body)
                       + "</tbody></table>")
            rows = []
        if line.endswith(":") and line.strip():
            label = line[:-1]
    if not out:
        sys.exit("make_page.py: the README's \"How to play\" holds no table")
    return "\n".join(out)


def map_entry(name, path, data):
    """A map of the start screen: its name, the title line of its file and its size."""
    with open(path, encoding="latin-1") as file:
        title = file.readline().strip()
        size = file.readline().split()
    entry = {"kind": "map", "name": name, "title": title, "file": "/data/" + os.path.relpath(path, data)}
    if len(size) == 2 and all(value.isdigit() for value in size):
        entry["size"] = [int(size[0]), int(size[1])]
    return entry


# The difficulty key's values, as the game takes them, easiest first.
DIFFICULTIES = ["easy", "normal", "hard"]
# A key of a section with its value in double quotes.
QUOTED = re.compile(r'^([a-z]+) = "(.*)"$')


def mission_entry(name, path, data):
    """A mission of the start screen: its name, its title and briefing (the
    briefing's lines split where the game splits them, at "|"), its file
    and the map file beside it."""
    keys = {}
    section = None
    with open(path, encoding="latin-1") as file:
        for line in file:
            line = line.strip()
            if line.startswith("["):
                section = line
            elif section == "[mission]" and (quoted := QUOTED.match(line)):
                keys.setdefault(quoted.group(1), quoted.group(2))
    relative = "/data/" + os.path.relpath(path, data)
    return {"kind": "mission", "name": name, "title": keys.get("title", name),
            "briefing": keys["briefing"].split("|") if keys.get("briefing") else [],
            "file": relative, "map": relative[:-len(".mission")] + ".gem", "difficulties": DIFFICULTIES}


def entries(data):
    """What the start screen offers, the default map first: every map file of
    data/maps named as --map NAME takes it, then every mission of
    data/missions named as --mission NAME takes it, with its map beside it.
    An entry's kind says what it is."""
    found = [map_entry("default", os.path.join(data, "map.gem"), data)]
    maps = os.path.join(data, "maps")
    if os.path.isdir(maps):
        for file in sorted(os.listdir(maps)):
            name, extension = os.path.splitext(file)
            if extension == ".gem" and NAME.match(name) and name != "default":
                found.append(map_entry(name, os.path.join(maps, file), data))
    missions = os.path.join(data, "missions")
    if os.path.isdir(missions):
        for file in sorted(os.listdir(missions)):
            name, extension = os.path.splitext(file)
            if (extension == ".mission" and NAME.match(name)
                    and os.path.isfile(os.path.join(missions, name + ".gem"))):
                found.append(mission_entry(name, os.path.join(missions, file), data))
    return found


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__.strip())
    shell_path, readme_path, data, out_path = sys.argv[1:]
    with open(shell_path, encoding="utf-8") as file:
        shell = file.read()
    with open(readme_path, encoding="utf-8") as file:
        readme = file.read()
    # In a script element, "</" must not close it early.
    listed = json.dumps(entries(os.path.abspath(data)), ensure_ascii=False).replace("</", "<\\/")
    for marker in ("<!--CONTROLS-->", "/*ENTRIES*/[]"):
        if marker not in shell:
            sys.exit(f"make_page.py: {shell_path} has no {marker} to fill in")
    page = shell.replace("<!--CONTROLS-->", controls(readme)).replace("/*ENTRIES*/[]", listed)
    with open(out_path, "w", encoding="utf-8") as file:
        file.write(page)


if __name__ == "__main__":
    main()
