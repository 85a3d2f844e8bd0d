import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { usePage } from './harness.mjs';
import { setModel, supplierModel } from './models.mjs';

const pages = usePage();

// Each case: [function, arguments, text].
const FORMATS = [
  ['fmt', [0.125, 2], '0,13'],
  ['fmt', [0.0625], '0,063'],
  ['fmt', [1.0005], '1,000'],
  ['fmt', [0.0005], '0,001'],
  ['fmt', [0.5], '0,500'],
  ['fmt', [0.5, 2], '0,50'],
  ['fmt', [-1.25, 1], '-1,3'],
  ['fmt', [7.6, 0], '8'],
  ['fmt', [123456.789, 2], '123456,79'],
  ['fmt', [1.5e21], '1,5e+21'],
  ['fmt', [NaN], '–'],
  ['fmt', [Infinity], '–'],
  ['fmt', [-Infinity, 2], '–'],
  ['fmt', [undefined], '–'],
  ['fmt', [null], '–'],
  ['pct', [1], '100,0%'],
  ['pct', [0.999999], '100,0%'],
  ['pct', [0.0025], '0,3%'],
  ['pct', [0.347826], '34,8%'],
  ['pct', [1 / 3], '33,3%'],
  ['pct', [-0.5], '-50,0%'],
  ['pct', [NaN], '0,0%'],
  ['pct', [Infinity], '0,0%'],
  ['pct', [undefined], '0,0%'],
];

test('number formats round half away from zero on the stored value and use a decimal comma', async () => {
  const page = await pages.open();
  const got = await page.evaluate((cases) => cases.map(([f, args]) => window[f](...args)), FORMATS);
  FORMATS.forEach(([f, args, want], i) => assert.equal(got[i], want, `${f}(${args.map(String).join(', ')})`));
});

describe('weights and totals', () => {
  test('the supplier model: weights from the goal links, totals as weighted sums', async () => {
    const page = await pages.open();
    await setModel(page, supplierModel());
    const got = await page.evaluate(() => {
      const w = criterionWeights();
      const t = scores();
      return { w, t, wText: w.map(pct), tText: t.map((x) => fmt(x)) };
    });
    assert.deepEqual(got.wText, ['34,8%', '43,5%', '21,7%']);
    assert.deepEqual(got.tText, ['0,633', '0,739', '0,513']);
    [0.8 / 2.3, 1 / 2.3, 0.5 / 2.3].forEach((w, i) => assert.ok(Math.abs(got.w[i] - w) < 1e-12, `weight ${i}`));
    assert.ok(Math.abs(got.t[1] - 0.738831) < 1e-6, `total B ${got.t[1]}`);
  });

  // Each case: [what, goal-link values on 0..10 benefit scales, expected weights].
  const WEIGHTS = [
    ['all goal links at the start: equal weights', [0, 0, 0], [1 / 3, 1 / 3, 1 / 3]],
    ['one criterion at the start weighs 1', [0], [1]],
    ['only one criterion counts', [0, 10, 0], [0, 1, 0]],
    ['proportions of the normalised links', [2, 6, 2], [0.2, 0.6, 0.2]],
    ['no criteria', [], []],
  ];
  for (const [what, values, want] of WEIGHTS) {
    test(what, async () => {
      const page = await pages.open();
      const got = await page.evaluate((vs) => {
        M.crits = vs.map((_, i) => ({ id: `c${i + 1}`, name: `K${i + 1}` }));
        M.edges = {};
        vs.forEach((v, i) => { ensureEdge(`g>c${i + 1}`).value = v; });
        return criterionWeights();
      }, values);
      assert.equal(got.length, want.length);
      want.forEach((w, i) => assert.ok(Math.abs(got[i] - w) < 1e-12, `weight ${i}: ${got[i]}`));
    });
  }

  test('equal weights show as 33,3%', async () => {
    const page = await pages.open();
    const got = await page.evaluate(() => {
      M.crits = [{ id: 'c1', name: 'A' }, { id: 'c2', name: 'B' }, { id: 'c3', name: 'C' }];
      M.edges = {};
      for (const c of M.crits) ensureEdge(gKey(c.id)).value = 0;
      return criterionWeights().map(pct);
    });
    assert.deepEqual(got, ['33,3%', '33,3%', '33,3%']);
  });

  // Each case: [what, weights passed to scores, totals of the supplier model].
  const OVERRIDES = [
    ['an empty array is used as it is', [], [0, 0, 0]],
    ['[1] counts only the first criterion', [1], [0.6, 0.4, 0.8]],
    ['missing, zero and NaN weights count as 0; extra entries are ignored', [0, NaN, 1, 5], [18 / 29, 22 / 29, 12 / 29]],
  ];
  for (const [what, w, want] of OVERRIDES) {
    test(`scores with given weights: ${what}`, async () => {
      const page = await pages.open();
      await setModel(page, supplierModel());
      const got = await page.evaluate((ws) => scores(ws), w);
      want.forEach((t, i) => assert.ok(Math.abs(got[i] - t) < 1e-12, `total ${i}: ${got[i]}`));
    });
  }

  test('no criteria gives 0 per alternative; no alternatives gives no totals', async () => {
    const page = await pages.open();
    const got = await page.evaluate(() => {
      M.alts = [{ id: 'a1', name: 'X' }, { id: 'a2', name: 'Y' }];
      const noCrits = scores();
      M.alts = [];
      M.crits = [{ id: 'c1', name: 'A' }];
      return [noCrits, scores(), criterionWeights()];
    });
    assert.deepEqual(got, [[0, 0], [], [1]]);
  });

  test('weights and totals create the links they read', async () => {
    const page = await pages.open();
    const keys = await page.evaluate(() => {
      M.crits = [{ id: 'c1', name: 'A' }];
      M.alts = [{ id: 'a2', name: 'X' }];
      M.edges = {};
      scores([1]);
      const byScores = Object.keys(M.edges);
      M.edges = {};
      criterionWeights();
      return [byScores, Object.keys(M.edges)];
    });
    assert.deepEqual(keys, [['c1>a2'], ['g>c1', 'c1>a2']]);
  });

  test('a goal link that normalises to NaN makes every weight NaN; totals count it as 0', async () => {
    const page = await pages.open();
    const got = await page.evaluate(() => {
      M.crits = [{ id: 'c1', name: 'A' }, { id: 'c2', name: 'B' }];
      M.alts = [{ id: 'a1', name: 'X' }];
      M.edges = {};
      const huge = ensureEdge('g>c1');
      huge.scale.min = 2 ** 53;
      huge.scale.max = 2 ** 53;
      const w = criterionWeights();
      return { w: w.map((x) => [fmt(x), pct(x)]), t: scores() };
    });
    assert.deepEqual(got, { w: [['–', '0,0%'], ['–', '0,0%']], t: [0] });
  });

  test('an alternative link that normalises to NaN makes its total NaN even under weight 0', async () => {
    const page = await pages.open();
    const got = await page.evaluate(() => {
      M.crits = [{ id: 'c1', name: 'A' }, { id: 'c2', name: 'B' }];
      M.alts = [{ id: 'a1', name: 'X' }, { id: 'a2', name: 'Y' }];
      M.edges = {};
      const huge = ensureEdge('c2>a1');
      huge.scale.min = 2 ** 53;
      huge.scale.max = 2 ** 53;
      return scores([1, 0]).map((t) => fmt(t));
    });
    assert.deepEqual(got, ['–', '0,500']);
  });
});
