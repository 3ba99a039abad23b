// End-to-end tests of the page as the game's front door: the start screen,
// links that start a map, the replay a game leaves, and the toolbar, each
// checked against what the native tools draw and play.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { test } from 'node:test';

import {
  ChangedPixels, ClickScreen, GameStarted, OpenPage, PngPixels, Region, Screenshot, ServeAndLaunch,
  WaitFor, WINDOWS_DAT,
} from './browser.mjs';
import { Middle, ReadLayout, TANK_SPAWN, TileRect } from './layout.mjs';
import {
  CheckReplay, NATIVE_BUILD, NativeImport, PlayFolder, RenderMap, ShippedMissions, ShippedTiledMap, TiledJsonMap,
} from './native.mjs';

const layout = ReadLayout(WINDOWS_DAT);
const BOAT_SPAWN = { column: 7, row: 7 };
// The shipped maps: the default one and every map file of data/maps.
const MAPS = ['default', ...fs.readdirSync(path.join(NATIVE_BUILD, 'data/maps'))
  .filter((file) => file.endsWith('.gem')).map((file) => file.slice(0, -4)).sort()];
const MISSIONS = ShippedMissions();
const LEVELS = ['easy', 'normal', 'hard'];
const web = ServeAndLaunch();

const State = (tab) => tab.page.evaluate(() => document.body.dataset.state);

/** Picks the map on the start screen and presses Play. */
async function PlayFromPicker(tab, map) {
  await tab.page.selectOption('#choice', `map:${map}`);
  await tab.page.click('#play');
  return GameStarted(tab);
}

/** Waits until the playfield shows exactly the expected pixels; fails with the count that differ. */
async function ExpectPlayfield(game, expected, what) {
  let changed;
  await WaitFor(async () => {
    changed = ChangedPixels(expected, Region(await Screenshot(game), layout.playfield));
    return changed === 0;
  }, what, 5000).catch(() => {});
  assert.equal(changed, 0, `${what}: pixels that differ from the map as dunmarch-map renders it`);
}

/** Ends the game with the menu's Exit and waits for the start screen. */
async function ExitGame(game) {
  await ClickScreen(game, Middle(layout.btnshowmenu));
  await game.page.waitForTimeout(300);
  await ClickScreen(game, Middle(layout.btnexit));
  await WaitFor(async () => (await State(game)) === 'ended', 'the start screen after the game');
}

/** Downloads the replay the start screen offers into the folder; returns its path. */
async function DownloadReplay(tab, folder) {
  const [download] = await Promise.all([tab.page.waitForEvent('download'), tab.page.click('#download')]);
  const file = path.join(folder, download.suggestedFilename());
  await download.saveAs(file);
  return file;
}

test('the start screen lists every shipped map, and each, from the picker and from a link, shows its own map',
  async () => {
    for (const map of MAPS) {
      const play = PlayFolder(map);
      try {
        const picker = await OpenPage(web.browser.context, web.site.url);
        assert.deepEqual(await picker.page.locator('#choice optgroup[label="Maps"] option').allTextContents(), MAPS);
        const expected = Region(await PngPixels(picker.page, RenderMap(play.folder)), layout.playfield);
        await ExpectPlayfield(await PlayFromPicker(picker, map), expected, `${map} from the picker`);
        assert.equal(new URL(picker.page.url()).search, `?map=${map}`, 'the address links to the map played');
        await picker.page.close();

        const linked = await GameStarted(await OpenPage(web.browser.context, `${web.site.url}?map=${map}`));
        await ExpectPlayfield(linked, expected, `${map} from a link`);
        assert.equal(await linked.page.evaluate(() => document.body.dataset.playing), `map:${map}`);
        assert.deepEqual([...picker.errors, ...linked.errors], []);
        await linked.page.close();
      } finally {
        play.remove();
      }
    }
  });

