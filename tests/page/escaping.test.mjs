import { test } from 'node:test';
import assert from 'node:assert/strict';
import { usePage } from './harness.mjs';
import { S, setup, selectors } from './ui.mjs';

const pages = usePage();

const ESC = [
  [null, ''],
  [undefined, ''],
  [0, '0'],
  [false, 'false'],
  [12.5, '12.5'],
  ['&<>"\'', '&amp;&lt;&gt;&quot;\''],
  ['a&amp;b', 'a&amp;amp;b'],
  ['<img src=x>', '&lt;img src=x&gt;'],
  ['\\ čšž', '\\ čšž'],
];

const JSQ = [
  [null, ''],
  [undefined, ''],
  ['', "''"],
  [5, "'5'"],
  ["it's", "'it\\'s'"],
  ['a\\b', "'a\\\\b'"],
  ["\\'", "'\\\\\\''"],
  ['"&>', '\'"&>\''],
  ['a\nb\r\u2028', "'a\\nb\\r\\u2028'"],
];

test('esc and jsq produce the exact texts', async () => {
  const page = await pages.open();
  const got = await page.evaluate(([e, j]) => [e.map(([v]) => esc(v)), j.map(([v]) => jsq(v))], [ESC, JSQ]);
  assert.deepEqual(got[0], ESC.map((c) => c[1]));
  assert.deepEqual(got[1], JSQ.map((c) => c[1]));
});

// What an inline handler receives when its argument is written as esc(jsq(value)) inside
// a double-quoted attribute.
test('an escaped quoted argument reaches its handler unchanged', async () => {
  const page = await pages.open();
  const values = ["c1'>a2", 'g>"x"', 'back\\slash\\', '&amp;&', '</script><b>', "'; window.__pwned=1; '", 'line\nbreak\u2029', 'Đurđevak čš'];
  const got = await page.evaluate((vs) => vs.map((v) => {
    const box = document.createElement('div');
    box.innerHTML = `<button onclick="window.__got=${esc(jsq(v))}">x</button>`;
    document.body.append(box);
    box.firstChild.click();
    box.remove();
    return window.__got;
  }), values);
  assert.deepEqual(got, values);
  assert.equal(await page.evaluate(() => window.__pwned), undefined);
});

test('hostile names show literally in lists and selectors and run nothing', async () => {
  const page = await pages.open();
  const hostile = '"><img src=x onerror="window.__pwned=1">';
  const quoted = "O'Brien \\ & <Co> \"d.o.o.\"";
  await setup.addCrit(page, hostile);
  await setup.addCrit(page, quoted);
  await setup.addAlt(page, hostile);
  await setup.rename(page, 'alt', 0, quoted);
  await setup.addAlt(page, hostile);

  assert.deepEqual(await setup.names(page, 'crit'), [hostile, quoted]);
  assert.deepEqual(await setup.names(page, 'alt'), [quoted, hostile]);
  for (const sel of [S.critSel, S.sensSel]) {
    assert.deepEqual((await selectors.read(page, sel)).options, [['c1', hostile], ['c2', quoted]]);
  }
  // Give a stray image a frame to fail loading and fire its handler.
  await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => setTimeout(r, 50))));
  assert.equal(await page.locator('img').count(), 0);
  assert.equal(await page.evaluate(() => window.__pwned), undefined);

  // Row handlers carry positions, so renaming and deleting still reach the right item.
  await setup.remove(page, 'crit', 0);
  assert.deepEqual(await setup.names(page, 'crit'), [quoted]);
});

test('ids holding markup and quotes stay literal in selector values', async () => {
  const page = await pages.open();
  const ids = ['c"1', "c'2", 'c<3>&'];
  await page.evaluate((list) => {
    M.crits = list.map((id, i) => ({ id, name: `K${i}` }));
    refresh();
  }, ids);
  const read = await selectors.read(page, S.sensSel);
  assert.deepEqual(read.options.map((o) => o[0]), ids);
  await selectors.set(page, S.sensSel, ids[2]);
  await page.evaluate(() => refresh());
  assert.equal((await selectors.read(page, S.sensSel)).value, ids[2]);
});
