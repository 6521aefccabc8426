// The page in Debian's chromium: the window's texts and rules, the command line's digits and messages,
// the address, the keyboard, offline use, accessibility and the layout on a phone and a desktop.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { readFile, mkdir } from 'node:fs/promises';
import { createRequire } from 'node:module';
import { join } from 'node:path';

import { applyInPage, launchChromium, shots, site, watch } from './browsers.mjs';
import { freeCase, generator, selectionCase } from './cases.mjs';
import { codecNames, jsonOutcome, labels, outcome } from './cli.mjs';
import {
  checkArrowSteps, checkBoundedNotice, checkCodecThroughOtherEntries, checkCommaTyped, checkCopyFailure, checkFailure, checkLinksShowWhatIsRead,
  checkMessagesReachEveryone, checkNumbersWhole, checkPageWording, checkPasteTable, checkPlans, checkReloadAtOnce, checkUpdateNote,
} from './checks.mjs';
import { dependsOn, differences, pageWording } from './compare.mjs';
import { serve } from './server.mjs';

const seed = Number(process.env.BRIMLO_SEED ?? 20261224);
const axeSource = await readFile(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');

let server;
let browser;
before(async () => {
  server = await serve(site);
  browser = await launchChromium();
});
after(async () => {
  await browser?.close();
  await server?.close();
});

// A new context per test: its own storage and service workers. `problems` must stay empty.
async function open(t, address = '', options = {}) {
  const context = await browser.newContext({ viewport: { width: 360, height: 740 }, ...options });
  const page = await context.newPage();
  const problems = watch(page, server.origin);
  context.on('request', (request) => {
    if (!request.url().startsWith(server.origin + '/')) problems.push(`request outside the origin: ${request.url()}`);
  });
  t.after(async () => {
    await context.close();
    assert.deepEqual(problems, [], 'console errors, page errors or requests to other origins');
  });
  await page.goto(server.origin + '/' + address);
  await page.waitForFunction(() => document.documentElement.classList.contains('ready'));
  return { page, context, problems };
}

// What the page shows now, without changing anything (applyInPage with no actions would clear the address).
const state = (page) => page.evaluate(() => ({
  outputs: Object.fromEntries([...document.querySelectorAll('output')].filter((o) => o.closest('[hidden]') === null).map((o) => [o.id, o.textContent])),
  choices: Object.fromEntries([...document.querySelectorAll('select')].map((s) => [s.id, s.value])),
  texts: Object.fromEntries([...document.querySelectorAll('input')].filter((i) => i.closest('[hidden]') === null).map((i) => [i.id, i.value])),
  messages: Object.fromEntries([...document.querySelectorAll('.message')].filter((m) => !m.hidden).map((m) => [m.id, m.textContent])),
  notice: document.getElementById('notice').hidden ? '' : document.getElementById('notice').textContent,
  hash: location.hash,
}));

const initialChoices = {
  preset: 'NTSC 8-bit', 'frame-size': '720x486 (NTSC)', 'frame-rate': '29.97 fps', compression: '8-bit YUV',
  'sample-rate': '48.0 KHz', 'sample-size': '16', channels: '2', time: '1 hour', units: 'Decimal Bytes',
};
const initialOutputs = {
  'video-rate': '20.97 MBytes/sec', 'audio-rate': '192.00 KBytes/sec', 'storage-total': '76.20 GBytes', fits: '—',
};

describe('the window in the page', () => {
  test('opens with the window\'s selections, labels and results', async (t) => {
    const { page } = await open(t);
    const s = await state(page);
    assert.deepEqual(s.choices, initialChoices);
    assert.deepEqual(s.outputs, initialOutputs);
    assert.equal(s.texts.multiplier, '1');
    assert.equal(s.texts.fit, '');
    assert.equal(s.hash, '');
    // Each choice lists its table's labels in row order, spaces kept as shown ("PAL  DV25", " 8"); the
    // compression then the codecs, in the catalogue's order.
    const options = await page.evaluate(() => Object.fromEntries([...document.querySelectorAll('select')].map((s) =>
      [s.id, [...s.options].filter((o) => !o.value.startsWith('free:') && !o.value.startsWith('codec:')).map((o) => [o.value, o.text])])));
    for (const [id, list] of Object.entries(options)) {
      assert.deepEqual(list.map(([value]) => value), labels(id), id);
      for (const [value, text] of list) assert.equal(text.replace(/\u00a0/g, ' '), value);
    }
    const codecs = await page.evaluate(() => [...document.querySelectorAll('#compression option')].map((o) => o.value));
    assert.deepEqual(codecs.filter((v) => v.startsWith('codec:')), codecNames().map((name) => 'codec:' + name));
    assert.equal(codecs.findIndex((v) => v.startsWith('codec:')), labels('compression').length);
  });

  test('the page as built shows the opening selections and results before any script runs', async (t) => {
    const context = await browser.newContext({ javaScriptEnabled: false });
    t.after(() => context.close());
    const page = await context.newPage();
    await page.goto(server.origin + '/');
    const s = await state(page);
    assert.deepEqual(s.choices, initialChoices);
    assert.deepEqual(s.outputs, initialOutputs);
    assert.equal(s.texts.multiplier, '1');
  });

  test('a preset sets the video choices; a video choice then makes it "(Custom)"; "(Custom)" changes none', async (t) => {
    const { page } = await open(t);
    await page.selectOption('#preset', 'PAL  DV50');
    let s = await state(page);
    assert.deepEqual([s.choices.preset, s.choices['frame-size'], s.choices['frame-rate'], s.choices.compression],
      ['PAL  DV50', '720x576 (PAL)', '25 fps', 'DV50']);
    await page.selectOption('#frame-rate', '30 fps');
    s = await state(page);
    assert.deepEqual([s.choices.preset, s.choices['frame-size'], s.choices['frame-rate'], s.choices.compression],
      ['(Custom)', '720x576 (PAL)', '30 fps', 'DV50']);
    assert.deepEqual(s.outputs, outcome(['--preset', 'PAL  DV50', '--frame-rate', '30 fps']).texts);

    await page.selectOption('#preset', 'HDV 1080i');
    await page.selectOption('#preset', '(Custom)');
    s = await state(page);
    assert.deepEqual([s.choices.preset, s.choices['frame-size'], s.choices['frame-rate'], s.choices.compression],
      ['(Custom)', '1920x1080 (HD)', '29.97 fps', 'HDV 1080i']);
    assert.equal(s.outputs['video-rate'], '3.13 MBytes/sec');
  });

  test('the multiplier takes what the window\'s number field takes, a comma as the point, and reads as brimlo-rate', async (t) => {
    const { page } = await open(t);
    const cases = [
      ['2.5', '2.5'],
      ['', ''],
      ['0x10', '0x10'],
      ['--', '--'],
      ['e5', 'e5'],
      ['1e400', '1e400'],
      ['-1', '-1'],
      ['-0', '-0'],
      ['.5', '.5'],
      ['1,5', '1.5'],  // a comma is the decimal point, and shows as one
      ['2 x', '2'],    // spaces and other letters are refused
    ];
    for (const [typed, kept] of cases) {
      await page.fill('#multiplier', '');
      await page.locator('#multiplier').pressSequentially(typed);
      const s = await state(page);
      assert.equal(s.texts.multiplier, kept, typed);
      // What the field shows is what is computed: brimlo-rate given the field's text.
      assert.deepEqual(differences(s, [`--multiplier=${kept}`]), [], typed);
      assert.equal(s.outputs['video-rate'], '20.97 MBytes/sec');
    }
  });
});

describe('the same texts as brimlo-rate', () => {
  test('300 random selections', async (t) => {
    const { page } = await open(t);
    const g = generator(seed);
    const cases = Array.from({ length: 300 }, () => selectionCase(g));
    const states = await page.evaluate(applyInPage, cases.map((c) => c.actions));
    for (const [i, c] of cases.entries()) {
      const s = states[i];
      const cli = jsonOutcome(c.args);
      const found = differences(s, c.args, cli);
      // The choices show what the program read: the preset's rows, "(Custom)" after a video choice, the codec.
      const read = cli.inputs;
      const codec = c.args.find((arg) => arg.startsWith('--codec='))?.slice(8);
      const expected = cli.status !== 0 ? { compression: 'codec:' + codec } : {
        preset: c.customPicked ? '(Custom)' : read.preset.label,
        // A camera mode's raster, which its name sets: in the free form.
        'frame-size': read.frame_size.label ?? 'free:frame-size',
        'frame-rate': read.frame_rate.label,
        compression: read.compression_form === 'codec' ? 'codec:' + read.compression.codec : read.compression.label,
      };
      for (const [id, label] of Object.entries(expected)) {
        if (s.choices[id] !== label) found.push(`${id} shows ${JSON.stringify(s.choices[id])}, brimlo-rate read ${JSON.stringify(label)}`);
      }
      assert.deepEqual(found, [], `case ${i} (seed ${seed}): ${JSON.stringify(c.args)}`);
    }
  });

  test('300 random free values, some that do not read', async (t) => {
    const { page } = await open(t);
    const g = generator(seed + 1);
    const cases = Array.from({ length: 300 }, () => freeCase(g));
    const states = await page.evaluate(applyInPage, cases.map((c) => c.actions));
    let refused = 0;
    for (const [i, c] of cases.entries()) {
      const s = states[i];
      if (Object.keys(s.messages).length > 0) refused += 1;
      assert.deepEqual(differences(s, c.args), [], `case ${i} (seed ${seed + 1}): ${JSON.stringify(c.args)}`);
    }
    assert.ok(refused > 30 && refused < 200, `${refused} of 300 cases had a message`);
  });
});

describe('the address', () => {
  test('a link reproduces its inputs, free values included', async (t) => {
    const { page } = await open(t, '#preset=HDV+1080i&channels=4&sample-size=24&fit=256GB');
    let s = await state(page);
    assert.deepEqual(s.outputs, {
      'video-rate': '3.13 MBytes/sec', 'audio-rate': '576.00 KBytes/sec', 'storage-total': '13.32 GBytes',
      fits: '19 h 12 min 50 s (69170 s)',
    });
    assert.deepEqual([s.choices.preset, s.choices['frame-size'], s.choices.compression, s.choices['sample-size'], s.choices.channels],
      ['HDV 1080i', '1920x1080 (HD)', 'HDV 1080i', '24', '4']);
    assert.equal(s.texts.fit, '256GB');

    await page.goto(server.origin + '/#frame-size=3840x2160&frame-rate=23.976&stream-rate=150Mbit%2Fs&duration=90m');
    await page.waitForFunction(() => document.getElementById('stream-rate-text').value === '150Mbit/s');
    s = await state(page);
    assert.deepEqual(s.outputs, {
      'video-rate': '18.75 MBytes/sec', 'audio-rate': '192.00 KBytes/sec', 'storage-total': '102.29 GBytes', fits: '—',
    });
    assert.deepEqual([s.choices['frame-size'], s.choices['frame-rate'], s.choices.compression, s.choices.time],
      ['free:frame-size', 'free:frame-rate', 'free:stream-rate', 'free:duration']);
    assert.deepEqual([s.texts['frame-size-text'], s.texts['frame-rate-text'], s.texts['duration-text']], ['3840x2160', '23.976', '90m']);
    assert.equal(s.choices.preset, '(Custom)');
  });

  test('a codec is one more compression: picked from its group, kept as codec=, its estimate beside the result', async (t) => {
    const { page } = await open(t, '#frame-size=3840x2160&frame-rate=25&codec=prores+hq');
    // Apple's 737 Mbit/s at 3840x2160 and 25 fps: 3685000 bytes a frame.
    await page.waitForFunction(() => document.getElementById('video-rate').textContent === '92.13 MBytes/sec');
    let s = await state(page);
    assert.equal(s.choices.compression, 'codec:ProRes 422 HQ');
    const note = () => page.evaluate(() => {
      const p = document.getElementById('video-estimate');
      return p.hidden ? null : p.textContent;
    });
    assert.equal(await note(), (await outcome(['--frame-size=3840x2160', '--frame-rate=25', '--codec=prores hq'])).estimate);
    assert.match(await note(), /^Video rate is an estimate: Apple's target of 737 Mbit\/s/);
    const groups = await page.evaluate(() => [...document.querySelectorAll('#compression optgroup')].map((g) => [g.label, g.children.length]));
    assert.deepEqual(groups, [['Codec', codecNames().length]]);

    // An exact codec picked from the choice: its figure has no note, and the address names it.
    await page.selectOption('#compression', 'codec:DNxHR HQX');
    await page.waitForFunction(() => location.hash.includes('codec=DNxHR+HQX'));
    s = await state(page);
    assert.equal(s.outputs['video-rate'], '91.03 MBytes/sec');
    assert.equal(await note(), null);
    // Not defined at this frame size: the program's message, under the compression.
    await page.selectOption('#compression', 'codec:AVC-Intra 100');
    await page.waitForFunction(() => location.hash.includes('codec=AVC-Intra+100'));
    s = await state(page);
    assert.equal(s.outputs['video-rate'], '—');
    assert.equal(s.messages['compression-message'], (await outcome(['--frame-size=3840x2160', '--frame-rate=25', '--codec=AVC-Intra 100'])).message);
    // DNxHR at a height that is no multiple of 16: the sources' caveat beside an exact figure.
    await page.selectOption('#frame-size', 'free:frame-size');
    await page.fill('#frame-size-text', '2048x1080');
    await page.selectOption('#compression', 'codec:DNxHR HQX');
    await page.waitForFunction(() => location.hash.includes('codec=DNxHR+HQX') && location.hash.includes('2048x1080'));
    const caveat = await outcome(['--frame-size=2048x1080', '--frame-rate=25', '--codec=DNxHR HQX']);
    assert.match(caveat.estimate, /^Video rate: at a height that is no multiple of 16 the size is FFmpeg's/);
    assert.equal(await note(), caveat.estimate);
    assert.equal((await state(page)).outputs['video-rate'], caveat.texts['video-rate']);
    // An NTSC ratio typed as the frame rate: AVC-Intra's 23.976 family.
    await page.fill('#frame-size-text', '1920x1080');
    await page.selectOption('#frame-rate', 'free:frame-rate');
    await page.fill('#frame-rate-text', '24000/1001');
    await page.selectOption('#compression', 'codec:AVC-Intra 100');
    await page.waitForFunction(() => location.hash.includes('codec=AVC-Intra+100') && location.hash.includes('24000'));
    const ratio = await outcome(['--frame-size=1920x1080', '--frame-rate=24000/1001', '--codec=AVC-Intra 100']);
    assert.equal(ratio.texts['video-rate'], '11.33 MBytes/sec');
    assert.equal((await state(page)).outputs['video-rate'], ratio.texts['video-rate']);
    assert.equal(await note(), null);
    await page.fill('#frame-size-text', '3840x2160');
    await page.selectOption('#frame-rate', '25 fps');
    await page.waitForFunction(() => location.hash.includes('3840x2160') && location.hash.includes('frame-rate=25'));
    // A label of the table takes the codec's place.
    await page.selectOption('#compression', '8-bit YUV');
    await page.waitForFunction(() => !location.hash.includes('codec='));
    s = await state(page);
    assert.ok(!s.hash.includes('codec='), s.hash);
    assert.equal(s.outputs['video-rate'], '414.72 MBytes/sec');
    assert.equal(await note(), null);
  });

  test('the cameras\' formats: the maker\'s note, the sound counted once, a mode\'s raster, as brimlo-rate', async (t) => {
    const cases = [
      ['#frame-size=3840x2160&frame-rate=25&codec=XAVC+S+4K+100M&duration=1h',
        ['--frame-size=3840x2160', '--frame-rate=25', '--codec=XAVC S 4K 100M', '--duration=1h']],
      ['#frame-size=1280x720&codec=AVCHD+FH&duration=1h', ['--frame-size=1280x720', '--codec=AVCHD FH', '--duration=1h']],
      ['#frame-size=1920x1080&codec=XDCAM+EX+HQ&channels=4', ['--frame-size=1920x1080', '--codec=XDCAM EX HQ', '--channels=4']],
      ['#codec=ARRIRAW+Open+Gate&frame-rate=24', ['--codec=ARRIRAW Open Gate', '--frame-rate=24']],
      ['#frame-size=720x480&frame-rate=29.97&codec=ProRes+422+HQ', ['--frame-size=720x480', '--frame-rate=29.97', '--codec=ProRes 422 HQ']],
    ];
    const { page } = await open(t, cases[0][0]);
    const note = () => page.evaluate(() => {
      const p = document.getElementById('video-estimate');
      return p.hidden ? '' : p.textContent;
    });
    for (const [hash, args] of cases) {
      const expected = await outcome(args);
      assert.equal(expected.status, 0, hash);
      await page.goto(server.origin + '/' + hash);
      await page.waitForFunction((text) => document.getElementById('video-rate').textContent === text, expected.texts['video-rate']);
      const s = await state(page);
      assert.deepEqual(s.outputs, expected.texts, hash);
      assert.equal(await note(), expected.estimate, hash);
    }
    // The mode's name set its raster, shown as the frame size.
    await page.goto(server.origin + '/' + cases[3][0]);
    await page.waitForFunction(() => document.getElementById('frame-size-text').value === '3414x2198');
    assert.equal((await state(page)).choices['frame-size'], 'free:frame-size');
    // The sound is in XAVC S's rate: the audio line says so, and an audio choice gets brimlo-rate's message.
    await page.goto(server.origin + '/' + cases[0][0]);
    await page.waitForFunction(() => document.getElementById('audio-rate').textContent === 'in the video rate');
    await page.selectOption('#channels', '4');
    const refused = await outcome([...cases[0][1], '--channels=4']);
    assert.equal(refused.status, 2);
    await page.waitForFunction(() => !document.getElementById('channels-message').hidden);
    assert.equal((await state(page)).messages['channels-message'], pageWording(refused.message));
  });

  test('each change is an entry of the history, and Back restores the inputs before it', async (t) => {
    const { page } = await open(t, '#preset=PAL++DV25');
    await page.selectOption('#channels', '8');
    await page.locator('#multiplier').fill('2');
    await page.locator('#multiplier').press('Tab');
    await page.waitForFunction(() => location.hash === '#preset=PAL++DV25&channels=8&multiplier=2');
    const changed = await state(page);
    assert.deepEqual(changed.outputs, outcome(['--preset=PAL  DV25', '--channels=8', '--multiplier=2']).texts);

    await page.goBack();
    let s = await state(page);
    assert.equal(s.texts.multiplier, '1');
    assert.equal(s.choices.channels, '8');
    assert.deepEqual(s.outputs, outcome(['--preset=PAL  DV25', '--channels=8']).texts);
    await page.goBack();
    s = await state(page);
    assert.deepEqual([s.choices.preset, s.choices.channels, s.hash], ['PAL  DV25', '2', '#preset=PAL++DV25']);
    assert.deepEqual(s.outputs, outcome(['--preset=PAL  DV25']).texts);
    await page.goForward();
    await page.goForward();
    assert.deepEqual((await state(page)).outputs, changed.outputs);

    // Two choices within one frame are two entries all the same.
    await page.evaluate(() => {
      for (const [id, value] of [['channels', '4'], ['time', '1 day']]) {
        const choice = document.getElementById(id);
        choice.value = value;
        choice.dispatchEvent(new Event('change'));
      }
    });
    await page.waitForFunction(() => location.hash.includes('time='));
    await page.goBack();
    s = await state(page);
    assert.deepEqual([s.choices.channels, s.choices.time], ['4', '1 hour']);
  });

  test('a codec stays through every "Other …" entry, a reload from the address and Back', async (t) => {
    const { page } = await open(t);
    await checkCodecThroughOtherEntries(page, server.origin);
  });

  test('a reload straight after a change keeps it', async (t) => {
    const { page } = await open(t);
    await checkReloadAtOnce(page, server.origin);
  });

  test('a value in a link that does not read gets brimlo-rate\'s message at its field', async (t) => {
    const links = [
      ['frame-size', 'abc', 'frame-size-message'],
      ['preset', 'xyz', 'preset-message'],
      ['duration', '1h1h', 'time-message'],
      ['channels', '2000', 'channels-message'],
      ['units', 'furlongs', 'units-message'],
      ['stream-rate', '150', 'compression-message'],
      ['fit', '0', 'fit-message'],
    ];
    const { page } = await open(t);
    for (const [field, text, id] of links) {
      const address = `#${field}=${encodeURIComponent(text)}` + (field === 'channels' ? '' : '&channels=6');
      await page.goto(`${server.origin}/${address}`);
      await page.waitForFunction((i) => !document.getElementById(i).hidden, id);
      const s = await state(page);
      const cli = outcome([`--${field}=${text}`]);
      assert.equal(cli.status, 2);
      assert.deepEqual(s.messages, { [id]: pageWording(cli.message) }, field);
      const args = address.slice(1).split('&').map((pair) => '--' + decodeURIComponent(pair));
      assert.deepEqual(differences(s, args), [], field);
      for (const result of Object.keys(s.outputs)) {
        if (dependsOn[result].includes(field)) assert.equal(s.outputs[result], '—', `${result} with ${field}`);
      }
      if (field !== 'channels') assert.equal(s.choices.channels, '6', 'the other inputs of the link still show');
      assert.equal(await page.getAttribute(`#${id.replace('-message', '')}`, 'aria-invalid'), 'true');
    }
    // Two compression forms: the message of the combination, at the compression.
    await page.goto(`${server.origin}/#compression=DV25&bytes-per-pixel=2&foo=1`);
    await page.waitForFunction(() => !document.getElementById('compression-message').hidden);
    const s = await state(page);
    assert.equal(s.messages['compression-message'], pageWording(outcome(['--compression=DV25', '--bytes-per-pixel=2']).message));
    assert.equal(s.notice, 'Not read from the address: "foo"');
  });

  test('valid inputs without an answer: brimlo-rate\'s message, and the results that stand', async (t) => {
    const { page } = await open(t);
    // A rate beyond the float range times a zero multiplier: the total is not a number.
    await page.goto(`${server.origin}/#frame-size=16385x16385&bytes-per-pixel=3e38&multiplier=0`);
    await page.waitForFunction(() => !document.getElementById('multiplier-message').hidden);
    let s = await state(page);
    const nan = outcome(['--frame-size=16385x16385', '--bytes-per-pixel=3e38', '--multiplier=0']);
    assert.equal(nan.status, 1);
    assert.deepEqual(s.messages, { 'multiplier-message': nan.message });
    const rates = outcome(['--frame-size=16385x16385', '--bytes-per-pixel=3e38']).texts;
    assert.deepEqual(s.outputs, { 'video-rate': rates['video-rate'], 'audio-rate': rates['audio-rate'], 'storage-total': '—', fits: '—' });
    // No time fits a zero multiplier: the three results show, and the multiplier, which is at fault, gets the message.
    await page.goto(`${server.origin}/#multiplier=0&fit=1GB`);
    await page.waitForFunction(() => !document.getElementById('multiplier-message').hidden);
    s = await state(page);
    assert.deepEqual(s.messages, { 'multiplier-message': pageWording(outcome(['--multiplier=0', '--fit=1GB']).message) });
    assert.equal(await page.getAttribute('#multiplier', 'aria-invalid'), 'true');
    assert.equal(await page.getAttribute('#fit', 'aria-invalid'), null);
    assert.deepEqual(s.outputs, { ...outcome(['--multiplier=0']).texts, fits: '—' });
    assert.equal(s.outputs['storage-total'], '0.00 Bytes');
    // An infinite rate for no time at all: the total has no value, the duration is named for it, the rates stand.
    await page.goto(`${server.origin}/#frame-size=16385x16385&bytes-per-pixel=3e38&duration=0`);
    await page.waitForFunction(() => !document.getElementById('time-message').hidden);
    s = await state(page);
    assert.deepEqual(differences(s, ['--frame-size=16385x16385', '--bytes-per-pixel=3e38', '--duration=0']), []);
    assert.equal(s.outputs['video-rate'], 'inf EBytes/sec');
    // An infinite total reads as the command line prints it.
    await page.goto(`${server.origin}/#frame-size=16385x16385&bytes-per-pixel=3e38`);
    await page.waitForFunction(() => document.getElementById('storage-total').textContent === 'inf EBytes');
    assert.deepEqual((await state(page)).outputs, outcome(['--frame-size=16385x16385', '--bytes-per-pixel=3e38']).texts);
  });

  test('a link never runs or injects what it holds', async (t) => {
    const { page, problems } = await open(t);
    let dialogs = 0;
    page.on('dialog', (dialog) => { dialogs += 1; dialog.dismiss(); });
    const payloads = {
      preset: '<img src=x onerror=alert(1)>',
      'frame-size': '"><script>alert(2)</script>',
      'sample-rate': '<b onmouseover=alert(3)>48</b>',
      bogus: '<img src=y onerror=alert(4)>',
    };
    await page.goto(`${server.origin}/#${new URLSearchParams(payloads)}`);
    await page.waitForFunction(() => !document.getElementById('preset-message').hidden);
    const s = await state(page);
    assert.equal(s.messages['preset-message'], outcome([`--preset=${payloads.preset}`]).message);
    assert.equal(s.messages['frame-size-message'], outcome([`--frame-size=${payloads['frame-size']}`]).message);
    assert.equal(s.messages['sample-rate-message'], outcome([`--sample-rate=${payloads['sample-rate']}`]).message);
    const injected = await page.evaluate(() => document.querySelectorAll('body script, img:not([src="logo.png"]), b, .message *, .notice *').length);
    assert.equal(injected, 0);
    await page.hover('#sample-rate-message');
    assert.equal(dialogs, 0);
    // The policy refuses any script that is not one of the page's own, and allows no inline one.
    const policy = await page.getAttribute('meta[http-equiv="Content-Security-Policy"]', 'content');
    assert.match(policy, /^default-src 'none'; script-src 'self' 'wasm-unsafe-eval' 'sha256-[^']+'; style-src 'sha256-[^']+';/);
    assert.doesNotMatch(policy, /unsafe-inline|\*|https?:/);
    const refused = await page.evaluate(() => new Promise((resolve) => {
      document.addEventListener('securitypolicyviolation', (event) => resolve(event.violatedDirective), { once: true });
      const script = document.createElement('script');
      script.textContent = 'window.ran = true';
      document.body.append(script);
    }));
    assert.equal(refused, 'script-src-elem');
    assert.equal(await page.evaluate(() => window.ran), undefined);
    problems.splice(0, problems.length, ...problems.filter((p) => !p.includes('Content Security Policy')));
    assert.ok(!server.requests.some((path) => path === '/x' || path === '/y'));
  });
});

describe('shown and computed are one value; messages reach everyone; failing loudly', () => {
  test('a plan from links and from its fields: each figure as brimlo-rate prints it, keys named as its options', async (t) => {
    const { page } = await open(t);
    await checkPlans(page, server.origin);
  });

  test('a link\'s value is read as brimlo-rate reads it, and its field shows the text read', async (t) => {
    const { page } = await open(t);
    await checkLinksShowWhatIsRead(page, server.origin);
  });

  test('a paste into the multiplier takes every typable text that is one number, and says when it refuses; a comma typed is the point', async (t) => {
    const { page } = await open(t);
    await checkPasteTable(page, server.origin);
    await checkCommaTyped(page, server.origin);
  });

  test('a message is said once, politely; an empty result points to it; a free form leaves what does not need it', async (t) => {
    const { page } = await open(t);
    await checkMessagesReachEveryone(page, server.origin);
  });

  test('the notice of keys not read is bounded, quotes each key once, and goes with them', async (t) => {
    const { page } = await open(t);
    await checkBoundedNotice(page, server.origin);
  });

  test('messages name the page\'s fields', async (t) => {
    const { page } = await open(t);
    await checkPageWording(page, server.origin);
  });

  test('a file answered 404: the page says the calculator could not start, and shows no result', async (t) => {
    for (const [file, address] of [['/calc.wasm', ''], ['/calc.wasm', '#channels=4'], ['/app.js', '#channels=4'], ['/calc.js', '#channels=4'], ['/app.js', '']]) {
      const own = await serve(site, {}, [file]);
      const context = await browser.newContext();
      const page = await context.newPage();
      const errors = [];
      page.on('pageerror', (error) => errors.push(error.message));
      try {
        await checkFailure(page, own.origin, address);
      } catch (error) {
        error.message = `${file} missing, "${address}": ${error.message}`;
        throw error;
      } finally {
        await context.close();
        await own.close();
      }
      assert.deepEqual(errors.filter((e) => !/wasm|Aborted/.test(e)), [], file);
    }
  });

  test('without JavaScript, a link\'s page shows no results, only that the calculator needs it', async (t) => {
    const context = await browser.newContext({ javaScriptEnabled: false });
    t.after(() => context.close());
    const page = await context.newPage();
    await page.goto(server.origin + '/#preset=HDV+1080i');
    const seen = await page.evaluate(() => ({
      results: [...document.querySelectorAll('output, select, input')].filter((e) => e.getClientRects().length > 0).length,
      said: [...document.querySelectorAll('.notice')].filter((e) => e.getClientRects().length > 0).map((e) => e.textContent),
    }));
    assert.deepEqual(seen, { results: 0, said: ['The calculator needs JavaScript and WebAssembly: turn JavaScript on for this page to see its results.'] });
  });

  test('Copy says when the copy failed', async (t) => {
    const { page } = await open(t);
    await checkCopyFailure(page, server.origin);
  });
});

describe('use', () => {
  test('from the keyboard alone', async (t) => {
    const { page, context } = await open(t);
    await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: server.origin });
    const focused = () => page.evaluate(() => document.activeElement?.id || document.activeElement?.className);
    await page.keyboard.press('Tab');  // the logo
    await page.keyboard.press('Tab');
    assert.equal(await focused(), 'preset');
    for (let i = 0; i < 12; i++) await page.keyboard.press('ArrowDown');  // "NTSC 8-bit" to "HDV 1080i"
    assert.equal((await state(page)).choices.preset, 'HDV 1080i');
    await page.keyboard.press('Tab');
    assert.equal(await focused(), 'frame-size');
    await page.keyboard.press('End');  // "Other frame size…": its field opens; the focus stays
    assert.equal(await focused(), 'frame-size');
    await page.keyboard.press('Tab');
    assert.equal(await focused(), 'frame-size-text');
    await page.keyboard.type('3840x2160');
    await page.keyboard.press('Tab');
    assert.equal(await focused(), 'frame-rate');
    for (let i = 0; i < 4; i++) await page.keyboard.press('Tab');  // compression, the video rate's copy button, sample rate, bits
    assert.equal(await focused(), 'sample-size');
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('Tab');
    await page.keyboard.press('Tab');  // channels, then the audio rate's copy button
    await page.keyboard.press('Tab');
    assert.equal(await focused(), 'time');
    await page.keyboard.press('Tab');
    assert.equal(await focused(), 'multiplier');
    await page.keyboard.press('Control+a');
    await page.keyboard.type('2');
    await page.keyboard.press('Tab');
    const s = await state(page);
    const expected = outcome(['--preset=HDV 1080i', '--frame-size=3840x2160', '--sample-size=20', '--multiplier=2']).texts;
    assert.deepEqual(s.outputs, expected);
    assert.equal(await page.evaluate(() => document.activeElement.dataset.copy), 'storage-total');
    const outline = await page.evaluate(() => getComputedStyle(document.activeElement).outlineStyle);
    assert.notEqual(outline, 'none', 'the focus is visible');
    await page.keyboard.press('Enter');
    assert.equal(await page.evaluate(() => navigator.clipboard.readText()), expected['storage-total']);
    assert.equal(await page.textContent('button[data-copy="storage-total"]'), 'Copied');
    await page.keyboard.press('Shift+Tab');
    await page.keyboard.press('Shift+Tab');
    assert.equal(await focused(), 'time');
  });

  test('arrow keys in a closed choice: one history entry, the focus kept', async (t) => {
    const { page } = await open(t);
    await checkArrowSteps(page, server.origin);
  });

  test('composition (an input method) in the multiplier follows the typing rule: a comma is the point, the rest refused', async (t) => {
    const { page, context } = await open(t);
    const cdp = await context.newCDPSession(page);
    // Each text composed step by step through the browser's own composition path, then committed.
    for (const [composed, kept] of [['2,5', '2.5'], ['3x', '7'], ['1 5', '7'], ['1e3', '1e3'], ['a', '7'], ['，', '7']]) {
      await page.fill('#multiplier', '7');
      await page.evaluate(() => document.getElementById('multiplier').select());
      for (let n = 1; n <= composed.length; n++) {
        await cdp.send('Input.imeSetComposition', { text: composed.slice(0, n), selectionStart: n, selectionEnd: n });
      }
      await cdp.send('Input.insertText', { text: composed });
      const s = await state(page);
      assert.equal(s.texts.multiplier, kept, composed);
      assert.deepEqual(differences(s, [`--multiplier=${kept}`]), [], composed);
    }
  });

  test('a new version installed while the page is open is said quietly, with a reload', async () => {
    await checkUpdateNote(() => browser.newContext());
  });

  test('each result copies with one click', async (t) => {
    const { page, context } = await open(t, '#fit=1TB');
    await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: server.origin });
    for (const [id, text] of Object.entries({ ...initialOutputs, fits: '13 h 7 min 25 s (47245 s)' })) {
      await page.click(`button[data-copy="${id}"]`);
      assert.equal(await page.evaluate(() => navigator.clipboard.readText()), text, id);
    }
  });

  test('the manifest names the icons made from the artwork; the page keeps no cookie or storage', async (t) => {
    const { page } = await open(t, '#channels=4');
    const found = await page.evaluate(async () => {
      const manifest = await (await fetch(document.querySelector('link[rel=manifest]').href)).json();
      const icons = await Promise.all([...manifest.icons, { src: 'logo.png', sizes: '252x34' }].map(async (icon) => {
        const image = new Image();
        image.src = icon.src;
        await image.decode();
        return [icon.sizes, `${image.naturalWidth}x${image.naturalHeight}`];
      }));
      return { name: manifest.name, start: manifest.start_url, icons, cookie: document.cookie, stored: localStorage.length + sessionStorage.length };
    });
    assert.equal(found.name, 'Brimlo Data Rate Calculator');
    assert.equal(found.start, './');
    for (const [declared, actual] of found.icons) assert.equal(actual, declared);
    assert.deepEqual([found.cookie, found.stored], ['', 0]);
  });

  test('after one visit the page opens offline, a link included', async (t) => {
    const own = await serve(site);
    const context = await browser.newContext();
    t.after(() => context.close());
    const page = await context.newPage();
    const problems = watch(page, own.origin);
    await page.goto(own.origin + '/');
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
    await own.close();
    const before = own.requests.length;
    await page.goto(own.origin + '/#preset=HDV+720p&units=bits');
    await page.waitForFunction(() => document.documentElement.classList.contains('ready'));
    await page.reload();
    await page.waitForFunction(() => document.documentElement.classList.contains('ready'));
    const s = await state(page);
    assert.deepEqual(s.outputs, outcome(['--preset=HDV 720p', '--units=bits']).texts);
    assert.equal(s.outputs['video-rate'], '19.00 Mbits/sec');
    assert.equal(own.requests.length, before, 'nothing reached the server');
    assert.deepEqual(problems, []);
  });
});

