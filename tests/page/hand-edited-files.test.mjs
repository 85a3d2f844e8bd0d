import { test } from 'node:test';
import assert from 'node:assert/strict';
import { usePage } from './harness.mjs';
import { S, nav, setup, selectors, card, links, results, sens, modelFile, pageState } from './ui.mjs';

const pages = usePage();

const REFUSED = 'JSON nije ispravan model ovog alata.';
const USED_UP = 'Nema više slobodnih oznaka za nove kriterijume i alternative.';
const BIG = 9007199254740990; // 2^53 − 2: a file holding it leaves the counter at 2^53 − 1

const link = (value, scale = {}) => ({ scale: { type: 'numeric', min: 0, max: 10, step: 1, grades: ['Loše', 'Dobro'], ...scale }, value, direction: 'benefit' });

// Two criteria and two alternatives with every link on a 0–10 scale; a row puts its own record
// or entry in the place of c1, c2, a3 or a4. The links are keyed by whatever ids the entries
// carry, joined as text, the way the page itself and a script writing the file key them.
function model({ c1 = { id: 'c1', name: 'K1' }, c2 = { id: 'c2', name: 'K2' }, a3 = { id: 'a3', name: 'A' }, a4 = { id: 'a4', name: 'B' }, goalScale = {}, goal = 'Cilj' } = {}) {
  const key = (r) => (r && typeof r === 'object' ? r.id : undefined);
  const edges = {
    [`g>${key(c1)}`]: link(8, goalScale),
    [`g>${key(c2)}`]: link(2),
    [`${key(c1)}>${key(a3)}`]: link(6),
    [`${key(c1)}>${key(a4)}`]: link(3),
    [`${key(c2)}>${key(a3)}`]: link(1),
    [`${key(c2)}>${key(a4)}`]: link(9),
  };
  return { goal, crits: [c1, c2], alts: [a3, a4], edges };
}

// The links a criterion c5 deleted from the file by hand leaves behind, unlike the 5 / 5 / 5 a new one starts with.
const DELETED_C5 = { 'g>c5': link(10), 'c5>a3': link(0), 'c5>a4': link(10) };
// The link every new record starts with in an empty model.
const FRESH = { scale: { type: 'numeric', min: 0, max: 10, step: 1, grades: ['Loše', 'Srednje', 'Dobro', 'Odlično'] }, value: 5, direction: 'benefit' };

function withLinks(doc, more, drop = []) {
  const edges = { ...doc.edges, ...more };
  for (const k of drop) delete edges[k];
  return { ...doc, edges };
}

function nested(n) {
  let v = 1;
  for (let i = 0; i < n; i++) v = [v];
  return v;
}

// A number JSON.stringify cannot write (1e400) is given as the text "@1e400" and put in raw.
const fileText = (doc) => JSON.stringify(doc).replace(/"@([-+.0-9e]+)"/g, '$1');

