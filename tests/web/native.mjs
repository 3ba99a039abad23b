// The native game's tools beside the browser tests: the native build that
// scripts/build-web.sh paints the data with also holds dunmarch-map and
// dunmarch-replay, which tell what the page should show and play.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

const REPO = path.resolve(import.meta.dirname, '../..');
export const NATIVE_BUILD = process.env.DUNMARCH_NATIVE_BUILD ?? path.join(REPO, 'build-web-native');
const DATA = path.join(NATIVE_BUILD, 'data');

/**
 * A folder in which the native tools play a shipped map as the page does:
 * its data/ is the build's, with data/map.gem the map's file. Returns the
 * folder and a function that removes it.
 */
export function PlayFolder(map) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'dunmarch-native-'));
  const data = path.join(folder, 'data');
  fs.mkdirSync(data);
  for (const name of fs.readdirSync(DATA)) {
    if (name !== 'map.gem') fs.symlinkSync(path.join(DATA, name), path.join(data, name));
  }
  fs.copyFileSync(map === 'default' ? path.join(DATA, 'map.gem') : path.join(DATA, 'maps', `${map}.gem`),
    path.join(data, 'map.gem'));
  return { folder, remove: () => fs.rmSync(folder, { recursive: true, force: true }) };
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
