// Checks that run alike in both browsers: what a field shows against what the page computes, the multiplier's
// paste rule, the messages and how they reach a screen reader, the notice's bound, and the page failing to start.
// Each takes a page of either driver (playwright-core or puppeteer-core) and uses only calls both have.
import assert from 'node:assert/strict';
import { copyFile, mkdtemp, readFile, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { site, watch } from './browsers.mjs';
import { outcome, run } from './cli.mjs';
import { dependsOn, differences, pageWording } from './compare.mjs';
import { serve } from './server.mjs';

// What the page shows now: the results, the choices, the fields on screen, the messages shown, the notice, the
// note beside the video rate, which controls are marked, and how the results read to assistive technology.
export function stateInPage() {
  const shown = (element) => !element.hidden && element.closest('[hidden]') === null;
  const results = [...document.querySelectorAll('output')].filter(shown);  // a plan's figures show with their inputs
  return {
    outputs: Object.fromEntries(results.map((o) => [o.id, o.textContent])),
    labels: Object.fromEntries(results.map((o) => [o.id, o.getAttribute('aria-label')])),
    described: Object.fromEntries(results.map((o) => [o.id, o.getAttribute('aria-describedby')])),
    choices: Object.fromEntries([...document.querySelectorAll('select')].map((s) => [s.id, s.value])),
    texts: Object.fromEntries([...document.querySelectorAll('input')].filter(shown).map((i) => [i.id, i.value])),
    messages: Object.fromEntries([...document.querySelectorAll('.message')].filter(shown).map((m) => [m.id, m.textContent])),
    invalid: [...document.querySelectorAll('[aria-invalid="true"]')].map((e) => e.id),
    notice: shown(document.getElementById('notice')) ? document.getElementById('notice').textContent : '',
    estimate: shown(document.getElementById('video-estimate')) ? document.getElementById('video-estimate').textContent : '',
    announced: document.getElementById('announced').textContent,
    hash: location.hash,
  };
}

// Polls the page until `condition(arg)` holds in it; fails after `seconds`.
export async function until(page, condition, arg, seconds = 10) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    if (await page.evaluate(condition, arg)) return;
    if (Date.now() > end) throw new Error(`timed out waiting for ${condition}`);
    await new Promise((resolve) => setTimeout(resolve, 25));
  }
}

const ready = () => document.documentElement.classList.contains('ready');
// A new document for each address: a fragment alone would change within the same one.
export async function visit(page, origin, address) {
  await page.goto('about:blank');
  await page.goto(origin + '/' + address);
  await until(page, ready);
  return page.evaluate(stateInPage);
}

// Runs in the page: a choice picked, or a field's whole text replaced, as the controls report it.
function changeInPage({ select, fill, value }) {
  const element = document.getElementById(select ?? fill);
  element.value = value;
  if (fill) element.dispatchEvent(new InputEvent('input', { bubbles: true, inputType: 'insertText', data: value }));
  element.dispatchEvent(new Event('change', { bubbles: true }));
}
export const change = (page, action) => page.evaluate(changeInPage, action);

