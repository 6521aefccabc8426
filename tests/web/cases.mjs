// Random inputs for the page and the same inputs as brimlo-rate's options, built from one seeded generator.
import { codecNames, labels } from './cli.mjs';

export function generator(seed) {
  let a = seed >>> 0;
  const next = () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
  const int = (n) => Math.floor(next() * n);
  const pick = (list) => list[int(list.length)];
  const chance = (p) => next() < p;
  return { next, int, pick, chance };
}

const tables = Object.fromEntries(
  ['preset', 'frame-size', 'frame-rate', 'compression', 'sample-rate', 'sample-size', 'channels', 'time']
    .map((name) => [name, labels(name)]));
const codecs = codecNames();
const unitsLabels = labels('units');  // the window's hidden choice: "Binary Bytes", "Decimal Bytes", "Bits"
const unitsWords = { 'Binary Bytes': 'binary', 'Decimal Bytes': 'decimal', Bits: 'bits' };

const select = (field, value) => ({ select: '#' + field, value });
const fill = (id, text) => ({ fill: '#' + id, text });

// Multipliers both readers agree on: plain decimals, signed, with exponents.
function multiplier(g) {
  return g.pick([
    () => String(g.int(10)),
    () => (g.int(100000) / 1000).toString(),
    () => `${g.int(10)}.${g.int(1000)}e${g.pick(['', '+', '-'])}${g.int(30)}`,
    () => '-' + (g.int(5000) / 100),
    () => g.pick(['1', '2.5', '1.1', '0', '-0', '100', '0.001', '3e20', '4.5e27']),
  ])();
}

// One case of choices picked as a user picks them: a named preset resets the video choices; a video
// choice after it makes the preset "(Custom)"; picking "(Custom)" changes no video choice.
export function selectionCase(g) {
  const actions = [];
  let preset = null;
  let overrides = {};
  let customPicked = false;
  const others = {};
  const steps = 1 + g.int(8);
  for (let i = 0; i < steps; i++) {
    const field = g.pick(['preset', 'preset', 'frame-size', 'frame-rate', 'compression', 'codec', 'sample-rate',
                          'sample-size', 'channels', 'time', 'units', 'multiplier']);
    if (field === 'codec') {
      // A codec of the Compression choice's "Codec" group, in place of its label; often not defined
      // at the frame size and rate, which the program's message then says.
      const name = g.pick(codecs);
      delete overrides.compression;
      overrides.codec = name;
      actions.push(select('compression', 'codec:' + name));
    } else if (field === 'multiplier') {
      others.multiplier = multiplier(g);
      actions.push(fill('multiplier', others.multiplier));
    } else if (field === 'units') {
      const label = g.pick(unitsLabels);
      others.units = unitsWords[label];
      actions.push(select('units', label));
    } else {
      const row = g.int(tables[field].length);
      const label = tables[field][row];
      actions.push(select(field, label));
      if (field === 'preset' && row === 0) {
        customPicked = true;
      } else if (field === 'preset') {
        preset = label;
        overrides = {};
        customPicked = false;
      } else if (['frame-size', 'frame-rate', 'compression'].includes(field)) {
        if (field === 'compression') delete overrides.codec;
        overrides[field] = label;
      } else {
        others[field] = label;
      }
    }
  }
  const args = [];
  if (preset !== null) args.push(`--preset=${preset}`);
  for (const [field, text] of Object.entries({ ...overrides, ...others })) args.push(`--${field}=${text}`);
  return { actions, args, customPicked };
}

