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
};
const warningTail = '; the spacing along the contour (--method contour) follows the curve';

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
                for (const line of run.stderr.toString().split('\n')) {
                    const name = names.find((n) => line.startsWith(`tavelo-respace: ${n}: `));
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
                        if (existsSync(written) || expected.length !== 1 || expected[0] !== line) {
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
                    if (web.report !== reports.get(name)) {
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
