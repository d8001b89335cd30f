// The gallery's web page in a real browser: Debian's Chromium, headless, serves the site
// (build-web/site) from 127.0.0.1 and uses it as a person would, with keys and clicks,
// reading what each screen shows from the terminal widget's text buffer.
//
//   node tests/web/gallery_page_test.mjs build-web/site
//
// Each step prints "ok" or "not ok" with what it checks; the last line counts them. Exit
// status 0 when every step passed.
import assert from 'node:assert/strict';

import { Browser, serveSite } from './page_driver.mjs';

const siteDir = process.argv[2];
if (!siteDir) {
  console.error('usage: node gallery_page_test.mjs SITE_DIR');
  process.exit(2);
}

// Steps run in order, each on the screen the one before left; the first that fails ends
// the run.
const steps = [];
const step = (name, run) => steps.push({ name, run });

// Every assertion prints what the widget showed when it failed.
async function expectShown(page, texts) {
  const shown = await page.screenText();
  for (const text of texts) {
    assert.ok(shown.includes(text), `expected ${JSON.stringify(text)} on the screen:\n${shown}`);
  }
  return shown;
}

async function expectNotShown(page, texts) {
  const shown = await page.screenText();
  for (const text of texts) {
    assert.ok(!shown.includes(text), `did not expect ${JSON.stringify(text)} on the screen:\n${shown}`);
  }
}

const kMenuEntries = ['1   Boxes and fill', 'A   Message box', 'F   Directory tree',
  'H   Directory scan', 'L   Format dialog', 'Esc Quit'];

step('the page loads and shows the gallery\'s menu', async (page) => {
  await page.waitForText('Esc Quit', 20000);
  await expectShown(page, [' Torvane toolkit gallery', ...kMenuEntries,
    ' ↑↓ choose   Enter show   1-9 A-Z or click: show at once   Esc quit']);
  assert.equal(await page.evaluate('torvanePage.term.rows'), 25);
  assert.equal(await page.evaluate('torvanePage.term.cols'), 80);
  assert.equal(await page.evaluate('document.getElementById("status").hidden'), true);
});

step('a key opens a message box, a click answers it', async (page) => {
  await page.key('A');
  await page.waitForText('1  one button    2  two buttons    3  three buttons');
  await page.key('3');
  await page.waitForText('Die Diskette ist schreibgeschützt.');
  await expectShown(page, ['Schutz entfernen und wiederholen?',
    '< Wiederholen >   < Ignorieren >        < Abbruch >']);
  await page.clickText('< Abbruch >');
  await page.waitForText('chose button 3: Abbruch');
  await expectNotShown(page, ['Die Diskette ist schreibgeschützt.']);
  await page.key('Escape');
  await page.waitForText('Esc Quit');
});

step('the directory tree lists the demo drive D:', async (page) => {
  await page.key('F');
  await page.waitForText('Laufwerk: D');
  // The help line names the page's own drives, not the terminal's ways of mounting one.
  await expectShown(page, ['(D: is the demo drive, A: the floppy)']);
  await expectNotShown(page, ['TORVANE_DRIVE']);
  await page.key('Enter');
  await page.waitForText('├───BRIEFE');
  const shown = await expectShown(page, ['│ D:', '├───BRIEFE', '├───DOS', '└───SPIELE',
    '    ├───SCHACH', '    └───TQ', '< OK >', '< Abbruch >']);
  // In the tree's order: the root, its directories, SPIELE's below it.
  const order = ['D:', 'BRIEFE', 'DOS', 'SPIELE', 'SCHACH', 'TQ'].map((n) => shown.indexOf(n));
  assert.deepEqual(order, [...order].sort((a, b) => a - b), `tree out of order:\n${shown}`);
  await page.key('a');  // "Abbruch"
  await page.waitForNoText('├───BRIEFE');
  await page.key('Escape');
  await page.waitForText('Esc Quit');
});

step('the scan lists the floppy image in A: as the build made it', async (page) => {
  await page.key('H');
  await page.waitForText('Muster: *.*');
  await page.type('A:*.*');  // the first character typed replaces what the field held
  await page.key('Enter');
  await page.waitForText('DISKETTE.TXT');
  await expectShown(page, ['1 Einträge', 'DISKETTE.TXT']);
  await page.key('Escape');
  await page.waitForText('Esc Quit');
});

step('the format dialog formats the floppy image', async (page) => {
  await page.key('L');
  await page.waitForText('< Starten >');
  await expectShown(page, ['Formatieren', 'Laufwerk:    (♦) A:       ( ) B:',
    'Kapazität:   (♦) 1,44 MB  ( ) 1,2 MB']);
  await page.clickText('< Starten >');
  await page.waitForText('und anschließend die EINGABETASTE drücken...');
  await expectShown(page, ['Abbruch mit CTRL-C / STRG-C', 'Neue Diskette in Laufwerk A: einlegen']);
  await page.key('Enter');
  await page.waitForText('Datenträgerbezeichnung (11 Zeichen, EINGABETASTE für keine)?');
  await page.type('Webseite');
  await page.key('Enter');
  await page.waitForText('Eine weitere Diskette formatieren (J/N)?');
  await expectShown(page, ['Formatieren 1,44 MB', '100 Prozent formatiert', 'Formatieren beendet.',
    '1.457.664 Byte Speicherplatz insgesamt', '1.457.664 Byte auf dem Datenträger verfügbar']);
  await page.key('N');
  await page.waitForText('< Ende >');
  await page.clickText('< Ende >');
  await page.waitForText('Wirklich beenden?');
  await page.clickText('< Ja >');
  await page.waitForText('Format dialog: dir of the new disk');
  await expectShown(page, ['dir A:\\', 'Datenträger in Laufwerk A ist WEBSEITE',
    'Verzeichnis von A:\\', 'Datei nicht gefunden']);
  await expectNotShown(page, ['DISKETTE']);
  await page.key('Enter');
  await page.waitForText('Esc Quit');
});

