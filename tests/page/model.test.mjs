import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { usePage } from './harness.mjs';

const pages = usePage();

const G4 = ['Loše', 'Srednje', 'Dobro', 'Odlično'];
const G3 = ['Loše', 'Srednje', 'Dobro'];
const num = (min, max, step = 1, grades = G4) => ({ type: 'numeric', min, max, step, grades });
const verb = (grades, extra = {}) => ({ type: 'verbal', min: 0, max: 10, step: 1, grades, ...extra });
const FIVE = ['1', '2', '3', '4', '5'];
const ABSENT = Symbol('absent');

// Each case: [what, stored link (ABSENT: nothing under the key), the link after one read].
const REPAIRS = [
  ['missing link', ABSENT, { scale: num(0, 10), value: 5, direction: 'benefit' }],
  ['null link', null, { scale: num(0, 10), value: 5, direction: 'benefit' }],
  ['0 as link', 0, { scale: num(0, 10), value: 5, direction: 'benefit' }],
  ['false as link', false, { scale: num(0, 10), value: 5, direction: 'benefit' }],
  ['empty text as link', '', { scale: num(0, 10), value: 5, direction: 'benefit' }],
  ['bare number as link', 7, { scale: num(0, 10), value: 5, direction: 'benefit' }],
  ['no scale: four default grades', { value: 3, direction: 'cost' }, { value: 3, direction: 'cost', scale: num(0, 10) }],
  ['null scale', { scale: null, value: 3, direction: 'cost' }, { scale: num(0, 10), value: 3, direction: 'cost' }],
  ['capitalised type', { scale: { ...num(0, 10), type: 'Verbal' }, value: 2, direction: 'benefit' }, { scale: num(0, 10), value: 2, direction: 'benefit' }],
  ['empty type', { scale: { ...num(0, 10), type: '' }, value: 2, direction: 'benefit' }, { scale: num(0, 10), value: 2, direction: 'benefit' }],
  ['grades missing', { scale: { type: 'verbal', min: 0, max: 10, step: 1 }, value: 1, direction: 'benefit' }, { scale: verb(G3), value: 1, direction: 'benefit' }],
  ['grades empty', { scale: verb([]), value: 1, direction: 'benefit' }, { scale: verb(G3), value: 1, direction: 'benefit' }],
  ['one grade is lost', { scale: verb(['Jedina']), value: 0, direction: 'benefit' }, { scale: verb(G3), value: 0, direction: 'benefit' }],
  ['grades as text', { scale: verb('Loše,Dobro'), value: 0, direction: 'benefit' }, { scale: verb(G3), value: 0, direction: 'benefit' }],
  ['two grades kept', { scale: verb(['Ne', 'Da']), value: 1, direction: 'benefit' }, { scale: verb(['Ne', 'Da']), value: 1, direction: 'benefit' }],
  ['direction Cost', { scale: num(0, 10), value: 2, direction: 'Cost' }, { scale: num(0, 10), value: 2, direction: 'benefit' }],
  ['direction missing', { scale: num(0, 10), value: 2 }, { scale: num(0, 10), value: 2, direction: 'benefit' }],
  ['no value, numeric -100..0', { scale: num(-100, 0), direction: 'benefit' }, { scale: num(-100, 0), direction: 'benefit', value: -50 }],
  ['no value, five grades', { scale: verb(FIVE), direction: 'benefit' }, { scale: verb(FIVE), direction: 'benefit', value: 2 }],
  ['null value, numeric -10..10', { scale: num(-10, 10), value: null, direction: 'benefit' }, { scale: num(-10, 10), value: 0, direction: 'benefit' }],
  ['null value, numeric 2..8', { scale: num(2, 8), value: null, direction: 'benefit' }, { scale: num(2, 8), value: 2, direction: 'benefit' }],
  ['null value, verbal', { scale: verb(G4), value: null, direction: 'benefit' }, { scale: verb(G4), value: 0, direction: 'benefit' }],
  ['value above the end', { scale: num(0, 10), value: 15, direction: 'benefit' }, { scale: num(0, 10), value: 10, direction: 'benefit' }],
  ['value as text', { scale: num(0, 10), value: '7', direction: 'benefit' }, { scale: num(0, 10), value: 7, direction: 'benefit' }],
  ['value off the step stays', { scale: num(0, 10), value: 7.3, direction: 'benefit' }, { scale: num(0, 10), value: 7.3, direction: 'benefit' }],
  ['unreadable numeric value: middle', { scale: num(2, 8), value: 'x', direction: 'benefit' }, { scale: num(2, 8), value: 5, direction: 'benefit' }],
  ['unreadable verbal value: lowest', { scale: verb(G4), value: 'x', direction: 'benefit' }, { scale: verb(G4), value: 0, direction: 'benefit' }],
  ['verbal half rounds up', { scale: verb(FIVE), value: 1.5, direction: 'benefit' }, { scale: verb(FIVE), value: 2, direction: 'benefit' }],
  ['verbal above the top grade', { scale: verb(G4), value: 9, direction: 'benefit' }, { scale: verb(G4), value: 3, direction: 'benefit' }],
  ['bounds not repaired', { scale: num('a', null, 'x'), value: 0.5, direction: 'benefit' }, { scale: num('a', null, 'x'), value: 0.5, direction: 'benefit' }],
];

