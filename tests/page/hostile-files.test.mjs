import { test } from 'node:test';
import assert from 'node:assert/strict';
import { usePage } from './harness.mjs';
import { S, nav, selectors, SA, contrib, results, card, modelFile, pageState } from './ui.mjs';
import { link } from './fixtures/models.mjs';

const pages = usePage();

const REFUSED = 'JSON nije ispravan model ovog alata.';
const PAYLOADS = [
  '"><img src=x onerror="window.__pwned=1">',
  "');window.__pwned=1;//",
  '\\\'"&amp;<script>window.__pwned=1</script>',
  '</text><foreignObject><img src=x onerror="window.__pwned=1"></foreignObject>',
];
const deep = (n, leaf) => '['.repeat(n) + leaf + ']'.repeat(n);

function markupModel() {
  const crits = PAYLOADS.map((p, i) => ({ id: `c${i + 1}${p}`, name: `K${p}` }));
  const alts = PAYLOADS.map((p, i) => ({ id: `a${i + 1}${p}`, name: `A${p}` }));
  const edges = {};
  crits.forEach((c, i) => {
    edges[`g>${c.id}`] = { scale: { type: 'verbal', min: `<b>${i}</b>`, max: PAYLOADS[i], step: PAYLOADS[i], grades: PAYLOADS.slice() }, value: 2, direction: 'benefit' };
    alts.forEach((a, j) => { edges[`${c.id}>${a.id}`] = { scale: { type: 'numeric', min: `"${i}"`, max: '<i>10</i>', step: `'1'`, grades: PAYLOADS.slice() }, value: String(j), direction: 'cost' }; });
  });
  return { goal: PAYLOADS.join(' '), crits, alts, edges };
}

// Names as the page shows them: texts as they are, anything else in its text form.
const shown = (v) => (v == null ? '' : String(v));

async function namesShownLiterally(page, doc) {
  const crits = doc.crits.map((c) => shown(c.name));
  const alts = doc.alts.map((a) => shown(a.name));
  assert.deepEqual((await selectors.read(page, S.sensSel)).options.map(([, text]) => text), crits);
  assert.deepEqual(await page.locator(`${S.critList} input`).evaluateAll((els) => els.map((e) => e.value)), crits);
  assert.equal(await page.locator(S.goal).inputValue(), shown(doc.goal));
  if (crits.length >= 2 && alts.length >= 2) {
    const legend = await page.locator(`${SA.sensSvg} text[x="608"]`).allTextContents();
    assert.deepEqual(legend, alts);
  }
  const nodes = await results.nodes(page);
  assert.deepEqual(nodes.filter(([kind]) => kind === 'crit').map(([, id, name]) => [id, name]), doc.crits.map((c) => [shown(c.id), shown(c.name)]));
  assert.deepEqual(nodes.filter(([kind]) => kind === 'alt').map(([, id, name]) => [id, name]), doc.alts.map((a) => [shown(a.id), shown(a.name)]));
  assert.deepEqual((await results.cards(page)).map(([, name]) => name).sort(), [...alts].sort());
  const table = await contrib.table(page);
  assert.deepEqual(table.rows[0].slice(1, -1), crits);
  assert.deepEqual(table.rows.slice(1).map((r) => r[0]), alts);
}