// ids: the ids the model holds once open; weights: the weights then, to three decimals;
// added: how many of three criteria and one alternative typed in afterwards get an id.
const FILES = [
  { name: 'a null id, its links keyed as "null"', doc: model({ c1: { id: null, name: 'K1' } }),
    ids: ['c5', 'c2', 'a3', 'a4'], weights: ['0.800', '0.200'] },
  { name: 'a missing id, and an entry that is no record', doc: model({ c1: { name: 'K1' }, c2: 'K2' }),
    ids: ['c5', 'c6', 'a3', 'a4'], weights: ['0.500', '0.500'] },
  { name: 'numeric ids, one repeated as text', doc: model({ c1: { id: 1, name: 'K1' }, c2: { id: '1', name: 'K2' }, a3: { id: 3, name: 'A' } }),
    ids: [1, 'c5', 3, 'a4'], weights: ['0.500', '0.500'] },
  { name: 'an id holding CR', doc: model({ c2: { id: 'c\r2', name: 'K2' } }),
    ids: ['c1', 'c\r2', 'a3', 'a4'], weights: ['0.800', '0.200'] },
  { name: 'an id holding NUL', doc: model({ c2: { id: 'c\u00002', name: 'K2' } }),
    ids: ['c1', 'c5', 'a3', 'a4'], weights: ['0.800', '0.200'] },
  { name: 'ids holding a line feed and U+2028', doc: model({ c2: { id: 'c\n2', name: 'K2' }, a3: { id: 'a\u20283', name: 'A' } }),
    ids: ['c1', 'c\n2', 'a\u20283', 'a4'], weights: ['0.800', '0.200'] },
  { name: 'the counter at 2^53 − 1', doc: model({ c1: { id: `c${BIG}`, name: 'K1' } }),
    ids: [`c${BIG}`, 'c2', 'a3', 'a4'], weights: ['0.800', '0.200'], added: 2 },
  { name: 'a missing id that takes the counter to 2^53 − 1', doc: model({ c1: { id: `c${BIG - 1}`, name: 'K1' }, c2: { name: 'K2' } }),
    ids: [`c${BIG - 1}`, `c${BIG}`, 'a3', 'a4'], weights: ['0.800', '0.200'], added: 2 },
  { name: 'a missing id with no number left for it', doc: model({ c1: { id: `c${BIG}`, name: 'K1' }, c2: { name: 'K2' } }), refused: true },
  { name: '-1e400 as a start', doc: model({ goalScale: { min: '@-1e400' } }), weights: ['0.800', '0.200'] },
  { name: '1e400 as an end', doc: model({ goalScale: { max: '@1e400' } }), weights: ['0.800', '0.200'] },
  { name: '1e400 as a value and as the goal', doc: { ...model({ goal: '@1e400' }), edges: { ...model().edges, 'g>c1': link('@1e400') } },
    weights: ['0.833', '0.167'] },
  { name: 'the links of a criterion deleted by hand', doc: withLinks(model(), DELETED_C5),
    ids: ['c1', 'c2', 'a3', 'a4'], weights: ['0.800', '0.200'] },
  { name: 'a missing id beside the links of a deleted criterion', doc: withLinks(model({ c2: { name: 'K2' } }), DELETED_C5, ['g>undefined', 'undefined>a3', 'undefined>a4']),
    ids: ['c1', 'c6', 'a3', 'a4'], weights: ['0.615', '0.385'] },
  { name: 'a leftover link keyed by a number the counter never reaches', doc: withLinks(model(), { 'g>c99999999999999999999': link(10) }),
    ids: ['c1', 'c2', 'a3', 'a4'], weights: ['0.800', '0.200'] },
  // a → "b>c" and "a>b" → c are both keyed a>b>c; the file holds one link there, c2 → a4's.
  { name: 'ids holding ">" that join into one alternative link', doc: model({ c1: { id: 'a', name: 'K1' }, c2: { id: 'a>b', name: 'K2' }, a3: { id: 'b>c', name: 'A' }, a4: { id: 'c', name: 'B' } }),
    ids: ['a', 'c2', 'a3', 'c'], weights: ['0.800', '0.200'] },
  // "g>u" → v is keyed as the goal link of "u>v"; the file holds one link there, c1 → a3's.
  { name: 'ids holding ">" that make an alternative link a goal link', doc: model({ c1: { id: 'g>u', name: 'K1' }, c2: { id: 'u>v', name: 'K2' }, a3: { id: 'v', name: 'A' } }),
    ids: ['c5', 'c6', 'v', 'a4'], weights: ['0.571', '0.429'] },
  // Nothing collides in the file, but a criterion c2 added later would key its link to "x>y" as
  // c2>x>y, as "c2>x" → y is.
  { name: 'an id holding ">" that a criterion added later would extend', doc: model({ c2: { id: 'c2>x', name: 'K2' }, a3: { id: 'x>y', name: 'A' }, a4: { id: 'y', name: 'B' } }),
    ids: ['c1', 'c2>x', 'x>y', 'y'], weights: ['0.800', '0.200'] },
  // Its save indents the member a level further on each line, some megabytes that the browser
  // takes a while to hand over: this one may act slowly.
  { name: 'the deepest unknown member the page opens', deepest: (n) => model({ c1: { id: 'c1', name: 'K1', x: nested(n) } }),
    ids: ['c1', 'c2', 'a3', 'a4'], weights: ['0.800', '0.200'], slow: true },
];

const state = (page) => page.evaluate(() => ({
  ids: M.crits.concat(M.alts).map((r) => r.id),
  weights: criterionWeights(),
  totals: scores(),
}));

function assertOwnIds(ids) {
  const texts = ids.map(String);
  assert.equal(new Set(texts).size, texts.length, `ids ${JSON.stringify(texts)} are not all distinct`);
}

// Every link in the model is one the file brought or one a goal → criterion or criterion →
// alternative pair uses.
async function assertNoStrayLinks(page, fileKeys) {
  const { keys, pairs } = await page.evaluate(() => ({
    keys: Object.keys(M.edges),
    pairs: M.crits.flatMap((c) => [gKey(c.id), ...M.alts.map((a) => aKey(c.id, a.id))]),
  }));
  const known = new Set([...fileKeys, ...pairs]);
  assert.deepEqual(keys.filter((k) => !known.has(k)), []);
}

