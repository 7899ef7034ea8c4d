'use strict';
// Headless Chromium for the page's tests, driven over the DevTools protocol on
// a pipe (--remote-debugging-pipe: commands on fd 3, replies on fd 4, each
// message ended by a NUL byte), so no client library and no port is needed.
// Each browser gets a fresh profile folder, runs in a process group of its
// own and is stopped by its process id.

const { spawn } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

// Debian's chromium, or the one CHROMIUM names.
const executable = process.env.CHROMIUM || 'chromium';

// What every test's browser gets: nothing of its own on the network, no first
// run, and WebGL on SwiftShader, the CPU path, since the test machines have no
// GPU. Chromium still falls back to SwiftShader by itself, with a warning that
// the fallback is deprecated; the explicit opt-in keeps WebGL when it goes.
const baseFlags = [
    '--headless',
    '--no-first-run',
    '--no-default-browser-check',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
    '--disable-quic',
    '--disable-extensions',
    '--disable-dev-shm-usage',
    '--use-angle=swiftshader',
    '--enable-unsafe-swiftshader',
    '--window-size=800,700',
    '--remote-debugging-pipe',
];

const running = new Set();
// A test process that ends early still takes its browsers with it.
process.on('exit', () => {
    for (const browser of running) {
        browser.kill();
        fs.rmSync(browser.profile, { recursive: true, force: true });
    }
});
for (const signal of ['SIGINT', 'SIGTERM']) {
    process.once(signal, () => process.exit(128 + os.constants.signals[signal]));
}

function withTimeout(promise, ms, what) {
    let timer;
    const timeout = new Promise((_, reject) => {
        timer = setTimeout(() => reject(new Error(`${what}: no answer within ${ms} ms`)), ms);
    });
    return Promise.race([promise, timeout]).finally(() => clearTimeout(timer));
}

class Browser {
    // Starts Chromium with extraFlags, as on a display of deviceScaleFactor
    // device pixels to a CSS pixel; its standard error goes to logPath.
    static async start(logPath, extraFlags = [], deviceScaleFactor = 1) {
        const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'curvanel-chromium-'));
        const flags = [
            ...baseFlags,
            `--force-device-scale-factor=${deviceScaleFactor}`,
            `--user-data-dir=${profile}`,
            ...extraFlags,
        ];
        // Chromium refuses to start its sandbox as root.
        if (process.getuid?.() === 0) flags.push('--no-sandbox');
        flags.push('about:blank');
        const log = fs.openSync(logPath, 'w');
        const child = spawn(executable, flags, { stdio: ['ignore', log, log, 'pipe', 'pipe'], detached: true });
        fs.closeSync(log);
        const browser = new Browser(child, profile, logPath);
        running.add(browser);
        try {
            await withTimeout(
                new Promise((resolve, reject) => {
                    child.once('spawn', resolve);
                    child.once('error', reject);
                }),
                10000,
                `starting ${executable}`,
            );
            const { targetInfos } = await browser.send('Target.getTargets');
            const page = targetInfos.find((t) => t.type === 'page');
            if (!page) throw new Error('Chromium opened no page');
            const { sessionId } = await browser.send('Target.attachToTarget', { targetId: page.targetId, flatten: true });
            browser.session = sessionId;
        } catch (error) {
            await browser.stop();
            throw error;
        }
        return browser;
    }

    constructor(child, profile, logPath) {
        this.child = child;
        this.profile = profile;
        this.logPath = logPath;
        this.nextId = 1;
        this.pending = new Map();
        this.listeners = [];
        this.buffer = '';
        this.exited = new Promise((resolve) => child.once('exit', resolve));
        child.on('exit', (code, signal) => {
            for (const { reject } of this.pending.values()) {
                reject(new Error(`Chromium exited (${signal || code}); its log is ${logPath}`));
            }
            this.pending.clear();
        });
        child.stdio[3].on('error', () => {});
        child.stdio[4].setEncoding('utf8');
        child.stdio[4].on('data', (chunk) => this.receive(chunk));
    }

    receive(chunk) {
        this.buffer += chunk;
        let end;
        while ((end = this.buffer.indexOf('\0')) >= 0) {
            const message = JSON.parse(this.buffer.slice(0, end));
            this.buffer = this.buffer.slice(end + 1);
            if (message.id !== undefined) {
                const waiter = this.pending.get(message.id);
                this.pending.delete(message.id);
                if (!waiter) continue;
                if (message.error) waiter.reject(new Error(`${waiter.method}: ${message.error.message}`));
                else waiter.resolve(message.result);
            } else {
                for (const listener of this.listeners) listener(message);
            }
        }
    }

    // Sends one command to the browser, or to the page when onPage is set; a
    // command with no reply within timeoutMs fails.
    send(method, params = {}, { onPage = false, timeoutMs = 30000 } = {}) {
        const id = this.nextId++;
        const message = { id, method, params };
        if (onPage) message.sessionId = this.session;
        const reply = new Promise((resolve, reject) => this.pending.set(id, { resolve, reject, method }));
        this.child.stdio[3].write(JSON.stringify(message) + '\0');
        return withTimeout(reply, timeoutMs, method);
    }

    page(method, params = {}, options = {}) {
        return this.send(method, params, { ...options, onPage: true });
    }

    // Calls listener(method, params) for every event the page sends.
    onEvent(listener) {
        this.listeners.push((message) => {
            if (message.sessionId === this.session) listener(message.method, message.params);
        });
    }

    // The value of a JavaScript expression in the page.
    async evaluate(expression) {
        const { result, exceptionDetails } = await this.page('Runtime.evaluate', { expression, returnByValue: true });
        if (exceptionDetails) throw new Error(`${expression}: ${exceptionDetails.text}`);
        return result.value;
    }

    // Waits, a bounded time, until the expression is true in the page.
    async waitFor(expression, timeoutMs, what) {
        const deadline = Date.now() + timeoutMs;
        while (!(await this.evaluate(expression))) {
            if (Date.now() > deadline) throw new Error(`${what}: not within ${timeoutMs} ms`);
            await new Promise((resolve) => setTimeout(resolve, 50));
        }
    }

    // Saves what the page shows in the rectangle (in CSS pixels) as a PNG
    // file, in device pixels.
    async screenshot(file, rect) {
        const { data } = await this.page('Page.captureScreenshot', {
            format: 'png',
            clip: { ...rect, scale: 1 },
        });
        fs.writeFileSync(file, Buffer.from(data, 'base64'));
    }

    kill() {
        if (this.child.exitCode !== null || this.child.signalCode !== null) return;
        try {
            // The group holds the browser and its helper processes.
            process.kill(-this.child.pid, 'SIGKILL');
        } catch {
            // Already gone.
        }
    }

    // Closes the browser politely, then by force, and removes its profile.
    async stop() {
        running.delete(this);
        if (this.child.exitCode === null && this.child.signalCode === null) {
            this.send('Browser.close', {}, { timeoutMs: 5000 }).catch(() => {});
            try {
                await withTimeout(this.exited, 5000, 'closing Chromium');
            } catch {
                this.kill();
                await withTimeout(this.exited, 5000, 'killing Chromium').catch(() => {});
            }
        }
        fs.rmSync(this.profile, { recursive: true, force: true });
    }
}

module.exports = { Browser };
