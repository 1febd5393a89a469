// The page in headless Firefox, driven over WebDriver BiDi by puppeteer-core: files chosen
// through the file input, the choices made from the keyboard, the downloads compared byte for
// byte with what tavelo-respace writes, the refusal and the warning with their remedies, and
// zoom and pan by buttons, drag, wheel and keys.
//
//   TAVELO_WEB=build-web TAVELO_TOOL=build/cli/tavelo-respace TAVELO_AIRFOILS_DIR=... \
//       node --test tests/web/page_in_firefox.mjs
//
// TAVELO_FIREFOX names the browser (default /usr/bin/firefox-esr).
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, readdirSync, rmSync, unlinkSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { basename, dirname, join, parse, resolve } from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath, pathToFileURL } from 'node:url';
import puppeteer from 'puppeteer-core';
import { fullPrecisionFormats, kFullPrecision, numberGap } from './full_precision.mjs';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const pageDir = resolve(process.env.TAVELO_WEB ?? join(root, 'build-web'));
const tool = resolve(process.env.TAVELO_TOOL ?? join(root, 'build/cli/tavelo-respace'));
const airfoils = resolve(process.env.TAVELO_AIRFOILS_DIR ?? join(root, '../shared/airfoils'));
const firefox = process.env.TAVELO_FIREFOX ?? '/usr/bin/firefox-esr';

// The page's words for a remedy and the tool's, for the refusals below.
const remedies = [
    [
        'Turn on "Normalize" or choose the method "Cosine spacing along the contour": either can respace this file.',
        '. Normalized (--normalize) or spaced along the contour (--method contour), it can be respaced',
    ],
    ['', ''],
];
const poorFitRemedy = 'The method "Cosine spacing along the contour" follows the curve through the points.';
const warningTail = '; the spacing along the contour (--method contour) follows the curve';

let browser;
let page;
let downloads;

before(async () => {
    assert.ok(existsSync(join(pageDir, 'index.html')), `${pageDir}/index.html is missing: make web`);
    downloads = mkdtempSync(join(tmpdir(), 'tavelo-firefox-downloads-'));
    browser = await puppeteer.launch({
        browser: 'firefox',
        executablePath: firefox,
        headless: true,
        // Downloads go to the folder without a question, whatever their type, and without the
        // downloads panel, which would take the next Space from the page.
        extraPrefsFirefox: {
            'browser.download.alwaysOpenPanel': false,
            'browser.download.folderList': 2,
            'browser.download.dir': downloads,
            'browser.download.useDownloadDir': true,
            'browser.download.always_ask_before_handling_new_types': false,
            'browser.download.start_downloads_in_tmp_dir': false,
            'browser.helperApps.neverAsk.saveToDisk': 'text/plain,application/zip',
        },
    });
    page = await browser.newPage();
    await page.setViewport({ width: 1280, height: 900 });
});

after(async () => {
    await browser?.close();
    if (downloads) {
        rmSync(downloads, { recursive: true, force: true });
    }
});

async function waitReady() {
    await page.waitForFunction(() => document.body.dataset.state === 'ready', { timeout: 60000 });
}

async function openPage() {
    await page.goto(pathToFileURL(join(pageDir, 'index.html')).href);
    await waitReady();
}

// The page's boxes for the trailing-edge gap, its blend and the chord, and the tool's options.
const finishingOptions = { 'te-gap': '--te-gap', 'te-blend': '--te-blend', chord: '--chord' };

async function typeInto(id, text) {
    await page.focus(`#${id}`);
    await page.keyboard.down('Control');
    await page.keyboard.press('KeyA');
    await page.keyboard.up('Control');
    await page.keyboard.press('Backspace');
    await page.keyboard.type(text);
}

