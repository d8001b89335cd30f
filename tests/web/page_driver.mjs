// Drives the gallery's web page in Debian's Chromium, headless, over the DevTools protocol
// on a pipe (no package needed), with the site served from a local server on 127.0.0.1.
// Used by the page's test (gallery_page_test.mjs) and its benchmark (bench/web).
//
//   const site = await serveSite(siteDir);
//   const browser = await Browser.launch();
//   const page = await browser.newPage();
//   await page.open(site.url);
//   await page.waitForText('Torvane toolkit gallery');
//   await page.key('Enter'); await page.click(12, 30);
//   ...
//   await browser.close(); await site.close();
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';

const kChromium = process.env.TORVANE_CHROMIUM || '/usr/bin/chromium';

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
};

// Serves the files of `dir` (and nothing outside it) on 127.0.0.1, on a free port.
export async function serveSite(dir) {
  const root = fs.realpathSync(dir);
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
    const file = path.join(root, name === '/' ? 'index.html' : name);
    if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, {
      'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream',
      'Cache-Control': 'no-store',
    });
    fs.createReadStream(file).pipe(response);
  });
  await new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(0, '127.0.0.1', resolve);
  });
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    close: () => new Promise((resolve) => server.close(resolve)),
  };
}

// Chromium with its DevTools protocol on file descriptors 3 (commands) and 4 (answers and
// events), each message ended by a NUL.
export class Browser {
  static async launch() {
    if (!fs.existsSync(kChromium)) {
      throw new Error(`${kChromium} is missing (Debian's chromium package: tools/install-deps)`);
    }
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'torvane-chromium-'));
    const args = [
      '--headless', '--no-first-run', '--no-default-browser-check',
      '--disable-background-networking', '--disable-component-update', '--disable-sync',
      '--disable-gpu', '--disable-extensions', '--mute-audio', '--disable-dev-shm-usage',
      '--window-size=1280,1024', `--user-data-dir=${profile}`, '--remote-debugging-pipe',
    ];
    if (process.getuid?.() === 0) args.push('--no-sandbox');
    const child = spawn(kChromium, [...args, 'about:blank'], {
      stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'],
    });
    return new Browser(child, profile);
  }

  constructor(child, profile) {
    this.child = child;
    this.profile = profile;
    this.nextId = 1;
    this.pending = new Map();
    this.listeners = [];
    this.stderr = '';
    this.exited = false;
    child.stderr.on('data', (d) => { this.stderr = (this.stderr + d).slice(-4000); });
    child.on('exit', () => {
      this.exited = true;
      for (const { reject } of this.pending.values()) {
        reject(new Error(`Chromium ended: ${this.stderr.trim().split('\n').slice(-3).join(' | ')}`));
      }
      this.pending.clear();
    });
    let buffered = '';
    child.stdio[4].on('data', (data) => {
      buffered += data.toString('utf8');
      let end;
      while ((end = buffered.indexOf('\0')) >= 0) {
        const message = JSON.parse(buffered.slice(0, end));
        buffered = buffered.slice(end + 1);
        this.dispatch(message);
      }
    });
  }

  dispatch(message) {
    if (message.id !== undefined) {
      const waiting = this.pending.get(message.id);
      this.pending.delete(message.id);
      if (!waiting) return;
      if (message.error) {
        waiting.reject(new Error(`${waiting.method}: ${message.error.message}`));
      } else {
        waiting.resolve(message.result);
      }
      return;
    }
    for (const listener of this.listeners) listener(message);
  }

  send(method, params = {}, sessionId = undefined) {
    if (this.exited) return Promise.reject(new Error('Chromium has ended'));
    const id = this.nextId++;
    const message = { id, method, params };
    if (sessionId) message.sessionId = sessionId;
    return new Promise((resolve, reject) => {
      this.pending.set(id, { resolve, reject, method });
      this.child.stdio[3].write(JSON.stringify(message) + '\0');
    });
  }

  on(listener) { this.listeners.push(listener); }

  async newPage() {
    const { targetId } = await this.send('Target.createTarget', { url: 'about:blank' });
    const { sessionId } = await this.send('Target.attachToTarget', { targetId, flatten: true });
    const page = new Page(this, sessionId, targetId);
    await page.send('Page.enable');
    await page.send('Runtime.enable');
    return page;
  }

  async close() {
    if (!this.exited) {
      const ended = new Promise((resolve) => this.child.once('exit', resolve));
      this.send('Browser.close').catch(() => {});
      const timer = setTimeout(() => this.child.kill('SIGKILL'), 5000);
      await ended;
      clearTimeout(timer);
    }
    fs.rmSync(this.profile, { recursive: true, force: true });
  }
}

