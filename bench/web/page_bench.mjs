// The web page's figures, in Debian's Chromium (headless) on this machine, the site served
// from 127.0.0.1 without compression or caching:
//   - page to first frame: navigation start to the first frame of the gallery drawn by the
//     widget (the page's torvanePage.firstFrame_ms), over several fresh loads;
//   - key to echo in a field: the key's keydown event to its character in the widget's
//     buffer (the program's answer parsed), and to the widget's next drawing of it;
//   - the .wasm's size, plain and gzip -9;
//   - CPU of an idle page over 10 s: every Chromium process, from /proc, and the page's
//     main thread by its own count, at the menu and at a field with the cursor, beside
//     about:blank in the same browser.
//
//   node bench/web/page_bench.mjs build-web/site
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

import { Browser, serveSite } from '../../tests/web/page_driver.mjs';

const siteDir = process.argv[2];
if (!siteDir) {
  console.error('usage: node page_bench.mjs SITE_DIR');
  process.exit(2);
}
const kLoads = 5;
const kIdleSeconds = 10;
const kEchoRounds = 5;  // of ten digits each

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const ms = (x) => `${x.toFixed(1)} ms`;

// ---- CPU of Chromium's processes, from /proc ---------------------------------------------
const kTicks = 100;  // USER_HZ: /proc counts CPU time in hundredths of a second

function descendants(pid) {
  const children = new Map();
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
      const parent = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      if (!children.has(parent)) children.set(parent, []);
      children.get(parent).push(Number(entry));
    } catch {
      // the process ended meanwhile
    }
  }
  const all = [pid];
  for (let i = 0; i < all.length; ++i) all.push(...(children.get(all[i]) || []));
  return all;
}

// CPU seconds (user and system) each process of the tree has used so far, by pid.
function cpuSeconds(rootPid) {
  const out = new Map();
  for (const pid of descendants(rootPid)) {
    try {
      const stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      const cmdline = fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8');
      const type = /--type=([a-z-]+)/.exec(cmdline)?.[1] ?? 'browser';
      out.set(pid, { type, seconds: (Number(fields[11]) + Number(fields[12])) / kTicks });
    } catch {
      // the process ended meanwhile
    }
  }
  return out;
}

// The page's own account of the time its main thread ran script and tasks, in seconds.
async function pageMetrics(page) {
  const { metrics } = await page.send('Performance.getMetrics');
  const of = (name) => metrics.find((m) => m.name === name)?.value ?? 0;
  return { script: of('ScriptDuration'), tasks: of('TaskDuration') };
}

// CPU over `seconds` of quiet after a settling pause (the browser finishes what loading,
// typing and drawing left it: the optimising compile of the .wasm in the background, a
// collection of garbage): every process of the browser from /proc, and (for a page) the
// script and task time its main thread counted.
const kSettle_ms = 10000;
async function idleCpu(browser, seconds, page = null) {
  await sleep(kSettle_ms);
  if (page) await page.send('Performance.enable');
  const metricsBefore = page ? await pageMetrics(page) : null;
  const before = cpuSeconds(browser.child.pid);
  await sleep(seconds * 1000);
  const after = cpuSeconds(browser.child.pid);
  const metricsAfter = page ? await pageMetrics(page) : null;
  const used = { total: 0, renderer: 0 };
  if (page) {
    used.script = metricsAfter.script - metricsBefore.script;
    used.tasks = metricsAfter.tasks - metricsBefore.tasks;
  }
  for (const [pid, { type, seconds: s }] of after) {
    const d = s - (before.get(pid)?.seconds ?? 0);
    used.total += d;
    if (type === 'renderer') used.renderer += d;
  }
  return used;
}

const cpuText = (used, seconds) =>
  `${used.total.toFixed(2)} s CPU in ${seconds} s (${(100 * used.total / seconds).toFixed(1)} % ` +
  `of a core), the page's renderer ${used.renderer.toFixed(2)} s` +
  (used.script !== undefined
    ? `, its main thread: script ${(used.script * 1000).toFixed(1)} ms, tasks ` +
      `${(used.tasks * 1000).toFixed(1)} ms`
    : '');

// ---- The measurements --------------------------------------------------------------------
async function firstFrames(browser, url) {
  const frames = [];
  for (let i = 0; i < kLoads; ++i) {
    const page = await browser.newPage();
    await page.open(url);
    await page.waitFor('window.torvanePage && torvanePage.firstFrame_ms !== null', 'first frame', 20000);
    frames.push(await page.evaluate('torvanePage.firstFrame_ms'));
    await browser.send('Target.closeTarget', { targetId: page.targetId });
  }
  return frames;
}