// Free values, well formed or not, for the inputs that take them.
const free = {
  'frame-size': {
    good: (g) => g.pick([
      () => `${1 + g.int(8192)}x${1 + g.int(8192)}`,
      () => `${g.int(100000)} x ${g.int(100000)}`,
      () => g.pick(['3840x2160', '1920X1080', '16385x16385', '720x486', '4096 × 2160', '1x1']),
    ])(),
    bad: ['abc', '3840x', 'x2160', '0x0', '-5x4', '1.5x2', ''],
  },
  'frame-rate': {
    good: (g) => g.pick([
      () => (1 + g.int(240000) / 1000).toString(),
      () => `${g.int(1000)}.${g.int(1000)} fps`,
      () => g.pick(['23.976', '25', '29.97', '2.997e1', '59.94fps', '120', '0.5', '1e3']),
      // NTSC rates as ratios and longer decimals, which codecs defined per frame-rate family take.
      () => g.pick(['24000/1001', '30000 / 1001 fps', '60000/1001', '23.976023976', '29.97003', '50/2']),
    ])(),
    bad: ['0', '-25', 'fast', '1e400', '25 hz', '', '1/0', '24000/'],
  },
  'bytes-per-pixel': {
    good: (g) => g.pick([() => (g.int(80000) / 10000 + 0.0001).toString(), () => g.pick(['2', '2.5', '0.125', '1e-3', '3e38'])])(),
    bad: ['0', '-1', 'two', '1e39', ''],
  },
  'stream-rate': {
    good: (g) => `${g.pick([String(1 + g.int(1000)), (g.int(100000) / 100).toString()])}${g.pick([' ', ''])}` +
      g.pick(['Mbit/s', 'Mbps', 'MB/s', 'kB/s', 'Gbit/s', 'KiB/s', 'bytes/sec', 'b/s', 'GiB/s', 'MiB/s']),
    bad: ['150', '150 furlongs/s', '-1MB/s', '0Mbit/s', ''],
  },
  'sample-rate': {
    good: (g) => g.pick([
      () => String(1 + g.int(400000)),
      () => `${(g.int(400000) / 1000 + 0.001).toString()}${g.pick(['kHz', ' kHz', 'khz'])}`,
      () => g.pick(['192kHz', '44100', '48', '22.05 kHz', '96000', '8000']),
    ])(),
    bad: ['0', '-48000', 'loud', '1e40', ''],
  },
  'sample-size': {
    good: (g) => g.pick([() => String(1 + g.int(64)), () => `${1 + g.int(64)} bits`])(),
    bad: ['0', '65', '12.5', 'bits', ''],
  },
  channels: {
    good: (g) => String(g.int(1025)),
    bad: ['-1', '1025', '2.5', 'stereo', ''],
  },
  duration: {
    good: (g) => g.pick([
      () => `${g.int(48)}h${g.int(60)}m`,
      () => `${g.int(100000)}`,
      () => `${g.int(10)}d ${g.int(24)}h ${g.int(60)}m ${g.int(60)}s`,
      () => `${(g.int(1000) / 10).toString()}h`,
      () => g.pick(['90m', '1h30m', '5400s', '2d', '1.5h', '0', '45s']),
    ])(),
    bad: ['1h1h', '30m1h', 'soon', '-5m', '1e3', ''],
  },
  fit: {
    good: (g) => g.pick([
      () => `${1 + g.int(2000)}${g.pick(['GB', 'GiB', 'TB', ' TB', 'MB', 'TiB'])}`,
      () => `${(g.int(100000) / 100 + 0.01).toString()}${g.pick(['GB', 'TiB', 'PB'])}`,
      () => g.pick(['256GB', '1.5TiB', '500000000000', '2 TB', '64 GiB', '76.20 GBytes', '1kB']),
    ])(),
    bad: ['0', '-5GB', 'full', '1e3GB', '5 parsecs'],
  },
};

// Where each free value is typed: the choice's free form, or a text field of its own.
const place = {
  'frame-size': ['frame-size', 'frame-size'],
  'frame-rate': ['frame-rate', 'frame-rate'],
  'bytes-per-pixel': ['compression', 'bytes-per-pixel'],
  'stream-rate': ['compression', 'stream-rate'],
  'sample-rate': ['sample-rate', 'sample-rate'],
  'sample-size': ['sample-size', 'sample-size'],
  channels: ['channels', 'channels'],
  duration: ['time', 'duration'],
};

// A case of free values over an optional preset; at most one of them does not read (`bad`).
export function freeCase(g) {
  const actions = [];
  const args = [];
  if (g.chance(0.3)) {
    const label = g.pick(tables.preset.slice(1));
    actions.push(select('preset', label));
    args.push(`--preset=${label}`);
  }
  const pool = Object.keys(free).filter((f) => f !== 'fit');
  const chosen = new Set();
  const count = 1 + g.int(5);
  while (chosen.size < count) {
    let field = g.pick(pool);
    if (field === 'stream-rate' && chosen.has('bytes-per-pixel')) continue;
    if (field === 'bytes-per-pixel' && chosen.has('stream-rate')) continue;
    chosen.add(field);
  }
  // A codec at free frame sizes and rates, where no other compression form is given.
  if (g.chance(0.3) && !chosen.has('stream-rate') && !chosen.has('bytes-per-pixel')) chosen.add('codec');
  if (g.chance(0.5)) chosen.add('fit');
  const fields = [...chosen];
  const bad = g.chance(0.2) ? g.pick(fields.filter((f) => f !== 'codec')) : null;
  for (const field of fields) {
    if (field === 'codec') {
      const name = g.pick(codecs);
      actions.push(select('compression', 'codec:' + name));
      args.push(`--codec=${name}`);
      continue;
    }
    const text = field === bad ? g.pick(free[field].bad) : free[field].good(g);
    if (field === 'fit') {
      actions.push(fill('fit', text));
    } else {
      const [choice, form] = place[field];
      actions.push(select(choice, 'free:' + form), fill(form + '-text', text));
    }
    args.push(`--${field}=${text}`);
  }
  if (g.chance(0.3)) {
    const text = multiplier(g);
    actions.push(fill('multiplier', text));
    args.push(`--multiplier=${text}`);
  }
  return { actions, args, bad };
}
