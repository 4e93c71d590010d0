// Writes the review scheduler's reference table: for a set of review
// histories, what ts-fsrs 6.0.1 (FSRS-6, its default parameters, no fuzz)
// gives after each review. Run: node tools/fsrs_reference.js > tests/core/fsrs_reference.tsv
// (ts-fsrs from tools/install-inputs.sh, in tools/node_modules).
'use strict';
const fs = require('fs');
const path = require('path');

// The package is an ES module for a newer Node; its UMD build serves any.
const umd = path.join(__dirname, 'node_modules', 'ts-fsrs', 'dist', 'index.umd.js');
const loaded = { exports: {} };
new Function('exports', 'module', fs.readFileSync(umd, 'utf8'))(loaded.exports, loaded);
const f = loaded.exports;

// A small fixed pseudo-random sequence, so that the table is the same every time.
let seed = 20260101;
function next() {
  seed = (Math.imul(seed, 1103515245) + 12345) >>> 0;
  return seed / 4294967296;
}

const HOUR = 3600 * 1000;
const start = Date.UTC(2026, 0, 1, 8, 0, 0);

// Each history: its reviews' ratings and when each comes, relative to the
// card's due time (hours; negative: early).
const histories = [
  { ratings: [3, 3, 3, 3, 3, 3], delays: [0, 0, 0, 0, 0, 0] },
  { ratings: [1, 1, 3, 3, 2, 3], delays: [0, 0, 0, 0, 0, 0] },
  { ratings: [2, 2, 2, 3, 3], delays: [0, 0, 0, 0, 0] },
  { ratings: [4, 3, 1, 3, 3, 4], delays: [0, 0, 0, 0, 0, 0] },
  { ratings: [3, 3, 1, 1, 2, 3, 3], delays: [0, 5, 30, 0, 0, 48, 0] },
  { ratings: [3, 3, 3, 2, 1, 3], delays: [0, 0, -12, 200, 0, 0] },
  { ratings: [1, 2, 3, 3, 3], delays: [0, 24, 0, 0, 1000] },
  { ratings: [3, 1, 3, 3, 3], delays: [0, 0, 0, 0, 0] },
];
for (let n = 0; n < 24; n++) {
  const count = 3 + Math.floor(next() * 10);
  const ratings = [], delays = [];
  for (let i = 0; i < count; i++) {
    const x = next();
    ratings.push(x < 0.15 ? 1 : x < 0.4 ? 2 : x < 0.92 ? 3 : 4);
    const y = next();
    delays.push(y < 0.5 ? 0 : y < 0.7 ? -Math.floor(next() * 20) : Math.floor(next() * 400));
  }
  histories.push({ ratings, delays });
}

(async () => {
  const scheduler = await f.DefaultScheduler({ version: 'FSRS-6', enableFuzz: false });
  const lines = ['# history\treview\ttime_ms\trating\tstability\tdifficulty\tstate\tlearning_step\tdue_ms'];
  histories.forEach((history, h) => {
    let card = scheduler.newCard({ now: new Date(start) });
    let last = start;
    history.ratings.forEach((rating, i) => {
      let when = card.dueAt.getTime() + history.delays[i] * HOUR;
      if (when < last) when = last;  // never before the last review
      const result = scheduler.review({ card, grade: rating, now: new Date(when) });
      card = result.card;
      last = when;
      lines.push([h, i, when, rating, card.stability, card.difficulty, card.state, card.learningStep,
                  card.dueAt.getTime()].join('\t'));
    });
  });
  process.stdout.write(lines.join('\n') + '\n');
})();