step('the scan finds the new disk empty', async (page) => {
  await page.key('H');
  await page.waitForText('Muster: *.*');
  await page.type('A:*.*');
  await page.key('Enter');
  await page.waitForText('Keine Einträge für dieses Muster.');
  await page.key('Enter');  // the box's OK
  await page.waitForNoText('Keine Einträge für dieses Muster.');
  await page.key('Escape');
  await page.waitForText('Esc Quit');
});

step('Print Screen appends to PRN.TXT, and the page shows the file', async (page) => {
  assert.equal(await page.evaluate('document.getElementById("printer").hidden'), true);
  await page.key('9');
  await page.waitForText('P raises interrupt 05h as the Print Screen key does');
  await page.key('P');
  await page.waitForText('printed: ');
  await expectShown(page, ['printer file              /demo/PRN.TXT']);
  assert.equal(await page.evaluate('document.getElementById("printer").hidden'), false);
  const printed = await page.evaluate('document.getElementById("printout").textContent');
  assert.ok(printed.startsWith(' Print screen: the redirect over the interrupt vector table\n'),
            `the printout:\n${printed}`);
  assert.ok(printed.includes('P raises interrupt 05h as the Print Screen key does'), printed);
  await page.key('Escape');
  await page.waitForText('Esc Quit');
});

step('a 43-line desktop makes the widget 43 lines high, and 25 again after it', async (page) => {
  await page.key('6');
  const views = ['paintDesktop(1): 25 lines, blue', 'paintDesktop(2): 25 lines, black',
    'paintDesktop(3): 43 lines, blue', 'paintDesktop(4): 43 lines, black'];
  for (let i = 0; i < views.length; ++i) {
    if (i > 0) await page.key(' ');
    await page.waitForText(views[i]);
    assert.equal(await page.evaluate('torvanePage.term.rows'), i < 2 ? 25 : 43, views[i]);
  }
  await expectShown(page, ['the screen has 43 lines now', 'the last one is row 43']);
  assert.match(await page.row(43), /^ Space or Enter: next desktop/);
  await page.key('Escape');
  await page.waitForText('Esc Quit');
  assert.equal(await page.evaluate('torvanePage.term.rows'), 25);
});

step('a paste reaches a field as text', async (page) => {
  await page.key('I');
  await page.waitForText(' Zahl: 1193046');
  await page.evaluate('torvanePage.term.paste("-12345")');
  await page.waitForText(' Zahl: -12345');
  await page.key('Enter');
  await page.waitForText('oktal:       37777747707');
  await page.key('Escape');
  await page.waitForText('Esc Quit');
});

step('Ctrl+C stops a command of the interpreter, the dialog goes on', async (page) => {
  await page.key('L');
  await page.waitForText('< Starten >');
  await page.clickText('< Starten >');
  await page.waitForText('Neue Diskette in Laufwerk A: einlegen');
  await page.key('c', { ctrl: true });
  await page.waitForText('< Starten >');
  await page.key('Escape');
  await page.waitForText('Wirklich beenden?');
  await page.clickText('< Ja >');
  await page.waitForText('Format dialog: nothing formatted, dir of A:');
  await expectShown(page, ['Datenträger in Laufwerk A ist WEBSEITE']);
  await page.key('Enter');
  await page.waitForText('Esc Quit');
});

step('Ctrl+C at the menu ends the gallery, a click starts it again', async (page) => {
  await page.key('c', { ctrl: true });
  await page.waitForText('The gallery has ended.');
  await expectShown(page, ['Ctrl+C stopped it, as on a terminal.']);
  await page.click(12, 40);
  await page.waitForText('Esc Quit');
});

step('Escape ends the gallery, a key starts it again', async (page) => {
  await page.key('Escape');
  await page.waitForText('The gallery has ended.');
  await page.key('Enter');
  await page.waitForText('Esc Quit');
  await expectShown(page, kMenuEntries);
});

step('the page reported no errors', async (page) => {
  assert.deepEqual(page.errors, []);
});

const site = await serveSite(siteDir);
let browser;
let passed = 0, failed = 0;
try {
  browser = await Browser.launch();
  const page = await browser.newPage();
  await page.open(site.url);
  for (const { name, run } of steps) {
    try {
      await run(page);
      ++passed;
      console.log(`ok ${passed + failed} - ${name}`);
    } catch (e) {
      ++failed;
      console.log(`not ok ${passed + failed} - ${name}\n${e.message}`);
      break;
    }
  }
} finally {
  if (browser) await browser.close();
  await site.close();
}
const skipped = steps.length - passed - failed;
console.log(`${passed} passed, ${failed} failed` + (skipped ? `, ${skipped} skipped` : ''));
process.exit(failed === 0 && skipped === 0 ? 0 : 1);
