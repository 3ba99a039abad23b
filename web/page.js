// The browser page's script, the game's front door: a start screen to
// choose what to play, then the game in a canvas of its own, then the
// start screen again with the replay of the game just played. Every game
// is a new instance of the compiled game (the game's globals start afresh,
// as in a new process), drawing into a new canvas. The page's state is kept
// on body's data attributes, where a test can read it. ENTRIES, what the
// start screen offers, is written into the page by the build.

// Where the game records its replay (DUNMARCH_RECORD) in its file system.
const REPLAY_FILE = '/dunmarch.replay';

const body = document.body;
const stage = document.getElementById('stage');
const status = document.getElementById('status');
const message = document.getElementById('message');
const choice = document.getElementById('choice');
const about = document.getElementById('about');
const download = document.getElementById('download');
const fullscreen = document.getElementById('fullscreen');
const sound = document.getElementById('sound');
const difficulty = document.getElementById('difficulty');
const briefing = document.getElementById('briefing');
const report = document.getElementById('report');

// The compiled game, which emscripten's script loads without holding up
// the page: Dunmarch(settings) starts an instance of it.
const gameScript = document.querySelector('script[src$="index.js"]');
const gameCode = new Promise((resolve, reject) => {
  if (window.Dunmarch) resolve();
  gameScript.addEventListener('load', resolve);
  gameScript.addEventListener('error', () => reject(new Error('index.js could not be loaded')));
});

// The packed data/ (emscripten's package of it, gzipped by the build so
// that a server that does not compress sends a twenty-fifth of it), fetched and
// unpacked once for all the games of the page. A server that sends the
// file with Content-Encoding: gzip has unpacked it already.
const packedData = FetchPacked('index.data.gz');
// The game's WebAssembly, gzipped by the build the same way (it shrinks to a
// third), and compiled once for all the games of the page.
const gameWasm = FetchPacked('index.wasm.gz').then((bytes) => WebAssembly.compile(bytes));
function FetchPacked(name) {
  return fetch(name).then((response) => {
    if (!response.ok) throw new Error(`${name}: ${response.status} ${response.statusText}`);
    return response.arrayBuffer();
  }).then(Unpacked);
}
function Unpacked(packed) {
  const head = new Uint8Array(packed, 0, Math.min(2, packed.byteLength));
  if (head[0] !== 0x1f || head[1] !== 0x8b) return packed;
  return new Response(new Blob([packed]).stream().pipeThrough(new DecompressionStream('gzip'))).arrayBuffer();
}

// The game's screen at the largest whole multiple of its size that fits
// the window (at least once), counted in the display's own pixels, and
// placed on whole ones: every game pixel is then the same square of
// display pixels, without smoothing. SDL finds the game pixel under the
// mouse from the canvas's shown size, so clicks follow the scale. In
// fullscreen the window is the screen.
const SCREEN = { width: 640, height: 480 };
const TOOLBAR_ROOM = 32;  // CSS pixels a toolbar button takes, with its gaps
function FitCanvas() {
  const ratio = window.devicePixelRatio || 1;
  const room = { width: Math.floor(window.innerWidth * ratio), height: Math.floor(window.innerHeight * ratio) };
  const scale = Math.max(1, Math.min(Math.floor(room.width / SCREEN.width), Math.floor(room.height / SCREEN.height)));
  const shown = { width: SCREEN.width * scale, height: SCREEN.height * scale };
  const style = document.documentElement.style;
  style.setProperty('--width', shown.width / ratio + 'px');
  style.setProperty('--height', shown.height / ratio + 'px');
  const left = Math.max(0, Math.floor((room.width - shown.width) / 2)) / ratio;
  style.setProperty('--left', left + 'px');
  style.setProperty('--top', Math.max(0, Math.floor((room.height - shown.height) / 2)) / ratio + 'px');
  body.dataset.scale = String(scale);
  body.dataset.toolbar = left >= TOOLBAR_ROOM ? 'column' : 'row';
}
window.addEventListener('resize', FitCanvas);
FitCanvas();

// The page's buttons act on a click, not on a key: space or Enter on a
// focused button would press it again while the game takes the key.
function OnClick(button, act) {
  button.addEventListener('click', (event) => {
    button.blur();
    act(event);
  });
}

// Fullscreen shows the whole page, the toolbar with the game, so that
// the button stays at hand to leave it again.
function ShowFullscreen() {
  const what = document.fullscreenElement ? 'Leave fullscreen' : 'Fullscreen';
  fullscreen.title = what;
  fullscreen.ariaLabel = what;
  FitCanvas();
}
fullscreen.hidden = !document.fullscreenEnabled;
document.addEventListener('fullscreenchange', ShowFullscreen);
OnClick(fullscreen, () => {
  const change = document.fullscreenElement ? document.exitFullscreen() : document.documentElement.requestFullscreen();
  change.catch((error) => console.warn(`Fullscreen refused: ${error.message}`));
});

