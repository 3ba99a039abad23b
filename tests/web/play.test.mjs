// End-to-end tests of the browser build: the real page in headless
// Chromium, played with the mouse and keys, checked on screenshots.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import {
  BlackPixels, ChangedPixels, ClickScreen, ColourCount, OpenGame, Region, Resize,
  Screenshot, ServeAndLaunch, UnevenPixels, WaitFor, WINDOWS_DAT,
} from './browser.mjs';
import { Middle, ReadLayout, TANK_SPAWN, TileRect } from './layout.mjs';

const layout = ReadLayout(WINDOWS_DAT);
const web = ServeAndLaunch();

/** Waits until the region of the screen satisfies check; returns its pixels. */
function WaitForRegion(game, rect, check, what) {
  return WaitFor(async () => {
    const pixels = Region(await Screenshot(game), rect);
    return check(pixels) && pixels;
  }, what);
}

const ExitStatus = (game) => game.page.evaluate(() => document.body.dataset.exitStatus);

/**
 * Plays a new game in its own page: play runs once the game has drawn a few
 * frames, and nothing in the page may have logged an error by the end.
 */
async function WithGame(play) {
  const game = await OpenGame(web.browser.context, web.site.url);
  await game.page.waitForTimeout(500);
  await play(game);
  assert.deepEqual(game.errors, []);
  await game.page.close();
}

test('the page loads without console errors and draws the map and the panels', () => WithGame(async (game) => {
  const shot = await Screenshot(game);
  // Before anything is drawn the canvas shows the page's black; every
  // bitmap of the screen is a picture of many colours without pure black.
  for (const name of ['playfield', 'statuspanel', 'minimap', 'unitinfo', 'btnnewtank']) {
    const pixels = Region(shot, layout[name]);
    assert.equal(BlackPixels(pixels), 0, `${name} is drawn over the whole of its window`);
    assert.ok(ColourCount(pixels) > 8, `${name} shows its picture, not a flat colour`);
  }
  // The canvas centred in the window, with nothing of the page over it:
  // the start screen is gone, the toolbar keeps to the margin.
  const viewport = game.page.viewportSize();
  assert.deepEqual(game.origin, { x: (viewport.width - 640) / 2, y: (viewport.height - 480) / 2 });
  assert.equal(await game.page.locator('#start').isVisible(), false);
  const toolbar = await game.page.locator('#toolbar').boundingBox();
  assert.ok(toolbar.x + toolbar.width <= game.origin.x, 'the toolbar keeps to the margin left of the canvas');
}));

test('a tank is made on its tile, selected, moved, deselected, and Exit ends the game', () => WithGame(async (game) => {
  const spawn = TileRect(TANK_SPAWN);
  const target = TileRect({ column: TANK_SPAWN.column + 3, row: TANK_SPAWN.row });
  const empty = await Screenshot(game);
  const [emptySpawn, emptyTarget, noSelection] = [spawn, target, layout.unitinfo].map((rect) => Region(empty, rect));

  // The tank's sprite stands on the tile with its black background left out.
  await ClickScreen(game, Middle(layout.btnnewtank));
  const tank = await WaitForRegion(game, spawn, (pixels) => ChangedPixels(emptySpawn, pixels) > 100,
    'a tank on its spawn tile');
  assert.equal(BlackPixels(tank), 0, 'the tank sprite is drawn without its black');

  // Selected: the marker over the tank and the tank's card in the info
  // panel, both again without their black (the marker's, the font's).
  await ClickScreen(game, Middle(spawn));
  const card = await WaitForRegion(game, layout.unitinfo, (pixels) => ChangedPixels(noSelection, pixels) > 1000,
    'the info panel showing the selected tank');
  assert.equal(BlackPixels(card), 0, 'the name and health are drawn without the font\'s black');
  const marked = Region(await Screenshot(game), spawn);
  assert.ok(ChangedPixels(tank, marked) > 20, 'the selection marker is drawn over the tank');
  assert.equal(BlackPixels(marked), 0, 'the marker is drawn without its black');

  // "m", then a click on a tile three columns on: after a while the tank
  // stands there and its old tile shows the bare map again.
  await game.page.keyboard.press('m');
  await ClickScreen(game, Middle(target));
  await WaitFor(async () => {
    const shot = await Screenshot(game);
    return ChangedPixels(emptySpawn, Region(shot, spawn)) === 0 &&
      ChangedPixels(emptyTarget, Region(shot, target)) > 100;
  }, 'the tank on the target tile');

  // The right button reaches the game (no context menu) and drops the selection.
  await ClickScreen(game, Middle(TileRect({ column: 1, row: 10 })), 'right');
  await WaitForRegion(game, layout.unitinfo, (pixels) => ChangedPixels(noSelection, pixels) === 0,
    'the info panel without a selection');

  await ClickScreen(game, Middle(layout.btnshowmenu));
  await WaitForRegion(game, layout.btnexit, (pixels) => ColourCount(pixels) > 8, 'the menu');
  await ClickScreen(game, Middle(layout.btnexit));
  await WaitFor(() => ExitStatus(game), 'the end of the game');
  assert.equal(await ExitStatus(game), '0');
  // SDL_Quit is called only by the exit handler: atexit handlers ran.
  assert.equal(await game.page.evaluate(() => document.body.dataset.sdlQuit), 'yes');
  // Emscripten warns the first time something is blitted into a surface
  // other than the screen, the slow path that the game must never take.
  assert.ok(!game.lines.some((line) => line.includes('copying canvas data to memory')));
}));

