// Model fixtures for page tests, as plain data that a test assigns to the page's model.

const numeric = (min, max, step) => ({ type: 'numeric', min, max, step, grades: [] });
const verbal = (grades) => ({ type: 'verbal', min: 0, max: 1, step: 1, grades });
const link = (scale, value, direction = 'benefit') => ({ scale, value, direction });

// The supplier selection used as the built-in example: weights 34,8% / 43,5% / 21,7%,
// totals 0,633 / 0,739 / 0,513.
export function supplierModel() {
  const quality = ['Slabo', 'Dobro', 'Vrlo dobro', 'Odlično'];
  return {
    goal: 'Izbor dobavljača',
    crits: [{ id: 'c1', name: 'Cena' }, { id: 'c2', name: 'Kvalitet' }, { id: 'c3', name: 'Rok isporuke' }],
    alts: [{ id: 'a1', name: 'Dobavljač A' }, { id: 'a2', name: 'Dobavljač B' }, { id: 'a3', name: 'Dobavljač C' }],
    edges: {
      'g>c1': link(numeric(0, 100, 5), 80),
      'g>c2': link(verbal(['Nisko', 'Srednje', 'Visoko', 'Presudno']), 3),
      'g>c3': link(numeric(1, 5, 1), 3),
      'c1>a1': link(numeric(500, 1500, 50), 900, 'cost'),
      'c1>a2': link(numeric(500, 1500, 50), 1100, 'cost'),
      'c1>a3': link(numeric(500, 1500, 50), 700, 'cost'),
      'c2>a1': link(verbal(quality), 2),
      'c2>a2': link(verbal(quality), 3),
      'c2>a3': link(verbal(quality), 1),
      'c3>a1': link(numeric(1, 30, 1), 12, 'cost'),
      'c3>a2': link(numeric(1, 30, 1), 8, 'cost'),
      'c3>a3': link(numeric(1, 30, 1), 18, 'cost'),
    },
  };
}

// Replaces the page's model fields with `model` (as loading a file would) and sets the id counter.
export function setModel(page, model, idseq = 10) {
  return page.evaluate(([m, seq]) => {
    M.goal = m.goal;
    M.crits = m.crits;
    M.alts = m.alts;
    M.edges = m.edges;
    IDSEQ = seq;
  }, [model, idseq]);
}
