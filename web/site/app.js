// The page's controls bound to calc: the texts go in, calc's readings, results and messages come out and are shown.
import loadCalc from './calc.js';

// The page as built already shows the opening state's results: let the browser paint it first.
if (location.hash.length <= 1) await new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));

// calc.wasm as the early script compiled it: instantiated at once when it is there, so that a link's
// results are written in the task that runs this script, before the page is first painted.
function instantiateWasm(imports, receive, fail) {
  const { module, compiled } = globalThis.brimloWasm;
  if (module !== null) {
    let instance = null;
    try {
      instance = new WebAssembly.Instance(module, imports);
    } catch {
      // a browser that allows no synchronous instance: as below
    }
    if (instance !== null) {
      receive(instance, module);
      return instance.exports;
    }
  }
  compiled.then((compiledModule) => WebAssembly.instantiate(compiledModule, imports)
    .then((instance) => receive(instance, compiledModule))).catch(fail);
  return {};
}
const started = globalThis.brimloWasm === undefined ? loadCalc() : new Promise((resolve, reject) => {
  loadCalc({ instantiateWasm: (imports, receive) => instantiateWasm(imports, receive, reject) }).then(resolve, reject);
});

// Without calc.wasm there is no calculator: the page says so in plain words and shows no result as if it were live.
const calc = await started.catch(() => null);
if (calc === null) {
  const notice = document.getElementById('notice');
  notice.textContent = 'The calculator could not start: its calculation file (calc.wasm) did not load. '
    + 'Check the connection and reload the page. Once the page has opened in full, it also works offline.';
  notice.setAttribute('role', 'alert');
  notice.hidden = false;
  document.documentElement.classList.replace('pending', 'failed') || document.documentElement.classList.add('failed');
  await new Promise(() => {});  // nothing below runs without calc
}

// Calls a binding function with texts, each copied into calc's memory as its bytes and a NUL, passed as a
// pointer and a length. A text is a string or the bytes of one that is no UTF-8.
const encoder = new TextEncoder();
const bytesOf = (text) => (typeof text === 'string' ? encoder.encode(text) : text);
function call(name, ...texts) {
  const pointers = texts.map((text) => {
    const bytes = bytesOf(text);
    const pointer = calc._malloc(bytes.length + 1);
    calc.writeArrayToMemory(bytes, pointer);
    calc.writeArrayToMemory([0], pointer + bytes.length);
    return [pointer, bytes.length];
  });
  try {
    return calc['_' + name](...pointers.flat());
  } finally {
    pointers.forEach(([pointer]) => calc._free(pointer));
  }
}
const textOfCall = (name, ...texts) => calc.UTF8ToString(call(name, ...texts));
const documentOf = (name, ...texts) => JSON.parse(textOfCall(name, ...texts));

const { fields, tables, codecs } = documentOf('brimlo_tables');
const byId = (id) => document.getElementById(id);

// A group is one input of the window: a choice of its table's labels, with free forms after them
// where the command line takes them, or a text field. Its message shows every message about a
// field in it. The page as built shows each choice's initial label only; the rest come in here.
const groups = [...document.querySelectorAll('[data-group]')].map((element) => {
  const name = element.dataset.group;
  const control = byId(name);
  const group = { name, element, control, message: byId(name + '-message'), mode: 'label', free: new Map() };
  if (control.tagName === 'SELECT') {
    const labels = tables[name].map((label) => new Option(label.replace(/ /g, '\u00a0'), label));
    control.options[0].replaceWith(...labels);  // an option's text would collapse "PAL  DV25"
  }
  if (name === 'compression') {
    // The codec catalogue is one more kind of compression, after the table's labels.
    const codecGroup = document.createElement('optgroup');
    codecGroup.label = 'Codec';
    codecGroup.append(...codecs.map((codec) => new Option(codec, 'codec:' + codec)));
    control.insertBefore(codecGroup, control.options[tables.compression.length]);
  }
  for (const box of element.querySelectorAll('.free')) {
    group.free.set(box.dataset.field, { box, input: byId(box.dataset.field + '-text') });
  }
  return group;
});
const groupOf = new Map();
for (const group of groups) {
  groupOf.set(group.name, group);
  for (const field of group.free.keys()) groupOf.set(field, group);
}
groupOf.set('codec', groupOf.get('compression'));
// The command line's names of the inputs in calc's answer.
const inputKey = (name) => name.replace(/-/g, '_');
const videoFields = ['frame-size', 'frame-rate', 'compression', 'bytes-per-pixel', 'stream-rate', 'codec'];
// What a label says, without its sign or hint: "Time", "Duration", "Storage total".
const titles = new Map();
const titleOf = (id) => {
  if (!titles.has(id)) {
    const label = document.querySelector(`label[for="${id}"]`).cloneNode(true);
    label.querySelectorAll('.sign, .hint').forEach((part) => part.remove());
    titles.set(id, label.textContent.trim());
  }
  return titles.get(id);
};
const fieldTitle = (field) => titleOf(groupOf.get(field).name === field ? field : field + '-text');