test('a link to a map or mission the page does not know shows the start screen saying so, and it still plays',
  async () => {
    const noLevel = (level) => `There is no difficulty "${level}": choose easy, normal, hard below.`;
    const cases = [
      ['map=nowhere', 'There is no map named "nowhere" here: choose one below.'],
      ['mission=nowhere&difficulty=easy', 'There is no mission named "nowhere" here: choose one below.'],
      ['map=%3Cb%3Ebold%3C%2Fb%3E', 'There is no map named "<b>bold</b>" here: choose one below.'],
      ['map=', 'There is no map named "" here: choose one below.'],
      ['mission=pass&difficulty=extreme', noLevel('extreme')],
      ['mission=islands&difficulty=', noLevel('')],
      ['mission=default&difficulty=Hard', noLevel('Hard')],
    ];
    for (const [query, text] of cases) {
      const tab = await OpenPage(web.browser.context, `${web.site.url}?${query}`);
      assert.equal(await State(tab), 'start', query);
      assert.equal(await tab.page.locator('#start').isVisible(), true, query);
      assert.equal(await tab.page.locator('#message').textContent(), text);
      assert.equal(await tab.page.locator('#stage canvas').count(), 0, 'no game was started');
      if (query === 'map=nowhere') await PlayFromPicker(tab, 'default');
      assert.deepEqual(tab.errors, [], query);
      await tab.page.close();
    }
  });

test('every shipped mission, from the picker and from a link, shows its own briefing first, and its replay ' +
  'plays natively to the same end at the difficulty chosen and at no other', async () => {
  const shots = [];
  for (const [index, mission] of MISSIONS.entries()) {
    const level = LEVELS[index % LEVELS.length];
    const picker = await OpenPage(web.browser.context, web.site.url);
    await picker.page.selectOption('#choice', `mission:${mission.name}`);
    assert.equal(await picker.page.locator(`#choice option[value="mission:${mission.name}"]`).textContent(),
      `${mission.name}: ${mission.title}`);
    assert.deepEqual(await picker.page.locator('#briefing p').allTextContents(), mission.briefing);
    assert.equal(await picker.page.locator('#difficulty').inputValue(), 'normal', 'normal unless chosen');
    await picker.page.selectOption('#difficulty', level);
    await picker.page.click('#play');
    const game = await GameStarted(picker);
    assert.equal(new URL(game.page.url()).search, `?mission=${mission.name}&difficulty=${level}`);
    // The briefing waits for a key or a click: the frame stays as it is.
    await game.page.waitForTimeout(500);
    const shot = Region(await Screenshot(game), { x: 0, y: 0, w: 640, h: 480 });

    const linked = await GameStarted(await OpenPage(web.browser.context,
      `${web.site.url}?mission=${mission.name}&difficulty=${level}`));
    assert.equal(await linked.page.evaluate(() => document.body.dataset.playing), `mission:${mission.name}`);
    let changed;
    await WaitFor(async () => {
      changed = ChangedPixels(shot, Region(await Screenshot(linked), { x: 0, y: 0, w: 640, h: 480 }));
      return changed === 0;
    }, `${mission.name} from a link`, 5000).catch(() => {});
    assert.equal(changed, 0, `${mission.name}: pixels of the linked game's first frame that differ from the picked one`);
    assert.deepEqual(linked.errors, []);
    await linked.page.close();

    // The briefing over the mission's own map, which it covers in part.
    const play = PlayFolder(mission.name, { difficulty: level });
    const other = PlayFolder(mission.name, { difficulty: LEVELS[(index + 1) % LEVELS.length] });
    try {
      const map = Region(await PngPixels(game.page, RenderMap(play.folder)), layout.playfield);
      const covered = ChangedPixels(map, Region(await Screenshot(game), layout.playfield));
      assert.ok(covered > map.length / 20, `${mission.name}: ${covered} pixels of the map under its briefing`);
      shots.push({ name: mission.name, shot });

      await game.page.keyboard.press('Space');
      await game.page.waitForTimeout(500);
      await game.page.keyboard.press('q');
      await WaitFor(async () => (await State(game)) === 'ended', 'the start screen after the mission');
      const replay = await DownloadReplay(game, play.folder);
      assert.equal(path.basename(replay), `dunmarch-mission-${mission.name}.replay`);
      const checked = CheckReplay(play.folder, replay);
      assert.equal(checked.status, 0, checked.output);
      assert.doesNotMatch(checked.output, /error/i, 'the mission file read without errors');
      const elsewhere = CheckReplay(other.folder, replay);
      assert.notEqual(elsewhere.status, 0, 'the replay of one difficulty played at another');
      assert.match(elsewhere.output, /data\/mission\.dat differs/);
    } finally {
      play.remove();
      other.remove();
    }
    assert.deepEqual(game.errors, []);
    await game.page.close();
  }
  for (const [i, a] of shots.entries()) {
    for (const b of shots.slice(i + 1)) assert.ok(ChangedPixels(a.shot, b.shot) > 0, `${a.name} and ${b.name} look alike`);
  }
});

