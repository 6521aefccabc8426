// The page's texts and messages against brimlo-rate's for the same inputs.
import { outcome } from './cli.mjs';

const ids = ['video-rate', 'audio-rate', 'storage-total', 'fits'];

// The inputs each result depends on: a value that does not read leaves these without a value, and the
// other results stand. The time that fits counts bytes whatever the display units show.
const video = ['preset', 'frame-size', 'frame-rate', 'compression', 'bytes-per-pixel', 'stream-rate', 'codec'];
const audio = ['sample-rate', 'sample-size', 'channels'];
export const dependsOn = {
  'video-rate': [...video, 'units'],
  'audio-rate': [...audio, 'units'],
  'storage-total': [...video, ...audio, 'units', 'time', 'duration', 'multiplier'],
  fits: [...video, ...audio, 'multiplier', 'fit'],
};

// The page's own names of its fields, where a message of the command line names an option.
const titles = {
  preset: 'Presets', 'frame-size': 'Frame Size', 'frame-rate': 'Frame Rate', compression: 'Compression',
  'bytes-per-pixel': 'Bytes per pixel', 'stream-rate': 'Stream rate', codec: 'Codec', 'sample-rate': 'Sample Rate',
  'sample-size': 'Bits/Sample', channels: 'Channels', time: 'Time', duration: 'Duration', multiplier: 'Multiplier',
  units: 'Display Units', fit: 'Capacity',
};
export function pageWording(message) {
  return message
    .replace(/^--fit: /, 'Fits: ')
    .replace(/^--units: /, 'Display Units: ')
    .replace(/^--([a-z-]+) cannot be given with codec /, (all, a) => `${titles[a]} cannot be given with codec `)
    .replace(/^options --([a-z-]+) and --([a-z-]+) cannot be given together$/,
      (all, a, b) => `${titles[a]} and ${titles[b]} cannot be given together: give one of them`)
    .replace(/ \(the value of --multiplier is the next argument, even an option\)$/, '')
    // A codec's refusal names the value to give in the field that takes it.
    .replace(/; give --(frame-size|frame-rate) /g, (all, f) => `; give ${titles[f]} `)
    .replace(/: give --(frame-size|frame-rate) /g, (all, f) => `: give ${titles[f]} `);
}

const fieldOf = (arg) => String(arg).match(/^--([a-z-]+)=/)?.[1];

// What brimlo-rate gives where a value does not read: the results that stand, which are its texts without
// the values at fault, and the results that depend on those. null when leaving out no one field answers.
function standing(args, cli = outcome(args)) {
  if (cli.status === 0) return { texts: cli.texts, fault: [] };
  const without = (...fields) => args.filter((arg) => !fields.includes(fieldOf(arg)));
  const joined = (fields, extra) => {
    const fewer = without(...fields);
    const rest = fewer.length < args.length ? standing(fewer) : null;
    return rest && { texts: rest.texts, fault: [...new Set([...rest.fault, ...extra])] };
  };
  // No time fits: everything else stands. A total without a value: the rates stand, which need
  // neither the duration nor the multiplier.
  if (cli.status === 1 && cli.message.startsWith('--fit:')) return joined(['fit'], ['fits']);
  if (cli.status === 1) return joined(['multiplier', 'time', 'duration', 'fit'], ['storage-total', 'fits']);
  // A value that does not read: the field whose leaving out answers is at fault, else the first whose
  // leaving out changes what brimlo-rate says (a value read before it may hide a second message, as a
  // codec not defined at the initial frame size hides a duration's), and what is left is judged again,
  // for a second value that does not read.
  const fields = [...new Set(args.map(fieldOf))];
  const answering = fields.find((field) => outcome(without(field)).status !== 2);
  for (const field of answering ? [answering] : fields) {
    const next = outcome(without(field));
    if (next.status === 2 && next.message === cli.message) continue;
    const found = joined([field], ids.filter((id) => dependsOn[id].includes(field)));
    if (found) return found;
  }
  return null;
}

// What differs between the page and the program, as sentences; empty when they agree.
// `cli` is the program's outcome for `args`, when the caller has it already.
export function differences(shown, args, cli = outcome(args)) {
  const found = [];
  const messages = Object.values(shown.messages);
  if (cli.status === 0) {
    if ((shown.estimate ?? '') !== cli.estimate) found.push(`estimate: the page shows ${JSON.stringify(shown.estimate)}, brimlo-rate ${JSON.stringify(cli.estimate)}`);
    if (messages.length > 0) found.push(`the page shows messages where brimlo-rate has none: ${messages.join(' | ')}`);
  } else if (!messages.includes(pageWording(cli.message))) {
    found.push(`brimlo-rate says ${JSON.stringify(cli.message)} (status ${cli.status}); the page shows ${JSON.stringify(messages)}`);
  }
  const expected = standing(args, cli) ?? { texts: {}, fault: ids };
  for (const id of ids) {
    const text = expected.fault.includes(id) ? '—' : expected.texts[id];
    if (shown.outputs[id] !== text) found.push(`${id}: the page shows ${JSON.stringify(shown.outputs[id])}, brimlo-rate ${JSON.stringify(text)}`);
  }
  return found;
}
