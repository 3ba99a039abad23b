// The browser page's Tiled maps of the player's own: a map picked or
// dropped onto the start screen is imported and checked by the map
// converter, dunmarch-map, built for the page from the same sources, run
// as `dunmarch-map import MAP data --out FILE` in a folder that holds the
// files given; what it prints is shown, naming the files as they were given, and a map it
// imports without an error is played. The converter and its copy of the
// data are loaded on the first map given.
const IMPORTED = '/imported.gem';
const UPLOAD = '/upload';
let mapTool = null;
function LoadMapTool() {
  mapTool ??= Promise.all([
    FetchPacked('dunmarch-map.data.gz'),
    new Promise((resolve, reject) => {
      const script = document.createElement('script');
      script.src = 'dunmarch-map.js';
      script.onload = resolve;
      script.onerror = () => reject(new Error('dunmarch-map.js could not be loaded'));
      document.head.append(script);
    }),
  ]).then(([data]) => data);
  mapTool.catch(() => { mapTool = null; });
  return mapTool;
}

/** The map among the files: a .tmx or .tmj one, else the one .json file. */
function TiledMapOf(files) {
  const maps = files.filter((file) => /\.(tmx|tmj)$/i.test(file.name));
  const json = files.filter((file) => /\.json$/i.test(file.name));
  if (maps.length === 1) return maps[0];
  return maps.length === 0 && json.length === 1 ? json[0] : null;
}

/** Runs dunmarch-map in an instance of its own: its exit status and what it printed. */
async function RunMapTool(data, files, args) {
  const printed = [];
  let status = null;
  const tool = {
    // Emscripten's SDL sizes every surface it loads by the canvas; the
    // converter shows nothing, so one that is never shown does.
    canvas: document.createElement('canvas'),
    noInitialRun: true,
    getPreloadedPackage: () => data.slice(0),
    print: (text) => printed.push(text),
    printErr: (text) => printed.push(text),
    onExit: (code) => { status = code; },
  };
  await new Promise((resolve) => {
    tool.onRuntimeInitialized = resolve;
    DunmarchMap(tool);
  });
  tool.FS.mkdir(UPLOAD);
  for (const file of files) tool.FS.writeFile(`${UPLOAD}/${file.name}`, new Uint8Array(await file.arrayBuffer()));
  tool.FS.chdir(UPLOAD);
  try {
    const returned = tool.callMain(args);
    status ??= returned;
  } catch (error) {
    status ??= error.status ?? 1;
    if (!('status' in error)) printed.push(String(error.stack));
  }
  let output = null;
  try {
    output = tool.FS.readFile(IMPORTED);
  } catch {
    // Nothing written: the import failed.
  }
  // The converter names the files it was given by their full path, here the
  // page's own upload folder: the player knows them by their names alone.
  return { status, printed: printed.join('\n').split(`${UPLOAD}/`).join(''), output };
}

async function PlayOwnMap(fileList) {
  const files = [...fileList];
  report.textContent = '';
  message.textContent = '';
  const map = TiledMapOf(files);
  if (!map) {
    message.textContent = 'Give one Tiled map (.tmx, .tmj or .json), with its tileset files if they are files of their own.';
    return;
  }
  body.dataset.importing = map.name;
  try {
    const data = await LoadMapTool();
    const run = await RunMapTool(data, files, ['import', map.name, '/data', '--out', IMPORTED]);
    report.textContent = run.printed;
    body.dataset.importStatus = String(run.status);
    if (run.status !== 0 || !run.output) {
      message.textContent = `${map.name} cannot be played:`;
      return;
    }
    const name = map.name.replace(/\.[^.]*$/, '');
    Play({ kind: 'map', name, title: `${map.name}, imported from Tiled`, bytes: run.output });
  } catch (error) {
    message.textContent = `The map converter could not run: ${error.message ?? error}`;
  } finally {
    delete body.dataset.importing;
  }
}

const tiledInput = document.getElementById('tiled');
tiledInput.addEventListener('change', () => {
  PlayOwnMap(tiledInput.files);
  tiledInput.value = '';
});
// Files dropped anywhere on the start screen; while a game runs the page
// takes none.
const Droppable = (event) => body.dataset.state !== 'running' && body.dataset.state !== 'loading' &&
  event.dataTransfer?.types.includes('Files');
document.addEventListener('dragover', (event) => {
  if (!Droppable(event)) return;
  event.preventDefault();
  body.classList.add('dragging');
});
document.addEventListener('dragleave', () => body.classList.remove('dragging'));
document.addEventListener('drop', (event) => {
  body.classList.remove('dragging');
  if (!Droppable(event)) return;
  event.preventDefault();
  PlayOwnMap(event.dataTransfer.files);
});
