// The engine in WebAssembly against the native tavelo-respace, file by file over whole folders
// of airfoils: the written bytes, the refusal with its remedy, the warnings and the --report
// line must be the tool's, for both methods, normalized or not, at several counts, and in every
// format written with the trailing-edge gap, its blend and the chord.
//
//   node tests/web/engine_matches_tool.mjs ENGINE_JS TOOL AIRFOILS_DIR [--all-counts]
//
// Exits 1 and names the first differences when anything differs.
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readdirSync, readFileSync, existsSync, rmSync, statSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join, parse } from 'node:path';
import { fullPrecisionFormats, kFullPrecision, numberGap } from './full_precision.mjs';

const [enginePath, tool, airfoils, ...flags] = process.argv.slice(2);
if (!enginePath || !tool || !airfoils) {
    console.error('usage: engine_matches_tool.mjs ENGINE_JS TOOL AIRFOILS_DIR [--all-counts]');
    process.exit(2);
}
const require = createRequire(import.meta.url);
const engine = await require(enginePath)();

const counts = flags.includes('--all-counts')
    ? ['2', '3', '17', '40.5', '51', '81', '160', '161', '250', '1000']
    : ['17', '40.5', '160'];
const sets = ['uiuc', 'wild', 'dat', 'arf'];
// The tool's words for a remedy, after the reason.
const toolRemedy = {
    '': '',
    contour: '. Spaced along the contour (--method contour), it can be respaced',
    'normalize-or-contour':
        '. Normalized (--normalize) or spaced along the contour (--method contour), it can be respaced',
    normalize: '. Normalized (--normalize), it can be respaced',
    x: '. Spaced along x (--method x), it can be respaced',
    'normalize-or-x': '. Normalized (--normalize) or spaced along x (--method x), it can be respaced',
    'normalize-and-contour':
        '. Normalized and spaced along the contour (--normalize --method contour), it can be respaced',
    'normalize-and-x': '. Normalized and spaced along x (--normalize --method x), it can be respaced',
};
const warningTail = '; the spacing along the contour (--method contour) follows the curve';

// The report measures distances with the platform's cos, atan2 and hypot, and emscripten's
// (musl's) differ from glibc's in the last bit for some arguments: its numbers are held to nine
// digits less rounding, and where two new points lie equally far within rounding (a
// symmetric airfoil, or distances of 1e-16 along the contour), either may be named.
// The written bytes, the refusals and the warnings are compared exactly.
function sameReport(page, tool) {
    if (page === tool) {
        return true;
    }
    if (!page || !tool) {
        return false;
    }
    const fields = (line) => {
        const at = line.indexOf(' file=');
        return Object.fromEntries(
            line.slice(0, at).split(' ').map((f) => f.split('=')).concat([['file', line.slice(at + 6)]]),
        );
    };
    const a = fields(page);
    const b = fields(tool);
    const close = (x, y) => {
        const u = Number(x);
        const v = Number(y);
        return x === y || Math.abs(u - v) <= 2e-8 * Math.max(Math.abs(u), Math.abs(v)) + 1e-15;
    };
    const located = a.at_index === b.at_index;
    // The leading edge after is the new point farthest from the trailing edge's middle: on a
    // symmetric nose, either of two mirror points.
    const mirrored = close(a.le_after_x, b.le_after_x) && close(a.le_after_y.replace('-', ''), b.le_after_y.replace('-', ''));
    return Object.keys(a).length === Object.keys(b).length && Object.keys(a).every((key) => {
        if (['method', 'normalize', 'points', 'new_points', 'file'].includes(key)) {
            return a[key] === b[key];
        }
        if (['at_index', 'at_x', 'at_y'].includes(key)) {
            return !located || close(a[key], b[key]);
        }
        if (key === 'le_after_y') {
            return mirrored;
        }
        return close(a[key], b[key]);
    });
}

let largestGap = 0;
let differences = 0;
let compared = 0;
let nearlyEqual = 0;
let fullPrecision = 0;
function differ(what) {
    if (++differences <= (process.env.TAVELO_SHOW_ALL ? 1e9 : 20)) {
        console.log(what);
    }
}

// The settings compared: each count with both methods, normalized or not, as .dat or .arf; then
// each other format with a trailing-edge gap, its blend or a chord, and a Selig file of more
// points than XFOIL takes.
const settings = [];
for (const count of counts) {
    for (const method of ['x', 'contour']) {
        for (const normalize of [false, true]) {
            settings.push({ count, method, normalize, format: method === 'x' ? 'dat' : 'arf' });
        }
    }
}
settings.push(
    { count: '81', method: 'x', normalize: false, format: 'csv', teGap: '0.002' },
    { count: '81', method: 'contour', normalize: false, format: 'dxf', teGap: '0', teBlend: '0.5', chord: '150' },
    { count: '81', method: 'contour', normalize: true, format: 'svg', chord: '150' },
    { count: '81', method: 'x', normalize: true, format: 'arf', teGap: '0.01', teBlend: '1', chord: '0.3' },
    { count: '400', method: 'contour', normalize: false, format: 'dat' },
);
const toolOption = { teGap: '--te-gap', teBlend: '--te-blend', chord: '--chord' };

