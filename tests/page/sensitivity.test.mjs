import { test } from 'node:test';
import assert from 'node:assert/strict';
import { usePage } from './harness.mjs';
import { nav, setup, SA, sens, modelFile } from './ui.mjs';
import { grid, useModel } from './fixtures/models.mjs';

const pages = usePage();

const markerOf = (drawing) => drawing.find((e) => e.attrs.stroke === '#C0392B');

const near = (actual, expected, what) => assert.ok(Math.abs(Number(actual) - expected) < 1e-6, `${what}: ${actual} is not ${expected}`);

// Normalised links of the example model, per criterion, for suppliers A, B and C.
const EXAMPLE_LINKS = { c1: [0.6, 0.4, 0.8], c2: [2 / 3, 1, 1 / 3], c3: [18 / 29, 22 / 29, 12 / 29] };
const EXAMPLE_WEIGHTS = { c1: 0.8 / 2.3, c2: 1 / 2.3, c3: 0.5 / 2.3 };

async function openExample() {
  const page = await pages.open();
  await modelFile.loadDemo(page);
  await nav.go(page, 4);
  return page;
}

test('the example model swept criterion by criterion', async (t) => {
  const cases = [
    { crit: 'c1', now: 'trenutna težina: 0,348', top: 1.1, labels: ['0,00', '0,22', '0,44', '0,66', '0,88', '1,10'],
      note: 'Poredak se prvi put menja oko težine 0,57; tada vodi Dobavljač A.' },
    { crit: 'c2', now: 'trenutna težina: 0,435', top: 1.1, labels: ['0,00', '0,22', '0,44', '0,66', '0,88', '1,10'],
      note: 'Poredak se prvi put menja oko težine 0,01; tada vodi Dobavljač C.' },
    { crit: 'c3', now: 'trenutna težina: 0,217', top: 0.9, labels: ['0,00', '0,18', '0,36', '0,54', '0,72', '0,90'],
      note: 'Pobednik se ne menja u analiziranom opsegu.' },
  ];
  for (const c of cases) {
    await t.test(c.crit, async () => {
      const page = await openExample();
      await sens.choose(page, c.crit);
      assert.equal(await sens.now(page), c.now);
      assert.equal(await sens.note(page), c.note);
      const d = await sens.drawing(page);
      assert.deepEqual(d.map((e) => e.tag), [
        ...Array(6).fill(['line', 'text']).flat(), 'line', 'line',
        'polyline', 'polyline', 'polyline', 'line', ...Array(3).fill(['line', 'text']).flat(),
      ]);
      // Grid lines, each followed by its label, from the value 0 at y 290 to top at y 40.
      for (let t5 = 0; t5 <= 5; t5++) {
        const [line, label] = [d[2 * t5], d[2 * t5 + 1]];
        near(line.attrs.y1, 290 - 50 * t5, 'grid line');
        assert.equal(line.attrs.y2, line.attrs.y1);
        assert.deepEqual([line.attrs.x1, line.attrs.x2, line.attrs.stroke], ['70', '560', '#E8E9EE']);
        assert.equal(label.text, c.labels[t5]);
        assert.equal(label.attrs.y, line.attrs.y1);
      }
      // Each curve ends, at weight 1, on the criterion's own normalised link.
      d.slice(14, 17).forEach((poly, a) => {
        const pts = poly.attrs.points.split(' ').map((p) => p.split(',').map(Number));
        assert.equal(pts.length, 51);
        near(pts[0][0], 70, 'first point');
        near(pts[50][0], 560, 'last point');
        near(pts[50][1], 290 - (250 * EXAMPLE_LINKS[c.crit][a]) / c.top, `curve ${a} at weight 1`);
      });
      const marker = markerOf(d);
      near(marker.attrs.x1, 70 + 490 * EXAMPLE_WEIGHTS[c.crit], 'marker');
      assert.deepEqual([marker.attrs.x2, marker.attrs.y1, marker.attrs.y2, marker.attrs.stroke, marker.attrs['stroke-width']],
        [marker.attrs.x1, '40', '290', '#C0392B', '2.6']);
    });
  }
});

