// The game's sound in the page: audio starts only with the player's first
// click (as a browser allows it), and until then the game queues nothing,
// so that its sounds do not burst out together at that click.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import {
  ClickScreen, GameStarted, LaunchBrowser, OpenGame, OpenPage, ServeSite, WaitFor, WINDOWS_DAT,
} from './browser.mjs';
import { Middle, ReadLayout } from './layout.mjs';

const layout = ReadLayout(WINDOWS_DAT);
let site;
let browser;

before(async () => {
  site = await ServeSite();
  browser = await LaunchBrowser();
  await browser.context.addInitScript(() => {
    // Headless Chromium lets audio run without a gesture (no autoplay flag
    // changes that). A desktop browser starts a page's audio suspended and
    // lets it run from the player's first click or key on; so here every
    // audio context starts suspended, and a resume asked for before that
    // gesture waits for it. (Playwright's own calls into the page count as
    // gestures for Chromium, so the gesture is a trusted press here.)
    window.playerGestured = false;
    const waiting = [];
    for (const type of ['mousedown', 'keydown']) {
      window.addEventListener(type, (event) => {
        if (!event.isTrusted || window.playerGestured) return;
        window.playerGestured = true;
        for (const context of waiting.splice(0)) context.resume();
      }, true);
    }
    const Original = window.AudioContext;
    window.AudioContext = class extends Original {
      constructor(...args) {
        super(...args);
        this.suspend();
      }
      resume() {
        if (window.playerGestured) return super.resume();
        waiting.push(this);
        return Promise.resolve();
      }
    };
    // Counts every sound the page hands to Web Audio.
    window.soundStarts = 0;
    const start = AudioBufferSourceNode.prototype.start;
    AudioBufferSourceNode.prototype.start = function (...args) {
      window.soundStarts += 1;
      return start.apply(this, args);
    };
  });
});

after(async () => {
  await browser?.close();
  site?.stop();
});

/** A press and release the page makes itself: the game takes it, but it is no gesture of the player. */
function ScriptedClick(game, { x, y }) {
  const at = { x: game.origin.x + (x + 0.5) * game.scale, y: game.origin.y + (y + 0.5) * game.scale };
  return game.page.evaluate(({ x, y }) => {
    const canvas = document.getElementById('canvas');
    for (const type of ['mousedown', 'mouseup']) {
      canvas.dispatchEvent(new MouseEvent(type, { clientX: x, clientY: y, bubbles: true, button: 0 }));
    }
  }, at);
}

const AudioState = (game) => game.page.evaluate(() => ({
  context: window.currentGame?.SDL?.audioContext?.state ?? 'none',
  starts: window.soundStarts,
}));

test('before the first click nothing is queued; after it the audio runs and the game is heard', async () => {
  const game = await OpenGame(browser.context, site.url);
  // A tank made while the page's audio is suspended is not queued to burst
  // out at the first click.
  await game.page.waitForTimeout(1000);
  await ScriptedClick(game, Middle(layout.btnnewtank));
  await WaitFor(() => game.page.evaluate(() => document.title === 'Dunmarch'), 'the game to run on');
  await game.page.waitForTimeout(1000);
  assert.deepEqual(await AudioState(game), { context: 'suspended', starts: 0 });

  // The first click resumes the audio (the press may still find it
  // suspended, and is then not heard later).
  await ClickScreen(game, Middle(layout.btnnewtank));
  await WaitFor(async () => (await AudioState(game)).context === 'running', 'the page audio to run');
  // The tank made before is not heard now, all at once.
  await game.page.waitForTimeout(500);
  const before = (await AudioState(game)).starts;
  assert.ok(before <= 1, `${before} sounds started at the first click`);
  // The next press is heard.
  await ClickScreen(game, Middle(layout.btnshowmenu));
  await WaitFor(async () => (await AudioState(game)).starts > before, 'the press of the menu button scheduled');
  assert.deepEqual(game.errors, []);
  await game.page.close();
});

test('the sound button says what it does, its choice survives a reload, and the game obeys it and F7', async () => {
  const tab = await OpenPage(browser.context, site.url);
  const button = tab.page.locator('#sound');
  const Says = async () => [await button.getAttribute('title'), await button.getAttribute('aria-label')];
  const SaysSoon = (what) => WaitFor(async () => (await button.getAttribute('title')) === what, `the button saying ${what}`);
  assert.deepEqual(await Says(), ['Turn the sound off', 'Turn the sound off']);
  await button.click();
  assert.deepEqual(await Says(), ['Turn the sound on', 'Turn the sound on']);
  await tab.page.reload();
  assert.deepEqual(await Says(), ['Turn the sound on', 'Turn the sound on'], 'the choice after a reload');

  // Muted: the Play click lets the audio run, but nothing is played.
  await tab.page.click('#play');
  const game = await GameStarted(tab);
  assert.equal((await AudioState(game)).context, 'running', 'the Play click resumed the audio');
  for (const button of [layout.btnnewtank, layout.btnshowmenu, layout.btnshowmenu]) {
    await ClickScreen(game, Middle(button));
    await game.page.waitForTimeout(300);
  }
  assert.equal((await AudioState(game)).starts, 0, 'sounds played with the sound off');

  // F7 in the game turns the sound on, and the button with it.
  await game.page.keyboard.press('F7');
  await SaysSoon('Turn the sound off');
  const Heard = async () => {
    const before = (await AudioState(game)).starts;
    await ClickScreen(game, Middle(layout.btnshowmenu));
    await game.page.waitForTimeout(500);
    return (await AudioState(game)).starts > before;
  };
  assert.equal(await Heard(), true, 'a press heard after F7');
  // The button turns the game's sound off again, and keeps that.
  await button.click();
  await SaysSoon('Turn the sound on');
  await game.page.waitForTimeout(300);
  assert.equal(await Heard(), false, 'a press heard after the button turned the sound off');
  await game.page.keyboard.press('F7');
  await SaysSoon('Turn the sound off');
  assert.equal(await Heard(), true, 'a press heard after F7 again');
  await tab.page.reload();
  assert.deepEqual(await Says(), ['Turn the sound off', 'Turn the sound off'], 'F7\'s choice kept too');
  assert.deepEqual(tab.errors, []);
  await tab.page.close();
});
