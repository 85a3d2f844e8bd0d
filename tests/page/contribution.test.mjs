import { test } from 'node:test';
import assert from 'node:assert/strict';
import { usePage } from './harness.mjs';
import { nav, setup, SA, contrib, modelFile } from './ui.mjs';
import { grid, useModel } from './fixtures/models.mjs';

const pages = usePage();

const near = (actual, expected, what) => assert.ok(Math.abs(Number(actual) - expected) < 1e-9, `${what}: ${actual} is not ${expected}`);

const HELP = {
  stacked: 'Naslagane trake pokazuju ukupnu ocenu i doprinos kriterijuma.',
  radar: 'Radar prikazuje stvarne normalizovane vrednosti veza kriterijum → alternativa. Sve ose koriste istu skalu 0–1, pa je ista radijalna udaljenost direktno uporediva između kriterijuma.',
  heatmap: 'Heatmap pokazuje apsolutni ponderisani doprinos.',
  percent: '100% prikaz pokazuje strukturu ukupne ocene svake alternative.',
};

// Weights and normalised links of the example model (criteria Cena, Kvalitet,
// Rok isporuke; suppliers A, B, C), from which every contribution follows.
const W = [0.8 / 2.3, 1 / 2.3, 0.5 / 2.3];
const LOCAL = [[0.6, 0.4, 0.8], [2 / 3, 1, 1 / 3], [18 / 29, 22 / 29, 12 / 29]];
const PART = [0, 1, 2].map((a) => W.map((w, c) => w * LOCAL[c][a]));
const TOT = PART.map((p) => p.reduce((s, v) => s + v, 0));

async function openExample() {
  const page = await pages.open();
  await modelFile.loadDemo(page);
  await nav.go(page, 5);
  return page;
}

// The bar segments of every alternative, in drawing order.
async function bars(page) {
  const rects = await contrib.elements(page, 'svg > rect:not([rx])');
  const rows = {};
  for (const r of rects) (rows[r.attrs.y] ??= []).push(r.attrs);
  return Object.values(rows);
}

test('the example model: table, stacked bars, heatmap and radar', async () => {
  const page = await openExample();
  assert.deepEqual(await contrib.table(page), {
    heading: 'Numerički doprinosi',
    rows: [
      ['Alternativa', 'Cena', 'Kvalitet', 'Rok isporuke', 'Ukupno'],
      ['Dobavljač A', '0,209', '0,290', '0,135', '0,633'],
      ['Dobavljač B', '0,139', '0,435', '0,165', '0,739'],
      ['Dobavljač C', '0,278', '0,145', '0,090', '0,513'],
    ],
  });
  assert.equal(await page.locator(`${SA.contribTable} td.num strong`).count(), 3);

  assert.equal(await page.locator(SA.contribSvg).getAttribute('viewBox'), '0 0 660 228');
  const top = 1.15 * TOT[1];
  const rows = await bars(page);
  assert.equal(rows.length, 3);
  rows.forEach((segs, a) => {
    assert.equal(segs.length, 3);
    let x = 160;
    segs.forEach((s, c) => {
      assert.equal(s.y, String(20 + 50 * a));
      assert.equal(s.height, '34');
      assert.equal(s.fill, ['#534AB7', '#0F6E56', '#993556'][c]);
      near(s.x, x, 'segment start');
      near(s.width, (PART[a][c] / top) * 400, 'segment width');
      x += Number(s.width);
    });
  });
  const names = await contrib.elements(page, 'svg > text[font-weight="600"]');
  assert.deepEqual(names.map((n) => [n.text, n.attrs.x, n.attrs.y]),
    [['Dobavljač A', '148', '37'], ['Dobavljač B', '148', '87'], ['Dobavljač C', '148', '137']]);
  const swatches = await contrib.elements(page, 'svg > rect[rx="3"]');
  assert.deepEqual(swatches.map((s) => [s.attrs.x, s.attrs.y]), [['160', '177'], ['305', '177'], ['450', '177']]);
  const legend = await contrib.elements(page, 'svg > text[font-size="12"]');
  assert.deepEqual(legend.map((l) => [l.text, l.attrs.x, l.attrs.y]),
    [['Cena', '178', '184'], ['Kvalitet', '323', '184'], ['Rok isporuke', '468', '184']]);

  await contrib.choose(page, 'heatmap');
  assert.deepEqual(await contrib.heatAlphas(page), ['0.31', '0.40', '0.23', '0.23', '0.56', '0.26', '0.39', '0.24', '0.18']);
  assert.deepEqual(await page.locator(SA.heatCells).allTextContents(),
    ['0,209', '0,290', '0,135', '0,139', '0,435', '0,165', '0,278', '0,145', '0,090']);
  assert.deepEqual(await page.locator(`${SA.contribChart} .heat-table tr`).evaluateAll((trs) => trs.map((tr) => tr.firstElementChild.innerHTML)),
    ['Alternativa', '<strong>Dobavljač A</strong>', '<strong>Dobavljač B</strong>', '<strong>Dobavljač C</strong>']);

  await contrib.choose(page, 'radar');
  const titles = await page.locator(`${SA.contribChart} circle > title`).allTextContents();
  assert.deepEqual(titles, [
    'Dobavljač A — Cena: 60,0%', 'Dobavljač A — Kvalitet: 66,7%', 'Dobavljač A — Rok isporuke: 62,1%',
    'Dobavljač B — Cena: 40,0%', 'Dobavljač B — Kvalitet: 100,0%', 'Dobavljač B — Rok isporuke: 75,9%',
    'Dobavljač C — Cena: 80,0%', 'Dobavljač C — Kvalitet: 33,3%', 'Dobavljač C — Rok isporuke: 41,4%',
  ]);
  // The table stays under whichever view is shown.
  assert.equal((await contrib.table(page)).rows.length, 4);
});

