// Page object of the workbench: every selector the screen tests use, and the user actions
// built from them (real clicks and typing).

export const S = {
  navButtons: '#nav button',
  section: (i) => `#s${i}`,
  shownSection: 'section.on-section',

  goal: '#goal',
  newCrit: '#newCrit',
  newAlt: '#newAlt',
  addCritButton: '#newCrit + button',
  addAltButton: '#newAlt + button',
  critList: '#critList',
  altList: '#altList',
  listRows: (list) => `${list} > .row`,
  listNames: (list) => `${list} > .row input[type=text]`,
  listDeletes: (list) => `${list} > .row button.mini`,
  listEmpty: (list) => `${list} > .empty`,
  critSel: '#critSel',
  sensSel: '#sensSel',
};

export const nav = {
  buttons: (page) => page.locator(S.navButtons),
  async go(page, i) {
    await page.locator(S.navButtons).nth(i).click();
  },
  texts: (page) => page.locator(S.navButtons).allTextContents(),
  // Index of every section and button that carries its "shown" class.
  shown: (page) => page.evaluate(() => ({
    sections: [...document.querySelectorAll('section')].flatMap((s, i) => (s.classList.contains('on-section') ? [i] : [])),
    buttons: [...document.querySelectorAll('#nav button')].flatMap((b, i) => (b.classList.contains('on') ? [i] : [])),
    visible: [...document.querySelectorAll('section')].flatMap((s, i) => (getComputedStyle(s).display !== 'none' ? [i] : [])),
  })),
};

function listOf(kind) {
  return kind === 'crit' ? S.critList : S.altList;
}

export const setup = {
  // Types a name into the add field and commits it with Enter or with the "Dodaj" button.
  async add(page, kind, name, { by = 'enter' } = {}) {
    const field = page.locator(kind === 'crit' ? S.newCrit : S.newAlt);
    await field.fill(name);
    if (by === 'enter') await field.press('Enter');
    else await page.locator(kind === 'crit' ? S.addCritButton : S.addAltButton).click();
  },
  addCrit: (page, name, opts) => setup.add(page, 'crit', name, opts),
  addAlt: (page, name, opts) => setup.add(page, 'alt', name, opts),
  // Edits the name field of row i and commits the change by leaving the field.
  async rename(page, kind, i, text) {
    const field = page.locator(S.listNames(listOf(kind))).nth(i);
    await field.fill(text);
    await field.press('Tab');
  },
  async remove(page, kind, i) {
    await page.locator(S.listDeletes(listOf(kind))).nth(i).click();
  },
  names: (page, kind) => page.locator(S.listNames(listOf(kind))).evaluateAll((els) => els.map((e) => e.value)),
  emptyText: (page, kind) => page.locator(S.listEmpty(listOf(kind))).allTextContents(),
  fieldValue: (page, kind) => page.locator(kind === 'crit' ? S.newCrit : S.newAlt).inputValue(),
  async typeGoal(page, text) {
    await page.locator(S.goal).pressSequentially(text);
  },
};

export const selectors = {
  // Options of a criterion selector as [value, text] pairs, and its current value.
  async read(page, sel) {
    return page.locator(sel).evaluate((s) => ({
      options: [...s.options].map((o) => [o.value, o.textContent]),
      value: s.value,
    }));
  },
  // Sets the choice without a change event, as a choice made earlier on its own screen
  // stands while other screens rebuild the options.
  set: (page, sel, value) => page.locator(sel).evaluate((s, v) => { s.value = v; }, value),
  // Chooses the option at position i as the user does, whatever its value.
  chooseAt: (page, sel, i) => page.locator(sel).selectOption({ index: i }),
  chosenIndex: (page, sel) => page.locator(sel).evaluate((s) => s.selectedIndex),
};

// ----- Link cards, link screens, results and the hierarchy drawing -----

export const L = {
  goalEdges: '#goalEdges',
  altEdges: '#altEdges',
  cards: (list) => `${list === 'goal' ? '#goalEdges' : '#altEdges'} > .edge-card`,
  listEmpty: (list) => `${list === 'goal' ? '#goalEdges' : '#altEdges'} > .empty`,
  weightSummary: '#weightSummary',
  weightRows: '#weightSummary tr',
  results: '#results',
  resultItems: '#results .result-item',
  resultsEmpty: '#results > .empty',
  hierarchy: '#hierarchy',
  hgraph: '#hgraph',
  hedges: '#hedges',
  hnodes: '#hgraph [data-hnode]',
};

