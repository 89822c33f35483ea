// Plays the web build in headless Chromium through the DevTools protocol:
// loads the page from a local server, then runs the steps of a script, one a
// line:
//   frames <n>             waits until the game has shown n more pictures
//   wait <ms>              waits that long
//   click <x> <y>          presses and lets go the left button at the game's
//                          point (x, y), 1000 x 800 units, through the canvas
//   key <Key> [<ms>]       presses a key (DOM key name: ArrowUp, z, ...) and
//                          lets go after ms (default 50)
//   shot <file.png>        saves what the page shows
//   eval <js>              prints what a JavaScript expression gives
//   reload                 loads the page again (the browser's storage stays)
//   viewport <w> <h>       makes the page that size (a 1000 x 920 page fits
//                          the canvas at exactly 1000 x 800)
//   canvasshot <file.png>  saves the canvas alone, at its size on the page
// Usage: node web_drive.js <chromium> <page url> <script file> <profile dir>
'use strict';
const { spawn } = require('child_process');
const fs = require('fs');
const CDP = require('chrome-remote-interface');

const [chromium, url, scriptFile, profile] = process.argv.slice(2);
const port = 9300 + (process.pid % 500);
const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync',
  '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--enable-logging=stderr', '--v=0',
  '--window-size=1100,1000', `--user-data-dir=${profile}`,
  '--remote-debugging-address=127.0.0.1', `--remote-debugging-port=${port}`];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
// More switches for Chromium, e.g. --disable-webgl to see the page without it.
if (process.env.ZORBLAT_CHROMIUM_FLAGS) args.push(...process.env.ZORBLAT_CHROMIUM_FLAGS.split(/\s+/).filter(Boolean));
args.push('about:blank');
const browser = spawn(chromium, args, { stdio: ['ignore', 'ignore', 'pipe'] });
const log = fs.createWriteStream(`${profile}.log`);
browser.stderr.pipe(log);

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function connect() {
  for (let i = 0; i < 100; ++i) {
    try { return await CDP({ host: '127.0.0.1', port }); } catch (e) { await sleep(200); }
  }
  throw new Error('Chromium did not open its DevTools port');
}

async function main() {
  const client = await connect();
  const { Page, Runtime, Input, Emulation } = client;
  await Page.enable();
  await Runtime.enable();
  Runtime.consoleAPICalled(({ type, args: a }) => {
    console.log(`page ${type}: ${a.map((x) => x.value !== undefined ? x.value : x.description).join(' ')}`);
  });
  Runtime.exceptionThrown(({ exceptionDetails }) => {
    console.log(`page exception: ${exceptionDetails.exception ? exceptionDetails.exception.description : exceptionDetails.text}`);
  });
  await Page.navigate({ url });
  await Page.loadEventFired();
  const value = async (expr) => (await Runtime.evaluate({ expression: expr, returnByValue: true })).result.value;
  const frames = async () => (await value('(window.Module && Module.zorblatFrames) || 0'));
  const lines = fs.readFileSync(scriptFile, 'utf8').split('\n');
  for (const raw of lines) {
    const line = raw.trim();
    if (!line || line.startsWith('#')) continue;
    const [cmd, ...rest] = line.split(/\s+/);
    const started = Date.now();
    if (cmd === 'frames') {
      const until = (await frames()) + Number(rest[0]);
      while ((await frames()) < until) {
        if (Date.now() - started > 600000) throw new Error(`${line}: the game stopped showing pictures`);
        await sleep(50);
      }
    } else if (cmd === 'wait') {
      await sleep(Number(rest[0]));
    } else if (cmd === 'click') {
      const box = await value(`(() => { const r = Module.canvas.getBoundingClientRect();
        return [r.left, r.top, r.width, r.height]; })()`);
      // The picture fills the canvas, whose aspect is the picture's.
      const x = box[0] + (Number(rest[0]) + 0.5) * box[2] / 1000;
      const y = box[1] + (Number(rest[1]) + 0.5) * box[3] / 800;
      await Input.dispatchMouseEvent({ type: 'mouseMoved', x, y });
      await sleep(100);
      await Input.dispatchMouseEvent({ type: 'mousePressed', x, y, button: 'left', clickCount: 1 });
      await sleep(150);
      await Input.dispatchMouseEvent({ type: 'mouseReleased', x, y, button: 'left', clickCount: 1 });
    } else if (cmd === 'key') {
      const key = rest[0];
      const codes = { ArrowUp: 38, ArrowDown: 40, ArrowLeft: 37, ArrowRight: 39, Escape: 27, Enter: 13, ' ': 32 };
      const vk = codes[key] || key.toUpperCase().charCodeAt(0);
      const code = key.startsWith('Arrow') || key === 'Escape' || key === 'Enter' ? key : `Key${key.toUpperCase()}`;
      await Input.dispatchKeyEvent({ type: 'rawKeyDown', key, code, windowsVirtualKeyCode: vk });
      await sleep(Number(rest[1] || 50));
      await Input.dispatchKeyEvent({ type: 'keyUp', key, code, windowsVirtualKeyCode: vk });
    } else if (cmd === 'shot') {
      const { data } = await Page.captureScreenshot({ format: 'png' });
      fs.writeFileSync(rest[0], Buffer.from(data, 'base64'));
      console.log(`shot ${rest[0]} at frame ${await frames()}`);
    } else if (cmd === 'viewport') {
      await Emulation.setDeviceMetricsOverride({ width: Number(rest[0]), height: Number(rest[1]),
        deviceScaleFactor: 1, mobile: false });
    } else if (cmd === 'canvasshot') {
      const box = await value(`(() => { const r = Module.canvas.getBoundingClientRect();
        return [r.left, r.top, r.width, r.height]; })()`);
      const { data } = await Page.captureScreenshot({ format: 'png',
        clip: { x: box[0], y: box[1], width: box[2], height: box[3], scale: 1 } });
      fs.writeFileSync(rest[0], Buffer.from(data, 'base64'));
      console.log(`canvasshot ${rest[0]} ${box[2]} x ${box[3]} at frame ${await frames()}`);
    } else if (cmd === 'reload') {
      await Page.reload({ ignoreCache: true });
      await Page.loadEventFired();
    } else if (cmd === 'eval') {
      console.log(`eval ${JSON.stringify(await value(rest.join(' ')))}`);
    } else {
      throw new Error(`unknown step: ${line}`);
    }
  }
  await client.close();
}

// Chromium is let go of only once it has ended, so its profile can be removed.
function finish(code) {
  browser.once('exit', () => process.exit(code));
  browser.kill();
}
main().then(() => finish(0), (e) => { console.error(`web_drive: ${e.message}`); finish(1); });