test('the 100 % structure fills every bar with a positive total', async () => {
  const page = await openExample();
  await contrib.choose(page, 'percent');
  (await bars(page)).forEach((segs, a) => {
    segs.forEach((s, c) => near(s.width, (PART[a][c] / TOT[a]) * 400, 'share width'));
    const last = segs.at(-1);
    assert.ok(Math.abs(Number(last.x) + Number(last.width) - 560) < 1e-9, 'bar ends at 560');
  });
});

test('the view switch: help text, marked button and chart of each view', async () => {
  const cases = [
    { view: 'radar', chart: 'svg[role="img"]' },
    { view: 'heatmap', chart: '.heat-wrap > table.heat-table' },
    { view: 'percent', chart: 'svg' },
    { view: 'stacked', chart: 'svg' },
  ];
  const page = await openExample();
  assert.deepEqual(await contrib.marked(page), ['stacked']);
  assert.equal(await contrib.help(page), HELP.stacked);
  for (const c of cases) {
    await contrib.choose(page, c.view);
    assert.deepEqual(await contrib.marked(page), [c.view], c.view);
    assert.equal(await contrib.help(page), HELP[c.view], c.view);
    assert.equal(await page.locator(`${SA.contribChart} > ${c.chart}`).count(), 1, c.view);
  }
});