for (const set of sets) {
    const folder = join(airfoils, set);
    const names = readdirSync(folder)
        .filter((n) => statSync(join(folder, n)).isFile() && n !== 'MANIFEST.tsv')
        .sort();
    const texts = new Map(names.map((n) => [n, readFileSync(join(folder, n))]));
    for (const setting of settings) {
        const { count, method, normalize, format } = setting;
        const out = mkdtempSync(join(tmpdir(), 'tavelo-web-'));
        const args = ['-n', count, '--method', method, '-f', format, '--report', '-o', out];
        if (normalize) {
            args.push('--normalize');
        }
        for (const [key, option] of Object.entries(toolOption)) {
            if (setting[key] !== undefined) {
                args.push(option, setting[key]);
            }
        }
        const run = spawnSync(tool, [...args, ...names], {
            cwd: folder,
            maxBuffer: 1 << 28,
        });
        // The tool's lines by file: refusals and warnings, then report lines.
        const lines = new Map();
        // An output the tool could not write or warns of is named by its path under out: the
        // page names it by its base name.
        const outputs = new Map(names.map((n) => [`${parse(n).name}.${format}`, n]));
        for (let line of run.stderr.toString().split('\n')) {
            line = line.replace(`tavelo-respace: ${out}/`, 'tavelo-respace: ');
            const file = line.slice('tavelo-respace: '.length).split(': ')[0];
            const name = texts.has(file) ? file : outputs.get(file);
            if (name) {
                lines.set(name, (lines.get(name) ?? []).concat(line));
            }
        }
        const reports = new Map();
        for (const line of run.stdout.toString().split('\n')) {
            const at = line.indexOf(' file=');
            if (at >= 0) {
                reports.set(line.slice(at + 6), line);
            }
        }
        const described = `${set} ${args.slice(0, 4).join(' ')} ${args.slice(7).join(' ')}`;
        for (const name of names) {
            const web = engine.respace(texts.get(name), name, {
                ...setting,
                report: true,
                teGap: setting.teGap ?? '',
                teBlend: setting.teBlend ?? '',
                chord: setting.chord ?? '',
            });
            const outputName = `${parse(name).name}.${format}`;
            const written = join(out, outputName);
            const expected = lines.get(name) ?? [];
            ++compared;
            const warning = web.warning
                ? [`tavelo-respace: ${name}: warning: ${web.warning}${warningTail}`]
                : [];
            if (!web.ok) {
                const line = `tavelo-respace: ${web.reason}${toolRemedy[web.remedy]}`;
                const said = [...warning, line];
                if (existsSync(written) || JSON.stringify(said) !== JSON.stringify(expected)) {
                    differ(`${described} ${name}: page refuses "${line}", tool said ${JSON.stringify(expected)}`);
                }
                continue;
            }
            if (!existsSync(written)) {
                differ(`${described} ${name}: the tool wrote nothing (${JSON.stringify(expected)})`);
                continue;
            }
            const bytes = readFileSync(written);
            const pageBytes = Buffer.from(web.bytes);
            fullPrecision += fullPrecisionFormats.includes(format) ? 1 : 0;
            if (!bytes.equals(pageBytes)) {
                const gap = fullPrecisionFormats.includes(format) ? numberGap(pageBytes, bytes) : Infinity;
                if (gap <= kFullPrecision) {
                    largestGap = Math.max(largestGap, gap);
                    ++nearlyEqual;
                } else {
                    differ(`${described} ${name}: the written bytes differ`);
                }
            }
            const said = web.writeWarning
                ? [...warning, `tavelo-respace: ${outputName}: ${web.writeWarning}`]
                : warning;
            if (JSON.stringify(said) !== JSON.stringify(expected)) {
                differ(`${described} ${name}: page warns ${JSON.stringify(said)}, tool ${JSON.stringify(expected)}`);
            }
            if (!sameReport(web.report, reports.get(name))) {
                differ(`${described} ${name}: report "${web.report}" against "${reports.get(name)}"`);
            }
        }
        rmSync(out, { recursive: true, force: true });
    }
}
console.log(
    `engine_matches_tool: ${compared} respacings compared, ${differences} differ; ` +
        `${nearlyEqual} of ${fullPrecision} files at full precision differ in their last digits only ` +
        `(at most ${largestGap.toPrecision(2)})`,
);
process.exit(differences === 0 && compared > 0 ? 0 : 1);
