import { test } from 'node:test';
import assert from 'node:assert/strict';
import { usePage } from './harness.mjs';
import { S, L, nav, setup, selectors, card, links } from './ui.mjs';
import { setModel, supplierModel } from './models.mjs';

const pages = usePage();

const WEIGHT_HEAD = [
  ['TH', 'Kriterijum', '', ''],
  ['TH', 'Težina', 'num', ''],
  ['TH', '\u00a0', '', '38%'],
];

test('empty states: no criterion, then criteria without an alternative', async () => {
  const page = await pages.open();
  await nav.go(page, 1);
  assert.deepEqual(await links.emptyText(page, 'goal'), ['Dodajte kriterijume u Postavci.']);
  assert.equal(await page.locator(L.weightSummary).innerHTML(), '');
  await nav.go(page, 2);
  assert.deepEqual(await links.emptyText(page, 'alts'), ['Dodajte kriterijume i alternative.']);

  await nav.go(page, 0);
  await setup.addCrit(page, 'Cena');
  await nav.go(page, 1);
  assert.equal(await links.cardCount(page, 'goal'), 1);
  assert.deepEqual(await links.emptyText(page, 'goal'), []);
  const w = await links.weights(page);
  assert.equal(w.heading, 'Težine kriterijuma nakon normalizacije');
  assert.deepEqual(w.head, WEIGHT_HEAD);
  // A single criterion carries the whole weight and fills its bar.
  assert.deepEqual(w.rows, [['Cena', '100,0%', '100%', 1]]);
  await nav.go(page, 2);
  assert.deepEqual(await links.emptyText(page, 'alts'), ['Dodajte kriterijume i alternative.']);

  // Deleting the last criterion empties the goal screen and its table again.
  await nav.go(page, 0);
  await setup.remove(page, 'crit', 0);
  assert.deepEqual(await links.emptyText(page, 'goal'), ['Dodajte kriterijume u Postavci.']);
  assert.equal(await page.locator(L.weightSummary).innerHTML(), '');
});

test('goal link paths read "Cilj → …" until a goal is typed, then the goal once the cards are rebuilt', async () => {
  const page = await pages.open();
  await setup.addCrit(page, 'Cena');
  await setup.addCrit(page, 'Kvalitet');
  await setup.addAlt(page, 'A');
  await nav.go(page, 1);
  assert.deepEqual(await links.titles(page, 'goal'), ['Cena', 'Kvalitet']);
  assert.deepEqual(await links.paths(page, 'goal'), ['Cilj → Cena', 'Cilj → Kvalitet']);

  await nav.go(page, 0);
  await setup.typeGoal(page, ' Nabavka ');
  // Typing rebuilds only the drawing; the hidden cards still show the former path.
  assert.deepEqual(await links.paths(page, 'goal'), ['Cilj → Cena', 'Cilj → Kvalitet']);
  await nav.go(page, 1);
  assert.deepEqual(await links.paths(page, 'goal'), [' Nabavka  → Cena', ' Nabavka  → Kvalitet']);

  await nav.go(page, 2);
  assert.deepEqual(await links.titles(page, 'alts'), ['A']);
  assert.deepEqual(await links.paths(page, 'alts'), ['Cena → A']);
});

test('the weight table of the example model, and equal weights when every goal link is 0', async () => {
  const page = await pages.open();
  await setModel(page, supplierModel());
  await page.evaluate(() => refresh());
  await nav.go(page, 1);
  assert.deepEqual((await links.weights(page)).rows, [
    ['Cena', '34,8%', '34.8%', 0.348],
    ['Kvalitet', '43,5%', '43.5%', 0.435],
    ['Rok isporuke', '21,7%', '21.7%', 0.217],
  ]);
  assert.deepEqual(await links.titles(page, 'goal'), ['Cena', 'Kvalitet', 'Rok isporuke']);
  assert.deepEqual(await links.paths(page, 'goal'), ['Izbor dobavljača → Cena', 'Izbor dobavljača → Kvalitet', 'Izbor dobavljača → Rok isporuke']);

  // Every goal link to the start of its scale, through the cards.
  await card(page, 'goal', 0).setValue('0');
  await card(page, 'goal', 1).chooseGrade('Nisko');
  await card(page, 'goal', 2).setValue('1');
  assert.deepEqual((await links.weights(page)).rows.map((r) => r.slice(1, 3)), [['33,3%', '33.3%'], ['33,3%', '33.3%'], ['33,3%', '33.3%']]);
});