// A link's value, its field, the text that field shows, and the value as bytes for brimlo-rate. A field
// shows the link's text with what messages escape written as they write it (line breaks, NUL, bytes that
// are no UTF-8, controls, invisible and direction characters, spaces but U+0020), and without the blanks
// at its ends, which no reading counts. NUL, which no argument can hold, is checked as \x01 is, with its message.
const blanks = '+'.repeat(120);
const links = [
  { link: 'multiplier=2%0A3', field: 'multiplier', shows: '2\\x0a3', bytes: '2\n3' },
  { link: 'multiplier=2%0D', field: 'multiplier', shows: '2\\x0d', bytes: '2\r' },
  { link: 'frame-rate=2%0A5', field: 'frame-rate-text', shows: '2\\x0a5', bytes: '2\n5' },
  { link: 'fit=64GB%00xyz', field: 'fit', shows: '64GB\\x00xyz', bytes: '64GB\x01xyz', nul: true },
  { link: 'frame-size=1920x1080%00garbage', field: 'frame-size-text', shows: '1920x1080\\x00garbage', bytes: '1920x1080\x01garbage', nul: true },
  { link: 'preset=HDV+1080i%00junk', field: 'preset', shows: '', bytes: 'HDV 1080i\x01junk', nul: true },
  { link: 'frame-size=%FF', field: 'frame-size-text', shows: '\\xff', bytes: Buffer.from([0xff]) },
  { link: 'duration=1h%C3', field: 'duration-text', shows: '1h\\xc3', bytes: Buffer.from([0x31, 0x68, 0xc3]) },
  { link: 'sample-rate=48%01', field: 'sample-rate-text', shows: '48\\x01', bytes: '48\x01' },
  { link: 'channels=%E2%80%AE4', field: 'channels-text', shows: '\\xe2\\x80\\xae4', bytes: '\u202e4' },
  { link: 'frame-size=%E2%80%AE0801x0291', field: 'frame-size-text', shows: '\\xe2\\x80\\xae0801x0291', bytes: '\u202e0801x0291' },
  { link: 'multiplier=2%E2%80%8B5', field: 'multiplier', shows: '2\\xe2\\x80\\x8b5', bytes: '2\u200b5' },
  { link: 'frame-rate=25%E2%80%8F', field: 'frame-rate-text', shows: '25\\xe2\\x80\\x8f', bytes: '25\u200f' },
  { link: 'frame-rate=%EF%BB%BF25', field: 'frame-rate-text', shows: '\\xef\\xbb\\xbf25', bytes: '\ufeff25' },
  { link: 'duration=90m%E2%80%8B', field: 'duration-text', shows: '90m\\xe2\\x80\\x8b', bytes: '90m\u200b' },
  { link: 'stream-rate=150%E2%80%AFMbit%2Fs', field: 'stream-rate-text', shows: '150\\xe2\\x80\\xafMbit/s', bytes: '150\u202fMbit/s' },
  { link: 'frame-size=%09%093840x2160', field: 'frame-size-text', shows: '\\x09\\x093840x2160', bytes: '\t\t3840x2160' },
  { link: `multiplier=${blanks}2`, field: 'multiplier', shows: '2', bytes: ' '.repeat(120) + '2' },
  { link: `fit=${blanks}1TB${blanks}`, field: 'fit', shows: '1TB', bytes: ' '.repeat(120) + '1TB' + ' '.repeat(120) },
  { link: `frame-size=${blanks}3840x2160`, field: 'frame-size-text', shows: '3840x2160', bytes: ' '.repeat(120) + '3840x2160' },
  { link: 'sample-size=%22+24%5C', field: 'sample-size-text', shows: '" 24\\', bytes: '" 24\\' },
];

const argOf = ({ link, bytes }) => Buffer.concat([Buffer.from(`--${link.split('=')[0]}=`), Buffer.from(bytes)]);
// A NUL in the page's message is the \x01 of brimlo-rate's.
const asArgument = (s, nul) => (nul ? { ...s, messages: Object.fromEntries(Object.entries(s.messages).map(([k, m]) => [k, m.replace(/\\x00/g, '\\x01')])) } : s);

export async function checkLinksShowWhatIsRead(page, origin) {
  for (const c of links) {
    const args = [argOf(c)];
    let s = await visit(page, origin, '#' + c.link);
    assert.equal(c.field === 'preset' ? s.choices.preset : s.texts[c.field], c.shows, `${c.link}: the field shows`);
    assert.deepEqual(differences(asArgument(s, c.nul), args), [], c.link);
    // The same after a change elsewhere, and once the field is typed into, what it then holds is read.
    await change(page, { select: 'units', value: 'Binary Bytes' });
    s = await page.evaluate(stateInPage);
    assert.equal(c.field === 'preset' ? s.choices.preset : s.texts[c.field], c.shows, `${c.link}: the field shows after a change`);
    assert.deepEqual(differences(asArgument(s, c.nul), [...args, '--units=binary']), [], `${c.link} after a change`);
    if (c.field !== 'preset') {
      // Pasted into a field that takes it (one holds no line break, the multiplier no such character), the
      // same text shows the same once the field is left.
      if (typeof c.bytes === 'string' && !/[\n\r]/.test(c.bytes) && !c.nul && c.field !== 'multiplier') {
        await change(page, { fill: c.field, value: c.bytes });
        s = await page.evaluate(stateInPage);
        assert.equal(s.texts[c.field], c.shows, `${c.link}: the field shows, pasted`);
      }
      await change(page, { fill: c.field, value: c.shows });
      s = await page.evaluate(stateInPage);
      assert.deepEqual(differences(s, [`--${c.link.split('=')[0]}=${c.shows}`, '--units=binary']), [], `${c.link} typed as shown`);
    }
  }
}