// The texts given, by field name: what the address holds. Fields left out take the window's
// initial selections. A free field opened but not yet typed into keeps its message back.
let texts = new Map();
let pristine = new Set();
let last = null;

function compute() {
  call('brimlo_clear');
  for (const [field, text] of texts) call('brimlo_give', field, text);
  last = documentOf('brimlo_answer');
  return last;
}

const copyButtons = new Map([...document.querySelectorAll('button.copy')].map((button) => [button.dataset.copy, button]));
// Each result's key in calc's answer.
const results = { 'video-rate': 'video_rate', 'audio-rate': 'audio_rate', 'storage-total': 'storage_total', fits: 'fits' };
const estimate = byId('video-estimate');

// The page changes only where the answer does: every write to the document costs the next frame.
function setText(element, text) {
  if (element.textContent !== text) element.textContent = text;
}
// A result: its unit ("MBytes/sec", which a browser may break after the slash) and the seconds in brackets
// of the time that fits are kept on one line, and a long number is drawn to fit (app.css).
const whole = /\(\d+ s\)|\S*\/\S*/g;
const resultTexts = new Map();  // what each result was last given: the page as built has none of the parts
function setResult(output, text) {
  if (resultTexts.get(output) === text) return;
  resultTexts.set(output, text);
  const longest = Math.max(...text.split(' ').map((word) => word.length));
  if (longest > 12) output.style.setProperty('--characters', String(longest));
  else if (output.style.length > 0) output.style.removeProperty('--characters');
  // The number stays a text of the result itself, whose paint the page's timing reports.
  const parts = [];
  let at = 0;
  for (const match of text.matchAll(whole)) {
    const part = document.createElement('span');
    part.className = 'whole';
    part.textContent = match[0];
    parts.push(text.slice(at, match.index), part);
    at = match.index + match[0].length;
  }
  parts.push(text.slice(at));
  output.replaceChildren(...parts.filter((part) => part !== ''));
}
function setInvalid(control, invalid) {
  if (invalid !== control.hasAttribute('aria-invalid')) {
    if (invalid) control.setAttribute('aria-invalid', 'true');
    else control.removeAttribute('aria-invalid');
  }
}

// Each new message is said once, politely, by one live region, when the inputs settle: at once after a
// pick, a link or Back; after a pause in typing or arrowing through a choice, or when the field is left.
// A message shown under a field is no live region itself, since one that appears as it is unhidden is
// not read out everywhere; nor are the results, which are said only when copied.
const announcer = byId('announced');
const said = new Map();  // what each group or the notice last said
let onScreen = [];  // what each group and the notice show now: [where, text]
let settling = 0;
const pause = 1000;  // ms without a change after which typing has settled
function say() {
  clearTimeout(settling);
  const fresh = onScreen.filter(([where, text]) => text !== '' && said.get(where) !== text);
  for (const [where, text] of onScreen) said.set(where, text);
  if (fresh.length > 0) announcer.textContent = fresh.map(([where, text]) => (where === '' ? text : `${where}: ${text}`)).join('\n');
}
function announce(lines, settled) {
  onScreen = lines;
  clearTimeout(settling);
  if (settled) say();
  else settling = setTimeout(say, pause);
}