// The drawing's boxes carry the model's ids and its curves the widths of the model's links,
// taken by position.
async function assertDrawingFollowsModel(page) {
  await nav.go(page, 3);
  await results.frame(page);
  const want = await page.evaluate(() => {
    const width = (k) => (1 + 3 * normalizedEdge(k)).toFixed(2);
    return {
      ids: M.crits.concat(M.alts).map((r) => String(r.id)),
      widths: [...M.crits.map((c) => width(gKey(c.id))), ...M.crits.flatMap((c) => M.alts.map((a) => width(aKey(c.id, a.id))))],
    };
  });
  assert.deepEqual((await results.nodes(page)).filter(([kind]) => kind !== 'goal').map(([, id]) => id), want.ids);
  assert.deepEqual((await results.geometry(page)).paths.map((p) => p.width), want.widths);
}

const edgeAt = (page, ci, ai) => page.evaluate(([i, j]) => M.edges[j < 0 ? gKey(M.crits[i].id) : aKey(M.crits[i].id, M.alts[j].id)], [ci, ai]);
const namesOf = (page) => page.evaluate(() => ({ crits: M.crits.map((c) => String(c.name)), alts: M.alts.map((a) => String(a.name)) }));

// Each criterion is chosen on the alternative links and sensitivity screens; every card's
// direction, value and copy reach the link that the card names.
async function assertEveryItemWorks(page) {
  const names = await namesOf(page);
  const { weights } = await state(page);
  await nav.go(page, 4);
  for (let i = 0; i < names.crits.length; i++) {
    await selectors.chooseAt(page, S.sensSel, i);
    assert.equal(await sens.now(page), `trenutna težina: ${weights[i].toFixed(3).replace('.', ',')}`);
  }

  await nav.go(page, 1);
  for (let i = 0; i < names.crits.length; i++) {
    await card(page, 'goal', i).setDirection('cost');
    assert.equal((await edgeAt(page, i, -1)).direction, 'cost', `goal link of ${names.crits[i]}`);
  }
  await card(page, 'goal', 0).setScale('max', '20');
  await card(page, 'goal', 0).copy();
  for (let i = 0; i < names.crits.length; i++) assert.equal((await edgeAt(page, i, -1)).scale.max, 20);

  await nav.go(page, 2);
  for (let i = 0; i < names.crits.length; i++) {
    await selectors.chooseAt(page, S.critSel, i);
    assert.deepEqual(await links.paths(page, 'alts'), names.alts.map((a) => `${names.crits[i]} → ${a}`));
    for (let j = 0; j < names.alts.length; j++) {
      await card(page, 'alts', j).setValue('3');
      assert.equal((await edgeAt(page, i, j)).value, 3, `${names.crits[i]} → ${names.alts[j]}`);
      await card(page, 'alts', j).setDirection('cost');
      assert.equal((await edgeAt(page, i, j)).direction, 'cost', `${names.crits[i]} → ${names.alts[j]}`);
    }
    await card(page, 'alts', 0).setScale('min', '-7');
    await card(page, 'alts', 0).copy();
    for (let j = 0; j < names.alts.length; j++) assert.equal((await edgeAt(page, i, j)).scale.min, -7);
  }
}

// Each card is given a value no other card gets; a link two cards shared would keep only the
// value set last.
async function assertEachCardOwnsItsLink(page) {
  const { crits, alts } = await namesOf(page);
  const want = [];
  let v = 0;
  await nav.go(page, 1);
  for (let i = 0; i < crits.length; i++) {
    await card(page, 'goal', i).setValue(String(++v));
    want.push([crits[i], v]);
  }
  await nav.go(page, 2);
  for (let i = 0; i < crits.length; i++) {
    await selectors.chooseAt(page, S.critSel, i);
    for (let j = 0; j < alts.length; j++) {
      await card(page, 'alts', j).setValue(String(++v));
      want.push([`${crits[i]} → ${alts[j]}`, v]);
    }
  }
  const got = [];
  for (let i = 0; i < crits.length; i++) got.push([crits[i], (await edgeAt(page, i, -1)).value]);
  for (let i = 0; i < crits.length; i++) for (let j = 0; j < alts.length; j++) got.push([`${crits[i]} → ${alts[j]}`, (await edgeAt(page, i, j)).value]);
  assert.deepEqual(got, want);
}

// Every link of a record typed in after the open is the one it would get in an empty model.
async function assertNewRecordsStartFresh(page, oldIds) {
  const links = await page.evaluate((old) => {
    const known = new Set(old.map(String));
    const isNew = (r) => !known.has(String(r.id));
    const keys = [];
    for (const c of M.crits) {
      if (isNew(c)) keys.push(gKey(c.id));
      for (const a of M.alts) if (isNew(c) || isNew(a)) keys.push(aKey(c.id, a.id));
    }
    return keys.map((k) => [k, M.edges[k]]);
  }, oldIds);
  assert.ok(links.length > 0);
  assert.deepEqual(links, links.map(([k]) => [k, FRESH]));
}

