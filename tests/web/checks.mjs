// Checks that run alike in both browsers: what a field shows against what the page computes, the multiplier's
// paste rule, the messages and how they reach a screen reader, the notice's bound, and the page failing to start.
// Each takes a page of either driver (playwright-core or puppeteer-core) and uses only calls both have.
import assert from 'node:assert/strict';

import { outcome, run } from './cli.mjs';
import { dependsOn, differences, pageWording } from './compare.mjs';

// What the page shows now: the results, the choices, the fields on screen, the messages shown, the notice,
// which controls are marked, and how the results read to assistive technology.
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
// shows the link's text; what no one-line field holds (line breaks, NUL, bytes that are no UTF-8) it
// shows as messages write it. NUL, which no argument can hold, is checked as \x01 is, with its message.
const links = [
  { link: 'multiplier=2%0A3', field: 'multiplier', shows: '2\\x0a3', bytes: '2\n3' },
  { link: 'multiplier=2%0D', field: 'multiplier', shows: '2\\x0d', bytes: '2\r' },
  { link: 'frame-rate=2%0A5', field: 'frame-rate-text', shows: '2\\x0a5', bytes: '2\n5' },
  { link: 'fit=64GB%00xyz', field: 'fit', shows: '64GB\\x00xyz', bytes: '64GB\x01xyz', nul: true },
  { link: 'frame-size=1920x1080%00garbage', field: 'frame-size-text', shows: '1920x1080\\x00garbage', bytes: '1920x1080\x01garbage', nul: true },
  { link: 'preset=HDV+1080i%00junk', field: 'preset', shows: '', bytes: 'HDV 1080i\x01junk', nul: true },
  { link: 'frame-size=%FF', field: 'frame-size-text', shows: '\\xff', bytes: Buffer.from([0xff]) },
  { link: 'duration=1h%C3', field: 'duration-text', shows: '1h\\xc3', bytes: Buffer.from([0x31, 0x68, 0xc3]) },
  { link: 'sample-rate=48%01', field: 'sample-rate-text', shows: '48\u0001', bytes: '48\x01' },
  { link: 'channels=%E2%80%AE4', field: 'channels-text', shows: '\u202e4', bytes: '\u202e4' },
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

// Messages under the fields are said once, politely, by one live region; a result without a value reads
// as pointing to the message; a free form opened but not yet filled leaves the results that do not need it.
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
  await change(page, { select: 'frame-rate', value: 'free:frame-rate' });
  await change(page, { fill: 'frame-rate-text', value: 'fast' });
  let s = await page.evaluate(stateInPage);
  const message = outcome(['--frame-rate=fast']).message;
  assert.equal(s.messages['frame-rate-message'], message);
  assert.deepEqual(s.invalid, ['frame-rate', 'frame-rate-text']);
  assert.equal(s.announced, `Frame Rate: ${message}`);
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
  assert.deepEqual(await page.evaluate(() => window.announcements), [`Frame Rate: ${message}`]);

  // "Other duration…", "Bytes per pixel…", "Stream rate…" opened: only what needs them waits for them.
  for (const [select, value, waiting, stands] of [
    ['time', 'free:duration', 'Duration', ['video-rate', 'audio-rate']],
    ['compression', 'free:bytes-per-pixel', 'Bytes per pixel', ['audio-rate']],
    ['compression', 'free:stream-rate', 'The whole stream\'s rate', ['audio-rate']],
  ]) {
    await visit(page, origin, '');
    await change(page, { select, value });
    s = await page.evaluate(stateInPage);
    assert.deepEqual(s.messages, {}, value);
    for (const id of stands) assert.notEqual(s.outputs[id], '—', `${id} with ${value}`);
    assert.equal(s.outputs['storage-total'], '—', value);
    assert.match(s.labels['storage-total'], new RegExp(`waiting for ${waiting}$`), value);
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