// A paste the multiplier refused, said at it until it is next edited.
let refusedPaste = null;

// A free value calc set where none was given, as a camera mode sets its raster: shown in its free form.
const setFree = (group, answer) =>
  (group.mode === 'label' && group.free.has(group.name) ? answer.inputs[inputKey(group.name)]?.free : undefined);

function show(answer, settled = true) {
  const messages = new Map(Object.entries(answer.messages));
  for (const field of pristine) messages.delete(field);
  if (refusedPaste !== null) messages.set('multiplier', [messages.get('multiplier'), refusedPaste].filter(Boolean).join('\n'));
  const lines = [];
  for (const group of groups) {
    const fieldsOf = [group.name, ...group.free.keys(), ...(group.name === 'compression' ? ['codec'] : [])];
    const own = [...new Set(fieldsOf)].filter((field) => messages.has(field));
    const text = own.map((field) => messages.get(field)).join('\n');
    setText(group.message, text);
    if (group.message.hidden !== (text === '')) group.message.hidden = text === '';
    lines.push([titleOf(group.name), text]);
    for (const control of [group.control, ...[...group.free.values()].map((free) => free.input)]) setInvalid(control, text !== '');
    for (const field of [...messages.keys()]) if (groupOf.get(field) === group) messages.delete(field);

    if (group.control.tagName !== 'SELECT') continue;
    const mode = own.length === 0 && setFree(group, answer) !== undefined ? group.name : group.mode;
    for (const [field, { box }] of group.free) if (box.hidden !== (mode !== field)) box.hidden = mode !== field;
    let index = -1;  // a label that did not read: no row is shown
    if (group.mode === 'codec') {
      // The codec as calc read it, or the entry its name names where it is not defined at the picture.
      const named = answer.inputs.compression.codec ?? answer.codec_entry ?? texts.get('codec');
      index = [...group.control.options].findIndex((o) => o.value === 'codec:' + named);
    } else if (mode !== 'label') index = [...group.control.options].findIndex((o) => o.value === 'free:' + mode);
    else if (own.length === 0) index = group.name === 'units' ? answer.units_row : answer.inputs[inputKey(group.name)].row ?? -1;
    if (group.control.selectedIndex !== index) group.control.selectedIndex = index;
  }
  const general = byId('notice');
  const rest = [...messages.values(), ...ignored];
  setText(general, rest.join('\n'));
  if (general.hidden !== (rest.length === 0)) general.hidden = rest.length === 0;
  lines.push(['', rest.join('\n')]);
  announce(lines, settled);

  // An estimate says so beside the result it qualifies.
  setText(estimate, answer.video_note ?? '');
  if (estimate.hidden !== (answer.video_note === undefined)) estimate.hidden = answer.video_note === undefined;

  // A result without a value says why to assistive technology: the messages of the fields it waits for.
  for (const [id, key] of Object.entries(results)) {
    const value = answer.results[key];
    const output = byId(id);
    setResult(output, value ?? '—');
    const copy = copyButtons.get(id);
    if (copy.disabled !== (value === undefined)) copy.disabled = value === undefined;
    let label = null;
    let described = null;
    if (value === undefined) {
      const why = answer.missing[key] ?? [];
      const shown = why.filter((field) => !pristine.has(field));
      const waiting = why.filter((field) => pristine.has(field)).map(fieldTitle);
      const at = [...new Set(shown.map((field) => (field === '' ? 'the top of the page' : titleOf(groupOf.get(field).name))))];
      const parts = [];
      if (at.length > 0) parts.push(`see the message at ${at.join(' and ')}`);
      if (waiting.length > 0) parts.push(`waiting for ${waiting.join(' and ')}`);
      if (key === 'fits' && why.length === 0) parts.push('give a capacity');
      label = `${titleOf(id)}: no value; ${parts.join('; ')}`;
      described = shown.map((field) => (field === '' ? 'notice' : groupOf.get(field).message.id)).join(' ') || null;
    } else if (id === 'video-rate' && answer.video_note !== undefined) {
      described = estimate.id;
    }
    if (output.getAttribute('aria-label') !== label) {
      if (label === null) output.removeAttribute('aria-label');
      else output.setAttribute('aria-label', label);
    }
    if (output.getAttribute('aria-describedby') !== described) {
      if (described === null) output.removeAttribute('aria-describedby');
      else output.setAttribute('aria-describedby', described);
    }
  }
  showPlan(answer);
}

