// Debian's chromium through playwright-core and firefox-esr through puppeteer-core (WebDriver BiDi), and
// what every test page is watched for: console errors and warnings, uncaught errors, requests to other origins.
import { chromium } from 'playwright-core';
import puppeteer from 'puppeteer-core';
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

export const site = process.env.BRIMLO_SITE;
export const shots = process.env.BRIMLO_SCREENSHOTS;
if (!site) throw new Error('BRIMLO_SITE must name the built site (make web-test sets it)');

// No background connections: this machine's network is closed, and the page needs none.
const quiet = ['--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
               '--disable-quic', '--disable-default-apps', '--disable-features=Translate,MediaRouter'];

export function launchChromium() {
  return chromium.launch({ executablePath: process.env.BRIMLO_CHROMIUM ?? '/usr/bin/chromium', args: quiet });
}

// The browser; closing it with closeAll() also removes its new profile. `prefs` adds preferences.
export async function launchFirefox(prefs = {}) {
  const profile = await mkdtemp(join(tmpdir(), 'brimlo-firefox-'));
  const browser = await puppeteer.launch({
    browser: 'firefox',
    executablePath: process.env.BRIMLO_FIREFOX ?? '/usr/bin/firefox-esr',
    headless: true,
    userDataDir: profile,
    extraPrefsFirefox: {
      'network.captive-portal-service.enabled': false,
      'network.connectivity-service.enabled': false,
      'browser.safebrowsing.malware.enabled': false,
      'browser.safebrowsing.phishing.enabled': false,
      'extensions.getAddons.cache.enabled': false,
      'services.settings.server': 'http://127.0.0.1:9/',
      ...prefs,
    },
  });
  browser.closeAll = async () => {
    await browser.close();
    await rm(profile, { recursive: true, force: true, maxRetries: 5 });
  };
  return browser;
}

// Collects what must never happen on the page; the same calls exist in both drivers.
export function watch(page, origin) {
  const problems = [];
  page.on('console', (message) => {
    if (['error', 'warning', 'warn', 'assert'].includes(message.type())) problems.push(`console ${message.type()}: ${message.text()}`);
  });
  page.on('pageerror', (error) => problems.push(`page error: ${error.message ?? error}`));
  page.on('request', (request) => {
    const url = request.url();
    if (!url.startsWith(origin + '/')) problems.push(`request outside the origin: ${url}`);
  });
  return problems;
}

// Runs in the page: for each list of actions, from the page's address without inputs (as Back to it
// would), the choices picked and the fields filled as events from the controls, then what the page shows.
export function applyInPage(lists) {
  const shown = (element) => !element.hidden && element.closest('[hidden]') === null;
  return lists.map((actions) => {
    history.pushState(null, '', location.pathname);
    dispatchEvent(new PopStateEvent('popstate'));
    for (const action of actions) {
      const element = document.querySelector(action.select ?? action.fill);
      if (action.select) {
        element.value = action.value;
        if (element.value !== action.value) throw new Error(`${action.select} has no option ${JSON.stringify(action.value)}`);
        element.dispatchEvent(new Event('change', { bubbles: true }));
      } else {
        element.focus();
        element.value = action.text;
        element.dispatchEvent(new InputEvent('input', { bubbles: true, inputType: 'insertText', data: action.text }));
        element.dispatchEvent(new Event('change', { bubbles: true }));
      }
    }
    return {
      outputs: Object.fromEntries([...document.querySelectorAll('output')].filter((o) => o.closest('[hidden]') === null).map((o) => [o.id, o.textContent])),
      choices: Object.fromEntries([...document.querySelectorAll('select')].map((s) => [s.id, s.value])),
      messages: Object.fromEntries([...document.querySelectorAll('.message')].filter(shown).map((m) => [m.id, m.textContent])),
      notice: shown(document.getElementById('notice')) ? document.getElementById('notice').textContent : '',
      estimate: shown(document.getElementById('video-estimate')) ? document.getElementById('video-estimate').textContent : '',
      hash: location.hash,
    };
  });
}