// The multiplier's paste: every text typing can produce that reads as one number, white space around it
// dropped; a refused paste leaves the text as it was and says why at the field.
const pastes = [
  ['0.5', '0.5'], ['.5', '.5'], ['2.', '2.'], ['1e3', '1e3'], ['1E3', '1E3'], ['1e400', '1e400'], ['3.4e38', '3.4e38'],
  ['-1', '-1'], ['+2', '+2'], [' 3.5\n', '3.5'], ['-0', '-0'],
  ['abc', null], ['1,5', null], ['0x10', null], [' ', null], ['2 x', null], ['1e', null], ['--', null], ['2\n3', null],
  ['7'.repeat(1025), null],
];
// A real paste: the text copied with Ctrl+C from a text area of its own, then Ctrl+V into the multiplier.
async function paste(page, text) {
  await page.evaluate((t) => {
    const area = document.createElement('textarea');
    area.id = 'clip';
    area.value = t;
    document.body.append(area);
    area.select();
  }, text);
  const chord = async (key) => {
    await page.keyboard.down('Control');
    await page.keyboard.press(key);
    await page.keyboard.up('Control');
  };
  await chord('KeyC');
  await page.evaluate(() => {
    document.getElementById('clip').remove();
    document.getElementById('multiplier').focus();
  });
  await chord('KeyV');
}
export async function checkPasteTable(page, origin) {
  await visit(page, origin, '');
  for (const [pasted, kept] of pastes) {
    await change(page, { fill: 'multiplier', value: '7' });
    await paste(page, pasted);
    const s = await page.evaluate(stateInPage);
    const name = JSON.stringify(pasted);
    assert.equal(s.texts.multiplier, kept ?? '7', name);
    assert.deepEqual(differences({ ...s, messages: kept === null ? {} : s.messages }, [`--multiplier=${kept ?? '7'}`]), [], name);
    if (kept === null) {
      assert.match(s.messages['multiplier-message'] ?? '', /^paste refused: /, name);
      assert.ok(s.announced.includes('paste refused'), `${name}: the refusal is said`);
    } else {
      assert.equal(s.messages['multiplier-message'], undefined, name);
    }
  }
  // The next edit takes the refusal away.
  await change(page, { fill: 'multiplier', value: '2' });
  assert.deepEqual((await page.evaluate(stateInPage)).messages, {});
}

// A comma typed into the multiplier is the decimal point, and the field shows the point: never dropped.
export async function checkCommaTyped(page, origin) {
  await visit(page, origin, '');
  await page.evaluate(() => document.getElementById('multiplier').select());
  await page.focus('#multiplier');
  await page.keyboard.type('2,5');
  const s = await page.evaluate(stateInPage);
  assert.equal(s.texts.multiplier, '2.5');
  assert.deepEqual(differences(s, ['--multiplier=2.5']), []);
}

