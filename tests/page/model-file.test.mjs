import { test } from 'node:test';
import assert from 'node:assert/strict';
import { usePage } from './harness.mjs';
import { S, nav, setup, selectors, SA, sens, contrib, results, modelFile, pageState } from './ui.mjs';
import { grid, link } from './fixtures/models.mjs';

const pages = usePage();

const REFUSED = 'JSON nije ispravan model ovog alata.';
const json = (v) => JSON.stringify(v);
const small = (edges = {}) => ({ crits: [{ id: 'c1', name: 'K' }], alts: [{ id: 'a1', name: 'A' }, { id: 'a2', name: 'B' }], edges });

const weightsAndTotals = (page) => page.evaluate(() => ({ w: criterionWeights(), t: scores() }));
const lastId = (page, list) => page.evaluate((list) => M[list].at(-1).id, list);

test('an empty model saves as the bare document under the fallback name', async () => {
  const page = await pages.open();
  const saved = await modelFile.save(page);
  assert.equal(saved.name, 'mcda-edge-scales.json');
  assert.equal(saved.text, '{\n  "version": 1,\n  "method": "edge-scale-mcda",\n  "goal": "",\n  "crits": [],\n  "alts": [],\n  "edges": {}\n}');
});

test('the example model: saved, opened and saved again to the same bytes', async () => {
  const first = await pages.open();
  await modelFile.loadDemo(first);
  await nav.go(first, 0);
  const saved = await modelFile.save(first);
  assert.equal(saved.name, 'Izbor dobavljača.json');
  assert.equal(saved.bytes[0], '{'.charCodeAt(0), 'no byte order mark');
  assert.ok(saved.text.endsWith('\n  }\n}'), 'ends with the closing brace');
  assert.ok(saved.text.includes('"goal": "Izbor dobavljača",'), 'letters written as they are');
  const doc = JSON.parse(saved.text);
  assert.deepEqual(Object.keys(doc), ['version', 'method', 'goal', 'crits', 'alts', 'edges']);
  assert.deepEqual(Object.keys(doc.edges), ['g>c1', 'g>c2', 'g>c3', 'c1>a1', 'c1>a2', 'c1>a3', 'c2>a1', 'c2>a2', 'c2>a3', 'c3>a1', 'c3>a2', 'c3>a3']);
  assert.ok(saved.text.includes([
    '    "g>c2": {',
    '      "scale": {',
    '        "type": "verbal",',
    '        "min": 0,',
    '        "max": 1,',
    '        "step": 1,',
    '        "grades": [',
    '          "Nisko",',
    '          "Srednje",',
    '          "Visoko",',
    '          "Presudno"',
    '        ]',
    '      },',
    '      "value": 3,',
    '      "direction": "benefit"',
    '    },',
  ].join('\n')), 'a link record, laid out');
  for (const [k, e] of Object.entries(doc.edges)) {
    if (e.scale.type === 'numeric') assert.deepEqual(e.scale.grades, ['Loše', 'Srednje', 'Dobro'], k);
  }

  const second = await pages.open();
  await nav.go(second, 3);
  assert.equal((await modelFile.open(second, saved.bytes, { name: saved.name })).outcome, 'adopted');
  assert.deepEqual(await nav.shown(second), { sections: [0], buttons: [0], visible: [0] });
  assert.equal(await second.evaluate(() => IDSEQ), 4);
  assert.deepEqual(await weightsAndTotals(second), await weightsAndTotals(first));
  const again = await modelFile.save(second);
  assert.equal(again.name, saved.name);
  assert.ok(again.bytes.equals(saved.bytes), 'same bytes on the next save');
});