// A field shows the text read, so that it hides nothing that counts: every character that calc's messages
// escape (line breaks, NUL, bytes that are no UTF-8, controls, invisible and direction characters, spaces
// other than U+0020) written as they write it, and without the blanks at its ends, which no field's
// reading counts. Plain text is shown as it is, without a call.
const plain = /^(?:[\x21-\x7e](?:[\x20-\x7e]*[\x21-\x7e])?)?$/;
const fieldText = (text) => (typeof text === 'string' && plain.test(text) ? text : textOfCall('brimlo_field_text', text));
function showIn(input, text) {
  const value = fieldText(text);
  if (input.value !== value) input.value = value;
}

// The free text fields and the multiplier show the texts given; a field not given shows its reading.
function fillTexts(answer) {
  for (const group of groups) {
    for (const [field, { input }] of group.free) {
      showIn(input, texts.get(field) ?? (field === group.name ? setFree(group, answer) : undefined) ?? '');
    }
  }
  showIn(byId('multiplier'), texts.get('multiplier') ?? answer.inputs.multiplier.text);
  showIn(byId('fit'), texts.get('fit') ?? '');
  for (const field of planFields) showIn(byId(field), texts.get(field) ?? '');
}

// --- the address ---------------------------------------------------------------------------

let ignored = [];
let loaded = null;  // the fragment last read

// The fragment is form-encoded, as URLSearchParams writes it ("+" a space, %XX a byte), but read and written
// here as bytes: a value reaches calc as the link holds it, a byte that is no UTF-8 included.
const strict = new TextDecoder('utf-8', { fatal: true, ignoreBOM: true });
function textOf(bytes) {
  try {
    return strict.decode(bytes);
  } catch {
    return bytes;
  }
}
const hexDigit = (byte) => (byte >= 0x30 && byte <= 0x39) || (byte >= 0x41 && byte <= 0x46) || (byte >= 0x61 && byte <= 0x66);
function decoded(part) {
  const bytes = encoder.encode(part.replace(/\+/g, ' '));
  const out = new Uint8Array(bytes.length);
  let n = 0;
  for (let i = 0; i < bytes.length; i++) {
    if (bytes[i] === 0x25 && i + 2 < bytes.length && hexDigit(bytes[i + 1]) && hexDigit(bytes[i + 2])) {
      out[n++] = parseInt(String.fromCharCode(bytes[i + 1], bytes[i + 2]), 16);
      i += 2;
    } else {
      out[n++] = bytes[i];
    }
  }
  return out.subarray(0, n);
}
function encoded(text) {
  let out = '';
  for (const byte of bytesOf(text)) {
    const character = String.fromCharCode(byte);
    if (byte === 0x20) out += '+';
    else if (/^[A-Za-z0-9*._-]$/.test(character)) out += character;
    else out += '%' + byte.toString(16).toUpperCase().padStart(2, '0');
  }
  return out;
}

function fragment() {
  const text = fields.filter((field) => texts.has(field)).map((field) => `${field}=${encoded(texts.get(field))}`).join('&');
  return text === '' ? location.pathname + location.search : '#' + text;
}

