import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { usePage } from './harness.mjs';
import { S, L, nav, setup, card, links } from './ui.mjs';
import { setModel } from './models.mjs';

const pages = usePage();

const edge = (page, k) => page.evaluate((key) => M.edges[key], k);
const dialogsOf = (page) => page.dialogs.slice();

// A page with the given criteria and alternatives added through the set-up screen, showing step `screen`.
async function openWith(crits, alts = [], screen = 1) {
  const page = await pages.open();
  for (const c of crits) await setup.addCrit(page, c);
  for (const a of alts) await setup.addAlt(page, a);
  await nav.go(page, screen);
  return page;
}

const verbal = (grades, value, direction = 'benefit') => ({
  scale: { type: 'verbal', min: 0, max: 10, step: 1, grades }, value, direction,
});
const numeric = (min, max, step, value, direction = 'benefit') => ({
  scale: { type: 'numeric', min, max, step, grades: ['Loše', 'Srednje', 'Dobro', 'Odlično'] }, value, direction,
});

// One criterion whose goal link is `link`, shown on the goal links screen.
async function openLink(link) {
  const page = await pages.open();
  await setModel(page, { goal: '', crits: [{ id: 'c1', name: 'Cena' }], alts: [], edges: { 'g>c1': link } });
  await page.evaluate(() => refresh());
  await nav.go(page, 1);
  return page;
}

describe('a new link', () => {
  test('shows a numeric card 0 to 10 at 5, reading 0,500', async () => {
    const page = await openWith(['Cena']);
    const c = card(page, 'goal', 0);
    assert.deepEqual(await c.badge(), { text: 'numerička skala', cls: 'badge num' });
    assert.deepEqual(await c.valueInput(), { min: '0', max: '10', step: '1', value: '5' });
    assert.equal(await c.reading(), 'Normalizovana vrednost: 0,500 / 1,000');
    assert.deepEqual(await c.tabClasses(), [['Numerička', 'on'], ['Verbalna', null]]);
    assert.deepEqual(await c.scaleFieldValues(), ['0', '10', '1']);
    assert.equal(await c.direction.inputValue(), 'benefit');
    assert.equal(await c.root.locator('.score-box label').textContent(), 'Ocena ove veze');
  });

  // Each case: [direction chosen before the switch, reading afterwards].
  for (const [direction, reading] of [['benefit', '0,333'], ['cost', '0,667']]) {
    test(`switched to "Verbalna" as ${direction}: four grades, "Srednje" chosen, ${reading}`, async () => {
      const page = await openWith(['Cena']);
      const c = card(page, 'goal', 0);
      await c.setDirection(direction);
      await c.tab('Verbalna');
      assert.deepEqual(await c.badge(), { text: 'verbalna skala', cls: 'badge verbal' });
      assert.deepEqual(await c.grades(), ['Loše', 'Srednje', 'Dobro', 'Odlično']);
      assert.deepEqual(await c.gradeNumbers(), ['1.', '2.', '3.', '4.']);
      assert.equal(await c.chosenGrade(), 'Srednje');
      assert.equal(await c.figure(), reading);
      assert.deepEqual(await c.tabClasses(), [['Numerička', null], ['Verbalna', 'on']]);
      // The verbal detail carries no direction control, yet the direction stays with the link.
      assert.equal(await c.direction.count(), 0);
      assert.equal(await c.valueField.count(), 0);
      assert.deepEqual(await edge(page, 'g>c1'), verbal(['Loše', 'Srednje', 'Dobro', 'Odlično'], 1, direction));

      // Back to numeric: start, end and step were kept, the direction shows as chosen.
      await c.tab('Numerička');
      assert.deepEqual(await c.scaleFieldValues(), ['0', '10', '1']);
      assert.equal(await c.direction.inputValue(), direction);
      assert.equal(await c.valueField.inputValue(), '5');
    });
  }

  test('a click on the current tab resets the value to the middle of the scale', async () => {
    const page = await openWith(['Cena']);
    let c = card(page, 'goal', 0);
    await c.setValue('8');
    await nav.go(page, 1);
    assert.equal(await c.figure(), '0,800');
    await c.tab('Numerička');
    assert.equal((await edge(page, 'g>c1')).value, 5);
    assert.equal(await c.valueField.inputValue(), '5');
    assert.equal(await c.figure(), '0,500');

    await c.tab('Verbalna');
    await c.chooseGrade('Odlično');
    await c.tab('Verbalna');
    assert.equal((await edge(page, 'g>c1')).value, 1);
    assert.equal(await c.chosenGrade(), 'Srednje');
  });
});