test('the download name follows the goal', async (t) => {
  const cases = [
    ['Izbor dobavljača', 'Izbor dobavljača.json'],
    ['Cena/kvalitet: 2026?', 'Cenakvalitet 2026.json'],
    ['Nabavka opreme za laboratoriju i radionicu 2026', 'Nabavka opreme za laboratoriju i radioni.json'],
    ['Đurđevak & Žalfija_ček-lista', 'Đurđevak  Žalfija_ček-lista.json'],
    ['', 'mcda-edge-scales.json'],
    ['Избор добављача', 'mcda-edge-scales.json'],
    ['?!', 'mcda-edge-scales.json'],
  ];
  for (const [goal, name] of cases) {
    await t.test(goal || 'empty goal', async () => {
      const page = await pages.open();
      await page.locator(S.goal).fill(goal);
      assert.equal((await modelFile.save(page)).name, name);
    });
  }
});

test('opening a file sets the id counter from the ids', async (t) => {
  const cases = [
    { name: 'c3, a7, c12', crits: ['c3', 'c12'], alts: ['a7'], counter: 13 },
    { name: 'ids without digits at their end', crits: ['cx', 'c1x'], alts: ['a'], counter: 2 },
    { name: 'leading zeros and numbers as ids', crits: ['c007', 12], alts: [], counter: 13 },
    { name: 'the largest counter that still counts exactly', crits: ['c9007199254740990'], alts: [], counter: 9007199254740991 },
  ];
  for (const c of cases) {
    await t.test(c.name, async () => {
      const page = await pages.open();
      const doc = { crits: c.crits.map((id) => ({ id, name: `K ${id}` })), alts: c.alts.map((id) => ({ id, name: `A ${id}` })) };
      assert.equal((await modelFile.open(page, json(doc))).outcome, 'adopted');
      assert.equal(await page.evaluate(() => IDSEQ), c.counter);
      await setup.addCrit(page, 'Nova');
      assert.equal(await lastId(page, 'crits'), `c${c.counter}`);
      await setup.addAlt(page, 'Nova');
      assert.equal(await lastId(page, 'alts'), `a${c.counter + 1}`);
    });
  }
});

test('a refused file changes nothing at all', async () => {
  const bad = [
    ['text that is not JSON', '{"goal": "x", "crits": ['],
    ['an empty file', ''],
    ['JSON null', 'null'],
    ['a criterion list holding null', json({ crits: [{ id: 'c1', name: 'K' }, null] })],
    ['an alternative list holding null', json({ alts: [null] })],
    ['a used goal link stored as a number', json(small({ 'g>c1': 5 }))],
    ['a used alternative link stored as a text', json(small({ 'c1>a2': 'x' }))],
    ['a used link stored as true', json(small({ 'c1>a1': true }))],
    ['a used link whose scale is a bare value', json(small({ 'g>c1': { scale: 'verbal', value: 1, direction: 'benefit' } }))],
    ['a name that cannot be turned into text', json({ crits: [{ id: 'c1', name: { toString: 'x' } }] })],
    ['an id past the numbers the counter can count', json({ alts: [{ id: 'a9007199254740991', name: 'A' }] })],
  ];
  const page = await pages.open();
  await modelFile.loadDemo(page);
  await nav.go(page, 4);
  await sens.choose(page, 'c2');
  await nav.go(page, 5);
  await contrib.choose(page, 'heatmap');
  const before = await pageState(page);
  for (const [what, text] of bad) {
    const r = await modelFile.open(page, text);
    assert.deepEqual(r, { outcome: 'refused', alert: REFUSED }, what);
    assert.deepEqual(await pageState(page), before, what);
  }
  assert.equal(page.dialogs.length, bad.length);
});

