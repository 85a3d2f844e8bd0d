// Opens the workbench page in Debian's Chromium and fails a test on any
// uncaught page error or console error it caused.
import { before, after, afterEach } from 'node:test';
import { chromium } from 'playwright-core';
import { fileURLToPath, pathToFileURL } from 'node:url';
import path from 'node:path';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const PAGE_PATH = path.join(root, 'src/index.html');
export const PAGE_URL = pathToFileURL(PAGE_PATH).href;

export const CHROMIUM_ARGS = [
  '--headless', '--no-sandbox', '--disable-gpu', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', '--no-first-run', '--disable-quic',
];

export function launch() {
  return chromium.launch({ executablePath: '/usr/bin/chromium', args: CHROMIUM_ARGS });
}

// Registers hooks in the enclosing file or describe block: one browser for
// the block, a fresh page per `open()`, and an error check after every test.
// Each opened page carries `errors` (page and console errors) and `dialogs`
// (messages of the alerts it raised; alerts are accepted).
export function usePage() {
  let browser;
  let contexts = [];
  let pages = [];
  before(async () => { browser = await launch(); });
  after(async () => { await browser?.close(); });
  afterEach(async () => {
    const errs = pages.flatMap((p) => p.errors);
    await Promise.all(contexts.map((c) => c.close()));
    contexts = [];
    pages = [];
    if (errs.length) throw new Error(`page reported errors:\n${errs.join('\n')}`);
  });
  return {
    async open({ viewport = { width: 1280, height: 900 }, url = PAGE_URL } = {}) {
      const context = await browser.newContext({ viewport, acceptDownloads: true });
      // Actions on a missing or hidden control fail in seconds rather than half a minute.
      context.setDefaultTimeout(5000);
      const page = await context.newPage();
      page.errors = [];
      page.dialogs = [];
      page.on('pageerror', (e) => page.errors.push(`pageerror: ${e.message}`));
      page.on('console', (m) => { if (m.type() === 'error') page.errors.push(`console: ${m.text()}`); });
      page.on('dialog', (d) => { page.dialogs.push(d.message()); d.accept().catch(() => {}); });
      contexts.push(context);
      pages.push(page);
      await page.goto(url);
      return page;
    },
  };
}