test('a game played in the page leaves a replay that the native replay player plays to the same end, ' +
  'and the start screen starts the next game', async () => {
  const tab = await OpenPage(web.browser.context, web.site.url);
  assert.equal(await tab.page.locator('#download').isVisible(), false, 'no replay before a game');
  const game = await PlayFromPicker(tab, 'default');
  const spawn = TileRect(TANK_SPAWN);
  const emptySpawn = Region(await Screenshot(game), spawn);
  // Create a tank and a boat, select the tank, move it, then send it to
  // attack the boat.
  await ClickScreen(game, Middle(layout.btnnewtank));
  await WaitFor(async () => ChangedPixels(emptySpawn, Region(await Screenshot(game), spawn)) > 100, 'the tank');
  await ClickScreen(game, Middle(layout.btnnewboat));
  await ClickScreen(game, Middle(spawn));
  await game.page.keyboard.press('m');
  await ClickScreen(game, Middle(TileRect({ column: TANK_SPAWN.column + 3, row: TANK_SPAWN.row })));
  await game.page.waitForTimeout(1500);
  await game.page.keyboard.press('a');
  await ClickScreen(game, Middle(TileRect(BOAT_SPAWN)));
  await game.page.waitForTimeout(1500);
  await ExitGame(game);

  const home = PlayFolder('default');
  try {
    const replay = await DownloadReplay(tab, home.folder);
    const text = fs.readFileSync(replay, 'utf8');
    // The clicks and the m and a keys are in it, and its end.
    for (const record of [/ buttonup \d+ \d+ 1$/m, / keydown 109 1$/m, / keydown 97 1$/m, / end [0-9a-f]{16}$/m]) {
      assert.match(text, record);
    }
    const checked = CheckReplay(home.folder, replay);
    assert.equal(checked.status, 0, checked.output);
  } finally {
    home.remove();
  }

  // Again from the start screen, on another map: its replay names that map.
  const islands = PlayFolder('islands');
  try {
    const next = await PlayFromPicker(tab, 'islands');
    await ClickScreen(next, Middle(layout.btnnewboat));
    await next.page.waitForTimeout(500);
    await next.page.keyboard.press('q');
    await WaitFor(async () => (await State(next)) === 'ended', 'the start screen after q');
    const replay = await DownloadReplay(tab, islands.folder);
    assert.match(path.basename(replay), /islands/);
    const checked = CheckReplay(islands.folder, replay);
    assert.equal(checked.status, 0, checked.output);
  } finally {
    islands.remove();
  }
  assert.deepEqual(tab.errors, []);
  await tab.page.close();
});

test('the fullscreen button enters and leaves fullscreen and says which it does', async () => {
  const game = await GameStarted(await OpenPage(web.browser.context, `${web.site.url}?map=default`));
  const button = game.page.locator('#fullscreen');
  assert.equal(await button.getAttribute('title'), 'Fullscreen');
  const Title = (what) => WaitFor(async () => (await button.getAttribute('title')) === what, `the button saying ${what}`);
  await button.click();
  await Title('Leave fullscreen');
  assert.equal(await game.page.evaluate(() => document.fullscreenElement === document.documentElement), true);
  await button.click();
  await Title('Fullscreen');
  assert.equal(await game.page.evaluate(() => document.fullscreenElement), null);
  assert.deepEqual(game.errors, []);
  await game.page.close();
});

