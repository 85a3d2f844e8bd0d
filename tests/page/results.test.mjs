import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { usePage } from './harness.mjs';
import { L, nav, setup, card, results } from './ui.mjs';
import { setModel, supplierModel } from './models.mjs';

const pages = usePage();

const EMPTY = 'Potrebni su kriterijumi i najmanje dve alternative.';

async function openModel(model, viewport) {
  const page = await pages.open(viewport ? { viewport } : undefined);
  await setModel(page, model);
  await page.evaluate(() => refresh());
  await nav.go(page, 3);
  await results.frame(page);
  return page;
}

// `na` alternatives under `nc` criteria, every link at its default.
function plainModel(nc, na) {
  return {
    goal: 'Cilj testa',
    crits: Array.from({ length: nc }, (_, i) => ({ id: `c${i + 1}`, name: `K${i + 1}` })),
    alts: Array.from({ length: na }, (_, i) => ({ id: `a${i + 1}`, name: `Alternativa ${i + 1}` })),
    edges: {},
  };
}

const NUM = String.raw`(-?\d+(?:\.\d+)?)`;
const PATH = new RegExp(`^M${NUM},${NUM} C${NUM},${NUM} ${NUM},${NUM} ${NUM},${NUM}$`);

// Checks every curve against the measured boxes: goal links first, then each criterion's
// alternative links; each runs from the centre of the upper box's bottom edge to the centre
// of the lower box's top edge, its control points at the vertical midpoint.
function assertCurvesMeetBoxes(geo) {
  const goal = geo.nodes.filter((n) => n.kind === 'goal');
  const crits = geo.nodes.filter((n) => n.kind === 'crit');
  const alts = geo.nodes.filter((n) => n.kind === 'alt');
  assert.equal(goal.length, 1);
  const pairs = [
    ...crits.map((c) => [goal[0], c]),
    ...crits.flatMap((c) => alts.map((a) => [c, a])),
  ];
  assert.equal(geo.paths.length, pairs.length, 'one curve per link');
  const near = (got, want, what) => assert.ok(Math.abs(got - want) < 0.01, `${what}: ${got} is not ${want}`);
  pairs.forEach(([up, low], i) => {
    const m = PATH.exec(geo.paths[i].d);
    assert.ok(m, `path data ${geo.paths[i].d}`);
    const [ax, ay, c1x, c1y, c2x, c2y, bx, by] = m.slice(1).map(Number);
    const what = `curve ${i} (${up.id ?? 'goal'} → ${low.id})`;
    near(ax, (up.left + up.right) / 2, `${what} start x`);
    near(ay, up.bottom, `${what} start y`);
    near(bx, (low.left + low.right) / 2, `${what} end x`);
    near(by, low.top, `${what} end y`);
    near(c1x, ax, `${what} first control x`);
    near(c2x, bx, `${what} second control x`);
    near(c1y, (ay + by) / 2, `${what} first control y`);
    near(c2y, (ay + by) / 2, `${what} second control y`);
  });
  // One drawing unit is one pixel of the graph's whole scrollable area.
  const W = Math.max(geo.scroll.width, geo.scroll.client);
  assert.equal(geo.viewBox, `0 0 ${W} ${geo.size.height}`);
  assert.equal(geo.size.width, W);
  assert.ok(Math.max(...geo.nodes.map((n) => n.right)) <= W, 'every box lies on the surface');
}

