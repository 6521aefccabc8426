// brimlo-rate run as a process, and what it prints read back: the reference the page is compared with.
import { spawnSync } from 'node:child_process';

export const program = process.env.BRIMLO_RATE;
if (!program) throw new Error('BRIMLO_RATE must name the brimlo-rate program (make web-test sets it)');

// An argument is a string, or a Buffer of any bytes but NUL, passed on through the shell's printf.
export function run(args) {
  const bytes = args.some((arg) => Buffer.isBuffer(arg));
  const octal = (arg) => [...Buffer.from(arg)].map((b) => '\\' + b.toString(8).padStart(3, '0')).join('');
  const r = bytes
    ? spawnSync('/bin/sh', ['-c', 'p=$0; n=$#; for a; do v=$(printf "${a}x"); set -- "$@" "${v%x}"; done; shift $n; exec "$p" "$@"',
      program, ...args.map(octal)], { encoding: 'utf8' })
    : spawnSync(program, args, { encoding: 'utf8' });
  if (r.error) throw r.error;
  return { status: r.status, stdout: r.stdout, stderr: r.stderr };
}

// The three texts and the time that fits, from the text output; the message, without the program's name.
export function outcome(args) {
  const r = run(args);
  if (r.status !== 0) {
    const message = r.stderr.replace(/^brimlo-rate: /, '').replace(/\n$/, '');
    return { status: r.status, message };
  }
  const line = (name) => r.stdout.match(new RegExp(`^${name}: +(.*)$`, 'm'))?.[1];
  return {
    status: 0,
    texts: {
      'video-rate': line('Video rate'),
      'audio-rate': line('Audio rate'),
      'storage-total': line('Storage total'),
      fits: line('Fits') ?? '—',
    },
    // The note after the three lines: an estimate's, or a caveat of the sources ("Video rate: at a height ...").
    estimate: r.stdout.split('\n').slice(3).find((l) => l.startsWith('Video rate')) ?? '',
  };
}

// The codec catalogue's names, in its order: the lines of --list codecs that are not indented.
export function codecNames() {
  return run(['--list', 'codecs']).stdout.split('\n').filter((line) => line !== '' && !line.startsWith(' '));
}

// The labels of one table, in row order, as --list prints them.
export function labels(table) {
  return run(['--list', table]).stdout.replace(/\n$/, '').split('\n');
}

// The same from the JSON output, with the inputs as the program read them (the label each choice shows).
export function jsonOutcome(args) {
  const r = run([...args, '--format', 'json']);
  if (r.status !== 0) return { status: r.status, message: r.stderr.replace(/^brimlo-rate: /, '').replace(/\n$/, '') };
  const answer = JSON.parse(r.stdout);
  return {
    status: 0,
    inputs: answer.inputs,
    // The note is the text output's line: an estimate's, or a caveat, for a codec only.
    estimate: answer.inputs.compression.codec !== undefined ? outcome(args).estimate : '',
    texts: {
      'video-rate': answer.video_rate.text,
      'audio-rate': answer.audio_rate.text,
      'storage-total': answer.storage_total.text,
      fits: answer.fits ? `${answer.fits.text} (${answer.fits.seconds} s)` : '—',
    },
  };
}
