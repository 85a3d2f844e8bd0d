import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { usePage, PAGE_PATH } from './harness.mjs';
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
});

// Each screen: [first heading, [id, tag] of every container and control it holds from the start].
const SCREENS = [
  ['Cilj odlučivanja', [['goal', 'input'], ['critList', 'div'], ['newCrit', 'input'], ['altList', 'div'], ['newAlt', 'input'], ['loadFile', 'input']]],
  ['Veze cilj → kriterijumi', [['goalEdges', 'div'], ['weightSummary', 'div']]],
  ['Veze kriterijum → alternative', [['critSel', 'select'], ['altEdges', 'div']]],
  ['Rezultati', [['results', 'div'], ['hierarchy', 'div']]],
  ['Analiza osetljivosti', [['sensSel', 'select'], ['sensNow', 'span'], ['sensChart', 'div'], ['sensNote', 'div']]],
  ['Analiza doprinosa', [['contribSwitch', 'div'], ['contribHelp', 'div'], ['contribChart', 'div'], ['contribTable', 'div']]],
];

test('every screen holds its heading and its empty containers in the markup', async () => {
  const page = await pages.open();
  const markup = await readFile(PAGE_PATH, 'utf8');
  // Parsed without running the script, so the views' own empty states do not count.
  const got = await page.evaluate(([html, screens]) => {
    const doc = new DOMParser().parseFromString(html, 'text/html');
    const byId = (id) => doc.getElementById(id);
    return {
      screens: screens.map(([, ids], i) => {
        const s = byId(`s${i}`);
        return [s.querySelector('h2').textContent, ids.map(([id]) => {
          const el = byId(id);
          return [id, el && s.contains(el) ? el.tagName.toLowerCase() : null];
        })];
      }),
      file: [byId('loadFile').type, byId('loadFile').accept],
      views: [...byId('contribSwitch').querySelectorAll('button')].map((b) => [b.dataset.view, b.className, b.type]),
      filled: ['nav', 'critList', 'altList', 'critSel', 'sensSel', 'goalEdges', 'weightSummary', 'altEdges', 'results',
        'hierarchy', 'sensNow', 'sensChart', 'sensNote', 'contribHelp', 'contribChart', 'contribTable']
        .filter((id) => byId(id).childNodes.length > 0),
    };
  }, [markup, SCREENS]);
  assert.deepEqual(got, {
    screens: SCREENS,
    file: ['file', '.json'],
    views: [['stacked', 'on', 'button'], ['radar', '', 'button'], ['heatmap', '', 'button'], ['percent', '', 'button']],
    filled: [],
  });
  assert.equal(await page.locator('#loadFile').isVisible(), false);
});

test('a navigation button shows its screen alone and marks itself', async () => {
  const page = await pages.open();
  for (const i of [3, 5, 1, 1, 0, 4, 2]) {
    await nav.go(page, i);
    assert.deepEqual(await nav.shown(page), { sections: [i], buttons: [i], visible: [i] }, `after step ${i + 1}`);
  }
});

test('switching screens scrolls back to the top and leaves the model alone', async () => {
  const page = await pages.open({ viewport: { width: 900, height: 400 } });
  await setup.addCrit(page, 'Cena');
  await page.evaluate(() => {
    document.body.style.minHeight = '3000px';
    window.scrollTo(0, 800);
  });
  const before = await page.evaluate(() => JSON.stringify(M));
  await page.evaluate(() => go(0));
  await page.waitForFunction(() => window.scrollY === 0);
  assert.equal(await page.evaluate(() => JSON.stringify(M)), before);
});

// Each case: [viewport width, link card columns, scale editor left and top border, numeric
// field columns, gap between hierarchy levels].
const WIDTHS = [
  [760, 1, ['0px', '1px'], 1, '70px'],
  [761, 2, ['1px', '0px'], 3, '88px'],
];

describe('style sheet', () => {
  const FIXTURE = `<div class="edge-grid"><div class="score-box"></div><div class="scale-box">
    <div class="scale-numeric"><label>a</label><label>b</label><label>c</label></div></div></div>
    <div class="hgraph"><div class="hlevel">1</div><div class="hlevel">2</div></div>`;

  for (const [width, cardCols, borders, numCols, gap] of WIDTHS) {
    test(`link card, scale editor and hierarchy at ${width}px`, async () => {
      const page = await pages.open({ viewport: { width, height: 800 } });
      const got = await page.evaluate((html) => {
        const box = document.createElement('div');
        box.className = 'on-section';
        box.innerHTML = html;
        document.querySelector('.wrap').append(box);
        const css = (sel) => getComputedStyle(box.querySelector(sel));
        const tracks = (sel) => css(sel).gridTemplateColumns.split(' ').length;
        return [tracks('.edge-grid'), [css('.scale-box').borderLeftWidth, css('.scale-box').borderTopWidth],
          tracks('.scale-numeric'), css('.hlevel + .hlevel').marginTop];
      }, FIXTURE);
      assert.deepEqual(got, [cardCols, borders, numCols, gap]);
    });
  }

  test('the workbench column is 1180px wide at most, centred, with 1132px of content', async () => {
    const page = await pages.open({ viewport: { width: 1600, height: 800 } });
    const got = await page.evaluate(() => {
      const wrap = document.querySelector('.wrap');
      const r = wrap.getBoundingClientRect();
      const cs = getComputedStyle(wrap);
      return [r.width, r.left, r.width - parseFloat(cs.paddingLeft) - parseFloat(cs.paddingRight)];
    });
    assert.deepEqual(got, [1180, (1600 - 1180) / 2, 1132]);
  });

  test('the active step is filled with the accent and a disabled small button is faded', async () => {
    const page = await pages.open();
    const got = await page.evaluate(() => {
      const b = document.createElement('button');
      b.className = 'mini';
      b.disabled = true;
      document.querySelector('.wrap').append(b);
      const [on, off] = document.querySelectorAll('#nav button');
      const cs = getComputedStyle(b);
      return [getComputedStyle(on).backgroundColor, getComputedStyle(off).backgroundColor, cs.opacity, cs.cursor];
    });
    assert.deepEqual(got, ['rgb(83, 74, 183)', 'rgb(255, 255, 255)', '0.35', 'not-allowed']);
  });
});