test('a weight that is not a number shows 0,0% with an empty bar', async () => {
  const page = await pages.open();
  const huge = 2 ** 53;
  await page.evaluate((h) => {
    M.crits = [{ id: 'c1', name: 'Cena' }, { id: 'c2', name: 'Kvalitet' }];
    M.edges['g>c1'] = { scale: { type: 'numeric', min: h, max: h, step: 1, grades: ['a', 'b'] }, value: h, direction: 'benefit' };
    refresh();
  }, huge);
  await nav.go(page, 1);
  const rows = (await links.weights(page)).rows;
  assert.deepEqual(rows.map((r) => r.slice(0, 3)), [['Cena', '0,0%', '0%'], ['Kvalitet', '0,0%', '0%']]);
  assert.deepEqual(rows.map((r) => r[3]), [0, 0]);
});

test('a value change updates the weights at once and leaves the card being edited in place', async () => {
  const page = await pages.open();
  await setup.addCrit(page, 'Cena');
  await setup.addCrit(page, 'Kvalitet');
  await nav.go(page, 1);
  await page.locator(L.goalEdges).evaluate((el) => { for (const c of el.children) c.dataset.mark = 'kept'; });
  await card(page, 'goal', 1).setValue('0');
  assert.deepEqual((await links.weights(page)).rows.map((r) => r.slice(0, 3)), [['Cena', '100,0%', '100%'], ['Kvalitet', '0,0%', '0%']]);
  assert.equal(await page.locator(`${L.cards('goal')}[data-mark=kept]`).count(), 2);
  // Any other edit rebuilds every card.
  await card(page, 'goal', 0).setDirection('cost');
  assert.equal(await page.locator(`${L.cards('goal')}[data-mark=kept]`).count(), 0);
});

test('the criterion chooser lists its links and falls back to the first criterion when its own is deleted', async () => {
  const page = await pages.open();
  for (const c of ['Cena', 'Kvalitet', 'Rok']) await setup.addCrit(page, c);
  for (const a of ['A', 'B']) await setup.addAlt(page, a);
  await nav.go(page, 2);
  assert.equal(await page.locator(S.critSel).inputValue(), 'c1');
  assert.deepEqual(await links.paths(page, 'alts'), ['Cena → A', 'Cena → B']);

  await links.chooseCriterion(page, 'c3');
  assert.deepEqual(await links.paths(page, 'alts'), ['Rok → A', 'Rok → B']);
  // The choice is kept through a full refresh and a change of another criterion's link.
  await card(page, 'alts', 0).setValue('9');
  assert.equal(await page.evaluate(() => M.edges['c3>a4'].value), 9);
  await nav.go(page, 0);
  await setup.addAlt(page, 'C');
  await nav.go(page, 2);
  assert.deepEqual(await links.paths(page, 'alts'), ['Rok → A', 'Rok → B', 'Rok → C']);

  await nav.go(page, 0);
  await setup.remove(page, 'crit', 2);
  await nav.go(page, 2);
  assert.equal(await page.locator(S.critSel).inputValue(), 'c1');
  assert.deepEqual(await links.paths(page, 'alts'), ['Cena → A', 'Cena → B', 'Cena → C']);
});

test('a chooser value naming no criterion shows the first one and is set to it', async () => {
  const page = await pages.open();
  await page.evaluate(() => {
    M.crits = [{ id: 7, name: 'Broj' }, { id: 'c8', name: 'Tekst' }];
    M.alts = [{ id: 'a9', name: 'A' }];
    refresh();
  });
  // A criterion whose id was read from a file as a number can still be chosen.
  await nav.go(page, 2);
  assert.deepEqual(await selectors.read(page, S.critSel), { options: [['7', 'Broj'], ['c8', 'Tekst']], value: '7' });
  assert.deepEqual(await links.paths(page, 'alts'), ['Broj → A']);
  await links.chooseCriterion(page, 'c8');
  await links.chooseCriterion(page, '7');
  assert.deepEqual(await links.paths(page, 'alts'), ['Broj → A']);

  await selectors.set(page, S.critSel, 'nothing');
  await page.evaluate(() => renderAlternativeEdges());
  assert.equal(await page.locator(S.critSel).inputValue(), '7');
  assert.deepEqual(await links.paths(page, 'alts'), ['Broj → A']);
});