function readOnce(page, stored) {
  return page.evaluate(([s, absent]) => {
    M.edges = absent ? {} : { 'g>c1': s };
    const returned = ensureEdge('g>c1');
    return { link: M.edges['g>c1'], same: returned === M.edges['g>c1'] };
  }, [stored === ABSENT ? null : stored, stored === ABSENT]);
}

describe('repair on read', () => {
  test('every stored link reads back in the repaired state', async () => {
    const page = await pages.open();
    for (const [what, stored, want] of REPAIRS) {
      const got = await readOnce(page, stored);
      assert.deepEqual(got.link, want, what);
      assert.ok(got.same, `${what}: the stored link is the one returned`);
    }
  });

  test('keeps unknown members and their order; repaired ones follow', async () => {
    const page = await pages.open();
    const got = await readOnce(page, { note: 'x', scale: { extra: 1, type: 'numeric', min: 0, max: 4, step: 1, grades: G4 }, value: 9 });
    assert.deepEqual(Object.keys(got.link), ['note', 'scale', 'value', 'direction']);
    assert.deepEqual(Object.keys(got.link.scale), ['extra', 'type', 'min', 'max', 'step', 'grades']);
    assert.equal(got.link.value, 4);
  });

  test('non-finite values in memory clamp like the rest', async () => {
    const page = await pages.open();
    const got = await page.evaluate(() => [Infinity, -Infinity, NaN].map((value) => {
      M.edges = { k: { scale: { type: 'numeric', min: 0, max: 10, step: 1, grades: ['a', 'b'] }, value, direction: 'benefit' } };
      return ensureEdge('k').value;
    }));
    assert.deepEqual(got, [10, 0, 5]);
  });
});

// Each case: [scale start, scale end, expected bounds].
const BOUNDS = [
  [0, 10, [0, 10]],
  [10, 0, [0, 10]],
  [5, 5, [5, 6]],
  [-3, -7, [-7, -3]],
  ['x', 'y', [0, 10]],
  ['x', null, [0, 1]],
  [' 3 ', '7', [3, 7]],
  [[4], true, [1, 4]],
  [{}, 20, [0, 20]],
  [Infinity, 4, [0, 4]],
  [2 ** 53, 2 ** 53, [2 ** 53, 2 ** 53]],
];

test('bounds of a numeric scale', async () => {
  const page = await pages.open();
  const got = await page.evaluate((cases) => cases.map(([min, max]) => bounds({ scale: { type: 'numeric', min, max, step: 1 } })), BOUNDS);
  assert.deepEqual(got, BOUNDS.map((c) => c[2]));
});