describe('accessibility and layout', () => {
  const states = [
    ['the opening state', ''],
    ['free values open and messages shown', '#frame-size=abc&stream-rate=150Mbit%2Fs&duration=1h1h&fit=zero&bogus=1'],
    ['every result and the time that fits', '#preset=2K+(1556)&units=binary&fit=2TB'],
    ['the longest results', '#multiplier=-1e20&frame-size=16384x16384&units=binary&fit=1TB'],
    ['a long value that does not read', '#sample-rate=%3Ca+very+long+value+that+is+no+label+of+the+choice%3E'],
    ['a whole plan', '#codec=DNxHR+HQX&frame-size=3840x2160&frame-rate=25&duration=4h&cameras=3&days=10&copies=3&card=1TB&offload=800MB%2Fs&fit=40TB'],
    ['a plan beyond the exact range, with messages', '#multiplier=1e30&cameras=1000&days=10000&copies=100&card=1&offload=1e-3B%2Fs&fit=1TB'],
  ];
  for (const colorScheme of ['light', 'dark']) {
    test(`axe-core finds no violations (${colorScheme})`, async (t) => {
      for (const viewport of [{ width: 360, height: 740 }, { width: 1280, height: 800 }]) {
        const { page } = await open(t, '', { viewport, colorScheme });
        for (const [name, address] of states) {
          await page.goto(server.origin + '/' + address);
          await page.waitForFunction(() => document.documentElement.classList.contains('ready'));
          await page.evaluate(axeSource);
          const result = await page.evaluate(() => window.axe.run(document, { resultTypes: ['violations'] }));
          const violations = result.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
          assert.deepEqual(violations, [], `${name} at ${viewport.width}px`);
        }
      }
    });
  }

  test('the accessibility tree: the announcer and the copy status are the only live regions', async (t) => {
    const { page, context } = await open(t, '#fit=1TB');
    const cdp = await context.newCDPSession(page);
    const live = async () => {
      const { nodes } = await cdp.send('Accessibility.getFullAXTree');
      const found = [];
      for (const node of nodes) {
        const props = Object.fromEntries((node.properties ?? []).map((p) => [p.name, p.value.value]));
        if (props.live && props.live !== 'off' && node.backendDOMNodeId !== undefined) {
          const { object } = await cdp.send('DOM.resolveNode', { backendNodeId: node.backendDOMNodeId });
          const { result } = await cdp.send('Runtime.callFunctionOn', { objectId: object.objectId, functionDeclaration: 'function () { return this.id; }', returnByValue: true });
          found.push(result.value);
        }
      }
      return found.sort();
    };
    assert.deepEqual(await live(), ['announced', 'copied']);
    // Also once the results have changed and lost their values.
    await page.selectOption('#channels', '8');
    await page.fill('#multiplier', 'x');
    assert.deepEqual(await live(), ['announced', 'copied']);
  });

  test('no number breaks inside its digits, from 320 px (1280 px at 400 %) to 640 px (at 200 %) and wider', async (t) => {
    const { page } = await open(t);
    await checkNumbersWhole(page, server.origin, [320, 360, 640, 1280]);
  });

  test('no horizontal scrolling from 320 px, nothing overlaps; screenshots', async (t) => {
    if (shots) await mkdir(shots, { recursive: true });
    for (const viewport of [{ width: 320, height: 640 }, { width: 360, height: 740 }, { width: 1280, height: 800 }]) {
      const { page } = await open(t, '', { viewport });
      for (const [name, address] of states) {
        await page.goto(server.origin + '/' + address);
        await page.waitForFunction(() => document.documentElement.classList.contains('ready'));
        const layout = await page.evaluate(() => {
          const boxes = [...document.querySelectorAll('label, select, input, output, button, legend, .message, .notice, h1, .logo img')]
            .filter((e) => e.getClientRects().length > 0 && e.closest('[hidden]') === null)
            .map((e) => ({ e, r: e.getBoundingClientRect(), name: e.id || e.htmlFor || e.textContent.slice(0, 20) }));
          const overlaps = [];
          for (let i = 0; i < boxes.length; i++) {
            for (let j = i + 1; j < boxes.length; j++) {
              const a = boxes[i].r, b = boxes[j].r;
              const inside = boxes[i].e.contains(boxes[j].e) || boxes[j].e.contains(boxes[i].e);
              if (!inside && a.left < b.right - 1 && b.left < a.right - 1 && a.top < b.bottom - 1 && b.top < a.bottom - 1) {
                overlaps.push(`${boxes[i].name} / ${boxes[j].name}`);
              }
            }
          }
          const width = document.documentElement.clientWidth;
          return {
            scroll: document.documentElement.scrollWidth - width,
            outside: boxes.filter((b) => b.r.left < 0 || b.r.right > width + 0.5).map((b) => b.name),
            cut: [...document.querySelectorAll('select, output, .message, .notice, label, legend, h1')]
              .filter((e) => e.closest('[hidden]') === null && e.scrollWidth > e.clientWidth + 1)
              .map((e) => e.id || e.textContent.slice(0, 20)),
            overlaps,
          };
        });
        assert.equal(layout.scroll, 0, `${name} at ${viewport.width}px scrolls sideways`);
        assert.deepEqual(layout.outside, [], `${name} at ${viewport.width}px`);
        assert.deepEqual(layout.overlaps, [], `${name} at ${viewport.width}px`);
        assert.deepEqual(layout.cut, [], `${name} at ${viewport.width}px`);
        if (shots && viewport.width !== 320) {
          const file = `${viewport.width}x${viewport.height}-${states.findIndex(([n]) => n === name)}.png`;
          await page.screenshot({ path: join(shots, file), fullPage: viewport.width < 400 });
        }
      }
    }
  });
});
