// The page in Debian's firefox-esr, driven through WebDriver BiDi: a second engine gives the same texts as
// brimlo-rate, keeps the window's rules, shows a link's messages and the texts it read, says them, and
// opens offline after one visit.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';

import { applyInPage, launchFirefox, site, watch } from './browsers.mjs';
import { freeCase, generator, selectionCase } from './cases.mjs';
import { jsonOutcome, outcome } from './cli.mjs';
import {
  checkArrowSteps, checkBoundedNotice, checkCodecThroughOtherEntries, checkCommaTyped, checkCopyFailure, checkFailure, checkLinksShowWhatIsRead,
  checkMessagesReachEveryone, checkNumbersWhole, checkPageWording, checkPasteTable, checkPlans, checkReloadAtOnce, checkUpdateNote,
  stateInPage,
} from './checks.mjs';
import { differences } from './compare.mjs';
import { serve } from './server.mjs';

const seed = Number(process.env.BRIMLO_SEED ?? 20261224) + 100;

let server;
let browser;
before(async () => {
  server = await serve(site);
  browser = await launchFirefox();
});
after(async () => {
  await (browser?.closeAll ?? browser?.close)?.call(browser);
  await server?.close();
});

async function open(t, address = '') {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 360, height: 740 });
  const problems = watch(page, server.origin);
  t.after(async () => {
    await context.close();
    assert.deepEqual(problems, [], 'console errors, page errors or requests to other origins');
  });
  await page.goto(server.origin + '/' + address);
  await page.waitForFunction(() => document.documentElement.classList.contains('ready'));
  return page;
}

test('opens with the window\'s selections and results; a video choice after a preset makes it "(Custom)"', async (t) => {
  const page = await open(t);
  let [s] = await page.evaluate(applyInPage, [[]]);
  assert.deepEqual(Object.values(s.outputs), ['20.97 MBytes/sec', '192.00 KBytes/sec', '76.20 GBytes', '—']);
  assert.deepEqual([s.choices.preset, s.choices['frame-size'], s.choices['frame-rate'], s.choices.compression],
    ['NTSC 8-bit', '720x486 (NTSC)', '29.97 fps', '8-bit YUV']);
  [s] = await page.evaluate(applyInPage, [[{ select: '#preset', value: 'PAL  DV50' }, { select: '#frame-rate', value: '30 fps' }]]);
  assert.deepEqual([s.choices.preset, s.choices['frame-size'], s.choices['frame-rate'], s.choices.compression],
    ['(Custom)', '720x576 (PAL)', '30 fps', 'DV50']);
});

test('300 random selections and 300 random free values give brimlo-rate\'s texts and messages', async (t) => {
  const page = await open(t);
  const g = generator(seed);
  const selections = Array.from({ length: 300 }, () => selectionCase(g));
  const frees = Array.from({ length: 300 }, () => freeCase(g));
  const states = await page.evaluate(applyInPage, [...selections, ...frees].map((c) => c.actions));
  for (const [i, c] of selections.entries()) {
    const s = states[i];
    const cli = jsonOutcome(c.args);
    const found = differences(s, c.args, cli);
    const read = cli.inputs;
    // A codec not defined at the frame size and rate has no reading to show: its message is checked.
    const preset = cli.status !== 0 ? s.choices.preset : c.customPicked ? '(Custom)' : read.preset.label;
    if (s.choices.preset !== preset) found.push(`the preset shows ${s.choices.preset}, brimlo-rate read ${preset}`);
    assert.deepEqual(found, [], `selections ${i} (seed ${seed}): ${JSON.stringify(c.args)}`);
  }
  for (const [i, c] of frees.entries()) {
    const s = states[300 + i];
    assert.deepEqual(differences(s, c.args), [], `free values ${i} (seed ${seed}): ${JSON.stringify(c.args)}`);
  }
});

test('a link reproduces its inputs; a value that does not read gets its message, as text', async (t) => {
  const page = await open(t, '#preset=HDV+1080i&channels=4&sample-size=24&fit=256GB');
  let s = await page.evaluate(() => [...document.querySelectorAll('output')].filter((o) => o.closest('[hidden]') === null).map((o) => o.textContent));
  assert.deepEqual(s, ['3.13 MBytes/sec', '576.00 KBytes/sec', '13.32 GBytes', '19 h 12 min 50 s (69170 s)']);
  const payload = '<img src=x onerror=alert(1)>';
  await page.goto(`${server.origin}/#frame-size=${encodeURIComponent(payload)}`);
  await page.waitForFunction(() => !document.getElementById('frame-size-message').hidden);
  s = await page.evaluate(() => ({
    message: document.getElementById('frame-size-message').textContent,
    injected: document.querySelectorAll('.message *, img:not([src="logo.png"])').length,
  }));
  assert.equal(s.message, outcome([`--frame-size=${payload}`]).message);
  assert.equal(s.injected, 0);
});

test('a plan from links and from its fields: each figure as brimlo-rate prints it, keys named as its options', async (t) => {
  await checkPlans(await open(t), server.origin);
});

test('a link\'s value is read as brimlo-rate reads it, and its field shows the text read', async (t) => {
  await checkLinksShowWhatIsRead(await open(t), server.origin);
});

