'use strict';
// The page in headless Chromium: the canvas compared exactly with the reference
// figure by curvanel-picture, the tool the other end-to-end tests share.
//
// CURVANEL_WEB_PAGE   the page to test (build/web/index.html)
// CURVANEL_PICTURE    the curvanel-picture tool
// CURVANEL_WEB_OUT    where screenshots, failure pictures and browser logs go
// CHROMIUM            the browser to run (default: chromium on PATH)

const test = require('node:test');
const assert = require('node:assert/strict');
const { spawnSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const { pathToFileURL } = require('node:url');
const { openPage, serve } = require('./pages.js');

const pagePath = path.resolve(required('CURVANEL_WEB_PAGE'));
const picture = path.resolve(required('CURVANEL_PICTURE'));
const out = path.resolve(process.env.CURVANEL_WEB_OUT || 'build/web-tests');
fs.mkdirSync(out, { recursive: true });

const segments = 360;
const frameMs = 20;
// Generous: the drawing takes about 8 s in headless Chromium, longer under load.
const drawingTimeoutMs = 90000;

function required(name) {
    const value = process.env[name];
    if (!value) throw new Error(`set ${name}`);
    return value;
}

// The k for which the picture holds exactly the figure's first k segments,
// each pixel of the figure a scale × scale block of device pixels, or -1.
function prefixOf(png, scale) {
    const run = spawnSync(picture, ['prefix', png, String(scale)], { encoding: 'utf8', timeout: 30000 });
    assert.equal(run.status, 0, `curvanel-picture prefix ${png}: ${run.stdout}${run.stderr}`);
    return Number.parseInt(run.stdout, 10);
}

function assertFinishedFigure(png, scale) {
    const name = png.replace(/\.png$/, '');
    const run = spawnSync(picture, ['compare', png, name, String(segments), String(scale)], {
        encoding: 'utf8',
        timeout: 30000,
    });
    assert.equal(run.status, 0, `${png} is not the finished figure: ${run.stdout}${run.stderr}`);
}

// Put in the page before its own script: notes the delay and the time of
// every timer the page sets.
const timerProbe = `(() => {
    const real = window.setTimeout.bind(window);
    const timers = (window.__timers = []);
    window.setTimeout = function (callback, ms, ...rest) {
        timers.push({ ms: Number(ms) || 0, at: performance.now() });
        return real(callback, ms, ...rest);
    };
})();`;

// Opens url as pages.js does, with the timer probe.
function open(t, name, url, flags = [], scale = 1) {
    return openPage(t, path.join(out, `${name}.chromium.log`), url, { name, flags, scale, probe: timerProbe });
}

// Where the canvas sits on the page, checked to be 640×480 on whole pixels
// inside the viewport.
async function canvasRect(browser) {
    const { rect, viewport } = await browser.evaluate(
        "(() => { const r = document.getElementById('canvas').getBoundingClientRect();" +
            ' return { rect: { x: r.x, y: r.y, width: r.width, height: r.height },' +
            ' viewport: { width: innerWidth, height: innerHeight } }; })()',
    );
    assert.deepEqual({ width: rect.width, height: rect.height }, { width: 640, height: 480 });
    assert.ok(Number.isInteger(rect.x) && Number.isInteger(rect.y), `canvas at ${rect.x}, ${rect.y}`);
    assert.ok(
        rect.x + rect.width <= viewport.width && rect.y + rect.height <= viewport.height,
        `canvas at ${rect.x}, ${rect.y} does not fit the ${viewport.width}×${viewport.height} viewport`,
    );
    return rect;
}

// Takes pictures of the canvas until the drawing phase is over: the picture
// holds the whole figure or, when it never does, it has stopped changing for a
// second after the time the whole figure takes. Each picture comes with the
// number of segments it shows and the milliseconds since the program started,
// read in the page before the picture was taken (begun) and after (at).
async function watchDrawing(browser, name, pauseMs, scale = 1) {
    const rect = await canvasRect(browser);
    const pictures = [];
    const deadline = Date.now() + drawingTimeoutMs;
    let previous = null;
    let unchangedSince = null;
    for (let i = 0; ; ++i) {
        const png = path.join(out, `${name}-${String(i).padStart(3, '0')}.png`);
        const begun = await browser.evaluate('performance.now() - Module.startedAt');
        await browser.screenshot(png, rect);
        const at = await browser.evaluate('performance.now() - Module.startedAt');
        const bytes = fs.readFileSync(png);
        const shown = prefixOf(png, scale);
        pictures.push({ png, shown, begun, at });
        if (shown === segments) break;
        unchangedSince = previous && bytes.equals(previous.bytes) ? (unchangedSince ?? previous.at) : null;
        if (unchangedSince !== null && at >= (segments - 1) * frameMs && at - unchangedSince >= 1000) break;
        assert.ok(Date.now() < deadline, `${name}: drawing still going after ${drawingTimeoutMs} ms, last ${shown}`);
        previous = { bytes, at };
        await new Promise((resolve) => setTimeout(resolve, pauseMs));
    }
    return { pictures, rect };
}

// The rule the figure grows by is the one the window tests hold it to,
// checked by the same code: curvanel-picture growth.
function assertGrowth(name, pictures, partials, trace) {
    const looks = path.join(out, `${name}.looks.txt`);
    fs.writeFileSync(looks, pictures.map((p) => `${p.begun} ${p.at} ${p.shown}\n`).join(''));
    const run = spawnSync(picture, ['growth', looks, String(partials)], { encoding: 'utf8', timeout: 30000 });
    assert.equal(run.status, 0, `the figure's growth: ${run.stdout}${run.stderr}(${trace})`);
}

async function assertFinishedAfterIdle(browser, name, rect, scale = 1) {
    // Into the idle phase, which presents the same picture every frame.
    await new Promise((resolve) => setTimeout(resolve, 10 * frameMs));
    const png = path.join(out, `${name}-final.png`);
    await browser.screenshot(png, rect);
    assertFinishedFigure(png, scale);
}

// Device pixels to a CSS pixel: an ordinary display, and a high-density one,
// where each pixel of the figure must show as a crisp 2 × 2 block.
for (const scale of [1, 2]) {
    test(`from a static server at a device scale factor of ${scale} the figure grows a segment a frame, then shows exactly the finished figure`, { timeout: 180000 }, async (t) => {
        const name = `served-x${scale}`;
        const server = await serve(t, path.dirname(pagePath));
        const { browser, seen } = await open(t, name, server.url + path.basename(pagePath), [], scale);
        assert.equal(await browser.evaluate('document.title'), 'Curvanel');
        assert.equal(await browser.evaluate('devicePixelRatio'), scale);

        const { pictures, rect } = await watchDrawing(browser, name, 250, scale);
        const trace = pictures.map((p) => `${p.shown}@${Math.round(p.at)}ms`).join(' ');
        const last = pictures[pictures.length - 1];
        t.diagnostic(`drawing over ${Math.round(last.at)} ms after the program started; segments shown: ${trace}`);
        await assertFinishedAfterIdle(browser, name, rect, scale);
        // A picture every quarter of a second or so: one partial figure at least.
        assertGrowth(name, pictures, 1, trace);
        // Each frame hands the browser one timer, the frame delay's. A zero-length
        // one besides (browsers clamp those to some milliseconds) made every frame
        // about a quarter longer.
        const delays = await browser.evaluate('window.__timers.filter((t) => t.at >= Module.startedAt).map((t) => t.ms)');
        const counts = {};
        for (const ms of delays) counts[ms] = (counts[ms] ?? 0) + 1;
        assert.deepEqual(Object.keys(counts), [String(frameMs)], `timers set by delay in ms: ${JSON.stringify(counts)}`);
        assert.ok(counts[frameMs] >= segments, `timers set by delay in ms: ${JSON.stringify(counts)}`);

        assert.deepEqual(seen.console, [], 'the program writes nothing when all goes well');
        assert.deepEqual(seen.exceptions, []);
        const foreign = seen.requests.filter((url) => !url.startsWith(server.url) && !url.startsWith('data:'));
        assert.deepEqual(foreign, [], 'the page fetches nothing from elsewhere');
        assert.deepEqual([...new Set(server.asked)], ['/' + path.basename(pagePath)], 'the page is one file');
    });
}

test('from file:// with no server the page draws the finished figure', { timeout: 180000 }, async (t) => {
    const { browser, seen } = await open(t, 'file', pathToFileURL(pagePath).href);
    const { rect } = await watchDrawing(browser, 'file', 1000);
    await assertFinishedAfterIdle(browser, 'file', rect, 1);
    assert.deepEqual(seen.exceptions, []);
    const foreign = seen.requests.filter((url) => !url.startsWith('file:') && !url.startsWith('data:'));
    assert.deepEqual(foreign, []);
});

test('without WebGL the refused call prints the error line to the console and the program stops', { timeout: 120000 }, async (t) => {
    const { browser, seen } = await open(t, 'nowebgl', pathToFileURL(pagePath).href, ['--disable-webgl']);
    await browser.waitFor('Module.exitStatus !== undefined', 30000, 'the program stopping');
    // Some frames' worth of time: a program that went on would show it here.
    await new Promise((resolve) => setTimeout(resolve, 25 * frameMs));
    assert.equal(await browser.evaluate('Module.exitStatus'), 1);
    assert.equal(seen.console.length, 1, `console: ${JSON.stringify(seen.console)}`);
    assert.match(seen.console[0], /^Error in CSDL::CreateRenderer : \S.*$/);
    t.diagnostic(seen.console[0]);
    assert.equal(await browser.evaluate("document.getElementById('status').textContent"), seen.console[0]);
    const png = path.join(out, 'nowebgl.png');
    await browser.screenshot(png, await canvasRect(browser));
    assert.equal(prefixOf(png, 1), 0, 'nothing is drawn');
});
