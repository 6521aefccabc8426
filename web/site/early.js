// Before the first paint: a page opened with inputs in its address hides its sections until it has read
// them, rather than show the opening state's results for a moment. Without this script (JavaScript off)
// the sections stay hidden, so that the opening state's results never pass for a link's.
const root = document.documentElement;
root.classList.add('js');
if (location.hash.length > 1) {
  root.classList.add('pending');
  // The page's script once more, holding the first paint until it has run (where the browser knows
  // blocking="render"; the script itself runs once). With calc.wasm compiled by then, the link's results
  // are worked out in that run, and the first paint shows them; the opening page's paint waits for nothing.
  document.write('<script type="module" src="app.js" blocking="render"><\/script>');
}

// A script of the page that does not load leaves no calculator: the page says so once the browser reports
// it, and in any case when the calculator has not started within a few seconds.
const stalled = (words, failed) => {
  const notice = document.getElementById('notice');
  if (root.classList.contains('ready') || root.classList.contains('failed') || notice === null) return;
  if (failed) root.classList.replace('pending', 'failed') || root.classList.add('failed');
  notice.textContent = words;
  notice.setAttribute('role', 'alert');
  notice.hidden = false;
};
addEventListener('error', (event) => {
  const file = event.target;
  if (file instanceof HTMLScriptElement || (file instanceof HTMLLinkElement && file.rel === 'modulepreload')) {
    stalled('The calculator could not start: one of its files did not load. Check the connection and reload the page. '
      + 'Once the page has opened in full, it also works offline.', true);
  }
}, true);
setTimeout(() => stalled('The calculator has not started yet. If nothing changes, check the connection and reload the page.', false), 4000);

// calc.wasm is fetched and compiled from here, while the page is still being read, so that the page's
// script finds it compiled (a link's results then come before the first paint). The page's script takes
// it from brimloWasm: the promise of the compiled module, and the module itself once it is there.
const wasm = { module: null };
wasm.compiled = fetch('calc.wasm', { credentials: 'same-origin' })
  .then((response) => {
    if (!response.ok) throw new Error(`calc.wasm: ${response.status}`);
    // A host that does not serve it as application/wasm still serves its bytes.
    return (response.headers.get('Content-Type') ?? '').split(';')[0].trim() === 'application/wasm'
      ? WebAssembly.compileStreaming(response)
      : response.arrayBuffer().then((bytes) => WebAssembly.compile(bytes));
  })
  .then((module) => { wasm.module = module; return module; });
wasm.compiled.catch(() => {});  // told by the page's script, which waits for it
globalThis.brimloWasm = wasm;