// Messages under the fields are said once, politely, by one live region, when the field settles: not at
// each key typed, not again when nothing changed. A result without a value reads as pointing to the message;
// a free form opened but not yet filled leaves the results that do not need it, and left empty says so.
function watchAnnouncements() {
  window.announcements = [];
  new MutationObserver(() => window.announcements.push(document.getElementById('announced').textContent))
    .observe(document.getElementById('announced'), { childList: true, characterData: true, subtree: true });
}
export async function checkMessagesReachEveryone(page, origin) {
  await visit(page, origin, '');
  const roles = await page.evaluate(() => ({
    announcer: [document.getElementById('announced').getAttribute('role'), document.getElementById('announced').closest('[hidden]')],
    messages: [...document.querySelectorAll('.message')].filter((m) => m.hasAttribute('role') || m.hasAttribute('aria-live')).length,
  }));
  assert.deepEqual(roles, { announcer: ['status', null], messages: 0 });
  await page.evaluate(watchAnnouncements);
  // Picked, the free form's field takes the focus; three keys typed, then a pause: one announcement.
  await change(page, { select: 'frame-rate', value: 'free:frame-rate' });
  assert.equal(await page.evaluate(() => document.activeElement.id), 'frame-rate-text');
  await page.keyboard.type('abc');
  let s = await page.evaluate(stateInPage);
  const message = outcome(['--frame-rate=abc']).message;
  assert.equal(s.messages['frame-rate-message'], message);
  assert.deepEqual(await page.evaluate(() => window.announcements), [], 'said while typing');
  await until(page, () => window.announcements.length > 0, undefined, 3);
  await page.keyboard.press('Tab');  // leaving the field says nothing new
  s = await page.evaluate(stateInPage);
  assert.deepEqual(s.invalid, ['frame-rate', 'frame-rate-text']);
  assert.equal(s.announced, `Frame Rate: ${message}`);
  assert.deepEqual(await page.evaluate(() => window.announcements), [`Frame Rate: ${message}`]);
  // Typed on and left before the pause: the new message is said once, when the field is left.
  await page.focus('#frame-rate-text');
  await page.keyboard.type('d');
  await page.keyboard.press('Tab');
  const longer = outcome(['--frame-rate=abcd']).message;
  await new Promise((resolve) => setTimeout(resolve, 1500));
  assert.deepEqual(await page.evaluate(() => window.announcements), [`Frame Rate: ${message}`, `Frame Rate: ${longer}`]);
  for (const id of ['video-rate', 'storage-total']) {
    assert.equal(s.outputs[id], '—');
    assert.match(s.labels[id], /: no value; see the message at Frame Rate$/, id);
    assert.equal(s.described[id], 'frame-rate-message', id);
  }
  assert.equal(s.outputs['audio-rate'], '192.00 KBytes/sec');
  assert.equal(s.labels['audio-rate'], null);
  // A change elsewhere leaves the message as it was: it is not said again.
  await change(page, { select: 'channels', value: '4' });
  await change(page, { fill: 'frame-rate-text', value: '25' });
  s = await page.evaluate(stateInPage);
  assert.deepEqual(s.messages, {});
  assert.deepEqual(s.invalid, []);
  assert.equal(s.labels['video-rate'], null);
  assert.deepEqual(await page.evaluate(() => window.announcements), [`Frame Rate: ${message}`, `Frame Rate: ${longer}`]);

  // "Other duration…", "Bytes per pixel…", "Stream rate…" opened: only what needs them waits for them.
  // Left empty, the field shows its message, and the empty result points to it.
  for (const [select, value, waiting, stands, title] of [
    ['time', 'free:duration', 'Duration', ['video-rate', 'audio-rate'], 'Time'],
    ['compression', 'free:bytes-per-pixel', 'Bytes per pixel', ['audio-rate'], 'Compression'],
    ['compression', 'free:stream-rate', 'The whole stream\'s rate', ['audio-rate'], 'Compression'],
  ]) {
    await visit(page, origin, '');
    await change(page, { select, value });
    s = await page.evaluate(stateInPage);
    assert.deepEqual(s.messages, {}, value);
    for (const id of stands) assert.notEqual(s.outputs[id], '—', `${id} with ${value}`);
    assert.equal(s.outputs['storage-total'], '—', value);
    assert.match(s.labels['storage-total'], new RegExp(`waiting for ${waiting}$`), value);
    await page.keyboard.press('Tab');
    s = await page.evaluate(stateInPage);
    const empty = outcome([`--${value.slice(5)}=`]).message;
    assert.deepEqual(s.messages, { [`${select}-message`]: empty }, `${value} left empty`);
    assert.equal(s.announced, `${title}: ${empty}`, `${value} left empty`);
    assert.match(s.labels['storage-total'], new RegExp(`see the message at ${title}$`), `${value} left empty`);
  }
}