// Sets the choices from the keyboard: the count and the finishing boxes typed (the gap before
// its blend, which takes input once a gap is given), the checkbox by Space, the lists by their
// arrow keys, and Enter in the count box to respace.
async function choose(count, method, normalize, format, finishing = {}) {
    if (Object.keys(finishing).length > 0) {
        // The boxes are folded away under their heading, which Enter opens.
        await page.focus('#finishing summary');
        await page.keyboard.press('Enter');
        assert.ok(await page.$eval('#finishing', (e) => e.open));
    }
    for (const id of Object.keys(finishingOptions)) {
        if (finishing[id] !== undefined) {
            await typeInto(id, finishing[id]);
        }
    }
    await typeInto('count', count);
    for (const [id, value] of [
        ['method', method],
        ['format', format],
    ]) {
        await page.focus(`#${id}`);
        await page.keyboard.press('Home');
        while ((await page.$eval(`#${id}`, (e) => e.value)) !== value) {
            const was = await page.$eval(`#${id}`, (e) => e.selectedIndex);
            await page.keyboard.press('ArrowDown');
            assert.notEqual(await page.$eval(`#${id}`, (e) => e.selectedIndex), was, `no ${value} in #${id}`);
        }
    }
    if ((await page.$eval('#normalize', (e) => e.checked)) !== normalize) {
        await page.focus('#normalize');
        await page.keyboard.press(' ');
    }
    await page.evaluate(() => {
        document.body.dataset.state = 'asked';
    });
    await page.focus('#count');
    await page.keyboard.press('Enter');
    await waitReady();
}

async function load(paths) {
    await page.evaluate(() => {
        document.body.dataset.state = 'loading';
    });
    const input = await page.$('#files');
    await input.uploadFile(...paths);
    await waitReady();
}

async function takeDownload(name) {
    const target = join(downloads, name);
    for (let waited = 0; waited < 30000; waited += 50) {
        // Firefox writes name.part beside the file until it is whole.
        if (existsSync(target) && !readdirSync(downloads).some((n) => n.endsWith('.part'))) {
            const bytes = readFileSync(target);
            unlinkSync(target);
            return bytes;
        }
        await new Promise((r) => setTimeout(r, 50));
    }
    assert.fail(`${name} was not downloaded; ${readdirSync(downloads)}`);
}

function runTool(args, cwd) {
    return spawnSync(tool, args, { cwd });
}

const text = (id) => page.$eval(`#${id}`, (e) => e.textContent);
const shown = (id) => page.$eval(`#${id}`, (e) => e.checkVisibility());

// file, count text, method, normalize, format, and what the tool does with it; then the
// trailing-edge gap, its blend and the chord, when given.
const cases = [
    ['arf/naca0006.arf', '51', 'x', false, 'dat', 'written'],
    ['uiuc/e387.dat', '81', 'contour', false, 'arf', 'written'],
    ['dat/clarky.dat', '160', 'contour', true, 'dat', 'written'],
    ['uiuc/naca4418.dat', '51', 'x', false, 'dat', 'warned'],
    ['uiuc/HOR04.DAT', '51', 'x', false, 'dat', 'refused'],
    ['arf/clarky.arf', 'one', 'x', false, 'dat', 'refused'],
    ['uiuc/e231.dat', '81', 'x', false, 'csv', 'written', { 'te-gap': '0.002' }],
    ['dat/clarky.dat', '61', 'contour', true, 'dxf', 'written', { 'te-gap': '0', 'te-blend': '0.5', chord: '150' }],
    ['uiuc/oa206.dat', '51', 'contour', false, 'dat', 'refused', { 'te-gap': '0' }],
    ['uiuc/e387.dat', '400', 'contour', false, 'dat', 'warned on writing'],
];

