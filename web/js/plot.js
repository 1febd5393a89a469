// The plot: the input points red and the new points blue, x and y to the same scale, in an SVG
// that zooms (wheel, buttons, + and -) and pans (drag, arrow keys). The view is a centre in
// chord units and a scale in pixels per chord; the SVG's data-scale, data-centre-x and
// data-centre-y attributes show it, for the tests and for assistive tools.
(function () {
    'use strict';

    const svgNS = 'http://www.w3.org/2000/svg';
    const kMargin = 24; // pixels around the points when fitted
    const kZoomStep = 1.25;

    function element(name, attributes) {
        const e = document.createElementNS(svgNS, name);
        for (const [key, value] of Object.entries(attributes)) {
            e.setAttribute(key, value);
        }
        return e;
    }

    function createPlot(svg) {
        const layers = {
            axes: element('path', { class: 'plot-axes' }),
            inputLine: element('path', { class: 'plot-input-line' }),
            newLine: element('path', { class: 'plot-new-line' }),
            input: element('path', { class: 'plot-input' }),
            created: element('path', { class: 'plot-new' }),
        };
        for (const layer of Object.values(layers)) {
            svg.appendChild(layer);
        }
        let input = new Float64Array();
        let created = new Float64Array();
        const view = { centreX: 0.5, centreY: 0, scale: 100 };
        let width = 0;
        let height = 0;

        function measure() {
            const box = svg.getBoundingClientRect();
            width = Math.max(1, box.width);
            height = Math.max(1, box.height);
            svg.setAttribute('viewBox', `0 0 ${width} ${height}`);
        }

        function toScreen(x, y) {
            return [width / 2 + (x - view.centreX) * view.scale, height / 2 - (y - view.centreY) * view.scale];
        }

        function circles(points, radius) {
            let d = '';
            for (let i = 0; i + 1 < points.length; i += 2) {
                const [sx, sy] = toScreen(points[i], points[i + 1]);
                d += `M${(sx - radius).toFixed(2)} ${sy.toFixed(2)}a${radius} ${radius} 0 1 0 ${2 * radius} 0a${radius} ${radius} 0 1 0 ${-2 * radius} 0`;
            }
            return d;
        }

        function polyline(points) {
            let d = '';
            for (let i = 0; i + 1 < points.length; i += 2) {
                const [sx, sy] = toScreen(points[i], points[i + 1]);
                d += `${i === 0 ? 'M' : 'L'}${sx.toFixed(2)} ${sy.toFixed(2)}`;
            }
            return d;
        }

        function draw() {
            const [x0, y0] = toScreen(0, 0);
            const [x1] = toScreen(1, 0);
            layers.axes.setAttribute('d', `M0 ${y0.toFixed(2)}H${width}M${x0.toFixed(2)} 0V${height}M${x1.toFixed(2)} 0V${height}`);
            layers.inputLine.setAttribute('d', polyline(input));
            layers.newLine.setAttribute('d', polyline(created));
            layers.input.setAttribute('d', circles(input, 3.5));
            layers.created.setAttribute('d', circles(created, 2.2));
            svg.dataset.scale = view.scale.toPrecision(8);
            svg.dataset.centreX = view.centreX.toPrecision(8);
            svg.dataset.centreY = view.centreY.toPrecision(8);
        }

        // The whole of both point sets in view.
        function fit() {
            measure();
            let minX = Infinity;
            let maxX = -Infinity;
            let minY = Infinity;
            let maxY = -Infinity;
            for (const points of [input, created]) {
                for (let i = 0; i + 1 < points.length; i += 2) {
                    minX = Math.min(minX, points[i]);
                    maxX = Math.max(maxX, points[i]);
                    minY = Math.min(minY, points[i + 1]);
                    maxY = Math.max(maxY, points[i + 1]);
                }
            }
            if (!Number.isFinite(minX)) {
                minX = 0;
                maxX = 1;
                minY = -0.1;
                maxY = 0.1;
            }
            view.centreX = (minX + maxX) / 2;
            view.centreY = (minY + maxY) / 2;
            const spanX = Math.max(maxX - minX, 1e-9);
            const spanY = Math.max(maxY - minY, 1e-9);
            view.scale = Math.min((width - 2 * kMargin) / spanX, (height - 2 * kMargin) / spanY);
            if (!(view.scale > 0)) {
                view.scale = 1;
            }
            draw();
        }

        // Zooms by factor about the screen point (sx, sy), which keeps its place.
        function zoom(factor, sx = width / 2, sy = height / 2) {
            const x = view.centreX + (sx - width / 2) / view.scale;
            const y = view.centreY - (sy - height / 2) / view.scale;
            view.scale = Math.min(Math.max(view.scale * factor, 1e-3), 1e9);
            view.centreX = x - (sx - width / 2) / view.scale;
            view.centreY = y + (sy - height / 2) / view.scale;
            draw();
        }

        // Moves the picture by (dx, dy) pixels.
        function pan(dx, dy) {
            view.centreX -= dx / view.scale;
            view.centreY += dy / view.scale;
            draw();
        }

        svg.addEventListener(
            'wheel',
            (event) => {
                event.preventDefault();
                const box = svg.getBoundingClientRect();
                zoom(event.deltaY < 0 ? kZoomStep : 1 / kZoomStep, event.clientX - box.left, event.clientY - box.top);
            },
            { passive: false },
        );
        let drag = null;
        svg.addEventListener('pointerdown', (event) => {
            drag = { x: event.clientX, y: event.clientY };
            svg.setPointerCapture(event.pointerId);
            svg.classList.add('dragging');
        });
        svg.addEventListener('pointermove', (event) => {
            if (drag) {
                pan(event.clientX - drag.x, event.clientY - drag.y);
                drag = { x: event.clientX, y: event.clientY };
            }
        });
        const endDrag = () => {
            drag = null;
            svg.classList.remove('dragging');
        };
        svg.addEventListener('pointerup', endDrag);
        svg.addEventListener('pointercancel', endDrag);
        svg.addEventListener('keydown', (event) => {
            const step = 40;
            const keys = {
                '+': () => zoom(kZoomStep),
                '=': () => zoom(kZoomStep),
                '-': () => zoom(1 / kZoomStep),
                0: fit,
                ArrowLeft: () => pan(step, 0),
                ArrowRight: () => pan(-step, 0),
                ArrowUp: () => pan(0, step),
                ArrowDown: () => pan(0, -step),
            };
            if (keys[event.key]) {
                event.preventDefault();
                keys[event.key]();
            }
        });
        window.addEventListener('resize', () => {
            measure();
            draw();
        });

        return {
            // Shows new point sets (Float64Arrays of x0, y0, x1, ...) and fits them in view.
            show(inputPoints, newPoints) {
                input = inputPoints || new Float64Array();
                created = newPoints || new Float64Array();
                fit();
            },
            zoomIn: () => zoom(kZoomStep),
            zoomOut: () => zoom(1 / kZoomStep),
            fit,
            toScreen,
        };
    }

    window.taveloPlot = { createPlot };
})();