test('the drawing carries the fixed presentation of labels, curves and legend', async () => {
  const page = await openExample();
  await sens.choose(page, 'c1');
  const d = await sens.drawing(page);
  assert.deepEqual(d[1].attrs, { x: '60', y: '290', 'text-anchor': 'end', 'dominant-baseline': 'central', 'font-size': '12', fill: '#5A6072' });
  assert.deepEqual(d[12].attrs, { x1: '70', y1: '290', x2: '560', y2: '290', stroke: '#8A8F9C' });
  assert.deepEqual(d[13].attrs, { x1: '70', y1: '290', x2: '70', y2: '40', stroke: '#8A8F9C' });
  assert.deepEqual(d.slice(14, 17).map((p) => [p.attrs.fill, p.attrs.stroke, p.attrs['stroke-width']]),
    [['none', '#534AB7', '2'], ['none', '#0F6E56', '2'], ['none', '#993556', '2']]);
  assert.deepEqual(d[18].attrs, { x1: '578', y1: '58', x2: '602', y2: '58', stroke: '#534AB7', 'stroke-width': '3' });
  assert.deepEqual(d[19], { tag: 'text', text: 'Dobavljač A',
    attrs: { x: '608', y: '58', 'text-anchor': 'start', 'dominant-baseline': 'central', 'font-size': '12.5', fill: '#1F2430' } });
  assert.equal(await page.locator(SA.sensSvg).getAttribute('viewBox'), '0 0 660 340');
  assert.equal(await page.locator(SA.sensSvg).getAttribute('width'), '100%');
  assert.equal(await sens.noteHTML(page), '<p>Poredak se prvi put menja oko težine <strong>0,57</strong>; tada vodi <strong>Dobavljač A</strong>.</p>');
});

test('a criterion that carries the whole weight: the others share the rest equally', async () => {
  const page = await pages.open();
  await useModel(page, grid({ crits: ['K1', 'K2', 'K3'], alts: ['A', 'B'], goalLinks: [10, 0, 0], links: [[0, 10], [10, 0], [0, 0]] }));
  await nav.go(page, 4);
  assert.equal(await sens.now(page), 'trenutna težina: 1,000');
  const d = await sens.drawing(page);
  assert.equal(markerOf(d).attrs.x1, '560');
  // At weight 0, K2 and K3 weigh 0.5 each: A totals 0.5, B nothing; B reaches 1 at weight 1, so top is 1.1.
  const a = d[14].attrs.points.split(' ');
  assert.equal(a.length, 51);
  near(a[0].split(',')[1], 290 - (250 * 0.5) / 1.1, 'A at weight 0');
  assert.equal(a[50], '560,290');
  assert.equal(await sens.note(page), 'Poredak se prvi put menja oko težine 0,01; tada vodi A.');
});

test('all totals 0 on the whole sweep', async () => {
  const page = await pages.open();
  await useModel(page, grid({ crits: ['K1', 'K2'], alts: ['A', 'B'], goalLinks: [5, 5], links: [[0, 0], [0, 0]] }));
  assert.equal(await sens.now(page), 'trenutna težina: 0,500');
  const d = await sens.drawing(page);
  assert.deepEqual(d.filter((e, i) => i < 12 && e.tag === 'text').map((e) => e.text), ['0,00', '0,02', '0,04', '0,06', '0,08', '0,10']);
  for (const poly of d.filter((e) => e.tag === 'polyline')) {
    assert.ok(poly.attrs.points.split(' ').every((p) => p.split(',')[1] === '290'), 'curve on the horizontal axis');
  }
  assert.equal(await sens.note(page), 'Pobednik se ne menja u analiziranom opsegu.');
});

test('every goal link at 0 gives equal weights', async () => {
  const page = await pages.open();
  await useModel(page, grid({ crits: ['K1', 'K2', 'K3', 'K4'], alts: ['A', 'B'], goalLinks: [0, 0, 0, 0], links: [[1, 2], [3, 4], [5, 6], [7, 8]] }));
  assert.equal(await sens.now(page), 'trenutna težina: 0,250');
});

test('the leader-change note', async (t) => {
  // Sweeping K1, whose goal link weighs 0.5.
  const cases = [
    { name: 'a tie at the current weight goes to the one entered first', alts: ['A', 'B'], links: [[10, 0], [0, 10]],
      note: 'Poredak se prvi put menja oko težine 0,01; tada vodi B.' },
    { name: 'equal totals at every weight: the first leads throughout', alts: ['A', 'B'], links: [[4, 4], [7, 7]],
      note: 'Pobednik se ne menja u analiziranom opsegu.' },
    { name: 'a change of order below the leader is not reported', alts: ['A', 'B', 'C'], links: [[10, 10, 0], [10, 0, 10]],
      note: 'Pobednik se ne menja u analiziranom opsegu.' },
    { name: 'a change above the current weight', alts: ['A', 'B'], links: [[5, 10], [5, 0]],
      note: 'Poredak se prvi put menja oko težine 0,51; tada vodi B.' },
  ];
  for (const c of cases) {
    await t.test(c.name, async () => {
      const page = await pages.open();
      await useModel(page, grid({ crits: ['K1', 'K2'], alts: c.alts, goalLinks: [5, 5], links: c.links }));
      assert.equal(await sens.note(page), c.note);
    });
  }
});