describe('the value control', () => {
  test('typing 15 stores 10 at once while the card keeps 15 and its old reading', async () => {
    const page = await openWith(['Cena', 'Kvalitet']);
    const c = card(page, 'goal', 0);
    await c.setValue('15');
    assert.equal((await edge(page, 'g>c1')).value, 10);
    assert.equal(await c.valueField.inputValue(), '15');
    assert.equal(await c.figure(), '0,500');
    // The weights already use the stored 10 against the other link's 5.
    assert.deepEqual((await links.weights(page)).rows.map((r) => r[1]), ['66,7%', '33,3%']);

    // Showing the step again rebuilds the cards from the model.
    await nav.go(page, 1);
    assert.equal(await c.valueField.inputValue(), '10');
    assert.equal(await c.figure(), '1,000');
  });

  // Each case: [typed, stored].
  const TYPED = [['-3', 0], ['', 0], ['7.3', 7.3], ['2.5', 2.5]];
  test('a typed value is clamped to the scale and never snapped to the step', async () => {
    const page = await openWith(['Cena']);
    const c = card(page, 'goal', 0);
    for (const [typed, stored] of TYPED) {
      await c.setValue(typed);
      assert.equal((await edge(page, 'g>c1')).value, stored, `typed ${JSON.stringify(typed)}`);
    }
  });

  test('a verbal link is set by choosing a grade; the select stores its position', async () => {
    const page = await openLink(verbal(['Nisko', 'Srednje', 'Visoko'], 0));
    const c = card(page, 'goal', 0);
    assert.deepEqual(await c.valueSelect.evaluate((s) => [...s.options].map((o) => [o.value, o.textContent])),
      [['0', 'Nisko'], ['1', 'Srednje'], ['2', 'Visoko']]);
    await c.chooseGrade('Visoko');
    assert.equal((await edge(page, 'g>c1')).value, 2);
    assert.equal(await c.figure(), '0,000');
    await nav.go(page, 1);
    assert.equal(await c.figure(), '1,000');
  });
});

describe('the numeric scale fields', () => {
  // Each case: [what, link, field, typed, stored fields after, value field afterwards, stored value].
  const CASES = [
    ['a step of 0 becomes 1', numeric(0, 10, 2, 5), 'step', '0', [0, 10, 1], { min: '0', max: '10', step: '1' }, 5],
    ['a step of -1 becomes 1', numeric(0, 10, 2, 5), 'step', '-1', [0, 10, 1], { min: '0', max: '10', step: '1' }, 5],
    ['an emptied step becomes 1', numeric(0, 10, 2, 5), 'step', '', [0, 10, 1], { min: '0', max: '10', step: '1' }, 5],
    ['a tiny step is stored as typed', numeric(0, 10, 1, 5), 'step', '0.0000001', [0, 10, 1e-7], { min: '0', max: '10', step: '1e-7' }, 5],
    ['a step never moves the value', numeric(0, 10, 1, 7.3), 'step', '5', [0, 10, 5], { min: '0', max: '10', step: '5' }, 7.3],
    ['start 10 with end 0 stays reversed', numeric(5, 0, 1, 3), 'min', '10', [10, 0, 1], { min: '0', max: '10', step: '1' }, 3],
    ['start equal to end widens the value range by one', numeric(0, 5, 1, 3), 'min', '5', [5, 5, 1], { min: '5', max: '6', step: '1' }, 5],
    ['an emptied end is 0 and the value is clamped', numeric(0, 10, 1, 5), 'max', '', [0, 0, 1], { min: '0', max: '1', step: '1' }, 1],
    ['a new start clamps the value', numeric(0, 10, 1, 2), 'min', '4', [4, 10, 1], { min: '4', max: '10', step: '1' }, 4],
  ];
  for (const [what, link, field, typed, fields, input, value] of CASES) {
    test(what, async () => {
      const page = await openLink(link);
      const c = card(page, 'goal', 0);
      await c.setScale(field, typed);
      const e = await edge(page, 'g>c1');
      assert.deepEqual([e.scale.min, e.scale.max, e.scale.step], fields);
      assert.equal(e.value, value);
      const shown = await c.valueInput();
      assert.deepEqual({ min: shown.min, max: shown.max, step: shown.step }, input);
      assert.deepEqual(await c.scaleFieldValues(), fields.map(String));
    });
  }

  test('stored settings show unrepaired; a stored step of -2 gives the value field the step 2', async () => {
    const page = await openLink(numeric(null, 0, -2, 4));
    const c = card(page, 'goal', 0);
    assert.deepEqual(await c.scaleFieldValues(), ['', '0', '-2']);
    assert.deepEqual(await c.valueInput(), { min: '0', max: '1', step: '2', value: '1' });
  });

  test('the direction select inverts the link and is kept in the model', async () => {
    const page = await openLink(numeric(500, 1500, 50, 900));
    const c = card(page, 'goal', 0);
    assert.equal(await c.figure(), '0,400');
    await c.setDirection('cost');
    assert.equal((await edge(page, 'g>c1')).direction, 'cost');
    assert.equal(await c.figure(), '0,600');
    assert.deepEqual(await c.direction.evaluate((s) => [...s.options].map((o) => [o.value, o.textContent])), [
      ['benefit', 'veća vrednost = bolje / važnije'], ['cost', 'manja vrednost = bolje / važnije'],
    ]);
  });
});