// The notice about keys the page does not read: each key once, quoted as calc quotes texts, a few named,
// the rest counted; it goes once the address no longer has them.
export async function checkBoundedNotice(page, origin) {
  const link = `#${'k'.repeat(100000)}=1&${'foo=1&'.repeat(9300)}WARNING%0Adownload%E2%80%AEat+evil.example=1&bad%FF=2&channels=4&channels=5&zz=1`;
  const s = await visit(page, origin, link);
  const lines = s.notice.split('\n');
  assert.deepEqual(lines, [
    `Not read from the address: "${'k'.repeat(64)}...", "foo", "WARNING\\x0adownload\\xe2\\x80\\xaeat evil.example" and 2 more`,
    'Read once from the address: "channels" is given more than once',
  ]);
  assert.equal(s.choices.channels, '4');
  const height = await page.evaluate(() => document.documentElement.scrollHeight);
  assert.ok(height < 3000, `the page is ${height} px tall`);
  await change(page, { select: 'units', value: 'Bits' });
  await until(page, () => location.hash === '#channels=4&units=Bits');
  assert.equal((await page.evaluate(stateInPage)).notice, '');
}

// The page's own names of its fields in every message, never an option's.
export async function checkPageWording(page, origin) {
  for (const link of ['#time=1+day&duration=5m', '#units=furlongs', '#multiplier=--table', '#fit=1TB&multiplier=0',
    '#compression=DV25&stream-rate=1MB%2Fs', '#fit=1e3GB']) {
    const s = await visit(page, origin, link);
    const messages = Object.values(s.messages);
    assert.ok(messages.length > 0, link);
    for (const message of messages) {
      const unquoted = message.replace(/"(?:[^"\\]|\\.)*"/g, '""');
      assert.doesNotMatch(unquoted, /--|\boptions?\b/, `${link}: ${message}`);
    }
  }
}

// A file of the page answered 404: the page says within a few seconds that the calculator could not
// start, and shows no result as if it were live.
export async function checkFailure(page, origin, address) {
  await page.goto('about:blank');
  const start = Date.now();
  await page.goto(origin + '/' + address);
  await until(page, () => !document.getElementById('notice').hidden, undefined, 6);
  const elapsed = Date.now() - start;
  const s = await page.evaluate(() => ({
    notice: document.getElementById('notice').textContent,
    role: document.getElementById('notice').getAttribute('role'),
    results: [...document.querySelectorAll('output')].filter((o) => o.getClientRects().length > 0 && getComputedStyle(o).visibility !== 'hidden').length,
  }));
  assert.ok(elapsed < 5000, `the page said so after ${elapsed} ms`);
  assert.match(s.notice, /^The calculator could not start: .* reload the page/);
  assert.equal(s.role, 'alert');
  assert.equal(s.results, 0, 'results on screen');
}

// Copy where the browser refuses both ways to copy: the button and the status say so, and the text is left
// selected to copy by hand.
export async function checkCopyFailure(page, origin) {
  await visit(page, origin, '');
  await page.evaluate(() => {
    navigator.clipboard.writeText = () => Promise.reject(new DOMException('refused', 'NotAllowedError'));
    document.execCommand = () => false;
  });
  await page.click('button[data-copy="storage-total"]');
  await until(page, () => document.getElementById('copied').textContent !== '');
  const s = await page.evaluate(() => ({
    button: document.querySelector('button[data-copy="storage-total"]').textContent,
    said: document.getElementById('copied').textContent,
    selected: getSelection().toString(),
  }));
  assert.equal(s.button, 'Not copied');
  assert.match(s.said, /^Could not copy 76\.20 GBytes: /);
  assert.equal(s.selected, '76.20 GBytes', 'left selected, to copy by hand');
}

// The plan's figures by the page's output and brimlo-rate's line: the text after "Title:".
const planTitles = [['per-day', 'Per day'], ['shoot', 'Shoot'], ['kept', 'Kept'], ['cards', 'Cards'],
  ['offload-time', 'Offload'], ['days-fit', 'Days that fit']];
