// The page's texts and messages against brimlo-rate's for the same inputs.
import { outcome } from './cli.mjs';

const ids = ['video-rate', 'audio-rate', 'storage-total', 'fits'];

// What differs between the page and the program, as sentences; empty when they agree.
// `cli` is the program's outcome for `args`, when the caller has it already.
export function differences(shown, args, cli = outcome(args)) {
  const found = [];
  const messages = Object.values(shown.messages);
  const sameTexts = (texts, skip = []) => {
    for (const id of ids) {
      if (skip.includes(id)) continue;
      if (shown.outputs[id] !== texts[id]) found.push(`${id}: the page shows ${JSON.stringify(shown.outputs[id])}, brimlo-rate ${JSON.stringify(texts[id])}`);
    }
  };
  if (cli.status === 0) {
    sameTexts(cli.texts);
    if ((shown.estimate ?? '') !== cli.estimate) found.push(`estimate: the page shows ${JSON.stringify(shown.estimate)}, brimlo-rate ${JSON.stringify(cli.estimate)}`);
    if (messages.length > 0) found.push(`the page shows messages where brimlo-rate has none: ${messages.join(' | ')}`);
  } else if (cli.status === 1 && cli.message.startsWith('--fit:')) {
    // No time fits: the page still shows the three results, and the message at the capacity.
    const without = outcome(args.filter((arg) => !arg.startsWith('--fit=')));
    sameTexts(without.texts, ['fits']);
    if (shown.outputs.fits !== '—') found.push(`fits: the page shows ${shown.outputs.fits} where none fits`);
    if (shown.messages['fit-message'] !== cli.message) found.push(`fit message: the page shows ${JSON.stringify(shown.messages['fit-message'])}, brimlo-rate ${JSON.stringify(cli.message)}`);
  } else {
    if (!messages.includes(cli.message)) found.push(`brimlo-rate says ${JSON.stringify(cli.message)} (status ${cli.status}); the page shows ${JSON.stringify(messages)}`);
    for (const id of ids) if (shown.outputs[id] !== '—') found.push(`${id}: the page shows ${shown.outputs[id]} for inputs without an answer`);
  }
  return found;
}