// One link card, found by its position in a link list ('goal' on the second step, 'alts' on the third).
// Every action commits the way a user does: a field is left with Tab, a select is chosen, a button clicked.
export function card(page, list, i) {
  const root = page.locator(L.cards(list)).nth(i);
  const valueField = root.locator('.score-box input[type=number]');
  const valueSelect = root.locator('.score-box select');
  const scaleFields = root.locator('.scale-numeric input');
  const gradeRows = root.locator('.verbal-row');
  const FIELD = { min: 0, max: 1, step: 2 };
  async function commit(field, text) {
    await field.fill(text);
    await field.press('Tab');
  }
  return {
    root,
    valueField,
    valueSelect,
    direction: root.locator('.scale-box .row select'),
    tabs: root.locator('.scale-tabs button'),
    gradeRows,
    scaleField: (name) => scaleFields.nth(FIELD[name]),
    title: () => root.locator('.edge-title').textContent(),
    path: () => root.locator('.edge-path').textContent(),
    reading: () => root.locator('.norm-read').textContent(),
    figure: () => root.locator('.norm-read strong').textContent(),
    badge: () => root.locator('.badge').evaluate((b) => ({ text: b.textContent, cls: b.className })),
    // The attributes of the number field as the browser holds them.
    valueInput: () => valueField.evaluate((f) => ({ min: f.min, max: f.max, step: f.step, value: f.value })),
    scaleFieldValues: () => scaleFields.evaluateAll((fs) => fs.map((f) => f.value)),
    grades: () => gradeRows.locator('input').evaluateAll((fs) => fs.map((f) => f.value)),
    gradeNumbers: () => gradeRows.locator('.grade-index').allTextContents(),
    // The label of the chosen grade, as the select shows it.
    chosenGrade: () => valueSelect.evaluate((s) => s.options[s.selectedIndex].textContent),
    // Which of ↑, ↓, × are disabled in each grade row.
    gradeButtonsDisabled: () => gradeRows.evaluateAll((rows) => rows.map((r) => [...r.querySelectorAll('button.mini')].map((b) => b.disabled))),
    tabClasses: () => root.locator('.scale-tabs button').evaluateAll((bs) => bs.map((b) => [b.textContent, b.getAttribute('class')])),
    setValue: (text) => commit(valueField, text),
    chooseGrade: (label) => valueSelect.selectOption({ label }),
    setScale: (name, text) => commit(scaleFields.nth(FIELD[name]), text),
    setDirection: (value) => root.locator('.scale-box .row select').selectOption(value),
    tab: (text) => root.locator('.scale-tabs button', { hasText: text }).click(),
    renameGrade: (j, text) => commit(gradeRows.nth(j).locator('input'), text),
    moveGrade: (j, dir) => gradeRows.nth(j).locator('button.mini', { hasText: dir < 0 ? '↑' : '↓' }).click(),
    delGrade: (j) => gradeRows.nth(j).locator('button.mini', { hasText: '×' }).click(),
    addGrade: () => root.locator('.scale-actions button', { hasText: 'Dodaj verbalnu ocenu' }).click(),
    copy: () => root.locator('.scale-actions button', { hasText: 'Kopiraj ovu skalu' }).click(),
  };
}