test('fewer than two criteria or alternatives: the empty line, and the reading stays', async () => {
  const page = await pages.open();
  assert.deepEqual(await sens.emptyText(page), ['Potrebna su najmanje dva kriterijuma i dve alternative.']);
  assert.equal(await sens.now(page), '');
  assert.equal(await sens.note(page), '');

  await modelFile.loadDemo(page);
  assert.equal(await sens.now(page), 'trenutna težina: 0,348');
  await nav.go(page, 0);
  await setup.remove(page, 'crit', 0);
  // Kvalitet and Rok isporuke remain: 1 / 1.5.
  assert.equal(await sens.now(page), 'trenutna težina: 0,667');
  await setup.remove(page, 'crit', 0);
  assert.deepEqual(await sens.emptyText(page), ['Potrebna su najmanje dva kriterijuma i dve alternative.']);
  assert.equal(await sens.note(page), '');
  assert.equal(await sens.now(page), 'trenutna težina: 0,667');

  await modelFile.loadDemo(page);
  await nav.go(page, 0);
  await setup.remove(page, 'alt', 0);
  await setup.remove(page, 'alt', 0);
  assert.deepEqual(await sens.emptyText(page), ['Potrebna su najmanje dva kriterijuma i dve alternative.']);
  // The selector kept Rok isporuke, the one criterion left before the example came back.
  assert.equal(await sens.now(page), 'trenutna težina: 0,217');
});

test('deleting the chosen criterion sweeps the first', async () => {
  const page = await openExample();
  await sens.choose(page, 'c3');
  assert.equal(await sens.now(page), 'trenutna težina: 0,217');
  await nav.go(page, 0);
  await setup.remove(page, 'crit', 2);
  // Cena and Kvalitet remain: 0.8 / 1.8.
  assert.equal(await sens.now(page), 'trenutna težina: 0,444');
});

test('sixteen alternatives: colours repeat after ten and the legend keeps its spacing', async () => {
  const alts = Array.from({ length: 16 }, (_, i) => `A${i + 1}`);
  const page = await pages.open();
  await useModel(page, grid({ crits: ['K1', 'K2'], alts, goalLinks: [5, 5], links: [alts.map((_, i) => i % 11), alts.map(() => 5)] }));
  const d = await sens.drawing(page);
  const curves = d.filter((e) => e.tag === 'polyline');
  assert.equal(curves.length, 16);
  assert.equal(curves[10].attrs.stroke, curves[0].attrs.stroke);
  assert.equal(curves[11].attrs.stroke, '#0F6E56');
  const legend = d.slice(d.indexOf(markerOf(d)) + 1);
  assert.deepEqual(legend.filter((e) => e.tag === 'line').map((e) => e.attrs.y1), alts.map((_, i) => String(58 + 20 * i)));
  assert.deepEqual(legend.filter((e) => e.tag === 'text').map((e) => e.text), alts);
});

test('a total that is not a number leaves its curve empty and never leads', async () => {
  const page = await pages.open();
  const m = grid({ crits: ['K1', 'K2'], alts: ['A', 'B', 'C'], goalLinks: [5, 5], links: [[0, 10, 0], [5, 0, 10]] });
  // Equal ends too large to widen: this link normalises to not a number, and so does A's total.
  m.edges['c1>a1'] = { scale: { type: 'numeric', min: 2 ** 60, max: 2 ** 60, step: 1, grades: ['x', 'y'] }, value: 1, direction: 'benefit' };
  await useModel(page, m);
  const d = await sens.drawing(page);
  const [a, b, c] = d.filter((e) => e.tag === 'polyline');
  assert.equal(a.attrs.points, '');
  assert.equal(b.attrs.points.split(' ').length, 51);
  assert.equal(c.attrs.points.split(' ').length, 51);
  assert.equal(await sens.now(page), 'trenutna težina: 0,500');
  // B and C tie at the current weight, so B leads; C takes over at once below it.
  assert.equal(await sens.note(page), 'Poredak se prvi put menja oko težine 0,01; tada vodi C.');

  // A goal link of that kind leaves every weight unknown: no marker can be placed.
  m.edges['g>c2'] = m.edges['c1>a1'];
  await useModel(page, m);
  assert.equal(await sens.now(page), 'trenutna težina: –');
  assert.equal(markerOf(await sens.drawing(page)), undefined);
});
