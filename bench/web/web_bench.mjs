// Page benchmark in Debian's chromium: the gzipped size of all the page loads, the time from navigation to
// the first result on screen against a static three-line page (paired ratios), and one recompute's time.
// Usage: node web_bench.mjs [pairs]   (BRIMLO_SITE names the built site; make web-bench sets it)
import { readFile } from 'node:fs/promises';
import { gzipSync } from 'node:zlib';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';

import { launchChromium, site } from '../../tests/web/browsers.mjs';
import { serve } from '../../tests/web/server.mjs';

const pairs = Number(process.argv[2] ?? 30);
const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const n = sorted.length;
  return n % 2 ? sorted[(n - 1) / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
};
const row = (name, ...cells) => console.log(name.padEnd(44) + cells.map((c) => String(c).padStart(12)).join(''));

// The floor is served beside the page, so that both come from the same server.
const server = await serve(site, { '/three-lines.html': fileURLToPath(new URL('three-lines.html', import.meta.url)) });
const browser = await launchChromium();

// --- size: every file the first visit asks for, the service worker's copies included ----------
{
  const context = await browser.newContext();
  const page = await context.newPage();
  server.requests.length = 0;
  await page.goto(server.origin + '/');
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForTimeout(500);
  const files = [...new Set(server.requests.map((path) => (path.endsWith('/') ? path + 'index.html' : path)))];
  let raw = 0;
  let gzipped = 0;
  console.log('everything the first visit loads (the service worker\'s copies counted once)');
  row('', 'bytes', 'gzip -9');
  for (const file of files.sort()) {
    const body = await readFile(join(site, file));
    const packed = gzipSync(body, { level: 9 }).length;
    raw += body.length;
    gzipped += packed;
    row('  ' + file, body.length, packed);
  }
  row('total', raw, gzipped);
  console.log(`goal: at most 100 KB gzipped (102400 bytes): ${gzipped <= 102400 ? 'met' : 'NOT met'}\n`);
  await context.close();
}

// --- navigation to the first result on screen -------------------------------------------------
// The text's paint time from the Element Timing API, relative to the navigation's start.
async function firstResult(page, path) {
  await page.goto(server.origin + path);
  return page.evaluate(() => new Promise((resolve) => {
    new PerformanceObserver((list) => {
      for (const entry of list.getEntries()) if (entry.identifier === 'result') resolve(entry.renderTime || entry.loadTime);
    }).observe({ type: 'element', buffered: true });
  }));
}

async function visits(kind, viewport, address) {
  const page = [];
  const floor = [];
  const ratio = [];
  for (let i = 0; i < pairs + 3; i++) {
    const one = async (path) => {
      const context = await browser.newContext({ viewport });
      const tab = await context.newPage();
      // A repeat visit: the first one filled the caches (and installed the page's service worker).
      if (kind === 'repeat') {
        await tab.goto(server.origin + path);
        if (path !== '/three-lines.html') await tab.evaluate(() => navigator.serviceWorker.ready);
      }
      const time = await firstResult(tab, path);
      await context.close();
      return time;
    };
    // Alternating the order within a pair cancels any advantage of going first.
    let p;
    let f;
    if (i % 2 === 0) {
      p = await one(address);
      f = await one('/three-lines.html');
    } else {
      f = await one('/three-lines.html');
      p = await one(address);
    }
    if (i < 3) continue;  // warming up
    page.push(p);
    floor.push(f);
    ratio.push(p / f);
  }
  return { page: median(page), floor: median(floor), ratio: median(ratio) };
}

console.log(`navigation to the first result on screen, ${pairs} interleaved pairs, a new browser context each (medians)`);
row('', 'page (ms)', 'floor (ms)', 'ratio');
const link = '/#preset=HDV+1080i&channels=4&sample-size=24&fit=256GB';
for (const viewport of [{ width: 360, height: 740 }, { width: 1280, height: 800 }]) {
  for (const [kind, address] of [['first visit', '/'], ['repeat', '/'], ['first visit, a link', link], ['repeat, a link', link]]) {
    const r = await visits(kind.startsWith('first') ? 'first visit' : 'repeat', viewport, address);
    const goal = kind === 'first visit' ? `   goal <= 1.5: ${r.ratio <= 1.5 ? 'met' : 'NOT met'}` : '';
    row(`  ${viewport.width}x${viewport.height}, ${kind}`, r.page.toFixed(1), r.floor.toFixed(1), r.ratio.toFixed(3));
    if (goal) console.log(goal);
  }
}
console.log('  (the page as built shows the opening results; a link\'s results come from calc.wasm)');

// --- one recompute: the change's handler, from the event to the results in the page ---------
// One change a frame, as a person makes them; the address is written after the frame, outside the
// time measured. The mean of many, as the page's clock is coarse (0.1 ms without cross-origin isolation).
{
  const context = await browser.newContext();
  const page = await context.newPage();
  await page.goto(server.origin + '/#fit=256GB');
  await page.waitForFunction(() => document.documentElement.classList.contains('ready'));
  const changes = {
    'a choice (channels)': { id: 'channels', values: ['4', '8'] },
    'a preset (all video choices)': { id: 'preset', values: ['HDV 1080i', '2K (1556)'] },
    'a free frame size, typed': { id: 'frame-size-text', values: ['3840x2160', '4096x2160'], open: ['frame-size', 'free:frame-size'] },
    'the multiplier, typed': { id: 'multiplier', values: ['2.5', '3'] },
  };
  const rounds = 300;
  console.log(`\none recompute after a change: reading every input, calc, the results shown (mean of ${rounds})`);
  row('', 'time (ms)', 'floor (ms)', 'ratio');
  for (const [name, change] of Object.entries(changes)) {
    const r = await page.evaluate(async ({ change, rounds }) => {
      const frame = () => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
      if (change.open) {
        const select = document.getElementById(change.open[0]);
        select.value = change.open[1];
        select.dispatchEvent(new Event('change'));
      }
      const element = document.getElementById(change.id);
      const event = element.tagName === 'SELECT' ? 'change' : 'input';
      const outputs = [...document.querySelectorAll('output')];
      let time = 0;
      let floor = 0;
      for (let i = 0; i < rounds; i++) {
        await frame();
        let start = performance.now();
        element.value = change.values[i % 2];
        element.dispatchEvent(new Event(event));
        time += performance.now() - start;
        // The floor: the same value put into the same control, and the four texts set from fixed strings.
        await frame();
        start = performance.now();
        element.value = change.values[(i + 1) % 2];
        for (const output of outputs) output.textContent = i % 2 ? 'a' : 'b';
        floor += performance.now() - start;
      }
      return { time: time / rounds, floor: floor / rounds };
    }, { change, rounds });
    row(`  ${name}`, r.time.toFixed(3), r.floor.toFixed(3), (r.time / Math.max(r.floor, 0.001)).toFixed(1));
    if (r.time >= 1) console.log('  goal: under 1 ms: NOT met');
  }
  console.log('  goal: under 1 ms each');
  await context.close();
}

await browser.close();
await server.close();