// The keys the tests press by name, as Chromium's input wants them.
const kKeys = {
  Enter: { key: 'Enter', code: 'Enter', windowsVirtualKeyCode: 13, text: '\r' },
  Escape: { key: 'Escape', code: 'Escape', windowsVirtualKeyCode: 27 },
  Tab: { key: 'Tab', code: 'Tab', windowsVirtualKeyCode: 9 },
  ArrowUp: { key: 'ArrowUp', code: 'ArrowUp', windowsVirtualKeyCode: 38 },
  ArrowDown: { key: 'ArrowDown', code: 'ArrowDown', windowsVirtualKeyCode: 40 },
  Backspace: { key: 'Backspace', code: 'Backspace', windowsVirtualKeyCode: 8 },
};

// The key code of the US keyboard's key that types `ch`: the widget takes codes such as
// 46 (Delete) for keys of their own, so a character must not come with its own number.
// Characters not listed come with none; their text alone types them.
const kPunctuation = { ' ': 32, '.': 190, ',': 188, ':': 186, ';': 186, '*': 56, '-': 189,
  '/': 191, '\\': 220, '=': 187 };
function keyCodeOf(ch) {
  if (/^[a-z0-9]$/i.test(ch)) return ch.toUpperCase().charCodeAt(0);
  return kPunctuation[ch] ?? 0;
}

export class Page {
  constructor(browser, sessionId, targetId) {
    this.browser = browser;
    this.sessionId = sessionId;
    this.targetId = targetId;
    this.errors = [];
    browser.on((m) => {
      if (m.sessionId !== sessionId) return;
      if (m.method === 'Runtime.exceptionThrown') {
        this.errors.push(m.params.exceptionDetails.exception?.description ||
                         m.params.exceptionDetails.text);
      } else if (m.method === 'Runtime.consoleAPICalled' && m.params.type === 'error') {
        this.errors.push(m.params.args.map((a) => a.value ?? a.description).join(' '));
      }
    });
  }

  send(method, params = {}) { return this.browser.send(method, params, this.sessionId); }

  // The value of a JavaScript expression in the page (awaited when it is a promise).
  async evaluate(expression) {
    const { result, exceptionDetails } = await this.send('Runtime.evaluate', {
      expression, returnByValue: true, awaitPromise: true,
    });
    if (exceptionDetails) {
      throw new Error(`${expression}: ${exceptionDetails.exception?.description || exceptionDetails.text}`);
    }
    return result.value;
  }

  async open(url) {
    const loaded = new Promise((resolve) => {
      this.browser.on((m) => {
        if (m.sessionId === this.sessionId && m.method === 'Page.loadEventFired') resolve();
      });
    });
    await this.send('Page.navigate', { url });
    await loaded;
  }

  // Resolves when `predicate` (an expression) is true in the page; fails after timeout_ms
  // with `what` and the widget's text.
  async waitFor(predicate, what, timeout_ms = 10000) {
    const until = Date.now() + timeout_ms;
    for (;;) {
      if (await this.evaluate(`!!(${predicate})`)) return;
      if (Date.now() > until) {
        const shown = await this.screenText().catch(() => '(no widget)');
        throw new Error(`${what}: not within ${timeout_ms} ms; page errors: ` +
                        `${JSON.stringify(this.errors)}; the widget shows:\n${shown}`);
      }
      await new Promise((resolve) => setTimeout(resolve, 20));
    }
  }

