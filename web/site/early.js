// Before the first paint: a page opened with inputs in its address hides its sections until it has read
// them, rather than show the opening state's results for a moment.
if (location.hash.length > 1) document.documentElement.classList.add('pending');