// The notice about keys of the address that are not read: each key once, quoted as calc's messages
// quote texts, at most a few named.
function listed(keys) {
  const named = keys.slice(0, 3).map((key) => textOfCall('brimlo_quoted', key));
  if (keys.length > 3) return `${named.join(', ')} and ${keys.length - 3} more`;
  return named.length === 1 ? named[0] : `${named.slice(0, -1).join(', ')} and ${named.at(-1)}`;
}

// One entry per calculation: a choice pushes a new one; typing into a field, or stepping through a
// choice with its keys, pushes one at its first change and then replaces it, until it is left. The
// address is written once the change's handler has shown the results, before its task ends (a history
// entry costs the browser about as much as the calculation, 0.3 ms): a reload at once keeps the change,
// which a later task can lose to it. At pagehide anything still pending is written too.
let typing = null;
let pending = null;  // { push, address }: the entry to write once the results are shown
function writePending() {
  if (!pending) return;
  const { push, address } = pending;
  pending = null;
  const current = location.hash === '' ? location.pathname + location.search : location.hash;
  if (address !== current) history[push ? 'pushState' : 'replaceState'](null, '', address);
}
addEventListener('pagehide', writePending);
function record(field, isTyping) {
  // The address written from the inputs holds no key that is not read, and each key once.
  if (ignored.length > 0) {
    ignored = [];
    show(last);
  }
  const push = !(isTyping && typing === field);
  typing = isTyping ? field : null;
  if (pending && push) writePending();  // the change before this one keeps an entry of its own
  if (pending) {
    pending.address = fragment();
    return;
  }
  pending = { push, address: fragment() };
  queueMicrotask(writePending);
}

// Reads the inputs from the address: every field it names, as given. A field with a free form
// shows that form when its text is no label of the choice.
function load() {
  pending = null;  // an entry not yet written belongs to the inputs being left
  texts = new Map();
  pristine = new Set();
  refusedPaste = null;
  const unknown = new Map();  // by the key's quoted text, which is at most 64 bytes of it
  const repeated = new Set();
  for (const part of location.hash.slice(1).split('&')) {
    if (part === '') continue;
    const at = part.indexOf('=');
    const key = textOf(decoded(at < 0 ? part : part.slice(0, at)));
    const value = textOf(decoded(at < 0 ? '' : part.slice(at + 1)));
    if (typeof key !== 'string' || !fields.includes(key)) {
      const shown = textOfCall('brimlo_quoted', key);
      if (!unknown.has(shown)) unknown.set(shown, key);
    } else if (texts.has(key)) {
      repeated.add(key);
    } else {
      texts.set(key, value);
    }
  }
  ignored = [];
  if (unknown.size > 0) ignored.push(`Not read from the address: ${listed([...unknown.values()])}`);
  if (repeated.size === 1) ignored.push(`Read once from the address: ${listed([...repeated])} is given more than once`);
  if (repeated.size > 1) ignored.push(`Read once from the address: ${listed([...repeated])} are each given more than once`);
  const answer = compute();
  for (const group of groups) {
    group.mode = 'label';
    if (group.name === 'compression' && texts.has('codec')) group.mode = 'codec';
    for (const field of group.free.keys()) {
      if (!texts.has(field)) continue;
      const reading = answer.inputs[inputKey(group.name)];
      if (field !== group.name || reading.row === undefined || field in answer.messages) group.mode = field;
    }
  }
  fillTexts(answer);
  show(answer);
  typing = null;
  loaded = location.hash;
}

// --- the controls ----------------------------------------------------------------------------