function planOfProgram(args) {
  const r = run(args);
  assert.equal(r.status, 0, `${args.join(' ')}: ${r.stderr}`);
  return Object.fromEntries(planTitles.map(([id, title]) => [id, r.stdout.match(new RegExp(`^${title}: +(.*)$`, 'm'))?.[1]]));
}
// The figures the page shows, and undefined for those it hides.
function planInPage(ids) {
  return Object.fromEntries(ids.map((id) => {
    const output = document.getElementById(id);
    return [id, output.closest('[hidden]') === null ? output.textContent : undefined];
  }));
}
const argsOfLink = (link) => link.split('&').map((part) => {
  const [key, value] = part.split('=');
  return `--${key}=${decodeURIComponent(value.replace(/\+/g, ' '))}`;
});
const planIds = planTitles.map(([id]) => id);

// Plans from links and from the fields, each figure where brimlo-rate prints it and as it prints it; a count that
// does not read gets brimlo-rate's message, and the figures that do not need it stand.
export async function checkPlans(page, origin) {
  const links = [
    // Three cameras, ten days of four hours in DNxHR HQX at UHD 25p, three copies, 1 TB cards, 800 MB/s, 40 TB.
    'codec=DNxHR+HQX&frame-size=3840x2160&frame-rate=25&duration=4h&cameras=3&days=10&copies=3&card=1TB&offload=800MB%2Fs&fit=40TB',
    'preset=HDV+1080i&units=binary&days=250&card=256GiB',
    'cameras=12&offload=6.4Gbit%2Fs&multiplier=1.5&units=bits',
    'time=1+day&copies=2&fit=100GB',
    'multiplier=1e30&cameras=2&card=1TB',
  ];
  for (const link of links) {
    const args = argsOfLink(link);
    const s = await visit(page, origin, '#' + link);
    assert.deepEqual(differences(s, args), [], link);
    assert.deepEqual(await page.evaluate(planInPage, planIds), planOfProgram(args), link);
  }

  // Typed into the fields one after another, each kept in the address under its option's name.
  let args = ['--codec=DNxHR HQX', '--frame-size=3840x2160', '--frame-rate=25', '--duration=4h'];
  await visit(page, origin, '#codec=DNxHR+HQX&frame-size=3840x2160&frame-rate=25&duration=4h');
  for (const [field, value] of [['cameras', '3'], ['days', '10'], ['copies', '3'], ['card', '1TB'], ['offload', '800MB/s'], ['fit', '40TB']]) {
    await change(page, { fill: field, value });
    args = [...args, `--${field}=${value}`];
    const s = await page.evaluate(stateInPage);
    assert.deepEqual(differences(s, args), [], field);
    assert.deepEqual(await page.evaluate(planInPage, planIds), planOfProgram(args), field);
    await until(page, (key) => location.hash.includes(key), `${field}=`);
  }

  // Values that do not read: each field's message is brimlo-rate's; the figure that needs it has none.
  for (const [field, value, others] of [['cameras', '0', ['days=2']], ['copies', '2.5', ['cameras=2']], ['card', '64', ['days=3']],
    ['offload', '800', ['cameras=3']], ['days', '10001', ['card=1TB']]]) {
    const link = [`${field}=${encodeURIComponent(value)}`, ...others].join('&');
    const s = await visit(page, origin, '#' + link);
    const cli = outcome([`--${field}=${value}`]);
    assert.equal(cli.status, 2, link);
    assert.equal(s.messages[`${field}-message`], cli.message, link);
    const standing = planOfProgram(argsOfLink(others.join('&')));
    const shown = await page.evaluate(planInPage, planIds);
    for (const id of planIds) {
      const needs = { 'per-day': 'cameras', shoot: 'days', kept: 'copies', cards: 'card', 'offload-time': 'offload' }[id];
      if (needs === field) assert.equal(shown[id], '—', `${link}: ${id}`);
      else assert.equal(shown[id], standing[id], `${link}: ${id}`);
    }
  }
}

export { dependsOn, pageWording };

