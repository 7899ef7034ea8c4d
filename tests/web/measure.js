'use strict';
// How long the page's drawing phase takes in headless Chromium, and what each
// frame is made of. Not a test: it prints figures, one line per run, then the
// ranges.
//
//   node tests/web/measure.js PAGE [RUNS] [cold]
//
// CURVANEL_PICTURE    the curvanel-picture tool
// CURVANEL_WEB_OUT    where its screenshots and browser logs go
// CHROMIUM            the browser to run (default: chromium on PATH)
//
// Two clocks, both in ms since Module.startedAt:
// - shown: what a user sees. Pictures of the canvas are taken back to back;
//   the figure was complete no later than the first picture holding all of it
//   and no earlier than the last one holding less (both times printed).
// - presented: when the program asked for the 360th 20 ms sleep, which it does
//   right after presenting the last segment. Read from a wrapper around
//   setTimeout installed before the page's own script, which also times every
//   sleep from request to callback, and the work from a callback to the next
//   request (means over the drawing phase; the p90 of the zero-length sleeps).
//   performance.now() is coarsened to 0.1 ms on a page that is not isolated.
// - rendering updates (requestAnimationFrame) during each 20 ms sleep: the
//   sleeps with none are those after which the frame was never on screen.
// 7.18 s is 359 frame delays, the pace of the figure with no cost at all.

const { spawnSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const { pathToFileURL } = require('node:url');
const { Browser } = require('./browser.js');

const [pageArg, runsArg, coldArg] = process.argv.slice(2);
if (!pageArg || !process.env.CURVANEL_PICTURE) {
    console.error('usage: CURVANEL_PICTURE=... node tests/web/measure.js PAGE [RUNS] [cold]');
    process.exit(2);
}
const page = pathToFileURL(path.resolve(pageArg)).href;
const runs = Number.parseInt(runsArg || '5', 10);
const cold = coldArg === 'cold';
const picture = path.resolve(process.env.CURVANEL_PICTURE);
const out = path.resolve(process.env.CURVANEL_WEB_OUT || 'build/web-measure');
fs.mkdirSync(out, { recursive: true });

const segments = 360;

const probe = `(() => {
    const real = window.setTimeout.bind(window);
    const log = (window.__sleeps = []);
    // Rendering updates: each frame must be shown during the sleep after it.
    const updates = (window.__updates = []);
    const update = () => {
        updates.push(performance.now());
        requestAnimationFrame(update);
    };
    requestAnimationFrame(update);
    let last = null;
    window.setTimeout = function (callback, ms, ...rest) {
        const entry = { ms: Number(ms) || 0, requested: performance.now(), after: last };
        log.push(entry);
        return real(function () {
            entry.fired = performance.now();
            last = { ms: entry.ms, fired: entry.fired };
            return callback.apply(this, arguments);
        }, ms, ...rest);
    };
})();`;

function prefixOf(png) {
    const run = spawnSync(picture, ['prefix', png], { encoding: 'utf8', timeout: 30000 });
    if (run.status !== 0) throw new Error(`curvanel-picture prefix ${png}: ${run.stdout}${run.stderr}`);
    return Number.parseInt(run.stdout, 10);
}

function mean(values) {
    return values.reduce((a, b) => a + b, 0) / values.length;
}

function quantile(values, q) {
    const sorted = [...values].sort((a, b) => a - b);
    return sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
}

async function measure(run) {
    const browser = await Browser.start(path.join(out, `run${run}.chromium.log`));
    try {
        await browser.page('Runtime.enable');
        await browser.page('Page.enable');
        await browser.page('Emulation.setDeviceMetricsOverride', { width: 800, height: 700, deviceScaleFactor: 1, mobile: false });
        // A browser that has just started is still starting its GPU process,
        // and the first WebGL context anywhere waits for it (about 0.5 s here):
        // that is the browser's start, not the page's, and a running browser
        // has it behind it. One context on the blank page waits it out.
        // With "cold" the page opens at once, as the page's tests do.
        const gpuStart = cold
            ? 0
            : await browser.evaluate(
                  "(() => { const t = performance.now(); document.createElement('canvas').getContext('webgl');" +
                      ' return performance.now() - t; })()',
              );
        await browser.page('Page.addScriptToEvaluateOnNewDocument', { source: probe });
        await browser.page('Page.navigate', { url: page });
        await browser.waitFor("typeof Module === 'object' && Module.startedAt !== undefined", 30000, 'program start');
        const rect = await browser.evaluate(
            "(() => { const r = document.getElementById('canvas').getBoundingClientRect();" +
                ' return { x: r.x, y: r.y, width: r.width, height: r.height }; })()',
        );
        const png = path.join(out, `run${run}.png`);
        let lastShort = null;
        let shown;
        for (;;) {
            const before = await browser.evaluate('performance.now() - Module.startedAt');
            await browser.screenshot(png, rect);
            const after = await browser.evaluate('performance.now() - Module.startedAt');
            if (prefixOf(png) === segments) {
                shown = { from: lastShort ?? 0, to: after };
                break;
            }
            lastShort = before;
            if (after > 120000) throw new Error('no finished figure within 120 s');
        }
        const { started, sleeps, updates } = await browser.evaluate(
            '({ started: Module.startedAt, sleeps: window.__sleeps, updates: window.__updates })',
        );
        const frames = sleeps.filter((s) => s.ms === 20 && s.requested >= started);
        const zero = sleeps.filter((s) => s.ms === 0 && s.requested >= started && s.fired !== undefined);
        const drawing = frames.slice(0, segments);
        const presented = drawing[segments - 1].requested - started;
        const waits = drawing.filter((s) => s.fired !== undefined).map((s) => s.fired - s.requested);
        // Work: from a callback to the next request, over the drawing phase,
        // apart after the callbacks of 20 ms and of zero-length sleeps.
        const inDrawing = sleeps.filter(
            (s) => s.after !== null && s.after.fired >= started && s.requested <= drawing[segments - 1].requested,
        );
        const workAfter = (ms) => {
            const values = inDrawing.filter((s) => s.after.ms === ms).map((s) => s.requested - s.after.fired);
            return values.length ? mean(values) : 0;
        };
        const zeroInDrawing = zero.filter((s) => s.requested <= drawing[segments - 1].requested);
        // Sleeps of the drawing phase with no rendering update in them, where
        // the frame before would not have been shown before the next one.
        const unshown = drawing
            .map((s, i) => ({ segment: i + 1, s }))
            .filter(({ s }) => !updates.some((u) => u >= s.requested && u <= s.fired))
            .map(({ segment }) => segment);
        return {
            gpuStart,
            started,
            unshown,
            firstFrame: drawing[0].requested - started,
            frame: (drawing[segments - 1].requested - drawing[0].requested) / (segments - 1),
            shown,
            presented,
            sleep20: mean(waits),
            work: workAfter(20),
            workAfterZero: workAfter(0),
            zeroCount: zeroInDrawing.length,
            zero: zeroInDrawing.length ? mean(zeroInDrawing.map((s) => s.fired - s.requested)) : 0,
            zero90: zeroInDrawing.length ? quantile(zeroInDrawing.map((s) => s.fired - s.requested), 0.9) : 0,
        };
    } finally {
        await browser.stop();
    }
}

(async () => {
    const results = [];
    for (let run = 1; run <= runs; ++run) {
        const r = await measure(run);
        results.push(r);
        console.log(
            `run ${run}: browser's GPU start ${Math.round(r.gpuStart)} ms; first segment presented at ` +
                `${Math.round(r.firstFrame)} ms, then ${r.frame.toFixed(2)} ms a frame;` +
                ` shown complete between ${(r.shown.from / 1000).toFixed(3)} and ${(r.shown.to / 1000).toFixed(3)} s;` +
                ` presented at ${(r.presented / 1000).toFixed(3)} s;` +
                ` 20 ms sleep ${r.sleep20.toFixed(2)} ms, then ${r.work.toFixed(2)} ms of work (means);` +
                ` ${r.unshown.length} sleeps without a rendering update` +
                (r.unshown.length ? ` (after segment ${r.unshown.join(', ')})` : '') +
                `; ${r.zeroCount} zero-length sleeps` +
                (r.zeroCount
                    ? ` of ${r.zero.toFixed(2)} ms (p90 ${r.zero90.toFixed(2)} ms), then ${r.workAfterZero.toFixed(2)} ms of work`
                    : ''),
        );
    }
    const range = (f, digits) => {
        const values = results.map(f);
        return `${Math.min(...values).toFixed(digits)}–${Math.max(...values).toFixed(digits)}`;
    };
    console.log(
        `over ${runs} runs: program started ${range((r) => r.started, 0)} ms after the page's navigation, ` +
            `so presented ${range((r) => (r.started + r.presented) / 1000, 3)} s after it; ` +
            `shown complete by ${range((r) => r.shown.to / 1000, 3)} s, presented at ` +
            `${range((r) => r.presented / 1000, 3)} s, first segment at ${range((r) => r.firstFrame, 0)} ms, ` +
            `then ${range((r) => r.frame, 2)} ms a frame, ` +
            `presented ÷ 7.18 s ${range((r) => r.presented / 7180, 3)}, shown ÷ 7.18 s ${range((r) => r.shown.to / 7180, 3)}` +
            `, sleeps without a rendering update ${range((r) => r.unshown.length, 0)}`,
    );
})().catch((error) => {
    console.error(error);
    process.exit(1);
});
