// window.tavelo: the engine of tavelo-respace in WebAssembly, for this page and for any script
// (a notebook, another page). Every call gives a promise; nothing is kept between calls.
//
//   const r = await tavelo.respace(text, {count: 81, method: 'contour', normalize: false,
//                                         format: 'dat', name: 'e387.dat', report: true,
//                                         teGap: 0.002, teBlend: 0.5, chord: 150});
//   r.ok, r.output (the written file's text, the tool's bytes), r.bytes (the same bytes),
//   r.reason, r.remedy, r.warning, r.writeWarning, r.report, r.title, r.input and r.points
//   (x0, y0, x1, ..., in chord units, the new points with their trailing-edge gap)
//
// text is a string, an ArrayBuffer or a typed array of the file's bytes. count is a number or
// the text of the tool's -n (default 51); method 'x' (the default) or 'contour'; format one of
// tavelo.formats' names, as the tool's -f (default 'dat'); teGap, teBlend and chord are the
// tool's --te-gap, --te-blend and --chord, as numbers or text, left out (or '') for none.
// tavelo.formats lists the formats written, [{name, extension, description, type}], once
// tavelo.ready() has resolved.
(function () {
    'use strict';

    // The media type of each format's download; any other is saved as plain bytes.
    const types = {
        arf: 'text/plain',
        dat: 'text/plain',
        csv: 'text/csv',
        dxf: 'application/dxf',
        svg: 'image/svg+xml',
    };
    // The engine's table of the formats written, filled when the engine is loaded.
    const formats = [];

    let loading = null;
    function engine() {
        if (!loading) {
            // tavelo-engine.js defines TaveloEngine, the module with the WebAssembly inside.
            loading = TaveloEngine().then((module) => {
                for (const format of module.formats()) {
                    formats.push({ ...format, type: types[format.name] || 'application/octet-stream' });
                }
                return module;
            });
        }
        return loading;
    }

    // What else takes an airfoil that a choice refuses, named by this page's controls.
    const remedies = {
        contour: 'Choose the method "Cosine spacing along the contour": it can respace this file.',
        x: 'Choose the method "Cosine spacing along x": it can respace this file.',
        normalize: 'Turn on "Normalize": it can respace this file.',
        'normalize-or-contour':
            'Turn on "Normalize" or choose the method "Cosine spacing along the contour": ' +
            'either can respace this file.',
        'normalize-or-x':
            'Turn on "Normalize" or choose the method "Cosine spacing along x": ' +
            'either can respace this file.',
        'normalize-and-contour':
            'Turn on "Normalize" and choose the method "Cosine spacing along the contour": ' +
            'together they can respace this file.',
        'normalize-and-x':
            'Turn on "Normalize" and choose the method "Cosine spacing along x": ' +
            'together they can respace this file.',
    };
    const poorFitRemedy =
        'The method "Cosine spacing along the contour" follows the curve through the points.';

    const encoder = new TextEncoder();
    const decoder = new TextDecoder('utf-8');

    function bytesOf(text) {
        if (typeof text === 'string') {
            return encoder.encode(text);
        }
        if (text instanceof ArrayBuffer) {
            return new Uint8Array(text);
        }
        if (ArrayBuffer.isView(text)) {
            return new Uint8Array(text.buffer, text.byteOffset, text.byteLength);
        }
        throw new TypeError('tavelo: a file is a string, an ArrayBuffer or a typed array');
    }

    function sentence(text) {
        return text ? text.charAt(0).toUpperCase() + text.slice(1) : '';
    }

    // A number option as the text of its box: '' when left out.
    const textOf = (value) => (value === undefined || value === null ? '' : String(value));

    // The engine's call, with the page's words around its answer.
    function respaceNow(module, text, options = {}) {
        const answer = module.respace(bytesOf(text), options.name || 'airfoil', {
            count: options.count === undefined ? '51' : String(options.count),
            method: options.method || 'x',
            normalize: Boolean(options.normalize),
            format: options.format || 'dat',
            report: Boolean(options.report),
            teGap: textOf(options.teGap),
            teBlend: textOf(options.teBlend),
            chord: textOf(options.chord),
        });
        if (!answer.ok) {
            return {
                ok: false,
                output: '',
                reason: answer.reason,
                remedy: remedies[answer.remedy] || '',
                remedyCode: answer.remedy,
                warning: sentence(answer.warning),
                writeWarning: '',
            };
        }
        return {
            ok: true,
            output: decoder.decode(answer.bytes),
            bytes: answer.bytes,
            reason: '',
            remedy: answer.warning ? poorFitRemedy : '',
            remedyCode: '',
            warning: sentence(answer.warning),
            writeWarning: sentence(answer.writeWarning.replace(/^warning: /, '')),
            report: answer.report,
            title: answer.title,
            input: answer.input,
            points: answer.points,
        };
    }

    window.tavelo = {
        formats,
        // Resolves once the engine is loaded.
        ready: () => engine().then(() => true),
        respace: (text, options) => engine().then((module) => respaceNow(module, text, options)),
        // {ok, title, layout, points} of a file as read (points in chord units), or {ok, reason}.
        read: (text, name) =>
            engine().then((module) => {
                const answer = module.read(bytesOf(text), name || 'airfoil');
                return answer.ok
                    ? { ok: true, reason: '', title: answer.title, layout: answer.layout, points: answer.points }
                    : { ok: false, reason: answer.reason, title: '', layout: '', points: new Float64Array() };
            }),
    };
})();