test('radar geometry: rings, axis labels and points', async (t) => {
  const cases = [
    { n: 3, anchors: ['middle', 'start', 'end'] },
    { n: 4, anchors: ['middle', 'start', 'middle', 'end'] },
    { n: 6, anchors: ['middle', 'start', 'start', 'middle', 'end', 'end'] },
  ];
  for (const c of cases) {
    await t.test(`${c.n} criteria`, async () => {
      const page = await pages.open();
      const crits = Array.from({ length: c.n }, (_, i) => `K${i + 1}`);
      await useModel(page, grid({ crits, alts: ['A', 'B'], goalLinks: crits.map(() => 5), links: crits.map((_, i) => [i, 10]) }));
      await nav.go(page, 5);
      await contrib.choose(page, 'radar');
      const svg = page.locator(SA.contribSvg);
      assert.deepEqual(await svg.evaluate((s) => [s.getAttribute('viewBox'), s.getAttribute('aria-label')]),
        ['0 0 660 445', 'Radar dijagram sa zajedničkom skalom 0 do 1']);
      const rings = await contrib.elements(page, 'svg > text[font-size="10"]');
      assert.deepEqual(rings.map((r) => [r.text, r.attrs.x, r.attrs.y]),
        [['25%', '307.0', '176.8'], ['50%', '307.0', '140.5'], ['75%', '307.0', '104.3'], ['100%', '307.0', '68.0']]);
      const labels = await contrib.elements(page, 'svg > text[font-size="12"]');
      assert.deepEqual(labels.map((l) => l.text), crits);
      assert.deepEqual(labels.map((l) => l.attrs['text-anchor']), c.anchors);
      assert.deepEqual([labels[0].attrs.x, labels[0].attrs.y], ['300.0', '35.0']);
      // B sits on the outer ring on every axis; A's point on axis i lies at i / 10 of the radius.
      const points = await contrib.elements(page, 'svg > circle');
      assert.equal(points.length, 2 * c.n);
      for (let i = 0; i < c.n; i++) {
        const angle = -Math.PI / 2 + (i * 2 * Math.PI) / c.n;
        const r = 145 * (i / 10);
        assert.deepEqual([points[i].attrs.cx, points[i].attrs.cy],
          [(300 + r * Math.cos(angle)).toFixed(1), (210 + r * Math.sin(angle)).toFixed(1)]);
        assert.deepEqual([points[c.n + i].attrs.cx, points[c.n + i].attrs.cy],
          [(300 + 145 * Math.cos(angle)).toFixed(1), (210 + 145 * Math.sin(angle)).toFixed(1)]);
      }
      assert.equal((await contrib.elements(page, 'svg > text[font-size="11.5"]'))[0].text,
        'Sve ose koriste zajedničku skalu 0–1 (0–100%). Prikazane su stvarne normalizovane vrednosti veza.');
    });
  }
});

test('one criterion and two alternatives: the radar explains itself, the rest is drawn', async () => {
  const page = await pages.open();
  await useModel(page, grid({ crits: ['K1'], alts: ['A', 'B'], goalLinks: [5], links: [[3, 8]] }));
  await nav.go(page, 5);
  for (const view of ['stacked', 'heatmap', 'percent']) {
    await contrib.choose(page, view);
    assert.equal(await page.locator(`${SA.contribChart} svg, ${SA.contribChart} .heat-table`).count(), 1, view);
  }
  await contrib.choose(page, 'radar');
  assert.equal(await contrib.help(page), HELP.radar);
  assert.deepEqual(await contrib.emptyText(page), ['Radar je najkorisniji sa najmanje tri kriterijuma.']);
  assert.deepEqual((await contrib.table(page)).rows, [['Alternativa', 'K1', 'Ukupno'], ['A', '0,300', '0,300'], ['B', '0,800', '0,800']]);
});

test('every contribution 0', async () => {
  const page = await pages.open();
  await useModel(page, grid({ crits: ['K1', 'K2'], alts: ['A', 'B', 'C'], goalLinks: [4, 6], links: [[0, 0, 0], [0, 0, 0]] }));
  await nav.go(page, 5);
  for (const view of ['stacked', 'percent']) {
    await contrib.choose(page, view);
    const widths = (await bars(page)).flat().map((s) => s.width);
    assert.deepEqual(widths, Array(6).fill('0'), view);
  }
  await contrib.choose(page, 'heatmap');
  assert.deepEqual(await contrib.heatAlphas(page), Array(6).fill('0.08'));
  assert.deepEqual(await page.locator(SA.heatCells).allTextContents(), Array(6).fill('0,000'));
  assert.deepEqual((await contrib.table(page)).rows.slice(1).map((r) => r.slice(1)), Array(3).fill(['0,000', '0,000', '0,000']));
});