for (const [name, count, method, normalize, format, outcome, finishing = {}] of cases) {
    const finished = Object.entries(finishing).flatMap(([id, value]) => [finishingOptions[id], value]);
    const described = ['-n', count, '--method', method, ...(normalize ? ['--normalize'] : []), ...finished];
    test(`${name} ${described.join(' ')} as .${format}: ${outcome}`, async () => {
        const path = join(airfoils, name);
        await openPage();
        await choose(count, method, normalize, format, finishing);
        await load([path]);

        const out = mkdtempSync(join(tmpdir(), 'tavelo-firefox-tool-'));
        const output = join(out, `${parse(path).name}.${format}`);
        const said = runTool([...described, basename(path), output], dirname(path));
        // The tool names its output by the path it was given, the page by its name.
        const lines = said.stderr
            .toString()
            .replaceAll(`tavelo-respace: ${output}:`, `tavelo-respace: ${basename(output)}:`)
            .split('\n')
            .filter(Boolean);
        const message = await text('message-text');
        const remedy = await text('message-remedy');
        const messageClass = await page.$eval('#message', (e) => e.className);
        try {
            if (outcome === 'refused') {
                assert.ok(said.status !== 0 && !existsSync(output));
                assert.ok(await shown('message'));
                assert.match(messageClass, /refused/);
                const words = remedies.find(([page]) => page === remedy);
                assert.ok(words, `remedy "${remedy}"`);
                assert.deepEqual(lines, [`tavelo-respace: ${message}${words[1]}`]);
                assert.equal(await page.$eval('#download', (e) => e.disabled), true);
                return;
            }
            assert.equal(said.status, 0, lines.join('\n'));
            await page.click('#download');
            const downloaded = await takeDownload(basename(output));
            const expected = readFileSync(output);
            if (fullPrecisionFormats.includes(format)) {
                assert.ok(numberGap(downloaded, expected) <= kFullPrecision, 'the numbers written');
            } else {
                assert.ok(downloaded.equals(expected), 'the bytes written');
            }
            const written = await text('message-write');
            if (outcome === 'warned on writing') {
                assert.ok(await shown('message'));
                assert.equal(message, '');
                assert.ok(written.startsWith('Warning: '), written);
                assert.deepEqual(lines, [`tavelo-respace: ${basename(output)}: w${written.slice(1)}`]);
            } else {
                assert.equal(written, '');
            }
            if (outcome === 'warned') {
                assert.ok(await shown('message'));
                assert.match(messageClass, /warned/);
                assert.ok(message.startsWith('Warning: New point '), message);
                const core = message.slice('Warning: N'.length);
                assert.deepEqual(lines, [`tavelo-respace: ${basename(path)}: warning: n${core}${warningTail}`]);
                assert.equal(remedy, poorFitRemedy);
            } else if (outcome === 'written') {
                assert.deepEqual(lines, []);
                assert.equal(await shown('message'), false);
            }
            for (const layer of ['plot-input', 'plot-new']) {
                assert.ok(await page.$eval(`path.${layer}`, (e) => e.getAttribute('d')), layer);
            }
        } finally {
            rmSync(out, { recursive: true, force: true });
        }
    });
}

async function view() {
    return page.$eval('#plot', (e) => [Number(e.dataset.scale), Number(e.dataset.centreX), Number(e.dataset.centreY)]);
}

function near(actual, expected, tolerance, what) {
    assert.ok(Math.abs(actual - expected) <= tolerance, `${what}: ${actual}, not ${expected} within ${tolerance}`);
}

test('the plot zooms and pans by buttons, drag, wheel and keys', async () => {
    await openPage();
    await load([join(airfoils, 'arf/naca4412.arf')]);
    const fitted = await view();

    await page.click('#zoom-in');
    await page.click('#zoom-in');
    let [scale, cx, cy] = await view();
    near(scale, fitted[0] * 1.25 ** 2, 1e-6 * scale, 'scale');
    assert.deepEqual([cx, cy], fitted.slice(1));
    await page.click('#zoom-out');
    near((await view())[0], fitted[0] * 1.25, 1e-6 * scale, 'scale');

    // A drag moves the picture with the pointer: the centre by the drag over the scale.
    const box = await (await page.$('#plot')).boundingBox();
    const midX = Math.round(box.x + box.width / 2);
    const midY = Math.round(box.y + box.height / 2);
    let was = await view();
    await page.mouse.move(midX, midY);
    await page.mouse.down();
    await page.mouse.move(midX + 60, midY - 30);
    await page.mouse.move(midX + 120, midY - 60);
    await page.mouse.up();
    [scale, cx, cy] = await view();
    near(scale, was[0], 1e-9 * scale, 'scale after the drag');
    near(cx, was[1] - 120 / scale, 1.5 / scale, 'centre x after the drag');
    near(cy, was[2] - 60 / scale, 1.5 / scale, 'centre y after the drag');

    // The wheel zooms about the pointer: the chord point under it stays under it.
    was = await view();
    const [px, py] = [midX + 100, midY + 40];
    await page.mouse.move(px, py);
    await page.mouse.wheel({ deltaY: -120 });
    await page.waitForFunction((s) => Number(document.getElementById('plot').dataset.scale) !== s, {}, was[0]);
    [scale, cx, cy] = await view();
    near(scale, was[0] * 1.25, 1e-6 * scale, 'scale after the wheel');
    const dx = px - (box.x + box.width / 2);
    const dy = py - (box.y + box.height / 2);
    near(cx + dx / scale, was[1] + dx / was[0], 1.5 / scale, 'x under the pointer');
    near(cy - dy / scale, was[2] - dy / was[0], 1.5 / scale, 'y under the pointer');

    // The keyboard: Tab from the last zoom button reaches the plot; + zooms, an arrow pans, 0
    // shows all again.
    await page.focus('#zoom-fit');
    await page.keyboard.press('Tab');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'plot');
    await page.keyboard.type('+');
    near((await view())[0], scale * 1.25, 1e-6 * scale, 'scale after +');
    was = await view();
    await page.keyboard.press('ArrowLeft');
    near((await view())[1], was[1] - 40 / was[0], 1e-7, 'centre x after the left arrow');
    await page.keyboard.type('0');
    const back = await view();
    fitted.forEach((v, i) => near(back[i], v, 1e-7 * Math.max(1, Math.abs(v)), 'view after 0'));
});