// A choice picked (a click, Enter in its list) or stepped through with the keys of a closed choice. The steps
// of one choice share one history entry until it is left, say their messages once they pause, and leave the
// focus where it is: a free form's field takes it when its entry is picked, or as the next field after it.
function picked(group, stepped) {
  const value = group.control.value;
  const entry = (field, isTyping) => record(stepped ? 'choice:' + group.name : field, stepped || isTyping);
  if (value.startsWith('codec:')) {
    // A codec stands in for every other form of the compression.
    group.mode = 'codec';
    for (const field of ['compression', ...group.free.keys()]) texts.delete(field);
    texts.set('codec', value.slice(6));
    show(compute(), !stepped);
    entry('codec', false);
    return;
  }
  if (value.startsWith('free:')) {
    const field = value.slice(5);
    group.mode = field;
    for (const other of group.free.keys()) if (other !== field) texts.delete(other);
    if (field !== group.name) texts.delete(group.name);
    if (group.name === 'compression') texts.delete('codec');  // a codec stays through another group's free form
    if (!texts.has(field)) {
      // A free form opens with the label shown, where the form reads labels, else empty.
      const reading = last.inputs[inputKey(group.name)];
      texts.set(field, field === group.name && reading.label !== undefined ? reading.label : '');
      pristine.add(field);
    }
    const { input } = group.free.get(field);
    showIn(input, texts.get(field));
    show(compute(), !stepped);
    if (!stepped) {
      input.focus();
      input.select();
    }
    entry(field, true);
    return;
  }
  group.mode = 'label';
  if (group.name === 'preset') {
    if (group.control.selectedIndex === 0) {
      // "(Custom)" keeps the three video choices as they are.
      for (const field of ['frame-size', 'frame-rate', 'compression']) {
        if (groupOf.get(field).mode === 'label' && !texts.has(field)) texts.set(field, last.inputs[inputKey(field)].label);
      }
      texts.delete('preset');
    } else {
      texts.set('preset', value);
      for (const field of videoFields) texts.delete(field);
      for (const field of ['frame-size', 'frame-rate', 'compression']) groupOf.get(field).mode = 'label';
    }
  } else {
    texts.set(group.name, value);
    for (const field of group.free.keys()) if (field !== group.name) texts.delete(field);
    if (group.name === 'compression') texts.delete('codec');
  }
  show(compute(), !stepped);
  entry(group.name, false);
}

// A field or a choice left: its entry is complete, and what it shows is said. A free form opened and left
// empty shows its message, and a field shows what it reads, as a link's does.
function left(field) {
  if (typing === field) typing = null;
  if (pristine.delete(field)) show(last);
  const free = groupOf.get(field)?.free.get(field);
  if (free) showIn(free.input, texts.get(field) ?? '');
  say();
}

// The keys with which a closed choice steps to another entry; the others open its list or leave it.
const stepKeys = new Set(['ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', 'Home', 'End', 'PageUp', 'PageDown']);
for (const group of groups) {
  const { control } = group;
  if (control.tagName === 'SELECT') {
    let stepping = false;
    control.addEventListener('keydown', (event) => {
      if (event.key === 'Enter' && control.value === 'free:' + group.mode) {
        // Enter on a free form's entry picks it: its field takes the focus.
        group.free.get(group.mode).input.focus();
        group.free.get(group.mode).input.select();
        return;
      }
      stepping = !event.altKey && !event.metaKey && (stepKeys.has(event.key) || event.key.length === 1 && event.key !== ' ');
      if (stepping) setTimeout(() => { stepping = false; }, 0);
    });
    control.addEventListener('change', () => {
      picked(group, stepping);
      stepping = false;
    });
    control.addEventListener('blur', (event) => {
      if (typing === 'choice:' + group.name) typing = null;
      const free = group.free.get(group.mode);
      // Left on a free form's entry for anywhere but its field: the field, as left empty, says what it needs.
      if (free && event.relatedTarget !== free.input) left(group.mode);
      else say();
    });
  }
  for (const [field, { input }] of group.free) {
    input.addEventListener('input', () => {
      texts.set(field, input.value);
      pristine.delete(field);
      show(compute(), false);
      record(field, true);
    });
    input.addEventListener('change', () => left(field));
    input.addEventListener('blur', () => left(field));
  }
}

