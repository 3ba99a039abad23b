// Where the game's windows are on the screen, read from data/windows.dat so
// that the tests follow the data instead of restating it.
import fs from 'node:fs';

export const TILE = 32;
export const TANK_SPAWN = { column: 5, row: 5 };

// The window tree is fixed in the game's code; the data file gives only
// each window's position and size within its parent.
const PARENTS = {
  playfield: null,
  statuspanel: null,
  minimap: 'statuspanel',
  unitinfo: 'statuspanel',
  btnmove: 'statuspanel',
  btnnewtank: 'statuspanel',
  btnnewboat: 'statuspanel',
  btnshowmenu: 'statuspanel',
  menu: null,
  btnexit: 'menu',
};

/** The screen rectangle of every window above, by name. */
export function ReadLayout(windowsDat) {
  const local = {};
  let section = null;
  for (const line of fs.readFileSync(windowsDat, 'latin1').split('\n')) {
    const header = line.match(/^\s*\[(\w+)\]/);
    if (header) section = header[1];
    const entry = line.match(/^\s*([xywh])\s*=\s*(-?\d+)/);
    if (section && entry) (local[section] ??= {})[entry[1]] = Number(entry[2]);
  }
  const screen = {};
  const place = (name) => {
    const rect = local[name];
    if (!rect) throw new Error(`no window [${name}] in ${windowsDat}`);
    const parent = PARENTS[name] ? place(PARENTS[name]) : { x: 0, y: 0 };
    return { x: parent.x + rect.x, y: parent.y + rect.y, w: rect.w, h: rect.h };
  };
  for (const name of Object.keys(PARENTS)) screen[name] = place(name);
  return screen;
}

/** The screen rectangle of a map tile while the view is not scrolled. */
export function TileRect({ column, row }) {
  return { x: column * TILE, y: row * TILE, w: TILE, h: TILE };
}

/** The middle of a rectangle, where a click lands inside it. */
export function Middle(rect) {
  return { x: rect.x + Math.floor(rect.w / 2), y: rect.y + Math.floor(rect.h / 2) };
}