describe('ranking', () => {
  test('the example model ranks B, A, C with the first marked best', async () => {
    const page = await openModel(supplierModel());
    assert.deepEqual(await results.cards(page), [
      ['1. mesto', 'Dobavljač B', 'Ukupna ocena: 0,739', 'result-item best'],
      ['2. mesto', 'Dobavljač A', 'Ukupna ocena: 0,633', 'result-item'],
      ['3. mesto', 'Dobavljač C', 'Ukupna ocena: 0,513', 'result-item'],
    ]);
    assert.equal(await page.locator('#results .result-score strong').first().textContent(), '0,739');
    assert.deepEqual(await results.emptyText(page), []);
  });

  test('equal totals keep the order of entry', async () => {
    const page = await pages.open();
    await setup.addCrit(page, 'Cena');
    for (const a of ['Prvi', 'Drugi', 'Treći']) await setup.addAlt(page, a);
    await nav.go(page, 3);
    assert.deepEqual((await results.cards(page)).map((c) => c.slice(0, 2)), [['1. mesto', 'Prvi'], ['2. mesto', 'Drugi'], ['3. mesto', 'Treći']]);
    assert.equal((await results.cards(page))[0][3], 'result-item best');

    // Raising the middle one puts it first at once; the two still tied keep their order behind it.
    await nav.go(page, 2);
    await card(page, 'alts', 1).setValue('9');
    assert.deepEqual((await results.cards(page)).map((c) => [c[1], c[2], c[3]]), [
      ['Drugi', 'Ukupna ocena: 0,900', 'result-item best'],
      ['Prvi', 'Ukupna ocena: 0,500', 'result-item'],
      ['Treći', 'Ukupna ocena: 0,500', 'result-item'],
    ]);
  });

  test('a total that is not a number ranks last and does not disturb the others', async () => {
    const huge = 2 ** 53;
    const model = plainModel(1, 3);
    const link = (min, max, value) => ({ scale: { type: 'numeric', min, max, step: 1, grades: ['a', 'b'] }, value, direction: 'benefit' });
    model.edges = { 'c1>a1': link(huge, huge, huge), 'c1>a2': link(0, 10, 3), 'c1>a3': link(0, 10, 9) };
    const page = await openModel(model);
    assert.deepEqual((await results.cards(page)).map((c) => [c[1], c[2]]), [
      ['Alternativa 3', 'Ukupna ocena: 0,900'],
      ['Alternativa 2', 'Ukupna ocena: 0,300'],
      ['Alternativa 1', 'Ukupna ocena: –'],
    ]);
    // Its links are still drawn, as thin as a link at 0.
    assert.deepEqual((await results.geometry(page)).paths.map((p) => p.width), ['2.50', '1.00', '1.90', '3.70']);
  });

  // Each case: [criteria, alternatives, shown].
  const SIZES = [[0, 0, false], [1, 1, false], [0, 2, false], [3, 1, false], [1, 2, true]];
  test('fewer than one criterion and two alternatives shows the empty line and no drawing', async () => {
    const page = await pages.open();
    for (const [nc, na, shown] of SIZES) {
      await setModel(page, plainModel(nc, na));
      await page.evaluate(() => refresh());
      await nav.go(page, 3);
      const what = `${nc} × ${na}`;
      assert.deepEqual(await results.emptyText(page), shown ? [] : [EMPTY], what);
      assert.equal(await page.locator(L.resultItems).count(), shown ? na : 0, what);
      assert.equal(await page.locator('#hierarchy > *').count(), shown ? 1 : 0, what);
    }
  });
});