test('games played one after another in a page leave no finished instance behind but the last', async () => {
  const tab = await OpenPage(web.browser.context, web.site.url);
  const session = await web.browser.context.newCDPSession(tab.page);
  const Alive = async () => {
    await session.send('HeapProfiler.collectGarbage');
    return tab.page.evaluate(() => window.games.filter((game) => game.deref()).length);
  };
  for (let played = 1; played <= 3; ++played) {
    await tab.page.click('#play');
    await GameStarted(tab);
    await tab.page.evaluate(() => (window.games ??= []).push(new WeakRef(window.currentGame)));
    await tab.page.keyboard.press('q');
    await WaitFor(async () => (await State(tab)) === 'ended', 'the end of the game');
  }
  // The last game's canvas stays on show, dimmed, behind the start screen.
  assert.equal(await Alive(), 1);
  assert.deepEqual(tab.errors, []);
  await tab.page.close();
});

/** Hands the files to the page as the player would: with the file button, or dropped onto the start screen. */
async function GiveFiles(tab, files, how) {
  if (how === 'picked') {
    await tab.page.setInputFiles('#tiled', files);
    return;
  }
  const transfer = await tab.page.evaluateHandle((given) => {
    const dropped = new DataTransfer();
    for (const { name, base64 } of given) {
      dropped.items.add(new File([Uint8Array.from(atob(base64), (c) => c.charCodeAt(0))], name));
    }
    return dropped;
  }, files.map((file) => ({ name: path.basename(file), base64: fs.readFileSync(file).toString('base64') })));
  await tab.page.dispatchEvent('#start', 'drop', { dataTransfer: transfer });
}

/** A scratch folder for the test's files. */
function Scratch() {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'dunmarch-tiled-'));
  return { folder, remove: () => fs.rmSync(folder, { recursive: true, force: true }) };
}

test('a Tiled map of the player\'s own, picked or dropped, as TMX with its tileset or as JSON with it embedded ' +
  'and its layer compressed by zlib or zstd, plays as the shipped map it was made from', async () => {
  const scratch = Scratch();
  const islands = PlayFolder('islands');
  try {
    const cases = [
      { how: 'picked', files: ShippedTiledMap(scratch.folder, 'islands') },
      { how: 'dropped', files: [TiledJsonMap(scratch.folder, 'islands', 'zlib')] },
      { how: 'dropped', files: [TiledJsonMap(scratch.folder, 'islands', 'zstd')] },
    ];
    for (const { how, files } of cases) {
      const tab = await OpenPage(web.browser.context, web.site.url);
      const expected = Region(await PngPixels(tab.page, RenderMap(islands.folder)), layout.playfield);
      await GiveFiles(tab, files, how);
      const game = await GameStarted(tab);
      await ExpectPlayfield(game, expected, `${path.basename(files[0])} ${how}`);
      assert.equal(await tab.page.locator('#report').textContent(), '', 'the checker found nothing');
      assert.deepEqual(tab.errors, [], how);
      await tab.page.close();
    }
  } finally {
    islands.remove();
    scratch.remove();
  }
});

test('a broken Tiled map shows what dunmarch-map prints for it, and the page still plays', async () => {
  const scratch = Scratch();
  try {
    const broken = path.join(scratch.folder, 'broken.tmx');
    fs.writeFileSync(broken, '<map version="1.8" width="3"');
    const [tmx] = ShippedTiledMap(scratch.folder, 'pass');
    // Without its tileset file beside it.
    const alone = path.join(scratch.folder, 'alone.tmx');
    fs.renameSync(tmx, alone);
    fs.rmSync(path.join(scratch.folder, 'default.tsx'));
    for (const file of [broken, alone]) {
      const native = NativeImport(file);
      assert.notEqual(native.status, 0);
      const tab = await OpenPage(web.browser.context, web.site.url);
      await GiveFiles(tab, [file], 'dropped');
      await WaitFor(() => tab.page.evaluate(() => document.body.dataset.importStatus), 'the import');
      assert.equal(await tab.page.evaluate(() => document.body.dataset.importStatus), String(native.status));
      // The native tool names the file by its full path, the page by its name.
      const printed = native.output.split(`${scratch.folder}${path.sep}`).join('').trimEnd();
      assert.equal(await tab.page.locator('#report').textContent(), printed);
      assert.equal(await tab.page.locator('#message').textContent(), `${path.basename(file)} cannot be played:`);
      assert.equal(await State(tab), 'start');
      await PlayFromPicker(tab, 'default');
      assert.deepEqual(tab.errors, []);
      await tab.page.close();
    }
  } finally {
    scratch.remove();
  }
});
