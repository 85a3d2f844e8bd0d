import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { usePage } from './harness.mjs';
import { S, setup, selectors } from './ui.mjs';

const pages = usePage();

const model = (page) => page.evaluate(() => ({
  crits: M.crits.map((c) => [c.id, c.name]),
  alts: M.alts.map((a) => [a.id, a.name]),
  keys: Object.keys(M.edges),
  goal: M.goal,
}));

describe('adding', () => {
  test('Enter and "Dodaj" add; ids run c1, a2, c3, and a4 after a delete', async () => {
    const page = await pages.open();
    await setup.addCrit(page, 'Cena');
    await setup.addAlt(page, 'Dobavljač A', { by: 'button' });
    await setup.addCrit(page, 'Kvalitet', { by: 'button' });
    let m = await model(page);
    assert.deepEqual(m.crits, [['c1', 'Cena'], ['c3', 'Kvalitet']]);
    assert.deepEqual(m.alts, [['a2', 'Dobavljač A']]);
    assert.deepEqual(m.keys, ['g>c1', 'c1>a2', 'g>c3', 'c3>a2']);
    assert.deepEqual(await setup.names(page, 'crit'), ['Cena', 'Kvalitet']);
    assert.deepEqual(await setup.emptyText(page, 'crit'), []);

    await setup.remove(page, 'alt', 0);
    await setup.addAlt(page, 'Dobavljač B');
    m = await model(page);
    assert.deepEqual(m.alts, [['a4', 'Dobavljač B']]);
    assert.deepEqual(m.keys, ['g>c1', 'g>c3', 'c1>a4', 'c3>a4']);
  });

  test('after Enter the add field is empty and keeps the focus', async () => {
    const page = await pages.open();
    for (const kind of ['crit', 'alt']) {
      await setup.add(page, kind, 'Prvi');
      assert.equal(await setup.fieldValue(page, kind), '');
      assert.equal(await page.evaluate(() => document.activeElement.id), kind === 'crit' ? 'newCrit' : 'newAlt');
    }
  });

  test('two items of the same name are both added', async () => {
    const page = await pages.open();
    await setup.addCrit(page, 'Cena');
    await setup.addCrit(page, 'Cena');
    assert.deepEqual((await model(page)).crits, [['c1', 'Cena'], ['c2', 'Cena']]);
  });

  // Blank names, in both add fields: nothing is added and the field keeps its text.
  const BLANKS = [['spaces', '   '], ['no-break space', '\u00a0'], ['tab', '\t'], ['U+FEFF', '\ufeff'], ['mixed', ' \u00a0\u2003\ufeff ']];
  test('a blank name adds nothing and stays in its field', async () => {
    const page = await pages.open();
    for (const [what, text] of BLANKS) {
      for (const kind of ['crit', 'alt']) {
        await setup.add(page, kind, text);
        await setup.add(page, kind, text, { by: 'button' });
        assert.equal(await setup.fieldValue(page, kind), text, `${what} in ${kind}`);
      }
      const m = await model(page);
      assert.deepEqual([m.crits, m.alts, m.keys], [[], [], []], what);
    }
    assert.equal(await page.evaluate(() => IDSEQ), 1);
    assert.deepEqual(await setup.emptyText(page, 'crit'), ['Još nema kriterijuma.']);
    assert.deepEqual(await setup.emptyText(page, 'alt'), ['Još nema alternativa.']);
  });

  // Each case: [typed, stored].
  const TRIMS = [
    ['  Cena  ', 'Cena'],
    ['\u00a0Rok isporuke\ufeff', 'Rok isporuke'],
    ['\tKvalitet  usluge \u3000', 'Kvalitet  usluge'],
    ['\u2028Servis\u2029', 'Servis'],
  ];
  test('names are trimmed at both ends only', async () => {
    const page = await pages.open();
    for (const [typed] of TRIMS) {
      await setup.addCrit(page, typed);
      await setup.addAlt(page, typed);
    }
    const want = TRIMS.map((t) => t[1]);
    const m = await model(page);
    assert.deepEqual(m.crits.map((c) => c[1]), want);
    assert.deepEqual(m.alts.map((a) => a[1]), want);
    assert.deepEqual(await setup.names(page, 'alt'), want);
  });
});

describe('renaming', () => {
  for (const kind of ['crit', 'alt']) {
    test(`${kind}: a new name is trimmed, a blank one keeps the old name`, async () => {
      const page = await pages.open();
      await setup.add(page, kind, 'Prvi');
      await setup.add(page, kind, 'Drugi');
      await setup.rename(page, kind, 1, '  Novi naziv ');
      assert.deepEqual(await setup.names(page, kind), ['Prvi', 'Novi naziv']);
      await setup.rename(page, kind, 0, ' \u00a0 ');
      assert.deepEqual(await setup.names(page, kind), ['Prvi', 'Novi naziv']);
      const m = await model(page);
      assert.deepEqual((kind === 'crit' ? m.crits : m.alts).map((r) => r[1]), ['Prvi', 'Novi naziv']);
    });
  }

  test('a position that holds no item is ignored', async () => {
    const page = await pages.open();
    await setup.addCrit(page, 'Cena');
    await page.evaluate(() => { renameCrit(1, 'X'); renameAlt(0, 'Y'); renameCrit(-1, 'Z'); });
    assert.deepEqual((await model(page)).crits, [['c1', 'Cena']]);
  });
});

