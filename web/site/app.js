// The page's controls bound to calc: the texts go in, calc's readings, results and messages come out and are shown.
import loadCalc from './calc.js';

// The page as built already shows the opening state's results: let the browser paint it first.
if (location.hash.length <= 1) await new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));

const calc = await loadCalc().catch((error) => {
  const notice = document.getElementById('notice');
  notice.textContent = `The calculator could not start: ${error}`;
  notice.hidden = false;
  document.documentElement.classList.remove('pending');
  throw error;
});

// Calls a binding function with strings, copied into calc's memory for the call.
function call(name, ...texts) {
  const pointers = texts.map((text) => {
    const size = calc.lengthBytesUTF8(text) + 1;
    const pointer = calc._malloc(size);
    calc.stringToUTF8(text, pointer, size);
    return pointer;
  });
  try {
    return calc['_' + name](...pointers);
  } finally {
    pointers.forEach((pointer) => calc._free(pointer));
  }
}
const documentOf = (name) => JSON.parse(calc.UTF8ToString(call(name)));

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
const results = {
  'video-rate': (a) => a.video_rate?.text,
  'audio-rate': (a) => a.audio_rate?.text,
  'storage-total': (a) => a.storage_total?.text,
  fits: (a) => a.fit_text,
};
const estimate = byId('video-estimate');

// The page changes only where the answer does: every write to the document costs the next frame.
function setText(element, text) {
  if (element.textContent !== text) element.textContent = text;
}
function setInvalid(control, invalid) {
  if (invalid !== control.hasAttribute('aria-invalid')) {
    if (invalid) control.setAttribute('aria-invalid', 'true');
    else control.removeAttribute('aria-invalid');
  }
}

function show(answer) {
  const messages = new Map(Object.entries(answer.messages));
  for (const field of pristine) messages.delete(field);
  for (const group of groups) {
    const fieldsOf = [group.name, ...group.free.keys(), ...(group.name === 'compression' ? ['codec'] : [])];
    const own = [...new Set(fieldsOf)].filter((field) => messages.has(field));
    const text = own.map((field) => messages.get(field)).join('\n');
    setText(group.message, text);
    if (group.message.hidden !== (text === '')) group.message.hidden = text === '';
    for (const control of [group.control, ...[...group.free.values()].map((free) => free.input)]) setInvalid(control, text !== '');
    for (const field of [...messages.keys()]) if (groupOf.get(field) === group) messages.delete(field);

    if (group.control.tagName !== 'SELECT') continue;
    for (const [field, { box }] of group.free) if (box.hidden !== (group.mode !== field)) box.hidden = group.mode !== field;
    let index = -1;  // a label that did not read: no row is shown
    if (group.mode === 'codec') {
      // The codec as calc named it, else as given (a name typed into the address may be an alias).
      const named = answer.inputs.compression.codec ?? texts.get('codec');
      index = [...group.control.options].findIndex((o) => o.value === 'codec:' + named);
    } else if (group.mode !== 'label') index = [...group.control.options].findIndex((o) => o.value === 'free:' + group.mode);
    else if (own.length === 0) index = group.name === 'units' ? answer.units_row : answer.inputs[inputKey(group.name)].row ?? -1;
    if (group.control.selectedIndex !== index) group.control.selectedIndex = index;
  }
  const general = byId('notice');
  const rest = [...messages.values(), ...ignored];
  setText(general, rest.join('\n'));
  if (general.hidden !== (rest.length === 0)) general.hidden = rest.length === 0;

  // An estimate says so beside the result it qualifies.
  setText(estimate, answer.video_estimate ?? '');
  if (estimate.hidden !== (answer.video_estimate === undefined)) estimate.hidden = answer.video_estimate === undefined;

  for (const [id, text] of Object.entries(results)) {
    const value = text(answer);
    setText(byId(id), value ?? '—');
    const copy = copyButtons.get(id);
    if (copy.disabled !== (value === undefined)) copy.disabled = value === undefined;
  }
}

// The free text fields and the multiplier show the texts given; a field not given shows its reading.
function fillTexts(answer) {
  for (const group of groups) {
    for (const [field, { input }] of group.free) input.value = texts.get(field) ?? '';
  }
  byId('multiplier').value = texts.get('multiplier') ?? answer.inputs.multiplier.text;
  byId('fit').value = texts.get('fit') ?? '';
}

// --- the address ---------------------------------------------------------------------------

let ignored = [];
let loaded = null;  // the fragment last read

function fragment() {
  const params = new URLSearchParams();
  for (const field of fields) if (texts.has(field)) params.append(field, texts.get(field));
  const text = params.toString();
  return text === '' ? location.pathname + location.search : '#' + text;
}

// One entry per calculation: a choice pushes a new one; typing into a field pushes one at its
// first change and then replaces it, until the field is left. The address is written once the
// results are on screen (a history entry costs the browser more than the calculation).
let typing = null;
let pending = null;  // { push, address }: the entry to write once the results are on screen
function writePending() {
  if (!pending) return;
  const { push, address } = pending;
  pending = null;
  const current = location.hash === '' ? location.pathname + location.search : location.hash;
  if (address !== current) history[push ? 'pushState' : 'replaceState'](null, '', address);
}
function record(field, isTyping) {
  const push = !(isTyping && typing === field);
  typing = isTyping ? field : null;
  if (pending && push) writePending();  // the change before this one keeps an entry of its own
  if (pending) {
    pending.address = fragment();
    return;
  }
  pending = { push, address: fragment() };
  const later = () => setTimeout(writePending, 0);
  if (document.hidden) later();
  else requestAnimationFrame(later);
}