test('a dragged box selects two tanks, shift with a number keeps them and the number brings them back',
  () => WithGame(async (game) => {
    const spawn = TileRect(TANK_SPAWN);
    const post = { column: TANK_SPAWN.column + 3, row: TANK_SPAWN.row };
    const target = TileRect(post);
    const empty = await Screenshot(game);
    const emptySpawn = Region(empty, spawn);
    const emptyTarget = Region(empty, target);
    await ClickScreen(game, Middle(layout.btnnewtank));
    await WaitForRegion(game, spawn, (pixels) => ChangedPixels(emptySpawn, pixels) > 100, 'a tank on its spawn tile');
    await ClickScreen(game, Middle(spawn));
    await game.page.keyboard.press('m');
    await ClickScreen(game, Middle(target));
    await WaitFor(async () => {
      const shot = await Screenshot(game);
      return ChangedPixels(emptySpawn, Region(shot, spawn)) === 0 && ChangedPixels(emptyTarget, Region(shot, target)) > 100;
    }, 'the tank on its post');
    await ClickScreen(game, Middle(TileRect({ column: 1, row: 10 })), 'right');
    await ClickScreen(game, Middle(layout.btnnewtank));
    const placed = await WaitForRegion(game, spawn, (pixels) => ChangedPixels(emptySpawn, pixels) > 100,
      'a second tank on the spawn tile');
    const unmarked = [Region(await Screenshot(game), spawn), Region(await Screenshot(game), target)];
    const marked = async () => {
      const shot = await Screenshot(game);
      return [spawn, target].map((rect, i) => ChangedPixels(unmarked[i], Region(shot, rect)) > 20);
    };
    assert.ok(placed);

    // The box, drawn white from the press to the pointer while the button is held.
    const from = Middle(TileRect({ column: TANK_SPAWN.column - 1, row: TANK_SPAWN.row - 1 }));
    const to = Middle(TileRect({ column: post.column + 1, row: post.row + 1 }));
    const page = (point) => [game.origin.x + point.x * game.scale, game.origin.y + point.y * game.scale];
    await game.page.mouse.move(...page(from));
    await game.page.mouse.down();
    await game.page.mouse.move(...page(to), { steps: 4 });
    await WaitForRegion(game, { x: from.x, y: from.y, w: to.x - from.x + 1, h: 1 },
      (pixels) => pixels.every((pixel) => pixel.every((value) => value >= 0xF0)), 'the box\'s top edge drawn white');
    await game.page.mouse.up();
    await WaitFor(async () => (await marked()).every(Boolean), 'both tanks selected by the box');

    // Shift with 4 keeps the group (the browser keeps control with a digit).
    await game.page.keyboard.press('Shift+Digit4');
    await ClickScreen(game, Middle(TileRect({ column: 1, row: 10 })), 'right');
    await WaitFor(async () => (await marked()).every((on) => !on), 'the selection dropped');
    await game.page.keyboard.press('Digit4');
    await WaitFor(async () => (await marked()).every(Boolean), 'both tanks selected again with 4');
  }));

test('a window with room for it shows the screen twice its size, crisp, and clicks hit the pixel under the mouse',
  () => WithGame(async (game) => {
    assert.equal(game.scale, 1);
    // Room for twice the screen (1280 x 960) but not three times.
    await Resize(game, { width: 1400, height: 1000 });
    assert.equal(game.scale, 2);
    assert.deepEqual(game.origin, { x: 60, y: 20 });
    const shot = await Screenshot(game);
    assert.equal(UnevenPixels(shot, { x: 0, y: 0, w: 640, h: 480 }), 0, 'every game pixel shows as one flat square');
    const spawn = TileRect(TANK_SPAWN);
    const [emptySpawn, noSelection] = [spawn, layout.unitinfo].map((rect) => Region(shot, rect));

    await ClickScreen(game, Middle(layout.btnnewtank));
    await WaitForRegion(game, spawn, (pixels) => ChangedPixels(emptySpawn, pixels) > 100, 'a tank on its spawn tile');
    // The first game pixel right of the tank's tile belongs to the next,
    // empty tile and selects nothing; the pixel left of it is the tank's.
    const beyond = { x: spawn.x + spawn.w, y: spawn.y + spawn.h / 2 };
    await ClickScreen(game, beyond);
    await game.page.waitForTimeout(300);
    assert.equal(ChangedPixels(noSelection, Region(await Screenshot(game), layout.unitinfo)), 0,
      'a click beside the tank selects nothing');
    await ClickScreen(game, { x: beyond.x - 1, y: beyond.y });
    await WaitForRegion(game, layout.unitinfo, (pixels) => ChangedPixels(noSelection, pixels) > 1000,
      'the info panel showing the selected tank');
  }));