// Arrow keys in a closed choice: each step recomputes, all the steps of one choice are one entry of the
// history until it is left or another input changes, and the focus stays in the choice, over "Bytes per
// pixel…" and "Stream rate…" too; Enter on a free form's entry goes on into its field.
export async function checkArrowSteps(page, origin) {
  await visit(page, origin, '');
  const at = () => page.evaluate(() => ({ length: history.length, focus: document.activeElement.id, hash: location.hash }));
  const start = (await at()).length;
  await page.focus('#compression');
  for (let i = 0; i < 12; i++) await page.keyboard.press('ArrowDown');
  await until(page, () => location.hash !== '');
  let s = await page.evaluate(stateInPage);
  const codec = s.choices.compression.slice('codec:'.length);
  assert.ok(s.choices.compression.startsWith('codec:'), s.choices.compression);
  assert.deepEqual(differences(s, [`--codec=${codec}`]), [], codec);
  const after = await at();
  assert.deepEqual([after.length, after.focus, [...new URLSearchParams(after.hash.slice(1))]], [start + 1, 'compression', [['codec', codec]]]);
  await page.keyboard.press('End');  // "Stream rate…"
  await page.keyboard.press('ArrowUp');  // "Bytes per pixel…"
  await until(page, () => location.hash === '#bytes-per-pixel=');
  assert.deepEqual(await at(), { length: start + 1, focus: 'compression', hash: '#bytes-per-pixel=' });
  assert.deepEqual((await page.evaluate(stateInPage)).messages, {}, 'a free form stepped over says nothing yet');
  await page.keyboard.press('Enter');
  assert.equal((await at()).focus, 'bytes-per-pixel-text');
  await page.keyboard.type('3');
  await until(page, () => location.hash === '#bytes-per-pixel=3');
  assert.equal((await at()).length, start + 2, 'another input keeps an entry of its own');
  await page.evaluate(() => history.back());
  await until(page, () => location.hash === '#bytes-per-pixel=');
  await page.evaluate(() => history.back());
  await until(page, () => location.hash === '');
  s = await page.evaluate(stateInPage);
  assert.equal(s.choices.compression, '8-bit YUV');
  assert.deepEqual(differences(s, []), []);
}

// A codec picked stays through every "Other …" entry of every group, typed into, through a reload from the
// address and through Back: the Compression choice shows it, the address keeps it, the texts are brimlo-rate's.
const others = [
  ['frame-size', '3840x2160'], ['frame-rate', '23.976'], ['sample-rate', '192kHz'], ['sample-size', '12'], ['channels', '12'],
  ['duration', '90m'],
];
export async function checkCodecThroughOtherEntries(page, origin) {
  const codec = 'DNxHR HQX';
  for (const [field, text] of others) {
    const select = field === 'duration' ? 'time' : field;
    const args = [`--codec=${codec}`, `--${field}=${text}`];
    await visit(page, origin, '');
    await change(page, { select: 'compression', value: 'codec:' + codec });
    await until(page, () => location.hash === '#codec=DNxHR+HQX');
    await change(page, { select, value: 'free:' + field });
    await change(page, { fill: field + '-text', value: text });
    await until(page, (f) => location.hash.includes(f + '='), field);
    const judge = async (s, given, when) => {
      assert.equal(s.choices.compression, 'codec:' + codec, `${field}, ${when}: the Compression choice`);
      assert.ok(s.hash.includes('codec=DNxHR+HQX'), `${field}, ${when}: ${s.hash}`);
      assert.deepEqual(differences(s, given), [], `${field}, ${when}`);
    };
    await judge(await page.evaluate(stateInPage), args, 'typed');
    await page.reload();
    await until(page, ready);
    const s = await page.evaluate(stateInPage);
    await judge(s, args, 'reloaded');
    assert.equal(s.texts[field + '-text'], text, `${field}, reloaded: the field`);
    await page.evaluate(() => history.back());
    await until(page, () => location.hash === '#codec=DNxHR+HQX');
    await judge(await page.evaluate(stateInPage), [`--codec=${codec}`], 'Back');
  }
  // A codec's other name in a link, where the codec is not defined: the choice shows the entry, with its message.
  const s = await visit(page, origin, '#frame-size=3840x2160&codec=avc-intra+100');
  assert.equal(s.choices.compression, 'codec:AVC-Intra 100');
  assert.deepEqual(differences(s, ['--frame-size=3840x2160', '--codec=avc-intra 100']), []);
}

