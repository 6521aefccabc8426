// Before the first paint: a page opened with inputs in its address hides its sections until it has read
// them, rather than show the opening state's results for a moment. Without this script (JavaScript off)
// the sections stay hidden, so that the opening state's results never pass for a link's.
const root = document.documentElement;
root.classList.add('js');
if (location.hash.length > 1) root.classList.add('pending');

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
