// Page benchmarks in headless Chromium: the median time of each row's operation on
// generated models of three sizes, printed as a table in milliseconds.
// A row is a name and a function run in the page (it sees the page's globals); `before`,
// when given, runs once in the page before the row is timed on a model.
import { pathToFileURL } from 'node:url';
import { launch, PAGE_URL } from '../tests/page/harness.mjs';

export const SIZES = [[3, 3], [10, 20], [30, 100]];

export const ROWS = [
  { name: 'scores()', run: () => scores() },
  { name: 'refresh()', run: () => refresh() },
  { name: 'value edit: renderEdgesAndComputed(false)', run: () => renderEdgesAndComputed(false) },
  { name: 'card rebuild: renderGoalEdges() + renderAlternativeEdges()', run: () => { renderGoalEdges(); renderAlternativeEdges(); } },
  { name: 'renderResults()', run: () => renderResults() },
  // Measured with the results step shown, so that the boxes have a layout to measure.
  { name: 'drawHierarchyConnections() on step 4', before: () => go(3), run: () => drawHierarchyConnections() },
  { name: 'renderSens()', before: () => go(4), run: () => renderSens() },
  { name: 'renderContrib(): stacked', before: () => { CONTRIB_VIEW = 'stacked'; go(5); }, run: () => renderContrib() },
  { name: 'renderContrib(): radar', before: () => { CONTRIB_VIEW = 'radar'; go(5); }, run: () => renderContrib() },
  { name: 'renderContrib(): heatmap', before: () => { CONTRIB_VIEW = 'heatmap'; go(5); }, run: () => renderContrib() },
  { name: 'renderContrib(): percent', before: () => { CONTRIB_VIEW = 'percent'; go(5); }, run: () => renderContrib() },
  { name: 'model file text (save)', run: () => modelText() },
  // Parsing, the checks, adoption and the refresh that follows; the file reading itself is the browser's.
  { name: 'open a saved model', before: () => { window.benchSaved = modelText(); }, run: () => openModelText(window.benchSaved) },
];

// Criteria × alternatives with a mix of numeric and verbal links, both directions, and
// values spread over each scale, so that no branch of the computations is left out.
function generateModel([nc, na]) {
  const grades = ['Loše', 'Srednje', 'Dobro', 'Vrlo dobro', 'Odlično'];
  const link = (i, verbal) => ({
    scale: verbal
      ? { type: 'verbal', min: 0, max: 1, step: 1, grades: grades.slice() }
      : { type: 'numeric', min: 0, max: 100, step: 5, grades: [] },
    value: verbal ? i % grades.length : (i * 37) % 101,
    direction: i % 3 === 0 ? 'cost' : 'benefit',
  });
  M.goal = `Model ${nc} × ${na}`;
  M.crits = Array.from({ length: nc }, (_, i) => ({ id: `c${i + 1}`, name: `Kriterijum ${i + 1}` }));
  M.alts = Array.from({ length: na }, (_, i) => ({ id: `a${nc + i + 1}`, name: `Alternativa ${i + 1}` }));
  M.edges = {};
  M.crits.forEach((c, i) => {
    M.edges[gKey(c.id)] = link(i, i % 2 === 1);
    M.alts.forEach((a, j) => { M.edges[aKey(c.id, a.id)] = link(i + j, (i + j) % 2 === 0); });
  });
  IDSEQ = nc + na + 1;
  refresh();
}

// Runs in the page: calibrates a batch to at least 4 ms so that the timer's coarse
// resolution does not dominate, then returns the median time of one call. Each call
// includes the layout that it forces, as a frame would.
function timeRow([src, batches]) {
  const fn = (0, eval)(`(${src})`);
  const once = () => {
    fn();
    void document.body.offsetHeight;
  };
  once();
  let k = 1;
  for (;;) {
    const t0 = performance.now();
    for (let i = 0; i < k; i++) once();
    if (performance.now() - t0 >= 4 || k >= 1 << 16) break;
    k *= 2;
  }
  const per = [];
  for (let b = 0; b < batches; b++) {
    const t0 = performance.now();
    for (let i = 0; i < k; i++) once();
    per.push((performance.now() - t0) / k);
  }
  per.sort((x, y) => x - y);
  return per[Math.floor(per.length / 2)];
}

export async function runBench({ rows = ROWS, sizes = SIZES, batches = 15 } = {}) {
  const browser = await launch();
  const errors = [];
  try {
    const page = await browser.newPage({ viewport: { width: 1280, height: 900 } });
    page.on('pageerror', (e) => errors.push(e.message));
    page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
    await page.goto(PAGE_URL);
    const table = [];
    for (const row of rows) {
      const cells = [];
      for (const size of sizes) {
        await page.evaluate(generateModel, size);
        if (row.before) await page.evaluate(`(${row.before})()`);
        cells.push(await page.evaluate(timeRow, [row.run.toString(), batches]));
      }
      table.push([row.name, cells]);
    }
    if (errors.length) throw new Error(`page reported errors:\n${errors.join('\n')}`);
    return table;
  } finally {
    await browser.close();
  }
}

export function printTable(table, sizes = SIZES) {
  const head = ['median ms', ...sizes.map(([c, a]) => `${c} × ${a}`)];
  const body = table.map(([name, cells]) => [name, ...cells.map((t) => t.toFixed(3))]);
  const widths = head.map((_, i) => Math.max(...[head, ...body].map((r) => r[i].length)));
  const line = (r) => r.map((v, i) => (i === 0 ? v.padEnd(widths[i]) : v.padStart(widths[i]))).join('  ');
  console.log(line(head));
  console.log(widths.map((w) => '-'.repeat(w)).join('  '));
  for (const r of body) console.log(line(r));
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  printTable(await runBench());
}
