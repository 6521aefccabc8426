// Build tool: writes the page with its choices' labels, initial selections and first results filled in by
// calc itself (the site's calc.wasm), so that the page shows the window's opening state before any script
// runs; its style sheet and early script go into the page, named in the Content-Security-Policy by hash.
// Usage: node prerender.mjs TEMPLATE_DIR SITE HOME_URL   (reads index.html, app.css, early.js; writes SITE/index.html)
import { createHash } from 'node:crypto';
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';

const [sources, site, homeUrl] = process.argv.slice(2);
const { default: loadCalc } = await import(pathToFileURL(`${site}/calc.js`));
const calc = await loadCalc({ wasmBinary: readFileSync(`${site}/calc.wasm`) });
const read = (name) => JSON.parse(calc.UTF8ToString(calc[`_${name}`]()));
const { tables } = read('brimlo_tables');
const answer = read('brimlo_answer');

const escape = (text) => text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/"/g, '&quot;');
const rows = {
  units: answer.units_row,
  ...Object.fromEntries(Object.keys(tables).filter((t) => t !== 'units').map((t) => [t, answer.inputs[t.replace(/-/g, '_')].row])),
};

let page = readFileSync(join(sources, 'index.html'), 'utf8').replace(/@BRIMLO_HOME_URL@/g, escape(homeUrl));
const inline = (file) => {
  const text = readFileSync(join(sources, file), 'utf8');
  if (/<\/(style|script)/i.test(text)) throw new Error(`${file} cannot go into the page as it is`);
  return { text, hash: `'sha256-${createHash('sha256').update(text).digest('base64')}'` };
};
const style = inline('app.css');
const early = inline('early.js');
page = page
  .replace('<link rel="stylesheet" href="app.css">', () => `<style>${style.text}</style>`)
  .replace('<script src="early.js"></script>', () => `<script>${early.text}</script>`)
  .replace('@BRIMLO_STYLE_HASH@', style.hash)
  .replace('@BRIMLO_SCRIPT_HASH@', early.hash);
// Each choice shows its initial label, before the free forms the template lists; the page's script adds
// the other labels once the page is on screen (a long list of options costs the first paint more than
// all else). An option's text collapses spaces, so they are written as no-break spaces ("PAL  DV25").
page = page.replace(/(<select id="([a-z-]+)"[^>]*>)/g, (tag, open, id) => {
  if (!(id in tables)) throw new Error(`no table for the choice ${id}`);
  const label = tables[id][rows[id]];
  return `${open}<option value="${escape(label)}" selected>${escape(label).replace(/ /g, '&#160;')}</option>`;
});
const texts = {
  'video-rate': answer.results.video_rate,
  'audio-rate': answer.results.audio_rate,
  'storage-total': answer.results.storage_total,
  fits: '—',
};
// The plan's figures stay hidden until their inputs are given.
for (const id of ['per-day', 'shoot', 'kept', 'cards', 'offload-time', 'days-fit']) texts[id] = '—';
page = page.replace(/(<output id="([a-z-]+)"[^>]*>)(<\/output>)/g, (tag, open, id, close) => open + escape(texts[id]) + close);
page = page.replace(/(<input id="multiplier")/, `$1 value="${escape(answer.inputs.multiplier.text)}"`);
if (page.includes('@BRIMLO')) throw new Error('a placeholder is left in the page');
writeFileSync(`${site}/index.html`, page);