describe('the verbal grades', () => {
  const FOUR = ['Loše', 'Srednje', 'Dobro', 'Odlično'];
  // Each case: [what, grades, value, action, grades after, chosen label, value after, reading after].
  const CASES = [
    ['moving "Srednje" up keeps the value at its position', FOUR, 1, (c) => c.moveGrade(1, -1),
      ['Srednje', 'Loše', 'Dobro', 'Odlično'], 'Loše', 1, '0,333'],
    ['moving the lowest grade down swaps it with the next', FOUR, 0, (c) => c.moveGrade(0, 1),
      ['Srednje', 'Loše', 'Dobro', 'Odlično'], 'Srednje', 0, '0,000'],
    ['adding a grade appends "Nova ocena" and moves the reading', FOUR, 2, (c) => c.addGrade(),
      [...FOUR, 'Nova ocena'], 'Dobro', 2, '0,500'],
    ['removing the lowest grade leaves the value on its position number', FOUR, 2, (c) => c.delGrade(0),
      ['Srednje', 'Dobro', 'Odlično'], 'Odlično', 2, '1,000'],
    ['removing the highest grade while chosen moves the value to the new highest', FOUR, 3, (c) => c.delGrade(3),
      ['Loše', 'Srednje', 'Dobro'], 'Dobro', 2, '1,000'],
    ['removing a grade above the value changes only the count', FOUR, 1, (c) => c.delGrade(2),
      ['Loše', 'Srednje', 'Odlično'], 'Srednje', 1, '0,500'],
    ['renaming a grade trims it', FOUR, 2, (c) => c.renameGrade(2, '  Vrlo dobro '),
      ['Loše', 'Srednje', 'Vrlo dobro', 'Odlično'], 'Vrlo dobro', 2, '0,667'],
    ['renaming a grade to spaces gives it its row number', FOUR, 2, (c) => c.renameGrade(2, '   '),
      ['Loše', 'Srednje', 'Ocena 3', 'Odlično'], 'Ocena 3', 2, '0,667'],
    ['labels may repeat', FOUR, 0, (c) => c.renameGrade(3, 'Loše'),
      ['Loše', 'Srednje', 'Dobro', 'Loše'], 'Loše', 0, '0,000'],
  ];
  for (const [what, grades, value, action, after, chosen, valueAfter, reading] of CASES) {
    test(what, async () => {
      const page = await openLink(verbal(grades.slice(), value));
      const c = card(page, 'goal', 0);
      await action(c);
      assert.deepEqual(await c.grades(), after);
      assert.deepEqual((await edge(page, 'g>c1')).scale.grades, after);
      assert.equal((await edge(page, 'g>c1')).value, valueAfter);
      assert.equal(await c.chosenGrade(), chosen);
      assert.equal(await c.figure(), reading);
    });
  }

  test('↑ is disabled on the first row, ↓ on the last, × nowhere', async () => {
    const page = await openLink(verbal(['A', 'B', 'C'], 1));
    assert.deepEqual(await card(page, 'goal', 0).gradeButtonsDisabled(), [
      [true, false, false], [false, false, false], [false, true, false],
    ]);
  });

  test('a two-grade scale refuses a delete with an alert and stays as it was', async () => {
    const page = await openLink(verbal(['Ne', 'Da'], 1));
    const c = card(page, 'goal', 0);
    const before = await c.root.evaluate((el) => { el.dataset.mark = 'kept'; return el.outerHTML; });
    await c.delGrade(0);
    await c.delGrade(1);
    assert.deepEqual(dialogsOf(page), ['Verbalna skala mora imati najmanje dve ocene.', 'Verbalna skala mora imati najmanje dve ocene.']);
    assert.deepEqual(await edge(page, 'g>c1'), verbal(['Ne', 'Da'], 1));
    // Nothing was rebuilt: the very same card is still in place.
    assert.equal(await c.root.evaluate((el) => el.outerHTML), before);
  });

  test('moves beyond either end are ignored without a rebuild', async () => {
    const page = await openLink(verbal(['A', 'B', 'C'], 1));
    await page.locator(L.goalEdges).evaluate((el) => { el.firstElementChild.dataset.mark = 'kept'; });
    await page.evaluate(() => { moveGrade('g>c1', 0, -1); moveGrade('g>c1', 2, 1); });
    assert.equal(await page.locator(`${L.cards('goal')}[data-mark=kept]`).count(), 1);
    assert.deepEqual((await edge(page, 'g>c1')).scale.grades, ['A', 'B', 'C']);
  });

  test('grades survive a spell as a numeric scale', async () => {
    const page = await openLink(verbal(['A', 'B', 'C'], 2));
    const c = card(page, 'goal', 0);
    await c.tab('Numerička');
    assert.deepEqual(await c.scaleFieldValues(), ['0', '10', '1']);
    await c.tab('Verbalna');
    assert.deepEqual(await c.grades(), ['A', 'B', 'C']);
    assert.equal(await c.chosenGrade(), 'B');
  });
});