// Each case: [scale, expected default value].
const DEFAULTS = [
  [verb(['a', 'b']), 0],
  [verb(G3), 1],
  [verb(G4), 1],
  [verb(FIVE), 2],
  [verb([...FIVE, '6']), 2],
  [num(0, 10), 5],
  [num(-100, 0), -50],
  [num(3, 3), 3],
  [num(10, 0), 5],
  [num('x', 4), 2],
  [num(0, null), 0],
  [num(6, 'x'), 8],
];

test('default value of a link', async () => {
  const page = await pages.open();
  const got = await page.evaluate((cases) => cases.map(([scale]) => defaultEdgeValue({ scale })), DEFAULTS);
  assert.deepEqual(got, DEFAULTS.map((c) => c[1]));
});

test('clamp takes its arguments as value, lower, upper', async () => {
  const page = await pages.open();
  const cases = [[5, 0, 10, 5], [-1, 0, 10, 0], [11, 0, 10, 10], [5, 10, 0, 10], [NaN, 0, 1, NaN], [5, NaN, 10, NaN], [5, 0, NaN, NaN]];
  const got = await page.evaluate((cs) => cs.map(([x, a, b]) => clamp(x, a, b)), cases);
  assert.deepEqual(got, cases.map((c) => c[3]));
});

// Each case: [what, scale, stored value, direction, normalised value, value stored after the read].
const NORMALISED = [
  ['verbal 4 grades, 2', verb(G4), 2, 'benefit', 2 / 3, 2],
  ['verbal 4 grades, 2, cost', verb(G4), 2, 'cost', 1 / 3, 2],
  ['verbal 4 grades, top, cost', verb(G4), 3, 'cost', 0, 3],
  ['verbal 5 grades, 1.5', verb(FIVE), 1.5, 'benefit', 0.5, 2],
  ['numeric 0..10, 5', num(0, 10), 5, 'benefit', 0.5, 5],
  ['numeric 500..1500, 900, cost', num(500, 1500, 50), 900, 'cost', 0.6, 900],
  ['numeric start 10 end 0, 3', num(10, 0), 3, 'benefit', 0.3, 3],
  ['numeric 5..5, 5', num(5, 5), 5, 'benefit', 0, 5],
  ['numeric 0..10, 15', num(0, 10), 15, 'benefit', 1, 10],
  ['numeric 0..10, 2.5 off the step', num(0, 10), 2.5, 'benefit', 0.25, 2.5],
  ['numeric -100..0, -25, cost', num(-100, 0), -25, 'cost', 0.25, -25],
  ['equal ends too large to widen', num(2 ** 53, 2 ** 53), 1, 'benefit', NaN, 2 ** 53],
];

test('normalised value of a link', async () => {
  const page = await pages.open();
  const got = await page.evaluate((cases) => cases.map(([, scale, value, direction]) => {
    M.edges = { k: { scale, value, direction } };
    return [normalizedEdge('k'), M.edges.k.value];
  }), NORMALISED);
  NORMALISED.forEach(([what, , , , n, stored], i) => {
    const [gotN, gotStored] = got[i];
    if (Number.isNaN(n)) assert.ok(Number.isNaN(gotN), `${what}: ${gotN}`);
    else assert.ok(Math.abs(gotN - n) < 1e-12, `${what}: ${gotN} ≠ ${n}`);
    assert.equal(gotStored, stored, `${what}: stored value`);
  });
});

test('a new link switched to verbal and given its default names "Srednje" at 1/3', async () => {
  const page = await pages.open();
  const got = await page.evaluate(() => {
    M.edges = {};
    const e = ensureEdge('g>c1');
    e.scale.type = 'verbal';
    e.value = defaultEdgeValue(e);
    return [e.scale.grades[e.value], normalizedEdge('g>c1')];
  });
  assert.equal(got[0], 'Srednje');
  assert.ok(Math.abs(got[1] - 1 / 3) < 1e-12);
});

test('ids come from one counter shared by both kinds; keys join ids', async () => {
  const page = await pages.open();
  const got = await page.evaluate(() => [uid('c'), uid('a'), uid('c'), IDSEQ, gKey('c1'), aKey('c1', 'a2')]);
  assert.deepEqual(got, ['c1', 'a2', 'c3', 4, 'g>c1', 'c1>a2']);
});

