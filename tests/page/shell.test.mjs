import { test } from 'node:test';
import assert from 'node:assert/strict';
import { usePage } from './harness.mjs';
import { S, nav, setup, selectors } from './ui.mjs';

const pages = usePage();

test('at start: six steps, the set-up screen and both empty lists', async () => {
  const page = await pages.open();
  assert.deepEqual(await nav.texts(page), [
    '1. Postavka', '2. Cilj → kriterijumi', '3. Kriterijumi → alternative',
    '4. Rezultati', '5. Osetljivost', '6. Doprinos',
  ]);
  assert.deepEqual(await nav.shown(page), { sections: [0], buttons: [0], visible: [0] });
  assert.deepEqual(await setup.emptyText(page, 'crit'), ['Još nema kriterijuma.']);
  assert.deepEqual(await setup.emptyText(page, 'alt'), ['Još nema alternativa.']);
  for (const sel of [S.critSel, S.sensSel]) {
    assert.deepEqual(await selectors.read(page, sel), { options: [], value: '' });
  }
  assert.equal(await page.evaluate(() => window.scrollY), 0);
});