export const links = {
  cardCount: (page, list) => page.locator(L.cards(list)).count(),
  titles: (page, list) => page.locator(`${L.cards(list)} .edge-title`).allTextContents(),
  paths: (page, list) => page.locator(`${L.cards(list)} .edge-path`).allTextContents(),
  emptyText: (page, list) => page.locator(L.listEmpty(list)).allTextContents(),
  // The weight table: its header cells and, per criterion, [name, weight text, inline bar width,
  // measured share of the bar that is filled].
  weights: (page) => page.locator(L.weightSummary).evaluate((box) => {
    const table = box.querySelector('table');
    if (!table) return { heading: box.querySelector('h3')?.textContent ?? null, head: null, rows: [] };
    const [head, ...rows] = table.querySelectorAll('tr');
    return {
      heading: box.querySelector('h3')?.textContent ?? null,
      head: [...head.cells].map((c) => [c.tagName, c.textContent, c.className, c.style.width]),
      rows: rows.map((r) => {
        const bar = r.querySelector('.bar');
        const fill = bar.firstElementChild;
        return [r.cells[0].textContent, r.cells[1].textContent, fill.style.width,
          Math.round((1000 * fill.getBoundingClientRect().width) / bar.getBoundingClientRect().width) / 1000];
      }),
    };
  }),
  chooseCriterion: (page, value) => page.locator(S.critSel).selectOption(value),
};

export const results = {
  // Each result card as [place, name, score, classes].
  cards: (page) => page.locator(L.resultItems).evaluateAll((items) => items.map((it) => [
    it.querySelector('.result-rank').textContent, it.querySelector('.result-name').textContent,
    it.querySelector('.result-score').textContent, it.className,
  ])),
  emptyText: (page) => page.locator(L.resultsEmpty).allTextContents(),
  // The boxes of the drawing in document order as [kind, data-id or null, name, second line].
  nodes: (page) => page.locator(L.hnodes).evaluateAll((ns) => ns.map((n) => [
    n.dataset.hnode, n.hasAttribute('data-id') ? n.dataset.id : null,
    n.querySelector('.hname').textContent, n.querySelector('.hmeta')?.textContent ?? null,
  ])),
  // Waits until the drawing scheduled by the last rebuild has run.
  frame: (page) => page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)))),
  // Everything needed to check the drawing against the layout, all measured in the browser:
  // each curve's path data and stroke, each box's rectangle relative to the drawing surface, the
  // surface's view box and laid-out size, and the graph's scroll metrics.
  geometry: (page) => page.evaluate(() => {
    const graph = document.getElementById('hgraph');
    const svg = document.getElementById('hedges');
    const o = svg.getBoundingClientRect();
    const rel = (el) => {
      const r = el.getBoundingClientRect();
      return { left: r.left - o.left, right: r.right - o.left, top: r.top - o.top, bottom: r.bottom - o.top };
    };
    return {
      paths: [...svg.querySelectorAll('path')].map((p) => ({
        d: p.getAttribute('d'), stroke: p.getAttribute('stroke'), width: p.getAttribute('stroke-width'),
        fill: p.getAttribute('fill'), opacity: p.getAttribute('opacity'),
      })),
      nodes: [...graph.querySelectorAll('[data-hnode]')].map((n) => ({ kind: n.dataset.hnode, id: n.dataset.id, ...rel(n) })),
      viewBox: svg.getAttribute('viewBox'),
      size: { width: o.width, height: o.height },
      scroll: { width: graph.scrollWidth, client: graph.clientWidth, left: graph.scrollLeft, height: graph.scrollHeight },
      gap: rel(graph.querySelectorAll('.hlevel')[2]).top - rel(graph.querySelectorAll('.hlevel')[1]).bottom,
    };
  }),
  scrollGraph: (page, left) => page.locator(L.hgraph).evaluate((g, x) => { g.scrollLeft = x; }, left),
};
// ----- Sensitivity, contribution and the model file -----

export const SA = {
  sensChart: '#sensChart',
  sensSvg: '#sensChart > svg',
  sensNote: '#sensNote',
  sensNow: '#sensNow',
  contribButtons: '#contribSwitch button',
  contribButton: (view) => `#contribSwitch button[data-view="${view}"]`,
  contribHelp: '#contribHelp',
  contribChart: '#contribChart',
  contribSvg: '#contribChart > svg',
  contribTable: '#contribTable',
  heatCells: '#contribChart .heat-cell',
  saveButton: '#s0 button:text-is("Sačuvaj model")',
  loadButton: '#s0 button:text-is("Učitaj model")',
  demoButton: '#s0 button:text-is("Učitaj primer")',
  printButton: '#s0 button:text-is("Odštampaj")',
  loadFile: '#loadFile',
};

