'use strict';
// One example's page, built on the web kit alone, in headless Chromium: what
// its canvas shows compared exactly with the picture the examples' own tests
// hold the window to (curvanel-example-picture, from ExampleReference.cpp),
// each pixel the block of device pixels that its scale and the display's
// density make; input sent to the canvas as a user's; what the program prints
// read from the page and the console.
//
// CURVANEL_WEB_EXAMPLE       the example's name: its row in the table below
// CURVANEL_WEB_PAGE          its page (curvanel-paint.html)
// CURVANEL_EXAMPLE_PICTURE   the curvanel-example-picture tool
// CURVANEL_WEB_OUT           where screenshots, failure pictures and browser logs go
// CHROMIUM                   the browser to run (default: chromium on PATH)

const test = require('node:test');
const assert = require('node:assert/strict');
const { spawnSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const { pathToFileURL } = require('node:url');
const { openPage, serve } = require('./pages.js');

const example = required('CURVANEL_WEB_EXAMPLE');
const pagePath = path.resolve(required('CURVANEL_WEB_PAGE'));
const picture = path.resolve(required('CURVANEL_EXAMPLE_PICTURE'));
const out = path.resolve(process.env.CURVANEL_WEB_OUT || `build/web-examples/${example}`);
fs.mkdirSync(out, { recursive: true });

// Generous, for a loaded machine: a page shows its picture well within a second.
const pictureTimeoutMs = 30000;

function required(name) {
    const value = process.env[name];
    if (!value) throw new Error(`set ${name}`);
    return value;
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// A page whose own style sheet gives the canvas a size: put in before the
// page's own script, so that SDL finds it when it makes the window.
const canvasStyle = (css) => `(() => {
    const sheet = new CSSStyleSheet();
    sheet.replaceSync(${JSON.stringify(css)});
    document.adoptedStyleSheets = [sheet];
})();`;

// The example's page open in a browser of its own, with what a scenario does to it.
class Run {
    static async start(t, label, { args = [], scale = 1, style = null, served = false }) {
        let url;
        let server = null;
        if (served) {
            server = await serve(t, path.dirname(pagePath));
            url = server.url + path.basename(pagePath);
        } else {
            url = pathToFileURL(pagePath).href;
        }
        if (args.length) url += '?' + args.map((a) => 'arg=' + encodeURIComponent(a)).join('&');
        const { browser, seen } = await openPage(t, path.join(out, `${label}.chromium.log`), url, {
            name: label,
            scale,
            probe: style ? canvasStyle(style) : null,
        });
        return new Run(label, browser, seen, scale, server);
    }

    constructor(label, browser, seen, scale, server) {
        this.label = label;
        this.browser = browser;
        this.seen = seen;
        this.scale = scale;
        this.server = server;
        this.shots = 0;
    }

    // Where the canvas sits, in CSS pixels: on whole pixels, inside the viewport.
    async canvas() {
        const { rect, viewport } = await this.browser.evaluate(
            "(() => { const r = document.getElementById('canvas').getBoundingClientRect();" +
                ' return { rect: { x: r.x, y: r.y, width: r.width, height: r.height },' +
                ' viewport: { width: innerWidth, height: innerHeight } }; })()',
        );
        assert.ok(Number.isInteger(rect.x) && Number.isInteger(rect.y), `canvas at ${rect.x}, ${rect.y}`);
        assert.ok(rect.x + rect.width <= viewport.width && rect.y + rect.height <= viewport.height,
                  `the ${rect.width}×${rect.height} canvas does not fit the viewport`);
        return rect;
    }

    // Waits until the canvas shows the example's picture that reference names
    // (curvanel-example-picture's arguments), each of its pixels a block of
    // block × block device pixels; otherwise fails with where the last
    // picture differed.
    async expectCanvas(what, block, reference) {
        const deadline = Date.now() + pictureTimeoutMs;
        const name = `${this.label}-${what}`;
        for (;;) {
            const rect = await this.canvas();
            const png = path.join(out, `${name}-${String(this.shots++).padStart(3, '0')}.png`);
            await this.browser.screenshot(png, rect);
            const run = spawnSync(picture, [png, name, String(block), ...reference.map(String)], {
                cwd: out,
                encoding: 'utf8',
                timeout: 30000,
            });
            if (run.status === 0) return;
            if (run.status !== 1 || Date.now() > deadline) {
                assert.fail(`${what}: the canvas is not ${reference.join(' ')} at ${block}×${block}: ` +
                            `${run.stdout}${run.stderr}(${png})`);
            }
            await sleep(50);
        }
    }

    // The lines the program printed, as the page shows them; each went to the console as well.
    // The console's lines come over the browser's pipe on their own, so a line may be on the
    // page before the console's copy arrives or after: the two are given a while to agree.
    async printed() {
        const deadline = Date.now() + 30000;
        for (;;) {
            const text = await this.browser.evaluate("document.getElementById('status').textContent");
            const console = this.seen.console.join('\n');
            if (text === console || Date.now() >= deadline) {
                assert.equal(text, console, 'the page shows what the console has');
                return text;
            }
            await sleep(50);
        }
    }

    // Waits until the program prints a line matching pattern; returns the match.
    async line(pattern) {
        const deadline = Date.now() + 120000;
        for (;;) {
            const match = (await this.printed()).match(pattern);
            if (match) return match;
            assert.ok(Date.now() < deadline, `${this.label}: no line matching ${pattern}: ${this.seen.console}`);
            await sleep(50);
        }
    }

    async exitStatus() {
        await this.browser.waitFor('Module.exitStatus !== undefined', 120000, `${this.label}: the program ending`);
        return this.browser.evaluate('Module.exitStatus');
    }

    // Mouse events at (x, y) in CSS pixels from the canvas's corner.
    async mouse(type, x, y, { button = 'none', buttons = 0, clickCount = 0 } = {}) {
        const rect = await this.canvas();
        await this.browser.page('Input.dispatchMouseEvent', {
            type, x: rect.x + x, y: rect.y + y, button, buttons, clickCount,
        });
    }

    // Moves through the points with the buttons held, each sent before any
    // is answered, in order: they arrive within a frame, as a fast hand's do.
    async moves(points, buttons) {
        const rect = await this.canvas();
        await Promise.all(points.map(([x, y]) => this.browser.page('Input.dispatchMouseEvent', {
            type: 'mouseMoved', x: rect.x + x, y: rect.y + y, button: 'none', buttons,
        })));
    }

    async press(x, y) {
        await this.mouse('mousePressed', x, y, { button: 'left', buttons: 1, clickCount: 1 });
    }

    async release(x, y) {
        await this.mouse('mouseReleased', x, y, { button: 'left', buttons: 0, clickCount: 1 });
    }

    async key(letter) {
        const code = letter.toUpperCase().charCodeAt(0);
        const common = { key: letter, code: `Key${letter.toUpperCase()}`, windowsVirtualKeyCode: code, nativeVirtualKeyCode: code };
        await this.browser.page('Input.dispatchKeyEvent', { type: 'keyDown', text: letter, ...common });
        await this.browser.page('Input.dispatchKeyEvent', { type: 'keyUp', ...common });
    }

    finish() {
        assert.deepEqual(this.seen.exceptions, []);
        const own = this.server ? this.server.url : 'file:';
        const foreign = this.seen.requests.filter((url) => !url.startsWith(own) && !url.startsWith('data:'));
        assert.deepEqual(foreign, [], 'the page fetches nothing from elsewhere');
        if (this.server) {
            assert.deepEqual([...new Set(this.server.asked)], ['/' + path.basename(pagePath)], 'the page is one file');
        }
    }
}

// A picture that stays, with the line the example prints, if any.
const still = (reference, printed = null) => async (r) => {
    await r.expectCanvas('still', r.scale, reference);
    if (printed) await r.line(printed);
};

// An animated example told to stop after frames frames: the line it prints
// then, and its picture at that frame, which stays.
const stops = (reference, frames) => async (r) => {
    const [, turned, ms] = await r.line(/^turned (\d+) frames in (\d+) ms: [\d.]+ ms a frame$/);
    assert.equal(Number(turned), frames);
    assert.ok(Number(ms) >= 20 * frames, `${frames} frames in ${ms} ms: ahead of the 20 ms delay`);
    await r.expectCanvas('stopped', r.scale, [reference, frames]);
    await sleep(200);
    await r.expectCanvas('held', r.scale, [reference, frames]);
};

const white = 'FFFFFFFF';
const red = 'FFFF4040';
const green = 'FF40E040';

// The zig-zag of the native paint test, in picture pixels, sent with the
// button held and no wait between the moves.
const zigzag = [[10, 10], [40, 100], [70, 10], [100, 100], [130, 10], [150, 100], [20, 60], [21, 61]];

// paint with each picture pixel `scale` CSS pixels wide: the stroke through
// every corner of the zig-zag, however fast the moves came.
const paints = (scale) => async (r) => {
    const block = scale * r.scale;
    const at = ([x, y]) => [scale * x + Math.floor(scale / 2), scale * y + Math.floor(scale / 2)];
    await r.expectCanvas('blank', block, ['paint']);
    await r.press(...at(zigzag[0]));
    await r.moves(zigzag.slice(1).map(at), 1);
    await r.release(...at(zigzag[zigzag.length - 1]));
    await r.expectCanvas('zigzag', block, ['paint', ...zigzag.map((p) => p.join(','))]);
};

// Each example's cases: what the page is opened with (args, the display's
// density, a size the page's style gives the canvas, a static server rather
// than file://) and what is checked. A new example needs its row here.
const scenarios = {
    fan: [
        { title: 'shows the clipped rays and the diamond', scales: [1, 2], run: still(['fan'], /^drew 36 lines in \d+/) },
    ],
    plot: [{ title: 'shows both graphs over the axes', run: still(['plot']) }],
    shaded: [{ title: "blends the corners' colours", scales: [1, 2], run: still(['shaded']) }],
    depth: [{ title: 'shows the nearest triangle at each pixel', run: still(['depth']) }],
    camera: [{ title: 'shows the lit egg', run: still(['camera']) }],
    textured: [{ title: 'maps the checkerboard over the square', run: still(['textured']) }],
    perspective: [{ title: 'shows the affine and the perspective-correct floor', run: still(['perspective']) }],
    sprite: [
        { title: 'lays the picture packed into the page over the background', served: true, run: still(['sprite']) },
        {
            title: 'a picture it cannot read ends it with the reason',
            args: ['no-such.png'],
            run: async (r) => {
                assert.equal(await r.exitStatus(), 1);
                assert.equal(await r.printed(), 'cannot read no-such.png: there is no such file');
            },
        },
    ],
    star: [{ title: 'stops turned by its frame count', args: ['45'], run: stops('star', 45) }],
    torus: [{ title: 'stops turned by its frame count', args: ['50'], run: stops('torus', 50) }],
    pace: [
        {
            title: 'keeps its period and stops at its frame with the count written',
            args: ['160'],
            run: async (r) => {
                const [, frame, ms] = await r.line(/^stopped at frame (\d+) after (\d+) ms, \d+ deadlines skipped$/);
                assert.equal(Number(frame), 160);
                assert.ok(Number(ms) >= 20 * 160, `160 frames in ${ms} ms: ahead of the 20 ms period`);
                // The deadlines are absolute, so lateness does not add up: the
                // mean period is the 20 ms within 1% unless a frame is skipped.
                const mean = Number(ms) / 160;
                assert.ok(Math.abs(mean - 20) <= 0.2, `a mean period of ${mean} ms`);
                await r.expectCanvas('stopped', r.scale, ['pace', 160]);
            },
        },
    ],
    pointer: [
        {
            title: 'draws to the pointer, C changing the colour',
            scales: [1, 2],
            run: async (r) => {
                await r.expectCanvas('unmoved', r.scale, ['pointer', 0, 0, white]);
                const steps = [[100, 50, white], ['c', red], [600, 400, red], [0, 479, red], ['c', green]];
                let [x, y] = [0, 0];
                for (const [i, step] of steps.entries()) {
                    if (step[0] === 'c') {
                        await r.key('c');
                    } else {
                        [x, y] = step;
                        await r.mouse('mouseMoved', x, y);
                    }
                    await r.expectCanvas(`step${i}`, r.scale, ['pointer', x, y, step[step.length - 1]]);
                }
            },
        },
    ],
    paint: [
        { title: 'at scale 3 keeps every move of a stroke', args: ['3'], scales: [1, 2], run: paints(3) },
        {
            title: 'in a canvas the page makes 640 × 480 takes scale 4 and keeps every move',
            args: ['1'],
            style: 'canvas { width: 640px; height: 480px; }',
            scales: [1, 2],
            run: paints(4),
        },
    ],
    // The guide's own program (guide-program.sh), a line from the centre to the pointer.
    'my-program': [
        {
            title: 'draws its line to the pointer as the guide says',
            scales: [1, 2],
            run: async (r) => {
                await r.expectCanvas('unmoved', r.scale, ['pointer', 0, 0, white]);
                for (const [x, y] of [[100, 50], [600, 400], [639, 0]]) {
                    await r.mouse('mouseMoved', x, y);
                    await r.expectCanvas(`at-${x}-${y}`, r.scale, ['pointer', x, y, white]);
                }
            },
        },
    ],
    // tests/web/checkers: a learner's checkers.
    'check-line': [
        {
            title: 'passes a right line function, saying so on the page and in the console',
            run: async (r) => {
                assert.equal(await r.exitStatus(), 0);
                assert.match(await r.printed(), /^All \d+ cases pass\.$/);
            },
        },
    ],
    'check-triangle': [
        {
            title: 'passes a right fill function, saying so on the page and in the console',
            run: async (r) => {
                assert.equal(await r.exitStatus(), 0);
                assert.match(await r.printed(), /^All \d+ cases pass\.$/);
            },
        },
    ],
    'check-line-planted': [
        {
            title: 'fails a function without the last pixel, saying where on the page and in the console',
            run: async (r) => {
                assert.equal(await r.exitStatus(), 1);
                const verdict = await r.printed();
                assert.match(verdict, /^Case \d+ of \d+ fails/);
                assert.match(verdict, /first wrong pixel \(-?\d+, -?\d+\)/);
            },
        },
    ],
};

test(`${example} has a page and cases to run`, () => {
    assert.ok(fs.existsSync(pagePath), `${pagePath} was not built: its CMakeLists.txt needs curvanel_add_page()`);
    assert.ok(scenarios[example], `no cases for ${example} in tests/web/examples.test.js`);
});

// A page that was not built fails the test above, and its cases are not run.
for (const c of fs.existsSync(pagePath) ? (scenarios[example] ?? []) : []) {
    for (const scale of c.scales ?? [1]) {
        test(`${example} ${c.title}, at a device scale factor of ${scale}`, { timeout: 180000 }, async (t) => {
            const label = `${c.title.replace(/\W+/g, '-').slice(0, 40)}-x${scale}`;
            const r = await Run.start(t, label, { ...c, scale });
            assert.equal(await r.browser.evaluate('devicePixelRatio'), scale);
            await c.run(r);
            r.finish();
        });
    }
}