describe('copying a scale to the other links of its level', () => {
  test('on the goal level: every other goal link takes scale, grades and direction, at its default value', async () => {
    const page = await openWith(['Cena', 'Kvalitet', 'Rok']);
    const src = card(page, 'goal', 0);
    // Rename a grade first, so the copy is seen to carry the grades of a numeric scale too.
    await src.tab('Verbalna');
    await src.renameGrade(0, 'Nikako');
    await src.tab('Numerička');
    await src.setScale('max', '100');
    await src.setScale('step', '5');
    await src.setDirection('cost');
    await src.setValue('20');
    await src.copy();

    const m = await page.evaluate(() => M.edges);
    const scale = { type: 'numeric', min: 0, max: 100, step: 5, grades: ['Nikako', 'Srednje', 'Dobro', 'Odlično'] };
    assert.deepEqual(m['g>c1'], { scale, value: 20, direction: 'cost' });
    for (const k of ['g>c2', 'g>c3']) assert.deepEqual(m[k], { scale, value: 50, direction: 'cost' });
    // Copies share nothing with the source.
    await page.evaluate(() => M.edges['g>c1'].scale.grades.push('X'));
    assert.equal((await edge(page, 'g>c2')).scale.grades.length, 4);

    for (const i of [1, 2]) {
      const c = card(page, 'goal', i);
      assert.deepEqual(await c.valueInput(), { min: '0', max: '100', step: '5', value: '50' });
      assert.equal(await c.direction.inputValue(), 'cost');
    }
  });

  test('from the alternative links screen: only the chosen criterion\'s links change', async () => {
    const page = await openWith(['Cena', 'Kvalitet'], ['A', 'B', 'C'], 2);
    await links.chooseCriterion(page, 'c2');
    const src = card(page, 'alts', 1);
    await src.tab('Verbalna');
    await src.addGrade();
    await src.chooseGrade('Odlično');
    await src.copy();

    const m = await page.evaluate(() => M.edges);
    const grades = ['Loše', 'Srednje', 'Dobro', 'Odlično', 'Nova ocena'];
    // The source (B, a4) keeps its value; the others start at the middle of five grades.
    assert.deepEqual([m['c2>a4'].scale.grades, m['c2>a4'].value], [grades, 3]);
    for (const k of ['c2>a3', 'c2>a5']) assert.deepEqual([m[k].scale.type, m[k].scale.grades, m[k].value], ['verbal', grades, 2], k);
    for (const k of ['c1>a3', 'c1>a4', 'c1>a5', 'g>c1', 'g>c2']) {
      assert.deepEqual([m[k].scale.type, m[k].value], ['numeric', 5], k);
    }
    // The screen still lists the chosen criterion's links, all verbal now.
    assert.equal(await page.locator(S.critSel).inputValue(), 'c2');
    for (const i of [0, 1, 2]) assert.equal((await card(page, 'alts', i).badge()).text, 'verbalna skala');
  });

  test('a level with no other link changes nothing and still rebuilds', async () => {
    const page = await openWith(['Cena']);
    await page.locator(L.goalEdges).evaluate((el) => { el.firstElementChild.dataset.mark = 'old'; });
    const before = await edge(page, 'g>c1');
    await card(page, 'goal', 0).copy();
    assert.deepEqual(await edge(page, 'g>c1'), before);
    assert.equal(await page.locator(`${L.cards('goal')}[data-mark=old]`).count(), 0);
  });
});
