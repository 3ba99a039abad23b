// The page's weight and start-up: for each site folder given, the bytes a
// first visit transfers from a local server that does not compress
// (Python's http.server) and the time from navigation to the first frame
// drawn in the canvas, in headless Chromium with an empty cache, on a link
// that starts the default map (a page without a start screen ignores it).
//
//   node bench/measure_page.mjs [--rounds N] [--mbps M] SITE_DIR...
//
// --mbps has Chromium hold the downloads to M megabits a second (with 20 ms
// of latency), as a player's line would, instead of the loopback's speed.
//
// Needs the browser tests' packages (npm ci in tests/web).
import { spawn } from 'node:child_process';
import path from 'node:path';

import { LaunchBrowser, WaitFor } from '../tests/web/browser.mjs';

// Polls the canvas, whichever the page makes, in every animation frame
// until a pixel of the map is drawn, and notes when.
function WatchFirstFrame() {
  const look = () => {
    const canvas = document.querySelector('canvas');
    if (canvas && canvas.width > 320 && canvas.getContext('2d').getImageData(320, 240, 1, 1).data[3] === 255) {
      window.firstFrameAt = performance.now();
      return;
    }
    requestAnimationFrame(look);
  };
  requestAnimationFrame(look);
}

async function Serve(site, port) {
  const server = spawn('python3', ['-m', 'http.server', String(port), '--bind', '127.0.0.1', '--directory', site],
    { stdio: 'ignore' });
  const url = `http://127.0.0.1:${port}/`;
  await WaitFor(() => fetch(url).then((r) => r.ok, () => false), url);
  return { url, stop: () => server.kill() };
}

async function Visit(url, mbps) {
  const browser = await LaunchBrowser();
  try {
    const page = await browser.context.newPage();
    const session = await browser.context.newCDPSession(page);
    await session.send('Network.enable');
    await session.send('Network.setCacheDisabled', { cacheDisabled: true });
    if (mbps) {
      await session.send('Network.emulateNetworkConditions', {
        offline: false, latency: 20, downloadThroughput: mbps * 125000, uploadThroughput: mbps * 125000,
      });
    }
    let bytes = 0;
    session.on('Network.loadingFinished', (event) => { bytes += event.encodedDataLength; });
    await page.addInitScript(WatchFirstFrame);
    await page.goto(`${url}?map=default`);
    await page.waitForFunction(() => window.firstFrameAt !== undefined, null, { timeout: 120000 });
    const firstFrame = await page.evaluate(() => window.firstFrameAt);
    await page.waitForLoadState('networkidle');
    return { bytes, firstFrame };
  } finally {
    await browser.close();
  }
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const args = process.argv.slice(2);
let rounds = 5;
let mbps = 0;
while (args[0] === '--rounds' || args[0] === '--mbps') {
  if (args[0] === '--rounds') rounds = Number(args[1]);
  else mbps = Number(args[1]);
  args.splice(0, 2);
}
if (args.length === 0 || !(rounds > 0) || !(mbps >= 0)) {
  console.error('usage: node bench/measure_page.mjs [--rounds N] [--mbps M] SITE_DIR...');
  process.exit(2);
}
const servers = await Promise.all(args.map((site, i) => Serve(path.resolve(site), 18500 + i)));
const results = args.map(() => ({ bytes: [], firstFrame: [] }));
try {
  // Rounds in which each site takes its turn, so that a busy moment of the
  // machine falls on all of them alike.
  for (let round = 0; round < rounds; ++round) {
    for (const [i, server] of servers.entries()) {
      const visit = await Visit(server.url, mbps);
      results[i].bytes.push(visit.bytes);
      results[i].firstFrame.push(visit.firstFrame);
    }
  }
} finally {
  for (const server of servers) server.stop();
}
for (const [i, site] of args.entries()) {
  const { bytes, firstFrame } = results[i];
  console.log(`${site}: ${median(bytes)} bytes transferred; first frame after ${median(firstFrame).toFixed(0)} ms ` +
    `(median of ${rounds}; min ${Math.min(...firstFrame).toFixed(0)}, max ${Math.max(...firstFrame).toFixed(0)})`);
}