// A text field of its own, the capacity or one of the plan's: empty is not given; left, it shows what it reads.
function textField(field) {
  const input = byId(field);
  input.addEventListener('input', () => {
    if (input.value === '') texts.delete(field);
    else texts.set(field, input.value);
    show(compute(), false);
    record(field, true);
  });
  for (const type of ['change', 'blur']) {
    input.addEventListener(type, () => {
      left(field);
      showIn(input, texts.get(field) ?? '');
    });
  }
}
textField('fit');

// Typing into the multiplier takes what the window's number field takes: digits, the characters of a decimal
// and its exponent, hexadecimal after a leading 0x; a comma is taken as the decimal point, which is the only
// separator a phone's decimal keypad shows in many languages, and the field shows the point.
const multiplier = byId('multiplier');
function typable(text, at, character) {
  if (character >= '0' && character <= '9') return true;
  if ('.eE+-'.includes(character)) return true;
  if (at === 1 && text[0] === '0' && (character === 'x' || character === 'X')) return true;
  return at > 1 && text[0] === '0' && (text[1] === 'x' || text[1] === 'X') && /[a-fA-F]/.test(character);
}
// A paste or a drop replaces the whole text when calc's rule takes it; a refused one says why at the field.
function replaceWhole(text) {
  const paste = documentOf('brimlo_paste', text ?? '');
  if (paste.text === undefined) {
    refusedPaste = paste.message;
    show(last);
    return;
  }
  multiplier.value = paste.text;
  multiplier.dispatchEvent(new Event('input'));
}
// The text typed in place of a field's text from `start` to `end`, as the field takes it: with a comma as
// the point, or null when it is refused.
function typed(before, start, end, data) {
  const text = data.replace(/,/g, '.');
  let result = before.slice(0, start) + before.slice(end);
  let at = start;
  for (const character of text) {
    if (!typable(result, at, character)) return null;
    result = result.slice(0, at) + character + result.slice(at);
    at += 1;
  }
  return text;
}
multiplier.addEventListener('beforeinput', (event) => {
  if (event.inputType === 'insertFromDrop') {
    event.preventDefault();
    replaceWhole(event.dataTransfer?.getData('text/plain'));
    return;
  }
  // Composition (a phone's keyboard, an input method) cannot be refused while it goes on: its text is
  // judged by the same rule when it ends.
  if (!event.inputType.startsWith('insert') || event.inputType === 'insertFromPaste' || event.isComposing
      || event.inputType.includes('Composition')) return;
  const data = event.data ?? '';
  const start = multiplier.selectionStart ?? 0;
  const end = multiplier.selectionEnd ?? 0;
  const text = typed(multiplier.value, start, end, data);
  if (text === null) {
    event.preventDefault();
  } else if (text !== data && event.cancelable) {
    event.preventDefault();
    multiplier.setRangeText(text, start, end, 'end');
    multiplier.dispatchEvent(new Event('input'));
  }
});
// What the field held when a composition started, and where it is: a composed text that the rule
// refuses leaves it as it was; one with a comma is put in with the point.
let composing = null;
multiplier.addEventListener('compositionstart', () => {
  composing = { before: multiplier.value, start: multiplier.selectionStart ?? 0, end: multiplier.selectionEnd ?? 0 };
});
multiplier.addEventListener('compositionend', (event) => {
  if (composing === null) return;
  const { before, start, end } = composing;
  composing = null;
  const text = typed(before, start, end, event.data ?? '');
  const value = text === null ? before : before.slice(0, start) + text + before.slice(end);
  if (multiplier.value !== value) multiplier.value = value;
  const at = text === null ? end : start + text.length;
  multiplier.setSelectionRange(at, at);
  multiplier.dispatchEvent(new Event('input'));
});
multiplier.addEventListener('paste', (event) => {
  event.preventDefault();
  replaceWhole(event.clipboardData?.getData('text/plain'));
});
multiplier.addEventListener('input', (event) => {
  if (composing !== null || event.isComposing) return;  // read when the composition ends
  refusedPaste = null;
  texts.set('multiplier', multiplier.value);
  show(compute(), false);
  record('multiplier', true);
});
for (const type of ['change', 'blur']) {
  multiplier.addEventListener(type, () => {
    left('multiplier');
    showIn(multiplier, texts.get('multiplier') ?? last.inputs.multiplier.text);
  });
}