// On the Number conversion screen: ten digits typed into its field, five times; each
// keydown to the digit in the field's row of the buffer, and to the drawing after it.
async function keyToEcho(page) {
  await page.key('I');
  await page.waitForText(' Zahl: ');
  await page.evaluate(`(() => {
    const t = torvanePage.term, echo = { samples: [], key: null };
    window.torvaneEcho = echo;
    // Before the widget's own handler, which hands the key to the program.
    window.addEventListener('keydown', (e) => {
      if (/^[0-9]$/.test(e.key)) echo.key = { down: e.timeStamp, expected: echo.expected };
    }, true);
    t.onWriteParsed(() => {
      const k = echo.key;
      if (!k || k.parsed !== undefined) return;
      const row = t.buffer.active.getLine(t.buffer.active.viewportY + 3).translateToString(true);
      const at = row.indexOf(' Zahl: ');
      if (at < 0 || row.slice(at + 7, at + 19).trimEnd() !== k.expected) return;
      k.parsed = performance.now();
      const drawn = t.onRender(() => {
        drawn.dispose();
        k.rendered = performance.now();
        echo.samples.push(k);
        echo.key = null;
      });
    });
  })()`);
  for (let round = 0; round < kEchoRounds; ++round) {
    let typed = '';
    for (const digit of '1234567890') {
      typed += digit;
      await page.evaluate(`torvaneEcho.expected = ${JSON.stringify(typed)}`);
      const count = await page.evaluate('torvaneEcho.samples.length');
      await page.key(digit);
      await page.waitFor(`torvaneEcho.samples.length > ${count}`, `the echo of ${typed}`);
    }
    await page.key('Enter');  // converts; the next digit starts the field anew
    await page.waitForText('hexadezimal: ');
  }
  const samples = await page.evaluate('torvaneEcho.samples');
  return {
    parsed: samples.map((k) => k.parsed - k.down),
    rendered: samples.map((k) => k.rendered - k.down),
  };
}

function sizes() {
  const wasm = fs.readFileSync(path.join(siteDir, 'torvane-gallery.wasm'));
  const gzip = (b) => zlib.gzipSync(b, { level: 9 }).length;
  let site = 0, siteGzip = 0;
  for (const name of fs.readdirSync(siteDir)) {
    const bytes = fs.readFileSync(path.join(siteDir, name));
    site += bytes.length;
    siteGzip += gzip(bytes);
  }
  return { wasm: wasm.length, wasmGzip: gzip(wasm), site, siteGzip };
}

const site = await serveSite(siteDir);
const browser = await Browser.launch();
try {
  const frames = await firstFrames(browser, site.url);

  const blank = await browser.newPage();
  const blankCpu = await idleCpu(browser, kIdleSeconds, blank);
  await browser.send('Target.closeTarget', { targetId: blank.targetId });

  const page = await browser.newPage();
  await page.open(site.url);
  await page.waitForText('Esc Quit', 20000);
  const menuCpu = await idleCpu(browser, kIdleSeconds, page);

  const echo = await keyToEcho(page);
  const fieldCpu = await idleCpu(browser, kIdleSeconds, page);
  const size = sizes();
  const mb = (b) => `${(b / 1e6).toFixed(2)} MB`;

  console.log('The gallery\'s web page in headless Chromium (this machine, one run)');
  console.log(`  page to first frame (${kLoads} loads)   median ${ms(median(frames))}, ` +
              `worst ${ms(Math.max(...frames))}   target <= 1000 ms`);
  console.log(`  key to echo in a field (${echo.parsed.length} keys)   in the buffer: median ` +
              `${ms(median(echo.parsed))}, worst ${ms(Math.max(...echo.parsed))};   drawn: median ` +
              `${ms(median(echo.rendered))}, worst ${ms(Math.max(...echo.rendered))}   target <= 16 ms`);
  console.log(`  .wasm   ${mb(size.wasm)}, gzip -9 ${mb(size.wasmGzip)}   target <= 3 MB gzip` +
              `   (the whole site ${mb(size.site)}, gzip ${mb(size.siteGzip)})`);
  console.log(`  idle page at the menu         ${cpuText(menuCpu, kIdleSeconds)}   target ~ 0`);
  console.log(`  idle page at a field          ${cpuText(fieldCpu, kIdleSeconds)}`);
  console.log(`  about:blank in the same browser ${cpuText(blankCpu, kIdleSeconds)}`);
  if (page.errors.length) console.log(`  page errors: ${JSON.stringify(page.errors)}`);
} finally {
  await browser.close();
  await site.close();
}
