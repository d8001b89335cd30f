// The gallery's page: a terminal widget (xterm.js) of 80 columns and the gallery's lines,
// the program (torvane-gallery.mjs and its .wasm) writing the screen to it and reading
// what it sends, and the printer's output below it. The program's side of the link is
// torvane/platform/browser/page_link.js.
import { Terminal } from './xterm.mjs';
import createGallery from './torvane-gallery.mjs';

// The sixteen colours of the PC's text mode, in the order of the terminal's palette.
const kTheme = {
  background: '#000000', foreground: '#aaaaaa', cursor: '#aaaaaa', cursorAccent: '#000000',
  black: '#000000', red: '#aa0000', green: '#00aa00', yellow: '#aa5500',
  blue: '#0000aa', magenta: '#aa00aa', cyan: '#00aaaa', white: '#aaaaaa',
  brightBlack: '#555555', brightRed: '#ff5555', brightGreen: '#55ff55', brightYellow: '#ffff55',
  brightBlue: '#5555ff', brightMagenta: '#ff55ff', brightCyan: '#55ffff', brightWhite: '#ffffff',
};

const status = document.getElementById('status');
const term = new Terminal({
  cols: 80,
  rows: 25,
  scrollback: 0,
  cursorBlink: false,
  fontFamily: '"DejaVu Sans Mono", "Liberation Mono", monospace',
  fontSize: 16,
  lineHeight: 1,
  theme: kTheme,
  // The program draws every cell; the widget adds no colours of its own.
  drawBoldTextInBrightColors: false,
  minimumContrastRatio: 1,
});
term.open(document.getElementById('screen'));

// What tests and benchmarks look at: the widget, and when the first frame was shown
// (milliseconds since the page's navigation began).
const page = { term, firstFrame_ms: null };
window.torvanePage = page;

function showPrinted(text) {
  const section = document.getElementById('printer');
  const printout = document.getElementById('printout');
  printout.textContent = text;
  section.hidden = false;
  printout.scrollTop = printout.scrollHeight;
}

function failed(what) {
  status.textContent = `The gallery stopped: ${what}. Load the page again to restart it.`;
  status.classList.add('failed');
  status.hidden = false;
}

let firstWrite = true;
function write(bytes) {
  if (!firstWrite) {
    term.write(bytes);
    return;
  }
  firstWrite = false;
  term.write(bytes, () => {
    const shown = term.onRender(() => {
      shown.dispose();
      page.firstFrame_ms = performance.now();
      status.hidden = true;
    });
  });
}

// What the widget sends before the program is there waits for it.
let program = null;
const early = [];
term.onData((data) => (program ? program.torvaneInput(data) : early.push(data)));

try {
  program = await createGallery({
    thisProgram: 'torvane-gallery',  // the name its messages start with
    torvaneWrite: write,
    // After what was written before, as the program's frames expect.
    torvaneRows: (rows) => term.write('', () => term.resize(80, rows)),
    torvanePrinted: showPrinted,
    print: (text) => console.log(text),
    printErr: (text) => console.error(text),
    onAbort: (what) => failed(what),
  });
  for (const data of early.splice(0)) program.torvaneInput(data);
  term.focus();
} catch (e) {
  failed(e && e.message ? e.message : String(e));
}
