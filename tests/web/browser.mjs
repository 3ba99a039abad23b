// The harness of the browser tests: the page served by scripts/serve-web.sh
// on 127.0.0.1, Debian's Chromium driven headless by playwright-core, and
// screenshots of the game's canvas read back as pixels.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { after, before } from 'node:test';
import { chromium } from 'playwright-core';

const REPO = path.resolve(import.meta.dirname, '../..');
export const CHROMIUM = process.env.CHROMIUM ?? '/usr/bin/chromium';
export const WINDOWS_DAT = path.join(REPO, 'data/windows.dat');
const SCREEN = { width: 640, height: 480 };

function FreePort() {
  return new Promise((resolve, reject) => {
    const probe = net.createServer();
    probe.once('error', reject);
    probe.listen(0, '127.0.0.1', () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

/** Polls check until it returns a true value, or fails after timeout ms. */
export async function WaitFor(check, what, timeout = 15000) {
  const deadline = Date.now() + timeout;
  for (;;) {
    const result = await check();
    if (result) return result;
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

/** Starts the page's server; returns its address and a stop function. */
export async function ServeSite() {
  const port = await FreePort();
  const server = spawn('bash', [path.join(REPO, 'scripts/serve-web.sh'), String(port)], {
    stdio: 'ignore',
  });
  const url = `http://127.0.0.1:${port}/`;
  await WaitFor(() => fetch(url).then((r) => r.ok, () => false), `the server on ${url}`);
  return { url, stop: () => server.kill() };
}

/** Debian's Chromium, headless, with a new empty profile. */
export async function LaunchBrowser() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'dunmarch-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: CHROMIUM,
    headless: true,
    // Root cannot run Chromium's sandbox; playwright then adds --no-sandbox.
    chromiumSandbox: process.getuid?.() !== 0,
    args: [
      '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync',
    ],
    viewport: { width: 800, height: 600 },
  });
  return {
    context,
    close: async () => {
      await context.close();
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}

/**
 * The site served and the browser started before a test file's tests, and
 * both ended after them: { site, browser } once the tests run.
 */
export function ServeAndLaunch() {
  const shared = {};
  before(async () => {
    shared.site = await ServeSite();
    shared.browser = await LaunchBrowser();
  });
  after(async () => {
    await shared.browser?.close();
    shared.site?.stop();
  });
  return shared;
}

/**
 * Opens the page in a new tab. Console errors and uncaught exceptions are
 * collected in errors, every console line in lines.
 */
export async function OpenPage(context, url) {
  const page = await context.newPage();
  const errors = [];
  const lines = [];
  page.on('console', (message) => {
    if (message.type() === 'error') errors.push(message.text());
    lines.push(message.text());
  });
  page.on('pageerror', (error) => errors.push(String(error)));
  await page.goto(url);
  return { page, errors, lines };
}

/**
 * Waits until the page runs a game with its caption as the title and has
 * shown its first frame; the page's tab then serves as the game.
 */
export async function GameStarted(tab) {
  await tab.page.waitForFunction(() => document.body.dataset.state === 'running' && document.title === 'Dunmarch' &&
    document.body.dataset.firstFrame);
  return Object.assign(tab, await Placement(tab.page));
}

/** Opens the game on a link that starts a map (the default one) right away. */
export async function OpenGame(context, url, map = 'default') {
  return GameStarted(await OpenPage(context, `${url}?map=${encodeURIComponent(map)}`));
}

/** Where the canvas shows in the page, and how many times enlarged. */
async function Placement(page) {
  const box = await page.locator('canvas').boundingBox();
  const scale = Number(await page.evaluate(() => document.body.dataset.scale));
  return { origin: { x: box.x, y: box.y }, scale };
}

/** Resizes the browser window; resolves once the page has fitted the canvas anew. */
export async function Resize(game, viewport) {
  const before = game.scale;
  await game.page.setViewportSize(viewport);
  await WaitFor(async () => (await Placement(game.page)).scale !== before, 'the canvas fitted to the window');
  Object.assign(game, await Placement(game.page));
}

/**
 * The pixels of a PNG image, decoded by the page without colour management:
 * { width, pixels } with the RGBA bytes, read as an image scale times the
 * size of the game's.
 */
export async function PngPixels(page, png, scale = 1) {
  const decoded = await page.evaluate(async (base64) => {
    const blob = await (await fetch(`data:image/png;base64,${base64}`)).blob();
    const bitmap = await createImageBitmap(blob, { colorSpaceConversion: 'none', premultiplyAlpha: 'none' });
    const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
    const context = canvas.getContext('2d');
    context.drawImage(bitmap, 0, 0);
    const bytes = context.getImageData(0, 0, bitmap.width, bitmap.height).data;
    let text = '';
    for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
    return { width: bitmap.width, rgba: btoa(text) };
  }, png.toString('base64'));
  return { width: decoded.width, scale, pixels: Buffer.from(decoded.rgba, 'base64') };
}

/**
 * A screenshot of the game's canvas as it shows in the page: RGBA pixels,
 * scale x scale of them for every pixel of the game's screen.
 */
export async function Screenshot(game) {
  const size = { width: SCREEN.width * game.scale, height: SCREEN.height * game.scale };
  const png = await game.page.screenshot({ clip: { ...game.origin, ...size } });
  return PngPixels(game.page, png, game.scale);
}

/** The colour shown at a point of the screenshot, as [r, g, b]. */
function ShownPixel(shot, column, row) {
  const at = (row * shot.width + column) * 4;
  return [shot.pixels[at], shot.pixels[at + 1], shot.pixels[at + 2]];
}

/**
 * The game's pixels of one rectangle of its screen, as [r, g, b] triples:
 * of each enlarged pixel, the top left one shown.
 */
export function Region(shot, { x, y, w, h }) {
  const out = [];
  for (let row = y; row < y + h; ++row) {
    for (let column = x; column < x + w; ++column) out.push(ShownPixel(shot, column * shot.scale, row * shot.scale));
  }
  return out;
}

/** How many of the game's pixels in the rectangle do not show as one flat square. */
export function UnevenPixels(shot, { x, y, w, h }) {
  let uneven = 0;
  for (let row = y; row < y + h; ++row) {
    for (let column = x; column < x + w; ++column) {
      const corner = ShownPixel(shot, column * shot.scale, row * shot.scale).join();
      let flat = true;
      for (let dy = 0; dy < shot.scale && flat; ++dy) {
        for (let dx = 0; dx < shot.scale && flat; ++dx) {
          flat = ShownPixel(shot, column * shot.scale + dx, row * shot.scale + dy).join() === corner;
        }
      }
      if (!flat) ++uneven;
    }
  }
  return uneven;
}

/** How many pixels are black, or nearly: what a colour key must hide. */
export function BlackPixels(pixels) {
  return pixels.filter(([r, g, b]) => r < 8 && g < 8 && b < 8).length;
}

/** How many different colours the pixels hold. */
export function ColourCount(pixels) {
  return new Set(pixels.map(([r, g, b]) => (r << 16) | (g << 8) | b)).size;
}

/** How many pixels differ between two regions of the same size. */
export function ChangedPixels(before, after) {
  return before.filter((pixel, i) => pixel.some((value, k) => value !== after[i][k])).length;
}

/** Clicks a pixel of the game's screen, in its middle, with the given mouse button. */
export async function ClickScreen(game, { x, y }, button = 'left') {
  const middle = Math.floor(game.scale / 2);
  await game.page.mouse.click(game.origin.x + x * game.scale + middle, game.origin.y + y * game.scale + middle,
    { button });
}
