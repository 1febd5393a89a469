// The engine in WebAssembly against the native tavelo-respace, file by file over whole folders
// of airfoils: the written bytes, the refusal with its remedy, the warning and the --report
// line must be the tool's, for both methods, normalized or not, both formats, at several counts.
//
//   node tests/web/engine_matches_tool.mjs ENGINE_JS TOOL AIRFOILS_DIR [--all-counts]
//
// Exits 1 and names the first differences when anything differs.
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readdirSync, readFileSync, existsSync, rmSync, statSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join, parse } from 'node:path';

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

let differences = 0;
let compared = 0;
function differ(what) {
    if (++differences <= (process.env.TAVELO_SHOW_ALL ? 1e9 : 20)) {
        console.log(what);
    }
}

for (const set of sets) {
    const folder = join(airfoils, set);
    const names = readdirSync(folder)
        .filter((n) => statSync(join(folder, n)).isFile() && n !== 'MANIFEST.tsv')
        .sort();
    const texts = new Map(names.map((n) => [n, readFileSync(join(folder, n))]));
    for (const count of counts) {
        for (const method of ['x', 'contour']) {
            for (const normalize of [false, true]) {
                const format = method === 'x' ? 'dat' : 'arf';
                const out = mkdtempSync(join(tmpdir(), 'tavelo-web-'));
                const args = ['-n', count, '--method', method, '-f', format, '--report', '-o', out];
                if (normalize) {
                    args.push('--normalize');
                }
                const run = spawnSync(tool, [...args, ...names], {
                    cwd: folder,
                    maxBuffer: 1 << 28,
                });
                // The tool's lines by file: refusals and warnings, then report lines.
                const lines = new Map();
                // An output the tool could not write is named by its path under out: the page
                // names it by its base name.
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
                const setting = `${set} -n ${count} --method ${method}${normalize ? ' --normalize' : ''}`;
                for (const name of names) {
                    const web = engine.respace(texts.get(name), name, count, method, normalize, format, true);
                    const written = join(out, parse(name).name + '.' + format);
                    const expected = lines.get(name) ?? [];
                    ++compared;
                    if (!web.ok) {
                        const line = `tavelo-respace: ${web.reason}${toolRemedy[web.remedy]}`;
                        const said = web.warning
                            ? [`tavelo-respace: ${name}: warning: ${web.warning}${warningTail}`, line]
                            : [line];
                        if (existsSync(written) || JSON.stringify(said) !== JSON.stringify(expected)) {
                            differ(`${setting} ${name}: page refuses "${line}", tool said ${JSON.stringify(expected)}`);
                        }
                        continue;
                    }
                    if (!existsSync(written)) {
                        differ(`${setting} ${name}: the tool wrote nothing (${JSON.stringify(expected)})`);
                        continue;
                    }
                    const bytes = readFileSync(written);
                    if (!bytes.equals(Buffer.from(web.bytes))) {
                        differ(`${setting} ${name}: the written bytes differ`);
                    }
                    const warning = web.warning
                        ? [`tavelo-respace: ${name}: warning: ${web.warning}${warningTail}`]
                        : [];
                    if (JSON.stringify(warning) !== JSON.stringify(expected)) {
                        differ(`${setting} ${name}: page warns ${JSON.stringify(warning)}, tool ${JSON.stringify(expected)}`);
                    }
                    if (!sameReport(web.report, reports.get(name))) {
                        differ(`${setting} ${name}: report "${web.report}" against "${reports.get(name)}"`);
                    }
                }
                rmSync(out, { recursive: true, force: true });
            }
        }
    }
}
console.log(`engine_matches_tool: ${compared} respacings compared, ${differences} differ`);
process.exit(differences === 0 && compared > 0 ? 0 : 1);