// The sound's choice, kept for the next visits: a game starts with its
// sound off (DUNMARCH_MUTE=1) when the player turned it off here. In a game,
// F7 turns the game's sound off and on as ever, and the button is kept in
// step with it: the button hands the game an F7 of its own, and an F7 the
// player presses turns the button too.
const SOUND_KEY = 'dunmarch.sound';
const F7 = 118;
function SoundOn() {
  try {
    return localStorage.getItem(SOUND_KEY) !== 'off';
  } catch {
    return true;  // storage refused (a private window): sound on, as the game starts
  }
}
function ShowSound(on) {
  const what = on ? 'Turn the sound off' : 'Turn the sound on';
  sound.title = what;
  sound.ariaLabel = what;
  sound.textContent = on ? '\u{1F50A}' : '\u{1F507}';
  body.dataset.sound = on ? 'on' : 'off';
}
function KeepSound(on) {
  try {
    localStorage.setItem(SOUND_KEY, on ? 'on' : 'off');
  } catch (error) {
    console.warn(`The sound's choice cannot be kept: ${error.message}`);
  }
  ShowSound(on);
}
ShowSound(SoundOn());
OnClick(sound, () => {
  KeepSound(!SoundOn());
  for (const type of ['keydown', 'keyup']) window.currentGame?.SDL?.events.push({ type, keyCode: F7 });
});
window.addEventListener('keydown', (event) => {
  if (event.keyCode === F7 && window.currentGame && !event.repeat) KeepSound(!SoundOn());
});

// The page's one audio context, which every game plays into. Browsers let
// it run only from a gesture of the player on, so the Play click resumes
// it; a game started by a link finds it suspended, and the game's first
// click or key resumes it.
let audio = null;
function PageAudio() {
  if (!audio && typeof AudioContext !== 'undefined') audio = new AudioContext();
  return audio;
}

// The game being played: its instance.
window.currentGame = null;

// What a game's instance adds to the window and the document (emscripten
// listens there for the keys, the focus, the page's unload and more) is
// noted, and taken away when the game ends: a finished game would
// otherwise go on taking keys, and its instance, memory and all, would
// stay for the life of the page, one more for every game played. The
// page's own listeners are all in place before the first game.
let gameListeners = null;
for (const target of [window, document]) {
  const add = target.addEventListener;
  target.addEventListener = function (type, listener, options) {
    gameListeners?.push({ target, type, listener, options });
    return add.call(this, type, listener, options);
  };
}
function ReleaseGame() {
  for (const { target, type, listener, options } of gameListeners ?? []) {
    target.removeEventListener(type, listener, options);
  }
  gameListeners = null;
}

function FindEntry(kind, name) {
  return ENTRIES.find((entry) => entry.kind === kind && entry.name === name);
}

// The chosen entry's title (with a map's size), and a mission's briefing
// and difficulty choice.
function Describe(entry) {
  const size = entry.size ? ` (${entry.size[0]} x ${entry.size[1]} tiles)` : '';
  about.textContent = entry.title + size;
  briefing.replaceChildren(...(entry.briefing ?? []).map((line) => Object.assign(document.createElement('p'),
    { textContent: line })));
  difficulty.parentElement.hidden = !entry.difficulties;
  if (entry.difficulties) {
    const kept = difficulty.value || 'normal';
    difficulty.replaceChildren(...entry.difficulties.map((level) => new Option(level, level)));
    difficulty.value = entry.difficulties.includes(kept) ? kept : entry.difficulties[0];
  }
}

// Maps and missions in groups of their own, each entry a choice.
const GROUPS = { map: 'Maps', mission: 'Missions' };
for (const entry of ENTRIES) {
  let group = [...choice.children].find((each) => each.dataset.kind === entry.kind);
  if (!group) {
    group = Object.assign(document.createElement('optgroup'), { label: GROUPS[entry.kind] ?? entry.kind });
    group.dataset.kind = entry.kind;
    choice.append(group);
  }
  group.append(new Option(entry.kind === 'mission' ? `${entry.name}: ${entry.title}` : entry.name,
    `${entry.kind}:${entry.name}`));
}
function Chosen() {
  return ENTRIES.find((entry) => `${entry.kind}:${entry.name}` === choice.value);
}
choice.addEventListener('change', () => Describe(Chosen()));

function ShowStart(text) {
  message.textContent = text ?? '';
  Describe(Chosen());
  body.dataset.state = body.classList.contains('ended') ? 'ended' : 'start';
}

// The mission file as the launcher writes it into the play folder: the
// difficulty as the first key of its [mission] section, so that the
// recording keeps it too.
function WithDifficulty(bytes, level) {
  const lines = new TextDecoder('latin1').decode(bytes).split('\n');
  const at = lines.findIndex((line) => line.trim().split(/\s+/)[0] === '[mission]');
  if (at >= 0) lines.splice(at + 1, 0, `difficulty = "${level}"`);
  return Uint8Array.from(lines.join('\n'), (c) => c.charCodeAt(0));
}

// The replay of the game that has just ended, offered as a download.
function OfferReplay(module, entry) {
  if (download.href) URL.revokeObjectURL(download.href);
  download.removeAttribute('href');
  let replay;
  try {
    replay = module.FS.readFile(REPLAY_FILE);
  } catch (error) {
    console.warn(`No replay of this game: ${error.message ?? error}`);
    return;
  }
  download.href = URL.createObjectURL(new Blob([replay], { type: 'text/plain' }));
  download.download = `dunmarch-${entry.kind}-${entry.name}.replay`;
}

