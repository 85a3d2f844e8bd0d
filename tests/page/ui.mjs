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
};