test('odd files that are still adopted', async (t) => {
  const cases = [
    { name: 'another version and method', text: json({ version: 7, method: 'other', ...small() }),
      check: async (page) => {
        const doc = JSON.parse((await modelFile.save(page)).text);
        assert.deepEqual([doc.version, doc.method], [1, 'edge-scale-mcda']);
      } },
    ...['{}', '[]', '42', '"tekst"', 'true'].map((text) => ({ name: `the document ${text}`, text,
      check: async (page) => {
        assert.deepEqual(await page.evaluate(() => [M, IDSEQ]), [{ goal: '', crits: [], alts: [], edges: {} }, 2]);
      } })),
    { name: 'used links stored as null, false, 0 and "" are made afresh',
      text: json({ crits: [{ id: 'c1', name: 'K' }, { id: 'c2', name: 'L' }], alts: [{ id: 'a1', name: 'A' }],
        edges: { 'g>c1': null, 'g>c2': false, 'c1>a1': 0, 'c2>a1': '' } }),
      check: async (page) => {
        const edges = await page.evaluate(() => M.edges);
        for (const k of ['g>c1', 'g>c2', 'c1>a1', 'c2>a1']) {
          assert.deepEqual(edges[k], { scale: { type: 'numeric', min: 0, max: 10, step: 1, grades: ['Loše', 'Srednje', 'Dobro', 'Odlično'] }, value: 5, direction: 'benefit' }, k);
        }
      } },
    { name: 'bare values under keys that no pair uses stay and are saved again',
      text: json(small({ 'c9>a1': 'keep', 'x': 5, 'g>c1': null })),
      check: async (page) => {
        const doc = JSON.parse((await modelFile.save(page)).text);
        assert.deepEqual([doc.edges['c9>a1'], doc.edges.x], ['keep', 5]);
      } },
    { name: 'a list in place of the link map is an empty map',
      text: json({ ...small(), edges: [link(3)] }),
      check: async (page) => {
        const doc = JSON.parse((await modelFile.save(page)).text);
        assert.deepEqual(Object.keys(doc.edges), ['g>c1', 'c1>a1', 'c1>a2']);
      } },
  ];
  for (const c of cases) {
    await t.test(c.name, async () => {
      const page = await pages.open();
      assert.equal((await modelFile.open(page, c.text)).outcome, 'adopted');
      await c.check(page);
    });
  }
});

test('unknown members and unused links survive a round trip; unknown top-level members do not', async () => {
  const text = json({
    extra: { kept: false },
    goal: 'G',
    crits: [{ id: 'c1', name: 'K', color: 'red' }],
    alts: [{ note: 'first', id: 'a1', name: 'A' }, { id: 'a2', name: 'B' }],
    edges: {
      'c9>a1': { scale: { type: 'numeric', min: 0, max: 4, step: 1, grades: ['a', 'b'] }, value: 3, direction: 'cost', by: 'someone' },
      'g>c1': { note: 'why', scale: { unit: 'EUR', type: 'numeric', min: 0, max: 10, step: 1, grades: ['x', 'y'] }, value: 4 },
    },
  });
  const page = await pages.open();
  assert.equal((await modelFile.open(page, text)).outcome, 'adopted');
  const doc = JSON.parse((await modelFile.save(page)).text);
  assert.deepEqual(Object.keys(doc), ['version', 'method', 'goal', 'crits', 'alts', 'edges']);
  assert.deepEqual(doc.crits, [{ id: 'c1', name: 'K', color: 'red' }]);
  assert.deepEqual(Object.keys(doc.alts[0]), ['note', 'id', 'name']);
  assert.deepEqual(Object.keys(doc.edges), ['c9>a1', 'g>c1', 'c1>a1', 'c1>a2']);
  assert.deepEqual(doc.edges['c9>a1'], JSON.parse(text).edges['c9>a1']);
  // The member that the repair adds follows the ones read.
  assert.deepEqual(Object.keys(doc.edges['g>c1']), ['note', 'scale', 'value', 'direction']);
  assert.deepEqual(Object.keys(doc.edges['g>c1'].scale), ['unit', 'type', 'min', 'max', 'step', 'grades']);
});

