import { test } from 'node:test';
import assert from 'node:assert/strict';
import { usePage } from './harness.mjs';
import { S, L, nav, card, links, results, selectors } from './ui.mjs';
import { setModel } from './models.mjs';

const pages = usePage();

const HOSTILE = '"><img src=x onerror="window.__pwned=1">';
const QUOTED = "O'Brien \\ & <Co> \"d.o.o.\"";
const GOAL = '<img src=x onerror=window.__pwned=2> & "Cilj"';
const GRADES = ['</option><img src=x onerror=window.__pwned=3>', "'\\\"", '&amp;'];
// Ids that a model file may carry: quotes, backslashes, "&", ">" and markup.
const C1 = 'c\'1"\\&>';
const C2 = '</script><img src=x onerror=window.__pwned=4>';
const A1 = "a'2\\";
const A2 = 'a"3<b>';

const num = (min, max, value, direction = 'benefit') => ({ scale: { type: 'numeric', min, max, step: 1, grades: ['Loše', 'Dobro'] }, value, direction });
const verbal = (value) => ({ scale: { type: 'verbal', min: 0, max: 10, step: 1, grades: GRADES.slice() }, value, direction: 'benefit' });

function hostileModel() {
  return {
    goal: GOAL,
    crits: [{ id: C1, name: HOSTILE }, { id: C2, name: QUOTED }],
    alts: [{ id: A1, name: QUOTED }, { id: A2, name: HOSTILE }],
    edges: {
      [`g>${C1}`]: verbal(2),
      [`g>${C2}`]: { scale: { type: 'numeric', min: '<b>0</b>', max: 10, step: 1, grades: ['x', 'y'] }, value: 2, direction: 'benefit' },
      [`${C1}>${A1}`]: num(0, 10, 10),
      [`${C1}>${A2}`]: num(0, 10, 0),
      [`${C2}>${A1}`]: num(0, 10, 5),
      [`${C2}>${A2}`]: verbal(1),
    },
  };
}

const edge = (page, k) => page.evaluate((key) => M.edges[key], k);

// Gives a stray image a frame to fail loading and fire its handler, then checks that none exists.
async function assertNothingRan(page) {
  await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => setTimeout(r, 50))));
  assert.equal(await page.locator('img, b, script:not(body > script)').count(), 0);
  assert.equal(await page.evaluate(() => window.__pwned), undefined);
}

async function openHostile() {
  const page = await pages.open();
  await setModel(page, hostileModel());
  await page.evaluate(() => refresh());
  return page;
}

test('hostile names, goal, grade labels and ids show literally on every link and result view', async () => {
  const page = await openHostile();
  await nav.go(page, 1);
  assert.deepEqual(await links.titles(page, 'goal'), [HOSTILE, QUOTED]);
  assert.deepEqual(await links.paths(page, 'goal'), [`${GOAL} → ${HOSTILE}`, `${GOAL} → ${QUOTED}`]);
  const first = card(page, 'goal', 0);
  assert.deepEqual(await first.grades(), GRADES);
  assert.deepEqual(await first.valueSelect.evaluate((s) => [...s.options].map((o) => o.textContent)), GRADES);
  assert.equal(await first.chosenGrade(), GRADES[2]);
  // A start stored as a text holding markup is no number: the field stays empty and adds no element.
  assert.deepEqual(await card(page, 'goal', 1).scaleFieldValues(), ['', '10', '1']);
  assert.deepEqual((await links.weights(page)).rows.map((r) => r[0]), [HOSTILE, QUOTED]);

  await nav.go(page, 2);
  assert.deepEqual(await selectors.read(page, S.critSel), { options: [[C1, HOSTILE], [C2, QUOTED]], value: C1 });
  assert.deepEqual(await links.paths(page, 'alts'), [`${HOSTILE} → ${QUOTED}`, `${HOSTILE} → ${HOSTILE}`]);
  await links.chooseCriterion(page, C2);
  assert.deepEqual(await links.paths(page, 'alts'), [`${QUOTED} → ${QUOTED}`, `${QUOTED} → ${HOSTILE}`]);
  assert.deepEqual(await card(page, 'alts', 1).grades(), GRADES);

  await nav.go(page, 3);
  await results.frame(page);
  assert.deepEqual((await results.cards(page)).map((c) => c[1]), [QUOTED, HOSTILE]);
  assert.deepEqual((await results.nodes(page)).map((n) => n.slice(0, 3)), [
    ['goal', null, GOAL], ['crit', C1, HOSTILE], ['crit', C2, QUOTED], ['alt', A1, QUOTED], ['alt', A2, HOSTILE],
  ]);
  // The drawing finds every link again through the ids it reads back from the boxes.
  assert.deepEqual((await results.geometry(page)).paths.map((p) => p.width), ['4.00', '1.60', '4.00', '1.00', '2.50', '2.50']);
  await assertNothingRan(page);
});

test('every handler of a card with hostile keys reaches its own link', async () => {
  const page = await openHostile();
  const g1 = `g>${C1}`;
  const g2 = `g>${C2}`;
  await nav.go(page, 1);
  await card(page, 'goal', 0).renameGrade(0, 'Nisko');
  assert.deepEqual((await edge(page, g1)).scale.grades, ['Nisko', ...GRADES.slice(1)]);
  await card(page, 'goal', 0).moveGrade(0, 1);
  assert.deepEqual((await edge(page, g1)).scale.grades, [GRADES[1], 'Nisko', GRADES[2]]);
  await card(page, 'goal', 0).addGrade();
  await card(page, 'goal', 0).delGrade(3);
  assert.equal((await edge(page, g1)).scale.grades.length, 3);
  await card(page, 'goal', 0).chooseGrade('Nisko');
  assert.equal((await edge(page, g1)).value, 1);

  const second = card(page, 'goal', 1);
  await second.setScale('min', '2');
  await second.setValue('7');
  await second.setDirection('cost');
  assert.deepEqual(await edge(page, g2), {
    scale: { type: 'numeric', min: 2, max: 10, step: 1, grades: ['x', 'y'] }, value: 7, direction: 'cost',
  });
  await second.tab('Verbalna');
  assert.equal((await edge(page, g2)).scale.type, 'verbal');
  await second.copy();
  assert.deepEqual((await edge(page, g1)).scale.grades, ['x', 'y']);
  assert.equal((await edge(page, g1)).direction, 'cost');

  // On the alternative links screen the copy carries the hostile criterion id.
  await nav.go(page, 2);
  await links.chooseCriterion(page, C2);
  await card(page, 'alts', 0).setDirection('cost');
  await card(page, 'alts', 0).copy();
  const m = await page.evaluate(() => M.edges);
  assert.deepEqual(m[`${C2}>${A2}`], num(0, 10, 5, 'cost'));
  assert.deepEqual(m[`${C1}>${A1}`], num(0, 10, 10));
  assert.deepEqual(m[`${C1}>${A2}`], num(0, 10, 0));
  // No link was made under a mangled key.
  assert.deepEqual(Object.keys(m).sort(), Object.keys(hostileModel().edges).sort());
  assert.deepEqual(page.dialogs, []);
  await assertNothingRan(page);
});