  // The widget's text buffer: its rows, trailing blanks cut, joined by newlines.
  screenText() {
    return this.evaluate(`(() => {
      const t = torvanePage.term, b = t.buffer.active, rows = [];
      for (let i = 0; i < t.rows; ++i) rows.push(b.getLine(b.viewportY + i).translateToString(true));
      return rows.join('\\n');
    })()`);
  }

  // Row row1 (1-based) of the widget, 80 characters.
  async row(row1) {
    return this.evaluate(`torvanePage.term.buffer.active.getLine(
      torvanePage.term.buffer.active.viewportY + ${row1 - 1}).translateToString(false)`);
  }

  async waitForNoText(text, timeout_ms = 10000) {
    await this.waitFor(`(() => {
      const t = torvanePage.term, b = t.buffer.active;
      for (let i = 0; i < t.rows; ++i) {
        if (b.getLine(b.viewportY + i).translateToString(true).includes(${JSON.stringify(text)})) return false;
      }
      return true;
    })()`, `the text ${JSON.stringify(text)} gone`, timeout_ms);
  }

  async waitForText(text, timeout_ms = 10000) {
    await this.waitFor(`(() => {
      const t = torvanePage.term, b = t.buffer.active;
      for (let i = 0; i < t.rows; ++i) {
        if (b.getLine(b.viewportY + i).translateToString(true).includes(${JSON.stringify(text)})) return true;
      }
      return false;
    })()`, `the text ${JSON.stringify(text)}`, timeout_ms);
  }

  // Where `text` first stands on the widget: its row and column (1-based), or null.
  async find(text) {
    const rows = (await this.screenText()).split('\n');
    for (let i = 0; i < rows.length; ++i) {
      const at = rows[i].indexOf(text);
      if (at >= 0) return { row1: i + 1, col1: [...rows[i].slice(0, at)].length + 1 };
    }
    return null;
  }

  // A click on the middle of `text` where it first stands on the widget.
  async clickText(text) {
    const at = await this.find(text);
    if (!at) throw new Error(`no ${JSON.stringify(text)} to click on:\n${await this.screenText()}`);
    await this.click(at.row1, at.col1 + Math.floor([...text].length / 2));
  }

  // A key by name (kKeys) or a character, pressed and let go, as a person types it; with
  // ctrl, the key with Ctrl held.
  async key(name, { ctrl = false } = {}) {
    const k = kKeys[name] ?? {
      key: name, code: /^[a-z]$/i.test(name) ? `Key${name.toUpperCase()}` : undefined,
      text: ctrl ? undefined : name, windowsVirtualKeyCode: keyCodeOf(name),
    };
    const modifiers = ctrl ? 2 : 0;
    await this.send('Input.dispatchKeyEvent', { type: 'keyDown', modifiers, ...k });
    await this.send('Input.dispatchKeyEvent', { type: 'keyUp', modifiers, ...k, text: undefined });
  }

  async type(text) {
    for (const ch of text) await this.key(ch);
  }

  // The page's coordinates of the middle of cell (row1, col1) of the widget.
  async cellPoint(row1, col1) {
    return this.evaluate(`(() => {
      const t = torvanePage.term, r = t.element.querySelector('.xterm-screen').getBoundingClientRect();
      return { x: r.left + (${col1} - 0.5) * r.width / t.cols, y: r.top + (${row1} - 0.5) * r.height / t.rows };
    })()`);
  }

  // A click of the left button on cell (row1, col1).
  async click(row1, col1) {
    const { x, y } = await this.cellPoint(row1, col1);
    const at = { x, y, button: 'left', clickCount: 1 };
    await this.send('Input.dispatchMouseEvent', { type: 'mouseMoved', x, y });
    await this.send('Input.dispatchMouseEvent', { type: 'mousePressed', ...at, buttons: 1 });
    await this.send('Input.dispatchMouseEvent', { type: 'mouseReleased', ...at, buttons: 0 });
  }
}