test('cById finds the first criterion with exactly that id', async () => {
  const page = await pages.open();
  const got = await page.evaluate(() => {
    M.crits = [{ id: 'c1', name: 'A' }, { id: 'c2', name: 'B' }, { id: 'c2', name: 'C' }];
    return [cById('c2')?.name, cById('C2') ?? null, cById(1) ?? null];
  });
  assert.deepEqual(got, ['B', null, null]);
});

test('a cloned scale shares nothing and holds what a saved file would', async () => {
  const page = await pages.open();
  const got = await page.evaluate(() => {
    const s = { type: 'verbal', min: 0, max: 100, step: 5, grades: ['x', 'y'], gone: undefined };
    const copy = cloneScale(s);
    s.grades.push('z');
    s.min = 50;
    return { copy, hasGone: 'gone' in copy };
  });
  assert.deepEqual(got, { copy: { type: 'verbal', min: 0, max: 100, step: 5, grades: ['x', 'y'] }, hasGone: false });
});

test('ensureAllEdges creates missing links in criterion-then-alternative order', async () => {
  const page = await pages.open();
  const keys = await page.evaluate(() => {
    M.crits = [{ id: 'c1', name: 'A' }, { id: 'c3', name: 'B' }];
    M.alts = [{ id: 'a2', name: 'X' }, { id: 'a4', name: 'Y' }];
    M.edges = { 'c3>a2': { scale: { type: 'numeric', min: 0, max: 1, step: 1, grades: ['a', 'b'] }, value: 1, direction: 'cost' } };
    ensureAllEdges();
    return [Object.keys(M.edges), M.edges['c3>a2'].value];
  });
  assert.deepEqual(keys, [['c3>a2', 'g>c1', 'c1>a2', 'c1>a4', 'g>c3', 'c3>a4'], 1]);
});

describe('deleting removes exactly the links of the deleted item', () => {
  // c1, c3 × a2, a4, plus a stray link of c1 to an alternative not in the model.
  async function seeded() {
    const page = await pages.open();
    await page.evaluate(() => {
      M.crits = [{ id: 'c1', name: 'A' }, { id: 'c3', name: 'B' }];
      M.alts = [{ id: 'a2', name: 'X' }, { id: 'a4', name: 'Y' }];
      M.edges = { 'c1>a9': { scale: { type: 'numeric', min: 0, max: 10, step: 1, grades: ['a', 'b'] }, value: 1, direction: 'benefit' } };
      ensureAllEdges();
      M.edges['c3>a4'].value = 7;
    });
    return page;
  }
  const keysAfter = (page, fn) => page.evaluate((f) => {
    window[f.name](f.arg);
    return { keys: Object.keys(M.edges), crits: M.crits.map((c) => c.id), alts: M.alts.map((a) => a.id), kept: M.edges['c3>a4']?.value };
  }, fn);

  const CASES = [
    ['criterion', { name: 'delCrit', arg: 0 }, { keys: ['c1>a9', 'g>c3', 'c3>a2', 'c3>a4'], crits: ['c3'], alts: ['a2', 'a4'], kept: 7 }],
    ['alternative', { name: 'delAlt', arg: 0 }, { keys: ['c1>a9', 'g>c1', 'c1>a4', 'g>c3', 'c3>a4'], crits: ['c1', 'c3'], alts: ['a4'], kept: 7 }],
  ];
  for (const [what, fn, want] of CASES) {
    test(what, async () => {
      const page = await seeded();
      assert.deepEqual(await keysAfter(page, fn), want);
    });
  }

  test('a position that holds no item changes nothing', async () => {
    const page = await seeded();
    const before = await page.evaluate(() => JSON.stringify(M));
    for (const fn of ['delCrit', 'delAlt']) {
      for (const arg of [2, -1, 0.5, '0', undefined]) {
        await page.evaluate(([f, a]) => window[f](a), [fn, arg]);
      }
    }
    assert.equal(await page.evaluate(() => JSON.stringify(M)), before);
  });
});
