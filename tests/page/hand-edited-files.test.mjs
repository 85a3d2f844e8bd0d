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

test('hand-edited model files open to a model that holds together', async (t) => {
  for (const f of FILES) {
    await t.test(f.name, async () => {
      const page = await pages.open();
      const text = fileText(f.doc);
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
    });
  }
});
