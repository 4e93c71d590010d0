// Hanzi Writer 3.7.3's stroke matching at its defaults (leniency 1, outline
// shown) on each stroke of some characters drawn along its median (a point
// every 8 units) and moved whole up, down, left and right: the least move (a
// share of the 1024 square) it refuses. The practice's strictnesses were set
// against these figures (data/README.md).
//
//   mkdir /tmp/hw && cd /tmp/hw && npm pack hanzi-writer@3.7.3 && tar xzf hanzi-writer-3.7.3.tgz
//   sed 's/^module.exports = HanziWriter;$/module.exports = { HanziWriter, strokeMatches, Stroke, Character };/' \
//       package/dist/index.cjs.js > hw.js
//   node hanzi_writer_leniency.js /tmp/hw/hw.js MEDIANS.json OUT.txt
//
// MEDIANS.json: a list of characters, each a list of medians, each a list of
// [x, y] points in the 1024 square (y downwards). OUT.txt: a line a stroke,
// the four least refused moves.
const [, , library, mediansFile, outFile] = process.argv;
const { strokeMatches, Stroke, Character } = require(library);
const fs = require('fs');
const chars = JSON.parse(fs.readFileSync(mediansFile, 'utf8'));
const out = [];
function dense(m) {  // the median as a hand draws it: a point every 8 units
  const o = [m[0]];
  for (let i = 1; i < m.length; i++) {
    const [x0, y0] = m[i - 1], [x1, y1] = m[i];
    const n = Math.max(1, Math.round(Math.hypot(x1 - x0, y1 - y0) / 8));
    for (let k = 1; k <= n; k++) o.push([x0 + (x1 - x0) * k / n, y0 + (y1 - y0) * k / n]);
  }
  return o;
}
for (const medians of chars) {
  const strokes = medians.map((m, i) => new Stroke('', m.map(([x, y]) => ({ x, y })), i));
  const character = new Character('?', strokes);
  for (let s = 0; s < strokes.length; s++) {
    const row = [];
    for (const [dx, dy] of [[0, -1], [0, 1], [-1, 0], [1, 0]]) {
      let share = 0;
      for (; share < 0.6; share += 0.005) {
        const points = dense(medians[s]).map(([x, y]) => ({ x: x + dx * share * 1024, y: y + dy * share * 1024 }));
        if (!strokeMatches({ points }, character, s, { leniency: 1, isOutlineVisible: true }).isMatch) break;
      }
      row.push(share.toFixed(3));
    }
    out.push(row.join(' '));
  }
}
fs.writeFileSync(outFile, out.join('\n') + '\n');
