// The page: files chosen or dropped, the choices, the respacing of every file with a progress
// bar that leaves the page responsive, the list of files with their outcome, the plot, the
// message with its remedy, and the download (one file, or a .zip of several).
(function () {
    'use strict';

    const $ = (id) => document.getElementById(id);
    const controls = {
        files: $('files'),
        drop: $('drop'),
        form: $('choices'),
        count: $('count'),
        method: $('method'),
        normalize: $('normalize'),
        teGap: $('te-gap'),
        teBlend: $('te-blend'),
        chord: $('chord'),
        finishingState: $('finishing-state'),
        format: $('format'),
        download: $('download'),
        progressBox: $('progress-box'),
        progress: $('progress'),
        progressLabel: $('progress-label'),
        summary: $('summary'),
        list: $('file-list'),
        caption: $('plot-caption'),
        message: $('message'),
        messageText: $('message-text'),
        messageRemedy: $('message-remedy'),
        messageWrite: $('message-write'),
    };
    const plot = window.taveloPlot.createPlot($('plot'));
    $('zoom-in').addEventListener('click', plot.zoomIn);
    $('zoom-out').addEventListener('click', plot.zoomOut);
    $('zoom-fit').addEventListener('click', plot.fit);

    // The files as loaded: {name, bytes, result}; the one shown; the run under way.
    let files = [];
    let shown = -1;
    let run = 0;
    // What the last run took, for the benchmark: {files, milliseconds}.
    const page = { lastRun: null };
    window.taveloPage = page;

    function choices() {
        return {
            count: controls.count.value,
            method: controls.method.value,
            normalize: controls.normalize.checked,
            format: controls.format.value,
            teGap: controls.teGap.value.trim(),
            // The blend goes with a gap: its box takes input only when a gap is given.
            teBlend: controls.teBlend.disabled ? '' : controls.teBlend.value.trim(),
            chord: controls.chord.value.trim(),
        };
    }

    function formatOf(name) {
        return window.tavelo.formats.find((f) => f.name === name);
    }

    function outputName(name, format) {
        const dot = name.lastIndexOf('.');
        return (dot > 0 ? name.slice(0, dot) : name) + formatOf(format).extension;
    }

    // Yields to the browser so that it can draw the progress bar and take input.
    const pause = () => new Promise((resolve) => setTimeout(resolve, 0));

    // What the folded boxes ask for, shown beside their heading: " (gap 0.002, chord 150)".
    function showFinishing(chosen) {
        const asked = [
            chosen.teGap && `gap ${chosen.teGap}`,
            chosen.teBlend && `blend ${chosen.teBlend}`,
            chosen.chord && `chord ${chosen.chord}`,
        ].filter(Boolean);
        controls.finishingState.textContent = asked.length ? ` (${asked.join(', ')})` : '';
    }

    async function respaceAll() {
        const mine = ++run;
        const chosen = choices();
        showFinishing(chosen);
        document.body.dataset.state = 'busy';
        controls.download.disabled = true;
        controls.progressBox.hidden = files.length < 2;
        controls.progress.max = Math.max(files.length, 1);
        controls.progress.value = 0;
        const start = performance.now();
        let slice = performance.now();
        for (let i = 0; i < files.length; i++) {
            const file = files[i];
            file.result = await window.tavelo.respace(file.bytes, { ...chosen, name: file.name });
            file.format = chosen.format;
            if (performance.now() - slice > 30) {
                controls.progress.value = i + 1;
                controls.progressLabel.textContent = `Respacing ${i + 1} of ${files.length}…`;
                await pause();
                if (mine !== run) {
                    return; // newer choices or files took over
                }
                slice = performance.now();
            }
        }
        page.lastRun = { files: files.length, milliseconds: performance.now() - start };
        controls.progress.value = files.length;
        controls.progressBox.hidden = true;
        renderList();
        show(shown >= 0 && shown < files.length ? shown : 0);
        controls.download.disabled = !files.some((f) => f.result && f.result.ok);
        document.body.dataset.state = 'ready';
    }

    function renderList() {
        const written = files.filter((f) => f.result.ok).length;
        const warned = files.filter((f) => f.result.ok && f.result.warning).length;
        const refused = files.length - written;
        controls.summary.textContent = files.length
            ? `${written} respaced${warned ? `, ${warned} with a warning` : ''}, ${refused} refused`
            : '';
        const items = document.createDocumentFragment();
        files.forEach((file, i) => {
            const item = document.createElement('li');
            const button = document.createElement('button');
            button.type = 'button';
            button.dataset.index = i;
            const name = document.createElement('span');
            name.textContent = file.name;
            const state = document.createElement('span');
            state.className = 'state';
            if (!file.result.ok) {
                item.className = 'refused';
                state.textContent = 'refused';
            } else if (file.result.warning) {
                item.className = 'warned';
                state.textContent = 'warning';
            } else {
                state.textContent = `${file.result.points.length / 2} points`;
            }
            button.append(name, state);
            item.append(button);
            items.append(item);
        });
        controls.list.replaceChildren(items);
    }

    async function show(index) {
        shown = index;
        const file = files[index];
        for (const button of controls.list.querySelectorAll('button')) {
            button.setAttribute('aria-current', String(Number(button.dataset.index) === index));
        }
        if (!file) {
            controls.caption.textContent = 'No file yet';
            controls.message.hidden = true;
            plot.show(null, null);
            return;
        }
        const result = file.result;
        if (result.ok) {
            controls.caption.textContent = `${file.name}: ${result.title}, ${result.input.length / 2} points read, ${result.points.length / 2} new`;
            plot.show(result.input, result.points);
        } else {
            // The points as read, when they could be read, so that one sees what was refused.
            const read = await window.tavelo.read(file.bytes, file.name);
            controls.caption.textContent = read.ok
                ? `${file.name}: ${read.title}, ${read.points.length / 2} points read, refused`
                : `${file.name}: refused`;
            plot.show(read.points, null);
        }
        const text = result.ok ? result.warning : result.reason;
        controls.message.hidden = !text && !result.writeWarning;
        controls.message.className = `message ${result.ok ? 'warned' : 'refused'}`;
        controls.messageText.textContent = !text ? '' : result.ok ? `Warning: ${text}` : text;
        controls.messageRemedy.textContent = result.remedy;
        controls.messageWrite.textContent = result.writeWarning ? `Warning: ${result.writeWarning}` : '';
    }

    async function load(fileList) {
        const chosen = Array.from(fileList);
        if (chosen.length === 0) {
            return;
        }
        document.body.dataset.state = 'busy';
        files = await Promise.all(
            chosen.map(async (f) => ({ name: f.name, bytes: new Uint8Array(await f.arrayBuffer()), result: null })),
        );
        shown = 0;
        await respaceAll();
    }

    function save(name, bytes, type) {
        const url = URL.createObjectURL(new Blob([bytes], { type }));
        const link = document.createElement('a');
        link.href = url;
        link.download = name;
        document.body.append(link);
        link.click();
        link.remove();
        setTimeout(() => URL.revokeObjectURL(url), 10000);
    }

    function download() {
        const done = files.filter((f) => f.result && f.result.ok);
        if (done.length === 1) {
            save(outputName(done[0].name, done[0].format), done[0].result.bytes, formatOf(done[0].format).type);
            return;
        }
        // Several files: one archive, each entry named after its input; a name met twice gets
        // its number.
        const used = new Set();
        const entries = done.map((f) => {
            const first = outputName(f.name, f.format);
            const extension = formatOf(f.format).extension;
            let name = first;
            for (let n = 2; used.has(name); n++) {
                name = `${first.slice(0, -extension.length)}-${n}${extension}`;
            }
            used.add(name);
            return { name, bytes: f.result.bytes };
        });
        save('tavelo-respaced.zip', window.taveloZip.zip(entries), 'application/zip');
    }

    controls.files.addEventListener('change', () => load(controls.files.files));
    controls.form.addEventListener('submit', (event) => {
        event.preventDefault();
        respaceAll();
    });
    const choiceControls = ['method', 'normalize', 'format', 'count', 'teGap', 'teBlend', 'chord'];
    for (const control of choiceControls.map((name) => controls[name])) {
        control.addEventListener('change', respaceAll);
    }
    controls.teGap.addEventListener('input', () => {
        controls.teBlend.disabled = controls.teGap.value.trim() === '';
    });
    controls.download.addEventListener('click', download);
    controls.list.addEventListener('click', (event) => {
        const button = event.target.closest('button');
        if (button) {
            show(Number(button.dataset.index));
        }
    });
    for (const type of ['dragenter', 'dragover']) {
        document.addEventListener(type, (event) => {
            event.preventDefault();
            controls.drop.classList.add('over');
        });
    }
    document.addEventListener('dragleave', (event) => {
        if (!event.relatedTarget) {
            controls.drop.classList.remove('over');
        }
    });
    document.addEventListener('drop', (event) => {
        event.preventDefault();
        controls.drop.classList.remove('over');
        load(event.dataTransfer.files);
    });

    window.tavelo.ready().then(() => {
        // The engine's formats; Selig .dat, the one XFOIL reads, chosen first.
        for (const format of window.tavelo.formats) {
            const option = new Option(`${format.description} (${format.extension})`, format.name);
            option.selected = format.name === 'dat';
            controls.format.add(option);
        }
        controls.teBlend.disabled = controls.teGap.value.trim() === '';
        plot.show(null, null);
        document.body.dataset.state = 'ready';
    });
})();