const CORPUS = [
  { name: 'markup and quotes in every text and id', doc: markupModel(), outcome: 'adopted',
    check: async (page, doc) => {
      await namesShownLiterally(page, doc);
      assert.deepEqual(await card(page, 'goal', 0).grades(), PAYLOADS);
    } },
  { name: 'numbers where texts belong', outcome: 'adopted', check: namesShownLiterally,
    doc: { goal: 2026, crits: [{ id: 1, name: 10 }, { id: 3, name: 30 }], alts: [{ id: 2, name: 20 }, { id: 4, name: 0 }],
      edges: { 'g>1': { scale: { type: 5, min: '0', max: '10', step: 2, grades: [1, 2, 3] }, value: '7', direction: 0 } } } },
  { name: 'lists where records belong', outcome: 'adopted',
    doc: { crits: [['c1', 'K'], { id: 'c2', name: ['x', ['y']] }], alts: [[], { id: 'a1', name: [] }, { id: 'a2', name: 'B' }],
      edges: { 'g>c2': [], 'c2>a1': { scale: [], value: [3], direction: [] }, 'c2>a2': { scale: { grades: {} }, value: [[1]] } } } },
  { name: 'records where lists belong', outcome: 'adopted',
    doc: { goal: { a: 1 }, crits: { 0: { id: 'c1', name: 'K' } }, alts: { id: 'a1' }, edges: 'none' } },
  { name: 'huge and degenerate numbers', outcome: 'adopted',
    text: JSON.stringify({
      crits: [{ id: 'c999999999999999', name: 'K1' }, { id: 'c2', name: 'K2' }, { id: 'c3', name: 'K3' }],
      alts: [{ id: 'a1', name: 'A' }, { id: 'a2', name: 'B' }],
      edges: {
        'g>c999999999999999': { scale: { type: 'numeric', min: 1e300, max: 1e300, step: 1, grades: [] }, value: 1e300, direction: 'benefit' },
        'c2>a1': { scale: { type: 'numeric', min: -1e308, max: 1e308, step: 1e308, grades: [] }, value: 1e308, direction: 'cost' },
        'c3>a2': { scale: { type: 'numeric', min: 2 ** 60, max: 2 ** 60, step: 1, grades: [] }, value: 0, direction: 'benefit' },
      },
    }).replace('"value":0', '"value":1e400').replace('"step":1e+308', '"step":-1e999') },
  { name: 'lists nested far too deep in a name', outcome: 'either',
    text: `{"crits":[{"id":"c1","name":${deep(100000, '"x"')}}]}` },
  { name: 'lists nested far too deep in an unknown member', outcome: 'either',
    text: `{"crits":[{"id":"c1","name":"K","x":${deep(100000, '1')}}]}` },
  { name: 'nesting that is deep but harmless', outcome: 'adopted',
    text: `{"crits":[{"id":"c1","name":"K","x":${deep(200, '{"y":1}')}}],"alts":[]}` },
  { name: 'a member named toString where a text belongs', outcome: 'refused',
    doc: { crits: [{ id: { toString: 1 }, name: 'K' }] } },
  { name: 'a member named valueOf and toString where a number belongs', outcome: 'refused',
    doc: { crits: [{ id: 'c1', name: 'K' }], edges: { 'c7>a7': { scale: { type: 'numeric', min: { valueOf: 1, toString: 2 } }, value: 1 } } } },
  { name: 'prototype names as keys and ids', outcome: 'adopted',
    text: '{"crits":[{"id":"__proto__","name":"constructor"},{"id":"toString","name":"K"}],"alts":[{"id":"constructor","name":"A"},{"id":"a2","name":"B"}],'
      + '"edges":{"__proto__":{"x":1},"g>__proto__":{"__proto__":5,"value":3}}}' },
  { name: 'a byte order mark in UTF-8', outcome: 'adopted',
    bytes: Buffer.concat([Buffer.from([0xef, 0xbb, 0xbf]), Buffer.from('{"goal":"Izbor dobavljača","crits":[{"id":"c1","name":"Čvrstoća"}]}')]),
    check: async (page) => assert.deepEqual(await page.evaluate(() => [M.goal, M.crits[0].name]), ['Izbor dobavljača', 'Čvrstoća']) },
  { name: 'UTF-16 with its byte order mark', outcome: 'adopted',
    bytes: Buffer.concat([Buffer.from([0xff, 0xfe]), Buffer.from('{"goal":"Đak","crits":[]}', 'utf16le')]),
    check: async (page) => assert.equal(await page.evaluate(() => M.goal), 'Đak') },
  { name: 'bytes that are not UTF-8 inside a text', outcome: 'adopted',
    bytes: Buffer.concat([Buffer.from('{"goal":"a'), Buffer.from([0xc3, 0x28, 0xff]), Buffer.from('b"}')]),
    check: async (page) => assert.match(await page.evaluate(() => M.goal), /^a\uFFFD.*b$/) },
  // Rebuilding a thousand link cards takes the page a while: this one may act slowly.
  { name: '1,000 criteria', outcome: 'adopted', slow: true,
    doc: {
      goal: 'Veliki',
      crits: Array.from({ length: 1000 }, (_, i) => ({ id: `c${i + 1}`, name: `K${i + 1}` })),
      alts: [{ id: 'a1001', name: 'A' }, { id: 'a1002', name: 'B' }],
      edges: Object.fromEntries(Array.from({ length: 1000 }, (_, i) => [`g>c${i + 1}`, link(i % 11)])),
    },
    check: async (page) => {
      assert.equal(await page.locator(`${S.sensSel} option`).count(), 1000);
      assert.equal((await contrib.table(page)).rows[0].length, 1002);
      assert.equal(await page.evaluate(() => IDSEQ), 1003);
    } },
];

function fileOf(c) {
  if (c.bytes) return c.bytes;
  return Buffer.from(c.text ?? JSON.stringify(c.doc), 'utf8');
}

test('hostile and malformed model files are adopted or refused, and the page keeps working', async (t) => {
  for (const c of CORPUS) {
    await t.test(c.name, async () => {
      const page = await pages.open();
      if (c.slow) page.setDefaultTimeout(120000);
      await modelFile.loadDemo(page);
      await nav.go(page, 0);
      const before = await pageState(page);
      const r = await modelFile.open(page, fileOf(c));
      if (c.outcome !== 'either') assert.equal(r.outcome, c.outcome);
      if (r.outcome === 'refused') {
        assert.equal(r.alert, REFUSED);
        assert.deepEqual(await pageState(page), before);
        return;
      }
      assert.deepEqual(await nav.shown(page), { sections: [0], buttons: [0], visible: [0] });
      if (c.check) await c.check(page, c.doc);
      // Every screen and every contribution view is built from the adopted model.
      for (let i = 1; i <= 5; i++) await nav.go(page, i);
      for (const view of ['radar', 'heatmap', 'percent', 'stacked']) await contrib.choose(page, view);
      await nav.go(page, 0);
      const saved = await modelFile.save(page);
      assert.doesNotThrow(() => JSON.parse(saved.text), 'the saved file reads back');
      assert.equal((await modelFile.open(page, saved.bytes)).outcome, 'adopted', 'and opens again');
      assert.ok((await modelFile.save(page)).bytes.equals(saved.bytes), 'to the same file');
      assert.deepEqual(await page.evaluate(() => [window.__pwned, document.images.length, document.scripts.length]), [undefined, 0, 1]);
    });
  }
});
