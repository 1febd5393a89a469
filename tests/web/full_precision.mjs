// The formats written at full precision (.csv, .dxf, .svg: every double as the shortest text
// that reads back as it) show the last bits of the platform's cos and exp, in which
// emscripten's (musl's) and glibc's differ for some arguments, as the quality report shows them.
// The page's file and the tool's must then be the same text but for their numbers, and each
// number within kFullPrecision of the tool's, in units of the larger of 1 and the number.
// .dat and .arf, rounded to eight decimals, are compared byte for byte.
export const kFullPrecision = 1e-12;
export const fullPrecisionFormats = ['csv', 'dxf', 'svg'];

const numberPattern = /(-?\d+(?:\.\d+)?(?:[eE][-+]?\d+)?)/;

// The largest difference between the numbers of two texts (strings or byte buffers) alike but
// for their numbers, in units of the larger of 1 and the number; Infinity when they differ in
// anything else.
export function numberGap(page, tool) {
    const a = Buffer.from(page).toString('latin1').split(numberPattern);
    const b = Buffer.from(tool).toString('latin1').split(numberPattern);
    if (a.length !== b.length) {
        return Infinity;
    }
    let largest = 0;
    for (let i = 0; i < a.length; i++) {
        if (a[i] === b[i]) {
            continue;
        }
        if (i % 2 === 0) {
            return Infinity;
        }
        const u = Number(a[i]);
        const v = Number(b[i]);
        largest = Math.max(largest, Math.abs(u - v) / Math.max(1, Math.abs(u), Math.abs(v)));
    }
    return largest;
}