// A link the file keeps under a key that no pair of the model uses is saved again as it was.
async function assertLeftoversSavedAsRead(page, fileEdges) {
  const pairs = new Set(await page.evaluate(() => M.crits.flatMap((c) => [gKey(c.id), ...M.alts.map((a) => aKey(c.id, a.id))])));
  const saved = JSON.parse((await modelFile.save(page)).text).edges;
  const leftovers = Object.keys(fileEdges).filter((k) => !pairs.has(k));
  assert.deepEqual(Object.fromEntries(leftovers.map((k) => [k, saved[k]])), Object.fromEntries(leftovers.map((k) => [k, fileEdges[k]])));
}

// The largest depth n at which the page opens the file made by `make(n)`, searched through the
// file input on a page of its own; the file one level deeper must be refused.
async function deepestOpened(make) {
  const page = await pages.open();
  let [lo, hi] = [0, 1 << 12];
  assert.equal((await modelFile.open(page, fileText(make(lo)))).outcome, 'adopted');
  assert.equal((await modelFile.open(page, fileText(make(hi)))).outcome, 'refused');
  while (hi - lo > 1) {
    const mid = (lo + hi) >> 1;
    if ((await modelFile.open(page, fileText(make(mid)))).outcome === 'adopted') lo = mid;
    else hi = mid;
  }
  await modelFile.open(page, fileText(make(lo)));
  const before = await pageState(page);
  assert.deepEqual(await modelFile.open(page, fileText(make(hi))), { outcome: 'refused', alert: REFUSED });
  assert.deepEqual(await pageState(page), before);
  return lo;
}

test('hand-edited model files open to a model that holds together', async (t) => {
  for (const f of FILES) {
    await t.test(f.name, async () => {
      const doc = f.deepest ? f.deepest(await deepestOpened(f.deepest)) : f.doc;
      const page = await pages.open();
      if (f.slow) page.setDefaultTimeout(120000);
      const text = fileText(doc);
      const fileKeys = Object.keys(JSON.parse(text).edges);
      const before = await pageState(page);
      const r = await modelFile.open(page, text);
      if (f.refused) {
        assert.deepEqual(r, { outcome: 'refused', alert: REFUSED });
        assert.deepEqual(await pageState(page), before);
        return;
      }
      assert.equal(r.outcome, 'adopted');
      const first = await state(page);
      if (f.ids) assert.deepEqual(first.ids, f.ids);
      assertOwnIds(first.ids);
      assert.deepEqual(first.weights.map((w) => w.toFixed(3)), f.weights);

      for (let i = 1; i <= 5; i++) await nav.go(page, i);
      await assertDrawingFollowsModel(page);
      await assertNoStrayLinks(page, fileKeys);

      await nav.go(page, 0);
      const saved = await modelFile.save(page);
      assert.equal((await modelFile.open(page, saved.bytes)).outcome, 'adopted');
      const { weights, totals } = await state(page);
      assert.deepEqual({ weights, totals }, { weights: first.weights, totals: first.totals });
      assert.equal((await modelFile.save(page)).text, saved.text);

      await assertEachCardOwnsItsLink(page);
      await assertEveryItemWorks(page);

      // The last criterion stays chosen through the refresh of every add.
      const last = (await namesOf(page)).crits.length - 1;
      await nav.go(page, 2);
      await selectors.chooseAt(page, S.critSel, last);
      await nav.go(page, 4);
      await selectors.chooseAt(page, S.sensSel, last);
      await nav.go(page, 0);
      for (const name of ['N1', 'N2', 'N3']) await setup.addCrit(page, name);
      await setup.addAlt(page, 'N4');
      const now = await state(page);
      assert.equal(now.ids.length - first.ids.length, f.added ?? 4);
      assert.deepEqual(page.dialogs, Array(4 - (f.added ?? 4)).fill(USED_UP));
      assertOwnIds(now.ids);
      assert.equal(await selectors.chosenIndex(page, S.critSel), last);
      assert.equal(await selectors.chosenIndex(page, S.sensSel), last);

      await assertDrawingFollowsModel(page);
      await assertNoStrayLinks(page, Object.keys(JSON.parse(saved.text).edges));
      await assertNewRecordsStartFresh(page, first.ids);
      await nav.go(page, 0);
      await assertLeftoversSavedAsRead(page, JSON.parse(text).edges);
    });
  }
});