function EndGame(module, entry, text) {
  if (window.currentGame !== module) return;
  window.currentGame = null;
  ReleaseGame();
  body.classList.replace('running', 'ended');
  OfferReplay(module, entry);
  ShowStart(text);
  choice.focus();
}

// Starts the entry in a new instance of the game, drawing into a new
// canvas; the game's data/map.gem is the entry's map file, and a mission's
// file its data/mission.dat with the difficulty level written in, as the
// launcher's --map and --mission make them.
async function Play(entry, level) {
  // The address then links to what is played, to share or to reload; a
  // map of the player's own has no link.
  const asked = { [entry.kind]: entry.name, ...(entry.difficulties ? { difficulty: level } : {}) };
  const link = entry.bytes ? '' : `?${new URLSearchParams(asked)}`;
  history.replaceState(null, '', location.pathname + link);
  body.dataset.state = 'loading';
  status.textContent = 'Loading\u2026';
  let data;
  let wasm;
  try {
    [data, wasm] = await Promise.all([packedData, gameWasm, gameCode]);
  } catch (error) {
    ShowStart(`The game's data could not be loaded: ${error.message}`);
    return;
  }
  const canvas = document.createElement('canvas');
  canvas.id = 'canvas';
  canvas.width = SCREEN.width;
  canvas.height = SCREEN.height;
  // The right button is the game's: no context menu over the map.
  canvas.addEventListener('contextmenu', (event) => event.preventDefault());
  stage.replaceChildren(canvas);
  body.classList.remove('ended');
  delete body.dataset.exitStatus;
  delete body.dataset.sdlQuit;
  delete body.dataset.firstFrame;
  const module = {
    canvas,
    // Every instance unpacks the data into a file system of its own.
    getPreloadedPackage: () => data.slice(0),
    instantiateWasm: (imports, receive) => {
      WebAssembly.instantiate(wasm, imports).then((instance) => receive(instance, wasm))
        .catch((error) => EndGame(module, entry, `The game could not be started: ${error.message}`));
      return {};
    },
    noInitialRun: true,
    // Before the C runtime starts, which reads the environment once.
    preRun: [() => {
      module.ENV.DUNMARCH_RECORD = REPLAY_FILE;
      if (!SoundOn()) module.ENV.DUNMARCH_MUTE = '1';
    }],
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    setStatus: (text) => { if (text) status.textContent = text; },
    onRuntimeInitialized: () => {
      const { FS } = module;
      if (entry.bytes) FS.writeFile('/data/map.gem', entry.bytes);
      else if (entry.kind === 'mission') {
        FS.writeFile('/data/map.gem', FS.readFile(entry.map));
        FS.writeFile('/data/mission.dat', WithDifficulty(FS.readFile(entry.file), level));
      } else if (entry.file !== '/data/map.gem') FS.writeFile('/data/map.gem', FS.readFile(entry.file));
      const context = PageAudio();
      if (context) module.SDL.audioContext = context;
      // The keys are the game's now, not a control's of the start screen.
      document.activeElement?.blur();
      body.dataset.state = 'running';
      body.dataset.playing = `${entry.kind}:${entry.name}`;
      body.classList.add('running');
      module.callMain([]);
    },
    onFrameShown: () => { body.dataset.firstFrame ??= String(Math.round(performance.now())); },
    onSdlQuit: () => { body.dataset.sdlQuit = 'yes'; },
    onExit: (code) => {
      body.dataset.exitStatus = String(code);
      EndGame(module, entry, 'The game has ended.');
    },
    onAbort: (what) => EndGame(module, entry, `The game stopped: ${what}`),
  };
  window.currentGame = module;
  gameListeners = [];
  Dunmarch(module);
}

OnClick(document.getElementById('play'), () => {
  report.textContent = '';
  // The click is the player's gesture that lets the page's audio run.
  PageAudio()?.resume();
  Play(Chosen(), difficulty.value);
});

// A link names what to play: ?map=NAME, or ?mission=NAME with
// &difficulty=LEVEL (normal without it). A name or a level the page does
// not know shows the start screen, saying so.
function Linked(asked) {
  const kind = ['map', 'mission'].find((name) => asked.has(name));
  if (!kind) return { text: '' };
  const entry = FindEntry(kind, asked.get(kind));
  if (!entry) return { text: `There is no ${kind} named "${asked.get(kind)}" here: choose one below.` };
  choice.value = `${kind}:${entry.name}`;
  Describe(entry);
  const level = asked.get('difficulty') ?? 'normal';
  if (entry.difficulties && !entry.difficulties.includes(level)) {
    return { text: `There is no difficulty "${level}": choose ${entry.difficulties.join(', ')} below.` };
  }
  if (entry.difficulties) difficulty.value = level;
  return { entry, level };
}
const linked = Linked(new URLSearchParams(location.search));
if (linked.entry) Play(linked.entry, linked.level);
else ShowStart(linked.text);