test('Enter in the goal field or in a row field adds nothing; the goal is kept as typed', async () => {
  const page = await pages.open();
  await setup.addCrit(page, 'Cena');
  await setup.typeGoal(page, '  Izbor  ');
  await page.locator(S.goal).press('Enter');
  await page.locator(S.listNames(S.critList)).first().press('Enter');
  const m = await model(page);
  assert.equal(m.goal, '  Izbor  ');
  assert.deepEqual(m.crits, [['c1', 'Cena']]);
  assert.equal(await page.evaluate(() => IDSEQ), 2);
});

test('deleting through the list removes its links and shows the empty line again', async () => {
  const page = await pages.open();
  await setup.addCrit(page, 'Cena');
  await setup.addCrit(page, 'Kvalitet');
  await setup.addAlt(page, 'A');
  await page.evaluate(() => { M.edges['c2>a3'].value = 8; });
  await setup.remove(page, 'crit', 0);
  let m = await model(page);
  assert.deepEqual(m.keys, ['g>c2', 'c2>a3']);
  assert.equal(await page.evaluate(() => M.edges['c2>a3'].value), 8);
  await setup.remove(page, 'crit', 0);
  await setup.remove(page, 'alt', 0);
  m = await model(page);
  assert.deepEqual([m.crits, m.alts, m.keys], [[], [], []]);
  assert.deepEqual(await setup.emptyText(page, 'crit'), ['Još nema kriterijuma.']);
  assert.deepEqual(await setup.emptyText(page, 'alt'), ['Još nema alternativa.']);
});

describe('criterion selectors', () => {
  async function threeCriteria() {
    const page = await pages.open();
    for (const name of ['Cena', 'Kvalitet', 'Rok']) await setup.addCrit(page, name);
    return page;
  }
  const values = async (page) => [(await selectors.read(page, S.critSel)).value, (await selectors.read(page, S.sensSel)).value];

  test('list every criterion by id and name, the first chosen at first', async () => {
    const page = await threeCriteria();
    for (const sel of [S.critSel, S.sensSel]) {
      assert.deepEqual(await selectors.read(page, sel), {
        options: [['c1', 'Cena'], ['c2', 'Kvalitet'], ['c3', 'Rok']],
        value: 'c1',
      });
    }
  });

  test('keep each choice through renames, additions and other deletions', async () => {
    const page = await threeCriteria();
    await selectors.set(page, S.critSel, 'c3');
    await selectors.set(page, S.sensSel, 'c2');
    await setup.rename(page, 'crit', 2, 'Rok isporuke');
    await setup.rename(page, 'crit', 1, '   ');
    await setup.addCrit(page, 'Servis');
    await setup.addAlt(page, 'A');
    await setup.remove(page, 'crit', 0);
    assert.deepEqual(await values(page), ['c3', 'c2']);
    assert.deepEqual((await selectors.read(page, S.critSel)).options, [['c2', 'Kvalitet'], ['c3', 'Rok isporuke'], ['c4', 'Servis']]);
  });

  test('fall back to the first criterion when the chosen one goes, and empty with none left', async () => {
    const page = await threeCriteria();
    await selectors.set(page, S.critSel, 'c3');
    await selectors.set(page, S.sensSel, 'c1');
    await setup.remove(page, 'crit', 2);
    assert.deepEqual(await values(page), ['c1', 'c1']);
    await setup.remove(page, 'crit', 0);
    assert.deepEqual(await values(page), ['c2', 'c2']);
    await setup.remove(page, 'crit', 0);
    for (const sel of [S.critSel, S.sensSel]) {
      assert.deepEqual(await selectors.read(page, sel), { options: [], value: '' });
    }
  });

  test('of two criteria with the same id the first is the one kept', async () => {
    const page = await pages.open();
    const got = await page.evaluate(() => {
      M.crits = [{ id: 'x', name: 'A' }, { id: 'y', name: 'B' }, { id: 'y', name: 'C' }];
      refreshSelectors();
      const sel = document.getElementById('critSel');
      sel.selectedIndex = 2;
      refreshSelectors();
      return sel.selectedIndex;
    });
    assert.equal(got, 1);
  });
});

test('a refresh writes the model goal into the goal field as it stands', async () => {
  const page = await pages.open();
  const goal = ' Izbor "x" <b>&amp;</b> ';
  await page.evaluate((g) => { M.goal = g; refresh(); }, goal);
  assert.equal(await page.locator(S.goal).inputValue(), goal);
  await page.evaluate(() => { M.goal = 42; refresh(); });
  assert.equal(await page.locator(S.goal).inputValue(), '42');
});
