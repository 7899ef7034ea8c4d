'use strict';
// What the page tests share: a static file server for a page's folder, and a
// browser of its own that opens a page and waits for its program to start.

const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');
const { Browser } = require('./browser.js');

// A static file server for the page's folder on a free local port; it records
// every path asked for.
async function serve(t, dir) {
    const asked = [];
    const server = http.createServer((request, response) => {
        const url = new URL(request.url, 'http://localhost');
        asked.push(url.pathname);
        const file = path.join(dir, url.pathname === '/' ? 'index.html' : url.pathname);
        if (!file.startsWith(dir + path.sep) || !fs.existsSync(file)) {
            response.writeHead(404).end();
            return;
        }
        response.writeHead(200, { 'Content-Type': file.endsWith('.html') ? 'text/html' : 'application/octet-stream' });
        response.end(fs.readFileSync(file));
    });
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
    t.after(
        () =>
            new Promise((resolve) => {
                server.close(resolve);
                server.closeAllConnections();
            }),
    );
    return { url: `http://127.0.0.1:${server.address().port}/`, asked };
}

// Opens url in a browser of its own, its log in logPath, as on a display of
// scale device pixels to a CSS pixel, with probe (a script) put in the page
// before its own, and waits until the program has started. Collects the
// page's console lines, uncaught exceptions and requests.
async function openPage(t, logPath, url, { name = url, flags = [], scale = 1, probe = null } = {}) {
    const browser = await Browser.start(logPath, flags, scale);
    t.after(() => browser.stop());
    const seen = { console: [], exceptions: [], requests: [] };
    browser.onEvent((method, params) => {
        if (method === 'Runtime.consoleAPICalled') {
            seen.console.push(params.args.map((a) => (a.value !== undefined ? String(a.value) : a.description)).join(' '));
        } else if (method === 'Runtime.exceptionThrown') {
            seen.exceptions.push(params.exceptionDetails.exception?.description || params.exceptionDetails.text);
        } else if (method === 'Network.requestWillBeSent') {
            seen.requests.push(params.request.url);
        }
    });
    await browser.page('Runtime.enable');
    await browser.page('Network.enable');
    await browser.page('Page.enable');
    // The headless window's viewport is smaller than the window and would cut
    // the canvas off; this one holds the whole page, at the display's density.
    await browser.page('Emulation.setDeviceMetricsOverride', {
        width: 800,
        height: 700,
        deviceScaleFactor: scale,
        mobile: false,
    });
    if (probe) await browser.page('Page.addScriptToEvaluateOnNewDocument', { source: probe });
    await browser.page('Page.navigate', { url });
    await browser.waitFor("typeof Module === 'object' && Module.startedAt !== undefined", 30000, `${name}: program start`);
    return { browser, seen };
}

module.exports = { openPage, serve };