export const sens = {
  // The drawing as a list of its elements, each with its tag, attributes and text.
  drawing: (page) => page.locator(SA.sensSvg).evaluate((svg) => [...svg.children].map((el) => ({
    tag: el.tagName,
    attrs: Object.fromEntries([...el.attributes].map((a) => [a.name, a.value])),
    text: el.textContent,
  }))),
  now: (page) => page.locator(SA.sensNow).textContent(),
  note: (page) => page.locator(SA.sensNote).textContent(),
  noteHTML: (page) => page.locator(SA.sensNote).innerHTML(),
  emptyText: (page) => page.locator(`${SA.sensChart} > .empty`).allTextContents(),
  // Chooses the swept criterion as the user does, raising the selector's change event.
  choose: (page, id) => page.locator(S.sensSel).selectOption(id),
};

export const contrib = {
  choose: (page, view) => page.locator(SA.contribButton(view)).click(),
  marked: (page) => page.locator(SA.contribButtons).evaluateAll((bs) => bs.filter((b) => b.classList.contains('on')).map((b) => b.dataset.view)),
  help: (page) => page.locator(SA.contribHelp).textContent(),
  // The numeric table: header cells, then one list of cell texts per row.
  table: (page) => page.locator(SA.contribTable).evaluate((box) => ({
    heading: box.querySelector('h3')?.textContent ?? null,
    rows: [...box.querySelectorAll('tr')].map((tr) => [...tr.children].map((c) => c.textContent)),
  })),
  elements: (page, selector) => page.locator(SA.contribChart).evaluate((box, sel) => [...box.querySelectorAll(sel)].map((el) => ({
    attrs: Object.fromEntries([...el.attributes].map((a) => [a.name, a.value])),
    text: el.textContent,
  })), selector),
  heatAlphas: (page) => page.locator(SA.heatCells).evaluateAll((cells) => cells.map((c) => c.getAttribute('style').match(/rgba\(83,74,183,([0-9.]+)\)/)[1])),
  emptyText: (page) => page.locator(`${SA.contribChart} > .empty`).allTextContents(),
};

export const modelFile = {
  loadDemo: (page) => page.locator(SA.demoButton).click(),
  // Saves through the button and the browser's real download.
  async save(page) {
    const [download] = await Promise.all([page.waitForEvent('download'), page.locator(SA.saveButton).click()]);
    const { readFile } = await import('node:fs/promises');
    const bytes = await readFile(await download.path());
    return { name: download.suggestedFilename(), bytes, text: bytes.toString('utf8') };
  },
  // Chooses a file in the hidden file input (through the "Učitaj model" chooser when
  // `viaButton`) and waits until the page has adopted it or refused it with an alert.
  async open(page, text, { name = 'model.json', viaButton = false } = {}) {
    const file = { name, mimeType: 'application/json', buffer: Buffer.isBuffer(text) ? text : Buffer.from(text, 'utf8') };
    await page.evaluate(() => { window.__critsBeforeLoad = M.crits; });
    const alerts = page.dialogs.length;
    if (viaButton) {
      const [chooser] = await Promise.all([page.waitForEvent('filechooser'), page.locator(SA.loadButton).click()]);
      await chooser.setFiles(file);
    } else {
      await page.setInputFiles(SA.loadFile, file);
    }
    for (const deadline = Date.now() + 10000; Date.now() < deadline;) {
      if (page.dialogs.length > alerts) return { outcome: 'refused', alert: page.dialogs.at(-1) };
      if (await page.evaluate(() => M.crits !== window.__critsBeforeLoad)) return { outcome: 'adopted' };
      await new Promise((r) => setTimeout(r, 10));
    }
    throw new Error('the page neither adopted nor refused the file');
  },
  print: (page) => page.locator(SA.printButton).click(),
};

// Everything a load may change: the model, the counter, the page state outside the model
// and the markup of every screen.
export function pageState(page) {
  return page.evaluate(() => ({
    model: JSON.stringify(M),
    idseq: String(IDSEQ),
    view: CONTRIB_VIEW,
    shown: [...document.querySelectorAll('section')].map((s) => s.classList.contains('on-section')),
    selectors: [document.getElementById('critSel').value, document.getElementById('sensSel').value],
    body: document.body.innerHTML,
  }));
}