describe('hierarchy drawing', () => {
  test('boxes, ids and stroke widths of the example model, and curves that meet their boxes', async () => {
    const page = await openModel(supplierModel());
    assert.deepEqual(await results.nodes(page), [
      ['goal', null, 'Izbor dobavljača', null],
      ['crit', 'c1', 'Cena', 'težina 34,8%'],
      ['crit', 'c2', 'Kvalitet', 'težina 43,5%'],
      ['crit', 'c3', 'Rok isporuke', 'težina 21,7%'],
      ['alt', 'a1', 'Dobavljač A', 'ukupno 0,633'],
      ['alt', 'a2', 'Dobavljač B', 'ukupno 0,739'],
      ['alt', 'a3', 'Dobavljač C', 'ukupno 0,513'],
    ]);
    assert.deepEqual(await page.locator('#hgraph .hlabel').allTextContents(), ['Cilj', 'Kriterijumi', 'Alternative']);
    assert.equal(await page.locator('#hierarchy h3').textContent(), 'Hijerarhija i sve veze');

    const geo = await results.geometry(page);
    assertCurvesMeetBoxes(geo);
    assert.deepEqual(geo.paths.slice(0, 6).map((p) => p.width), ['3.40', '4.00', '2.50', '2.80', '2.20', '3.40']);
    assert.deepEqual([...new Set(geo.paths.slice(0, 3).map((p) => p.stroke))], ['#534AB7']);
    assert.deepEqual([...new Set(geo.paths.slice(3).map((p) => p.stroke))], ['#0F6E56']);
    assert.deepEqual([...new Set(geo.paths.map((p) => `${p.fill} ${p.opacity}`))], ['none .72']);
    // The surface lets clicks through to what lies under it.
    assert.equal(await page.locator(L.hedges).evaluate((s) => getComputedStyle(s).pointerEvents), 'none');
  });

  test('a graph wider than its card scrolls sideways and the curves follow, also drawn while scrolled', async () => {
    const page = await openModel(plainModel(2, 12));
    let geo = await results.geometry(page);
    assert.ok(geo.scroll.width > geo.scroll.client + 200, `the graph scrolls: ${JSON.stringify(geo.scroll)}`);
    assertCurvesMeetBoxes(geo);

    await results.scrollGraph(page, 10000);
    // A resize redraws while the graph is scrolled to its far end.
    await page.setViewportSize({ width: 1200, height: 900 });
    await results.frame(page);
    geo = await results.geometry(page);
    assert.ok(geo.scroll.left > 200, `still scrolled: ${JSON.stringify(geo.scroll)}`);
    assertCurvesMeetBoxes(geo);
    assert.equal(geo.nodes.filter((n) => n.kind === 'alt').length, 12);
  });

  test('a resize moves the curves to the boxes\' new places, in narrow and wide windows', async () => {
    const page = await openModel(supplierModel());
    const wide = await results.geometry(page);
    assert.equal(wide.gap, 88);
    await page.setViewportSize({ width: 700, height: 900 });
    await results.frame(page);
    const narrow = await results.geometry(page);
    assert.equal(narrow.gap, 70);
    assert.notEqual(narrow.paths[0].d, wide.paths[0].d);
    assertCurvesMeetBoxes(narrow);
    // The surface does not keep the wider window's size: nothing scrolls sideways.
    assert.equal(narrow.scroll.width, narrow.scroll.client);

    await page.setViewportSize({ width: 1280, height: 900 });
    await results.frame(page);
    const back = await results.geometry(page);
    assertCurvesMeetBoxes(back);
    assert.deepEqual(back.paths.map((p) => p.d), wide.paths.map((p) => p.d));
  });

  test('stroke widths run from 1.00 at a normalised 0 to 4.00 at 1', async () => {
    const model = plainModel(1, 2);
    const link = (value) => ({ scale: { type: 'numeric', min: 0, max: 10, step: 1, grades: ['a', 'b'] }, value, direction: 'benefit' });
    model.edges = { 'g>c1': link(0), 'c1>a1': link(10), 'c1>a2': link(2.5) };
    const page = await openModel(model);
    assert.deepEqual((await results.geometry(page)).paths.map((p) => p.width), ['1.00', '4.00', '1.75']);
  });

  test('typing the goal updates the goal box at every key without rebuilding the ranking', async () => {
    const page = await openModel(plainModel(1, 2));
    await page.evaluate(() => { M.goal = ''; refresh(); });
    await nav.go(page, 0);
    const goalBox = () => page.locator('#hgraph [data-hnode=goal] .hname').textContent();
    assert.equal(await goalBox(), 'Cilj');
    await page.locator(L.resultItems).first().evaluate((el) => { el.dataset.mark = 'kept'; });
    for (const [key, shown] of [['N', 'N'], ['o', 'No'], ['v', 'Nov']]) {
      await page.locator('#goal').press(key);
      assert.equal(await goalBox(), shown);
    }
    await page.locator('#goal').press('Backspace');
    assert.equal(await goalBox(), 'No');
    assert.equal(await page.locator(`${L.resultItems}[data-mark=kept]`).count(), 1);

    // Shown again, the drawing is made from the visible layout.
    await nav.go(page, 3);
    await results.frame(page);
    assertCurvesMeetBoxes(await results.geometry(page));
  });
});