test('the same file opened twice, and a choice that brings no file', async () => {
  const page = await pages.open();
  const text = json(grid({ crits: ['K1', 'K2'], alts: ['A', 'B'], goalLinks: [3, 6], links: [[1, 2], [3, 4]] }));
  assert.equal((await modelFile.open(page, text, { viaButton: true })).outcome, 'adopted');
  assert.equal(await page.locator(SA.loadFile).inputValue(), '');
  await setup.addCrit(page, 'K3');
  assert.equal((await modelFile.open(page, text, { viaButton: true })).outcome, 'adopted');
  assert.deepEqual(await setup.names(page, 'crit'), ['K1', 'K2']);

  const before = await pageState(page);
  await page.evaluate(() => { window.__changes = 0; document.getElementById('loadFile').addEventListener('change', () => { window.__changes += 1; }); });
  await page.setInputFiles(SA.loadFile, []);
  assert.equal(await page.evaluate(() => window.__changes), 1);
  assert.deepEqual(await pageState(page), before);
  assert.equal(page.dialogs.length, 0);
});

test('the chosen criterion of the sensitivity selector survives a load while its id exists', async () => {
  const page = await pages.open();
  await modelFile.loadDemo(page);
  await nav.go(page, 4);
  await sens.choose(page, 'c3');
  const text = (id) => json({ crits: [{ id: 'c1', name: 'X' }, { id, name: 'Y' }], alts: [] });
  await modelFile.open(page, text('c3'));
  assert.equal((await selectors.read(page, S.sensSel)).value, 'c3');
  await modelFile.open(page, text('c4'));
  assert.equal((await selectors.read(page, S.sensSel)).value, 'c1');
});

test('the example model replaces the model and ends on the results screen', async () => {
  const page = await pages.open();
  await setup.addCrit(page, 'Stari');
  await setup.addAlt(page, 'Stara');
  await modelFile.loadDemo(page);
  assert.deepEqual(await nav.shown(page), { sections: [3], buttons: [3], visible: [3] });
  assert.deepEqual((await results.cards(page)).map(([place, name, score]) => [place, name, score]), [
    ['1. mesto', 'Dobavljač B', 'Ukupna ocena: 0,739'],
    ['2. mesto', 'Dobavljač A', 'Ukupna ocena: 0,633'],
    ['3. mesto', 'Dobavljač C', 'Ukupna ocena: 0,513'],
  ]);
  assert.deepEqual(await page.evaluate(() => [M.goal, M.crits, M.alts, IDSEQ]), ['Izbor dobavljača',
    [{ id: 'c1', name: 'Cena' }, { id: 'c2', name: 'Kvalitet' }, { id: 'c3', name: 'Rok isporuke' }],
    [{ id: 'a1', name: 'Dobavljač A' }, { id: 'a2', name: 'Dobavljač B' }, { id: 'a3', name: 'Dobavljač C' }], 10]);
  const edges = await page.evaluate(() => M.edges);
  assert.deepEqual(edges['c2>a3'], { scale: { type: 'verbal', min: 0, max: 1, step: 1, grades: ['Slabo', 'Dobro', 'Vrlo dobro', 'Odlično'] }, value: 1, direction: 'benefit' });
  assert.deepEqual(edges['c1>a2'], { scale: { type: 'numeric', min: 500, max: 1500, step: 50, grades: ['Loše', 'Srednje', 'Dobro'] }, value: 1100, direction: 'cost' });
  // Every link has a scale of its own.
  assert.equal(await page.evaluate(() => new Set(Object.values(M.edges).map((e) => e.scale)).size), 12);
  await nav.go(page, 0);
  await setup.addCrit(page, 'Garancija');
  assert.equal(await lastId(page, 'crits'), 'c10');
});

test('printing asks the browser to print the page', async () => {
  const page = await pages.open();
  await page.evaluate(() => { window.__prints = 0; window.print = () => { window.__prints += 1; }; });
  const before = await pageState(page);
  await modelFile.print(page);
  assert.equal(await page.evaluate(() => window.__prints), 1);
  assert.deepEqual(await pageState(page), before);
});