byId('calculator').addEventListener('submit', (event) => event.preventDefault());

// --- the plan --------------------------------------------------------------------------------

// Five text fields, each named as brimlo-rate's option; each figure shows where its inputs are given, as
// brimlo-rate prints it, and says why it has no value where it has none.
const planFields = ['cameras', 'days', 'copies', 'card', 'offload'];
const planResults = [['per-day', 'per_day'], ['shoot', 'shoot'], ['kept', 'kept'], ['cards', 'cards'],
  ['offload-time', 'offload'], ['days-fit', 'days_fit']].map(([id, key]) => {
  const output = byId(id);
  const row = output.closest('.result');
  return { id, key, output, row, needs: row.dataset.needs.split(' ') };
});

function showPlan(answer) {
  const planned = planFields.some((field) => texts.has(field));
  for (const { id, key, output, row, needs } of planResults) {
    const shown = needs.every((need) => (need === 'plan' ? planned : texts.has(need)));
    if (row.hidden !== !shown) row.hidden = !shown;
    const value = answer.plan?.[key];
    setResult(output, value ?? '—');
    const copy = copyButtons.get(id);
    if (copy.disabled !== (value === undefined)) copy.disabled = value === undefined;
    let label = null;
    if (value === undefined && shown) {
      const at = needs.filter((need) => need !== 'plan' && need in answer.messages && !pristine.has(need));
      label = `${titleOf(id)}: no value; ` + (at.length > 0 ? `see the message at ${at.map(titleOf).join(' and ')}`
        : 'see the storage total');
    }
    if (output.getAttribute('aria-label') !== label) {
      if (label === null) output.removeAttribute('aria-label');
      else output.setAttribute('aria-label', label);
    }
  }
}

for (const field of planFields) textField(field);

// --- copying ---------------------------------------------------------------------------------

const copied = byId('copied');
for (const button of document.querySelectorAll('button.copy')) {
  button.addEventListener('click', async () => {
    const output = byId(button.dataset.copy);
    const text = output.textContent;
    let done = true;
    try {
      await navigator.clipboard.writeText(text);
    } catch {
      // Without the clipboard interface (an address that is not secure): the selection and the old command,
      // which leaves the text selected for a copy by hand when it fails too.
      const range = document.createRange();
      range.selectNodeContents(output);
      getSelection().removeAllRanges();
      getSelection().addRange(range);
      try {
        done = document.execCommand('copy');
      } catch {
        done = false;
      }
    }
    button.textContent = done ? 'Copied' : 'Not copied';
    copied.textContent = done ? `Copied ${text}` : `Could not copy ${text}: the browser refused. Select it and copy it yourself.`;
    setTimeout(() => { button.textContent = 'Copy'; }, done ? 1500 : 4000);
  });
}

// Back, Forward and an edited address; hashchange for browsers that do not send popstate for the last.
window.addEventListener('popstate', load);
window.addEventListener('hashchange', () => { if (location.hash !== loaded) load(); });
load();
byId('notice').removeAttribute('role');  // the early script's word that the page is slow to start is gone
document.documentElement.classList.remove('pending');
document.documentElement.classList.add('ready');
performance.mark('brimlo:first-result');

// A new version of the page, installed by the service worker while this one is open, is said quietly:
// the page goes on as it is until it is reloaded. The first install, on a first visit, is no new version.
if ('serviceWorker' in navigator && window.isSecureContext) {
  const before = navigator.serviceWorker.controller;
  navigator.serviceWorker.addEventListener('controllerchange', () => {
    if (before === null) return;
    const update = byId('update');
    if (!update.hidden) return;
    update.hidden = false;
    announcer.textContent = update.textContent;
  });
  byId('reload').addEventListener('click', () => location.reload());
  navigator.serviceWorker.register('sw.js').catch(() => {});
}