test('mouse motion and events SDL 1.2 has no type for never reach the loop', () => WithGame(async (game) => {
  const spawn = TileRect(TANK_SPAWN);
  const emptySpawn = Region(await Screenshot(game), spawn);
  // The loop takes one event per 20 ms turn: a burst of 3,000 that reached
  // it would hold back the click behind it for a minute.
  await game.page.evaluate(() => {
    for (let i = 0; i < 1000; ++i) {
      currentGame.SDL.events.push({ type: 'mousemove', pageX: i % 640, pageY: 100 });
      currentGame.SDL.events.push({ type: 'wheel', deltaX: 0, deltaY: 1 });
      currentGame.SDL.events.push({ type: 'keypress', charCode: 120 });
    }
  });
  await ClickScreen(game, Middle(layout.btnnewtank));
  await WaitFor(async () => ChangedPixels(emptySpawn, Region(await Screenshot(game), spawn)) > 100,
    'the tank made by the click', 3000);
}));

test('the arrow keys scroll the map while held', () => WithGame(async (game) => {
  const before = Region(await Screenshot(game), layout.playfield);
  await game.page.keyboard.down('ArrowRight');
  await game.page.waitForTimeout(200);
  await game.page.keyboard.up('ArrowRight');
  const moved = await WaitForRegion(game, layout.playfield, (pixels) => ChangedPixels(before, pixels) > 10000,
    'the map scrolled');
  // Released, the view stays where it stopped.
  await game.page.waitForTimeout(300);
  assert.equal(ChangedPixels(moved, Region(await Screenshot(game), layout.playfield)), 0);
}));

test('the minimap outlines the view, and a click or a drag on it moves the view, at twice the size too',
  () => WithGame(async (game) => {
    // The default 40 x 40 map fills the 160 x 160 minimap at 4 pixels a cell.
    const perCell = 4;
    const { minimap } = layout;
    const CellPoint = (column, row) => ({ x: minimap.x + column * perCell + 1, y: minimap.y + row * perCell + 1 });
    // The view's white outline has its top-left corner on the view's first cell.
    const OutlineAt = (column, row) => async () => {
      const shot = await Screenshot(game);
      const corner = { x: minimap.x + column * perCell, y: minimap.y + row * perCell, w: 1, h: 1 };
      return Region(shot, corner)[0].every((value) => value === 255) && shot;
    };
    await WaitFor(OutlineAt(0, 0), 'the view outlined from the top-left cell');
    await Resize(game, { width: 1400, height: 1000 });
    assert.equal(game.scale, 2);
    const before = Region(await Screenshot(game), layout.playfield);
    await ClickScreen(game, CellPoint(30, 30));
    await WaitFor(OutlineAt(23, 23), 'the view centred on the clicked cell');
    assert.ok(ChangedPixels(before, Region(await Screenshot(game), layout.playfield)) > 10000, 'the playfield scrolled');

    const PagePoint = ({ x, y }) => [game.origin.x + x * game.scale + 1, game.origin.y + y * game.scale + 1];
    await game.page.mouse.move(...PagePoint(CellPoint(10, 10)));
    await game.page.mouse.down();
    await WaitFor(OutlineAt(3, 3), 'the view centred on the pressed cell');
    await game.page.mouse.move(...PagePoint(CellPoint(30, 12)), { steps: 5 });
    await WaitFor(OutlineAt(23, 5), 'the view following the drag');
    await game.page.mouse.up();
  }));

test('the first quit request is swallowed with a message, the second ends the game', () => WithGame(async (game) => {
  // A page has no close request of its own: push the one SDL makes of the
  // page's unload event.
  const RequestQuit = () => game.page.evaluate(() => currentGame.SDL.events.push({ type: 'unload' }));
  await RequestQuit();
  await WaitFor(() => game.lines.includes('Quit event filtered out -- try again.'), 'the filter\'s message');
  await game.page.waitForTimeout(300);
  assert.equal(await ExitStatus(game), undefined, 'the game goes on after the first request');
  await RequestQuit();
  await WaitFor(() => ExitStatus(game), 'the end of the game');
  assert.equal(await ExitStatus(game), '0');
}));