test('a paste into the multiplier takes every typable text that is one number, and says when it refuses; a comma typed is the point', async (t) => {
  const page = await open(t);
  await checkPasteTable(page, server.origin);
  await checkCommaTyped(page, server.origin);
});

test('a message is said once, politely; an empty result points to it; a free form leaves what does not need it', async (t) => {
  await checkMessagesReachEveryone(await open(t), server.origin);
});

test('a codec stays through every "Other …" entry, a reload from the address and Back; a reload at once keeps a change', async (t) => {
  const page = await open(t);
  await checkCodecThroughOtherEntries(page, server.origin);
  await checkReloadAtOnce(page, server.origin);
});

test('arrow keys in a closed choice: one history entry, the focus kept', async (t) => {
  await checkArrowSteps(await open(t), server.origin);
});

test('no number breaks inside its digits, at 320 px (1280 px at 400 %) and 640 px (at 200 %)', async (t) => {
  await checkNumbersWhole(await open(t), server.origin, [320, 640]);
});

test('the results are no live regions; the announcer is the accessibility tree\'s status', async (t) => {
  const page = await open(t);
  // The tree over WebDriver BiDi gives roles, not live properties: the results keep the status role of
  // an output, with its live region turned off.
  const statuses = await Promise.all((await page.$$('::-p-aria([role="status"])')).map((node) => node.evaluate((e) => [e.id, e.getAttribute('aria-live')])));
  assert.deepEqual(statuses.sort(), [['announced', null], ['audio-rate', 'off'], ['copied', null], ['fits', 'off'], ['storage-total', 'off'], ['video-rate', 'off']]);
});

test('composition in the multiplier, in the order this browser sends its events, follows the typing rule', async (t) => {
  const page = await open(t);
  for (const [composed, kept] of [['2,5', '2.5'], ['3x', '7'], ['1 5', '7']]) {
    await page.evaluate((text) => {
      const field = document.getElementById('multiplier');
      field.value = '7';
      field.dispatchEvent(new InputEvent('input', { inputType: 'insertText', data: '7' }));
      field.select();
      field.dispatchEvent(new CompositionEvent('compositionstart', { data: '' }));
      for (let n = 1; n <= text.length; n++) {
        field.value = text.slice(0, n);
        field.dispatchEvent(new InputEvent('input', { inputType: 'insertCompositionText', data: text.slice(0, n), isComposing: true }));
      }
      field.dispatchEvent(new CompositionEvent('compositionend', { data: text }));
      field.dispatchEvent(new InputEvent('input', { inputType: 'insertCompositionText', data: text }));
    }, composed);
    const s = await page.evaluate(stateInPage);
    assert.equal(s.texts.multiplier, kept, composed);
    assert.deepEqual(differences(s, [`--multiplier=${kept}`]), [], composed);
  }
});

test('the notice of keys not read is bounded, quotes each key once, and goes with them; messages name the page\'s fields', async (t) => {
  const page = await open(t);
  await checkBoundedNotice(page, server.origin);
  await checkPageWording(page, server.origin);
});

test('a file answered 404: the page says the calculator could not start, and shows no result', async () => {
  for (const [file, address] of [['/calc.wasm', '#channels=4'], ['/app.js', '#channels=4'], ['/calc.js', '#channels=4']]) {
    const own = await serve(site, {}, [file]);
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    try {
      await checkFailure(page, own.origin, address);
    } catch (error) {
      error.message = `${file} missing, "${address}": ${error.message}`;
      throw error;
    } finally {
      await context.close();
      await own.close();
    }
  }
});

test('Copy says when the copy failed', async (t) => {
  await checkCopyFailure(await open(t), server.origin);
});

test('without JavaScript, a link\'s page shows no results, only that the calculator needs it', async () => {
  const off = await launchFirefox({ 'javascript.enabled': false });
  const page = await off.newPage();
  try {
    await page.goto(server.origin + '/#preset=HDV+1080i');
    // Read from outside the page's own scripts: the driver's evaluation still runs.
    const seen = await page.evaluate(() => ({
      results: [...document.querySelectorAll('output, select, input')].filter((e) => e.getClientRects().length > 0).length,
      said: [...document.querySelectorAll('.notice')].filter((e) => e.getClientRects().length > 0).map((e) => e.textContent),
    }));
    assert.deepEqual(seen, { results: 0, said: ['The calculator needs JavaScript and WebAssembly: turn JavaScript on for this page to see its results.'] });
  } finally {
    await off.closeAll();
  }
});

test('a new version installed while the page is open is said quietly, with a reload', async () => {
  await checkUpdateNote(() => browser.createBrowserContext());
});

test('after one visit the page opens offline', async (t) => {
  const own = await serve(site);
  const page = await browser.newPage();
  const problems = watch(page, own.origin);
  t.after(() => page.close());
  await page.goto(own.origin + '/');
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
  await own.close();
  const before = own.requests.length;
  await page.reload();
  await page.waitForFunction(() => document.documentElement.classList.contains('ready'));
  const s = await page.evaluate(() => [...document.querySelectorAll('output')].filter((o) => o.closest('[hidden]') === null).map((o) => o.textContent));
  assert.deepEqual(s, ['20.97 MBytes/sec', '192.00 KBytes/sec', '76.20 GBytes', '—']);
  assert.equal(own.requests.length, before, 'nothing reached the server');
  assert.deepEqual(problems, []);
});