// No number breaks inside its digits, nor a unit at its slash, nor the seconds that fit inside their
// brackets: each run of digits (with its sign and point) of each result, each unit and "(N s)" lies on
// one line, at the width the page has now.
export function brokenNumbersInPage() {
  const broken = [];
  for (const output of document.querySelectorAll('output')) {
    const text = output.textContent;
    for (const match of text.matchAll(/[-+]?[0-9][0-9.]*|\([0-9]+ s\)|\S+\/\S+/g)) {
      const range = document.createRange();
      let offset = 0;
      const walker = document.createTreeWalker(output, NodeFilter.SHOW_TEXT);
      for (let node = walker.nextNode(); node; node = walker.nextNode()) {
        const end = offset + node.length;
        if (match.index >= offset && match.index < end) range.setStart(node, match.index - offset);
        if (match.index + match[0].length > offset && match.index + match[0].length <= end) range.setEnd(node, match.index + match[0].length - offset);
        offset = end;
      }
      const lines = new Set([...range.getClientRects()].filter((r) => r.width > 0).map((r) => Math.round(r.top)));
      if (lines.size > 1) broken.push(`${output.id}: ${JSON.stringify(match[0])} on ${lines.size} lines`);
    }
  }
  return broken;
}
export const longResults = [
  '#multiplier=-1&units=binary&fit=1EB&channels=1024&sample-size=64&sample-rate=384kHz',
  '#multiplier=-1e20&frame-size=16384x16384&units=binary&fit=1TB',
  '#preset=HDV+1080i&channels=4&sample-size=24&fit=256GB',
  '#frame-size=16385x16385&bytes-per-pixel=3e38&fit=1KB&multiplier=1e-30',
];
export async function checkNumbersWhole(page, origin, widths) {
  for (const width of widths) {
    await page.setViewportSize?.({ width, height: 800 });
    await page.setViewport?.({ width, height: 800 });
    for (const link of longResults) {
      await visit(page, origin, link);
      assert.deepEqual(await page.evaluate(brokenNumbersInPage), [], `${link} at ${width} px`);
      assert.equal(await page.evaluate(() => document.documentElement.scrollWidth - document.documentElement.clientWidth), 0,
        `${link} at ${width} px scrolls sideways`);
    }
  }
}

// A reload straight after a change, before the next frame, keeps the change: the address is written as the
// page is left.
export async function checkReloadAtOnce(page, origin) {
  await visit(page, origin, '');
  await page.evaluate(() => {
    const choice = document.getElementById('channels');
    choice.value = '4';
    choice.dispatchEvent(new Event('change'));
  });
  await page.reload();
  await until(page, ready);
  const s = await page.evaluate(stateInPage);
  assert.deepEqual([s.hash, s.choices.channels], ['#channels=4', '4']);
}

// A new version installed by the service worker while the page is open is said quietly, once, with a reload;
// a first visit's install is no new version. The site is served with a service worker whose file changes
// between two visits, as a new build's does; `newContext` gives the browser's new context.
export async function checkUpdateNote(newContext) {
  const worker = join(await mkdtemp(join(tmpdir(), 'brimlo-sw-')), 'sw.js');
  await copyFile(join(site, 'sw.js'), worker);
  const server = await serve(site, { '/sw.js': worker });
  const context = await newContext();
  try {
    const page = await context.newPage();
    const problems = watch(page, server.origin);
    const note = () => page.evaluate(() => ({
      shown: !document.getElementById('update').hidden,
      text: document.getElementById('update').textContent,
      role: document.getElementById('update').getAttribute('role'),
      said: document.getElementById('announced').textContent,
    }));
    await page.goto(server.origin + '/');
    await until(page, ready);
    await page.evaluate(() => navigator.serviceWorker.ready);
    await until(page, () => navigator.serviceWorker.controller !== null);
    assert.equal((await note()).shown, false, 'no note on the first visit');
    await writeFile(worker, (await readFile(worker, 'utf8')) + '\n// the next build\n');
    await page.reload();
    await until(page, () => !document.getElementById('update').hidden);
    const text = 'A new version of the page is ready: reload';
    assert.deepEqual(await note(), { shown: true, text, role: null, said: text });
    await page.click('#reload');
    await until(page, () => document.documentElement.classList.contains('ready') && document.getElementById('update').hidden);
    assert.equal((await note()).shown, false, 'none after the reload');
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
    await server.close();
  }
}