test('without criteria or with one alternative: the empty line only', async () => {
  const page = await pages.open();
  await nav.go(page, 5);
  await contrib.choose(page, 'heatmap');
  assert.deepEqual(await contrib.emptyText(page), ['Potrebni su kriterijumi i najmanje dve alternative.']);
  assert.equal(await contrib.help(page), '');
  assert.equal(await page.locator(SA.contribTable).innerHTML(), '');
  await useModel(page, grid({ crits: ['K1', 'K2'], alts: ['A'], goalLinks: [4, 6], links: [[1], [2]] }));
  assert.deepEqual(await contrib.emptyText(page), ['Potrebni su kriterijumi i najmanje dve alternative.']);
  assert.equal(await contrib.help(page), '');
});

test('the chosen view survives edits and loads', async () => {
  const page = await openExample();
  await contrib.choose(page, 'radar');
  const steps = [
    ['add a criterion', async () => { await nav.go(page, 0); await setup.addCrit(page, 'Garancija'); }],
    ['rename an alternative', () => setup.rename(page, 'alt', 0, 'Dobavljač X')],
    ['delete a criterion', () => setup.remove(page, 'crit', 3)],
    ['load the example', () => modelFile.loadDemo(page)],
    ['open a model file', async () => {
      await nav.go(page, 0);
      const saved = await modelFile.save(page);
      assert.equal((await modelFile.open(page, saved.text)).outcome, 'adopted');
    }],
  ];
  for (const [what, step] of steps) {
    await step();
    assert.deepEqual(await contrib.marked(page), ['radar'], what);
    assert.equal(await contrib.help(page), HELP.radar, what);
    assert.equal(await page.locator(`${SA.contribChart} > svg[role="img"]`).count(), 1, what);
  }
});

test('eleven criteria and alternatives: the palette starts again', async () => {
  const names = Array.from({ length: 11 }, (_, i) => `N${i + 1}`);
  const page = await pages.open();
  await useModel(page, grid({ crits: names, alts: names, goalLinks: names.map(() => 5), links: names.map(() => names.map(() => 5)) }));
  await nav.go(page, 5);
  const firstBar = (await bars(page))[0];
  assert.equal(firstBar[10].fill, '#534AB7');
  const swatches = await contrib.elements(page, 'svg > rect[rx="3"]');
  const ly = 20 + 50 * 11 + 14;
  assert.deepEqual(swatches.map((s) => [s.attrs.x, s.attrs.y, s.attrs.fill]),
    names.map((_, k) => [String(160 + 145 * (k % 3)), String(ly + 20 * Math.floor(k / 3) - 7), ['#534AB7', '#0F6E56', '#993556', '#993C1D', '#7F77DD', '#1D9E75', '#D4537E', '#D85A30', '#B4B2A9', '#26215C'][k % 10]]));
  await contrib.choose(page, 'radar');
  const shapes = await contrib.elements(page, 'svg > polygon[fill-opacity]');
  assert.equal(shapes[10].attrs.stroke, '#534AB7');
  assert.equal(shapes[1].attrs.stroke, '#0F6E56');
});

test('names holding markup stay text in every analysis view', async () => {
  const evil = `<img src=x onerror="window.__pwned=1">&"'`;
  const page = await pages.open();
  await useModel(page, grid({ crits: [evil, 'K2', 'K3'], alts: [evil, 'B'], goalLinks: [5, 5, 5], links: [[10, 0], [0, 10], [0, 10]] }));
  await nav.go(page, 5);
  for (const view of ['stacked', 'radar', 'heatmap', 'percent']) {
    await contrib.choose(page, view);
    const texts = await page.locator(SA.contribChart).evaluate((box) =>
      [...box.querySelectorAll('text, th, td strong, title')].map((e) => e.textContent));
    assert.ok(texts.includes(evil), `${view} shows the name`);
    if (view === 'radar') assert.ok(texts.includes(`${evil} — ${evil}: 100,0%`), 'point title');
  }
  assert.equal((await contrib.table(page)).rows[0][1], evil);
  await nav.go(page, 4);
  assert.ok((await page.locator(`${SA.sensSvg} text`).allTextContents()).includes(evil));
  assert.match(await page.locator(SA.sensNote).textContent(), /tada vodi .*onerror/);
  assert.equal(await page.locator('img').count(), 0);
  assert.equal(await page.evaluate(() => window.__pwned), undefined);
});
