// The rows of the benchmarks' sample text (bench/SampleText.h: the same
// characters, drawn the same way) made with cnchar 3.2.6's stroke order, for
// the side-by-side with stroke_bench (bench/rows_vs_cnchar.sh). Prints the
// time a character in the process, once the data is loaded.
//   node bench/cnchar_rows.js [CHARACTERS] [--text]
// --text prints the sample text instead (to check it is the one stroke_bench uses).
'use strict';
const path = require('path');
const order = require(path.join(__dirname, '../tools/node_modules/cnchar-order/cnchar.order.min.js'));

// cnchar-order is a plugin: the few helpers of cnchar's core it calls.
const cnchar = {
    _origin: { stroke: () => { throw new Error('only stroke orders are measured'); } },
    _: {
        has: (args, name) => args.includes(name),
        checkArgs: () => {},
        mapJson: (json, _arg, each) => { for (const k in json) each(k, json[k]); },
    },
    type: {},
};
order.install(cnchar);

// std::mt19937 (32-bit Mersenne Twister), as SampleText draws with it.
function mt19937(seed) {
    const mt = new Uint32Array(624);
    let index = 624;
    mt[0] = seed >>> 0;
    for (let i = 1; i < 624; ++i) {
        const prev = mt[i - 1] ^ (mt[i - 1] >>> 30);
        mt[i] = (Math.imul(1812433253, prev) + i) >>> 0;
    }
    return () => {
        if (index >= 624) {
            for (let i = 0; i < 624; ++i) {
                const y = (mt[i] & 0x80000000) | (mt[(i + 1) % 624] & 0x7fffffff);
                mt[i] = mt[(i + 397) % 624] ^ (y >>> 1) ^ (y & 1 ? 0x9908b0df : 0);
            }
            index = 0;
        }
        let y = mt[index++];
        y ^= y >>> 11;
        y ^= (y << 7) & 0x9d2c5680;
        y ^= (y << 15) & 0xefc60000;
        y ^= y >>> 18;
        return y >>> 0;
    };
}

// The 3,755 characters of GB2312's first level, in code order.
function commonCharacters() {
    const bytes = [];
    for (let lead = 0xb0; lead <= 0xd7; ++lead) {
        for (let trail = 0xa1; trail <= 0xfe && !(lead === 0xd7 && trail > 0xf9); ++trail) bytes.push(lead, trail);
    }
    return new TextDecoder('gbk').decode(new Uint8Array(bytes));
}

function sampleText(count) {
    const random = mt19937(20160119);
    const common = commonCharacters();
    const out = new Array(count);
    for (let i = 0; i < count; ++i) out[i] = common[random() % common.length];
    return out.join('');
}

const count = Number(process.argv.find((a) => /^\d+$/.test(a)) || 1000000);
const text = sampleText(count);
if (process.argv.includes('--text')) {
    process.stdout.write(text);
    process.exit(0);
}

// A row a character as velkorin-rows writes one: the character, 14 spaces,
// the strokes' shapes, a space; gathered and handed on at 64 KiB.
const gap = ' '.repeat(14);
let bytes = 0;
const started = process.hrtime.bigint();
const strokes = cnchar.stroke(text, 'order', 'shape');
let out = '';
for (let i = 0; i < text.length; ++i) {
    out += text[i] + gap + strokes[i].join('') + ' \n';
    if (out.length >= 65536) {
        bytes += Buffer.byteLength(out);
        out = '';
    }
}
bytes += Buffer.byteLength(out);
const ns = Number(process.hrtime.bigint() - started);
console.log(`cnchar ${count} characters: ${(ns / 1e6).toFixed(1)} ms, ${(ns / count).toFixed(1)} ns a character (${bytes} bytes)`);