test('several files download as one archive of the tool\'s files', async () => {
    const paths = ['uiuc/e387.dat', 'uiuc/naca4418.dat', 'uiuc/HOR04.DAT'].map((n) => join(airfoils, n));
    await openPage();
    await choose('81', 'x', false, 'arf');
    await load(paths);
    assert.equal(await text('summary'), '2 respaced, 2 with a warning, 1 refused');
    await page.click('#download');
    const archive = await takeDownload('tavelo-respaced.zip');

    const out = mkdtempSync(join(tmpdir(), 'tavelo-firefox-zip-'));
    try {
        for (const path of paths) {
            runTool(['-n', '81', '-f', 'arf', '-o', out, basename(path)], dirname(path));
        }
        // Python's zipfile reads the archive and checks every entry's CRC-32.
        const listed = spawnSync(
            'python3',
            ['-c', 'import io, sys, zipfile, json\n' +
                'z = zipfile.ZipFile(io.BytesIO(sys.stdin.buffer.read()))\n' +
                'assert z.testzip() is None\n' +
                'print(json.dumps({i.filename: z.read(i).decode("latin-1") for i in z.infolist()}))'],
            { input: archive },
        );
        assert.equal(listed.status, 0, listed.stderr.toString());
        const entries = JSON.parse(listed.stdout.toString());
        assert.deepEqual(Object.keys(entries).sort(), readdirSync(out).sort());
        assert.deepEqual(Object.keys(entries).sort(), ['e387.arf', 'naca4418.arf']);
        for (const [name, text] of Object.entries(entries)) {
            assert.ok(Buffer.from(text, 'latin1').equals(readFileSync(join(out, name))), name);
        }
    } finally {
        rmSync(out, { recursive: true, force: true });
    }
});

test('Tab reaches every control in order and shows where it is', async () => {
    await openPage();
    await load(['uiuc/e387.dat', 'uiuc/naca4418.dat'].map((n) => join(airfoils, n)));
    await choose('51', 'x', false, 'dat', { 'te-gap': '0.002' });
    // A click on the heading starts the walk at the top of the page.
    await page.click('h1');
    const order = [
        'files', 'count', 'method', 'normalize', 'summary', 'te-gap', 'te-blend', 'chord', 'format',
        'respace', 'download', 'file:e387.dat', 'file:naca4418.dat', 'zoom-in', 'zoom-out', 'zoom-fit', 'plot',
    ];
    const reached = [];
    for (let i = 0; i < order.length; i++) {
        await page.keyboard.press('Tab');
        const [name, ringed] = await page.evaluate(() => {
            const e = document.activeElement;
            // The file input stands behind its label, which shows its focus.
            const style = getComputedStyle(e.type === 'file' ? document.querySelector('.drop .button') : e);
            const named = e.closest('#file-list') ? `file:${e.firstChild.textContent}` : e.id || e.tagName.toLowerCase();
            return [named, style.outlineStyle !== 'none' && parseFloat(style.outlineWidth) >= 2];
        });
        assert.ok(ringed, `${name} shows no focus`);
        reached.push(name);
    }
    assert.deepEqual(reached, order);
});
