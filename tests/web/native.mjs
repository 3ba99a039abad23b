// The native game's tools beside the browser tests: the native build that
// scripts/build-web.sh paints the data with also holds dunmarch-map and
// dunmarch-replay, which tell what the page should show and play.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';

const REPO = path.resolve(import.meta.dirname, '../..');
export const NATIVE_BUILD = process.env.DUNMARCH_NATIVE_BUILD ?? path.join(REPO, 'build-web-native');
const DATA = path.join(NATIVE_BUILD, 'data');

/**
 * A folder in which the native tools play a shipped map as the page does:
 * its data/ is the build's, with data/map.gem the map's file. With a
 * mission and its difficulty level, the folder is the launcher's for
 * --mission NAME --difficulty LEVEL: the mission's map as data/map.gem, its
 * file as data/mission.dat with the level as the first key of [mission].
 * Returns the folder and a function that removes it.
 */
export function PlayFolder(map, mission = null) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'dunmarch-native-'));
  const data = path.join(folder, 'data');
  fs.mkdirSync(data);
  const own = mission ? ['map.gem', 'mission.dat'] : ['map.gem'];
  for (const name of fs.readdirSync(DATA)) {
    if (!own.includes(name)) fs.symlinkSync(path.join(DATA, name), path.join(data, name));
  }
  if (mission) {
    fs.copyFileSync(path.join(DATA, 'missions', `${map}.gem`), path.join(data, 'map.gem'));
    const lines = fs.readFileSync(path.join(DATA, 'missions', `${map}.mission`), 'latin1').split('\n');
    lines.splice(lines.indexOf('[mission]') + 1, 0, `difficulty = "${mission.difficulty}"`);
    fs.writeFileSync(path.join(data, 'mission.dat'), lines.join('\n'), 'latin1');
  } else {
    fs.copyFileSync(map === 'default' ? path.join(DATA, 'map.gem') : path.join(DATA, 'maps', `${map}.gem`),
      path.join(data, 'map.gem'));
  }
  return { folder, remove: () => fs.rmSync(folder, { recursive: true, force: true }) };
}

/** The shipped missions, each with the title and the briefing's lines of its file. */
export function ShippedMissions() {
  return fs.readdirSync(path.join(DATA, 'missions')).filter((file) => file.endsWith('.mission')).sort()
    .map((file) => {
      const text = fs.readFileSync(path.join(DATA, 'missions', file), 'latin1');
      const key = (name) => text.match(new RegExp(`^${name} = "(.*)"$`, 'm'))[1];
      return { name: file.slice(0, -'.mission'.length), title: key('title'), briefing: key('briefing').split('|') };
    });
}

function Run(program, args, cwd) {
  const result = spawnSync(path.join(NATIVE_BUILD, program), args, { cwd, encoding: 'utf8', timeout: 60000 });
  if (result.error) throw result.error;
  return { status: result.status, output: result.stdout + result.stderr };
}

/** The play folder's whole map as PNG bytes, drawn by dunmarch-map render. */
export function RenderMap(folder) {
  const png = path.join(folder, 'map.png');
  const run = Run('dunmarch-map', ['render', 'data', png], folder);
  if (run.status !== 0) throw new Error(`dunmarch-map render failed: ${run.output}`);
  return fs.readFileSync(png);
}

/** Plays the replay file headless in the play folder: its exit status and output. */
export function CheckReplay(folder, replay) {
  return Run('dunmarch-replay', ['--headless', replay], folder);
}

/** The shipped Tiled map NAME and the tileset it uses, copied into the folder; returns their paths. */
export function ShippedTiledMap(folder, name) {
  return [`${name}.tmx`, 'default.tsx'].map((file) => {
    fs.copyFileSync(path.join(DATA, 'maps', file), path.join(folder, file));
    return path.join(folder, file);
  });
}

function RunTiled(args, cwd) {
  // Tiled converts without a display on Qt's offscreen platform.
  const result = spawnSync('tiled', args, { cwd, encoding: 'utf8', timeout: 60000,
    env: { ...process.env, QT_QPA_PLATFORM: 'offscreen' } });
  if (result.error || result.status !== 0) throw new Error(`tiled ${args.join(' ')}: ${result.error ?? result.stderr}`);
}

/** The bytes packed as Tiled packs a layer: zlib's format, or zstd's (by Debian's zstd program). */
const PACK = {
  zlib: (bytes) => zlib.deflateSync(bytes),
  zstd: (bytes) => {
    const result = spawnSync('zstd', ['-q', '-c'], { input: bytes, maxBuffer: 1 << 26 });
    if (result.error || result.status !== 0) throw new Error(`zstd: ${result.error ?? result.stderr}`);
    return result.stdout;
  },
};

/**
 * The shipped Tiled map NAME saved by Tiled as JSON, in the folder, with its
 * tileset embedded and its layer as Base64 compressed by zlib or zstd (what
 * Tiled writes when told so); returns the map's path.
 */
export function TiledJsonMap(folder, name, compression) {
  ShippedTiledMap(folder, name);
  RunTiled(['--export-map', 'json', `${name}.tmx`, 'map.json'], folder);
  RunTiled(['--export-tileset', 'json', 'default.tsx', 'tileset.json'], folder);
  const map = JSON.parse(fs.readFileSync(path.join(folder, 'map.json'), 'utf8'));
  const tileset = JSON.parse(fs.readFileSync(path.join(folder, 'tileset.json'), 'utf8'));
  map.tilesets = map.tilesets.map(({ firstgid }) => ({ firstgid, ...tileset }));
  for (const layer of map.layers.filter((each) => each.type === 'tilelayer')) {
    const gids = Buffer.alloc(layer.data.length * 4);
    layer.data.forEach((gid, i) => gids.writeUInt32LE(gid, i * 4));
    Object.assign(layer, { encoding: 'base64', compression, data: PACK[compression](gids).toString('base64') });
  }
  const file = path.join(folder, `${name}-${compression}.tmj`);
  fs.writeFileSync(file, JSON.stringify(map));
  return file;
}

/** What dunmarch-map import prints for the Tiled map file, run in its folder. */
export function NativeImport(file) {
  const folder = path.dirname(file);
  return Run('dunmarch-map', ['import', path.basename(file), DATA, '--out', path.join(folder, 'imported.gem')], folder);
}