// Reads the inputs from the address: every field it names, as given. A field with a free form
// shows that form when its text is no label of the choice.
function load() {
  pending = null;  // an entry not yet written belongs to the inputs being left
  const params = new URLSearchParams(location.hash.slice(1));
  texts = new Map();
  pristine = new Set();
  ignored = [];
  for (const [field, text] of params) {
    if (!fields.includes(field)) {
      ignored.push(`Not read from the address: "${field}"`);
    } else if (texts.has(field)) {
      ignored.push(`Read once from the address: "${field}" is given twice`);
    } else {
      texts.set(field, text);
    }
  }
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

function picked(group) {
  const value = group.control.value;
  if (value.startsWith('codec:')) {
    // A codec stands in for every other form of the compression.
    group.mode = 'codec';
    for (const field of ['compression', ...group.free.keys()]) texts.delete(field);
    texts.set('codec', value.slice(6));
    show(compute());
    record('codec', false);
    return;
  }
  if (value.startsWith('free:')) {
    const field = value.slice(5);
    group.mode = field;
    for (const other of group.free.keys()) if (other !== field) texts.delete(other);
    if (field !== group.name) texts.delete(group.name);
    texts.delete('codec');
    if (!texts.has(field)) {
      // A free form opens with the label shown, where the form reads labels, else empty.
      const reading = last.inputs[inputKey(group.name)];
      texts.set(field, field === group.name && reading.label !== undefined ? reading.label : '');
      pristine.add(field);
    }
    const { input } = group.free.get(field);
    input.value = texts.get(field);
    show(compute());
    input.focus();
    input.select();
    record(field, true);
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
  show(compute());
  record(group.name, false);
}

for (const group of groups) {
  if (group.control.tagName === 'SELECT') group.control.addEventListener('change', () => picked(group));
  for (const [field, { input }] of group.free) {
    input.addEventListener('input', () => {
      texts.set(field, input.value);
      pristine.delete(field);
      show(compute());
      record(field, true);
    });
    input.addEventListener('change', () => {
      pristine.delete(field);
      show(last);
      typing = null;
    });
  }
}

const fit = byId('fit');
fit.addEventListener('input', () => {
  if (fit.value === '') texts.delete('fit');
  else texts.set('fit', fit.value);
  show(compute());
  record('fit', true);
});
fit.addEventListener('change', () => { typing = null; });

// The multiplier takes what the window's number field takes: digits, the characters of a decimal
// and its exponent, hexadecimal after a leading 0x.
const multiplier = byId('multiplier');
function typable(text, at, character) {
  if (character >= '0' && character <= '9') return true;
  if ('.eE+-'.includes(character)) return true;
  if (at === 1 && text[0] === '0' && (character === 'x' || character === 'X')) return true;
  return at > 1 && text[0] === '0' && (text[1] === 'x' || text[1] === 'X') && /[a-fA-F]/.test(character);
}
// A paste or a drop must be a plain decimal, surrounding white space trimmed; it replaces the whole text.
function replaceWhole(text) {
  const number = (text ?? '').trim();
  if (!/^[+-]?\d+(\.\d+([eE][+-]?\d+)?)?$/.test(number) || number.length > multiplier.maxLength) return;
  multiplier.value = number;
  multiplier.dispatchEvent(new Event('input'));
}
multiplier.addEventListener('beforeinput', (event) => {
  if (event.inputType === 'insertFromDrop') {
    event.preventDefault();
    replaceWhole(event.dataTransfer?.getData('text/plain'));
    return;
  }
  if (!event.inputType.startsWith('insert') || event.inputType === 'insertFromPaste') return;
  const data = event.data ?? '';
  let text = multiplier.value.slice(0, multiplier.selectionStart ?? 0) + multiplier.value.slice(multiplier.selectionEnd ?? 0);
  let at = multiplier.selectionStart ?? 0;
  for (const character of data) {
    if (!typable(text, at, character)) {
      event.preventDefault();
      return;
    }
    text = text.slice(0, at) + character + text.slice(at);
    at += 1;
  }
});
multiplier.addEventListener('paste', (event) => {
  event.preventDefault();
  replaceWhole(event.clipboardData?.getData('text/plain'));
});
multiplier.addEventListener('input', () => {
  texts.set('multiplier', multiplier.value);
  show(compute());
  record('multiplier', true);
});
multiplier.addEventListener('change', () => { typing = null; });

byId('calculator').addEventListener('submit', (event) => event.preventDefault());

// --- copying ---------------------------------------------------------------------------------

const copied = byId('copied');
for (const button of document.querySelectorAll('button.copy')) {
  button.addEventListener('click', async () => {
    const output = byId(button.dataset.copy);
    const text = output.textContent;
    try {
      await navigator.clipboard.writeText(text);
    } catch {
      // Without the clipboard interface (an address that is not secure): the selection and the old command.
      const range = document.createRange();
      range.selectNodeContents(output);
      getSelection().removeAllRanges();
      getSelection().addRange(range);
      document.execCommand('copy');
    }
    button.textContent = 'Copied';
    copied.textContent = `Copied ${text}`;
    setTimeout(() => { button.textContent = 'Copy'; }, 1500);
  });
}

// Back, Forward and an edited address; hashchange for browsers that do not send popstate for the last.
window.addEventListener('popstate', load);
window.addEventListener('hashchange', () => { if (location.hash !== loaded) load(); });
load();
document.documentElement.classList.remove('pending');
document.documentElement.classList.add('ready');
performance.mark('brimlo:first-result');

if ('serviceWorker' in navigator && window.isSecureContext) {
  navigator.serviceWorker.register('sw.js').catch(() => {});
}
