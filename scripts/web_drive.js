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
//   expect <js>            fails the run unless the expression is true
//   waitexpect <js>        waits until the expression is true
//   reload                 loads the page again (the browser's storage stays)
//   viewport <w> <h>       makes the page that size (a 1000 x 920 page fits
//                          the canvas at exactly 1000 x 800)
//   canvasshot <file.png>  saves the canvas alone, at its size on the page
//   query <?...>           as the first step: the page is opened with it
//                          (?clock=virtual: the game's clock moves by frames)
//   presentms <ms>         game time a present takes on the virtual clock
//   schedule <file> <n> [hold <k>]
//                          input by frames, starting n pictures from now: the
//                          file's lines are the headless runs' "+<frames>
//                          mouse <x> <y>", "lbutton down|up" and
//                          "key <NAME> down|up"; the page puts each in
//                          just before its frame; "hold" there stops the
//                          game on the picture just shown, until "release"
//                          ("hold <k>" adds one k frames into the file,
//                          after that frame's input)
//   waitschedule           waits until every scheduled input went in
//   waithold               waits until a scheduled hold stops the game
//   release                lets a held game go on
//   copy <page file> <file>   copies a file of the page's file system out
//   waitpixel <x> <y> <r> <g> <b> [tolerance]
//                          waits until the game's point (x, y) shows that colour
//   fps <n>                waits n more pictures on the page's clock and
//                          prints how many it showed a second
//   firstpicture           prints the time from the page's start (its
//                          navigation) to the game's first picture, in ms
//   pad connect|disconnect plugs in (or pulls out) a gamepad of the browser's
//                          standard layout: navigator.getGamepads gives it,
//                          and the page hears "gamepadconnected" (or
//                          "gamepaddisconnected"), where SDL listens
//   pad button <b> down|up presses or lets go a button of that pad: A B X Y
//                          LB RB LT RT BACK START LS RS UP DOWN LEFT RIGHT
//                          HOME, or its number in the standard layout
//   pad press <b>          presses a button for exactly one reading of the
//                          pad (a tap: let go before the next screen looks)
//   pad axis <a> <value>   tilts a stick: LX LY RX RY or 0..3, -1 to 1
//                          (down and right are positive)
//   pad stick <x> <y>      tilts the left stick both ways at once
//   audio on               from now on keeps what the game's sound puts out
//                          (SDL's audio node, as it fills each buffer)
//   audio save <file.wav>  writes what was kept as a 16-bit WAV file and
//                          prints its length and loudest sample
// Usage: node web_drive.js <chromium> <page url> <script file> <profile dir>
'use strict';
const { spawn } = require('child_process');
const fs = require('fs');
const CDP = require('chrome-remote-interface');
const zlib = require('zlib');

// The colour of a 1 x 1 PNG (a one-pixel row needs no filter undone).
function pixelOf(png) {
  let at = 8, idat = [], colourType = 2;
  while (at < png.length) {
    const length = png.readUInt32BE(at), type = png.toString('ascii', at + 4, at + 8);
    if (type === 'IHDR') colourType = png[at + 17];
    if (type === 'IDAT') idat.push(png.subarray(at + 8, at + 8 + length));
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  return colourType === 2 || colourType === 6 ? [raw[1], raw[2], raw[3]] : [raw[1], raw[1], raw[1]];
}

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

// Runs in the page: from frame `start` on, puts each scheduled input in as
// a DOM event where SDL listens, in the present before its frame.
function installSchedule(events, start) {
  const keys = { RIGHT: ['ArrowRight', 39], LEFT: ['ArrowLeft', 37], UP: ['ArrowUp', 38],
    DOWN: ['ArrowDown', 40], SPACE: [' ', 32], ESCAPE: ['Escape', 27] };
  let next = 0, x = 0, y = 0;
  const canvas = Module.canvas;
  function point() {
    const r = canvas.getBoundingClientRect();
    return { clientX: r.left + (x + 0.5) * r.width / 1000, clientY: r.top + (y + 0.5) * r.height / 800 };
  }
  function withCodes(e, code) {
    Object.defineProperty(e, 'keyCode', { get: () => code });
    Object.defineProperty(e, 'which', { get: () => code });
    return e;
  }
  Module.zorblatScheduleDone = events.length === 0;
  Module.zorblatOnFrame = function (frame) {
    while (next < events.length && start + events[next][0] <= frame) {
      const [, what, a, b] = events[next++];
      if (what === 'mouse') {
        x = Number(a); y = Number(b);
        canvas.dispatchEvent(new MouseEvent('mousemove', { bubbles: true, ...point() }));
      } else if (what === 'hold') {
        Module.zorblatHold = true;
        break;
      } else if (what === 'lbutton') {
        canvas.dispatchEvent(new MouseEvent(a === 'down' ? 'mousedown' : 'mouseup',
          { bubbles: true, button: 0, buttons: a === 'down' ? 1 : 0, ...point() }));
      } else if (what === 'key') {
        const [name, code] = keys[a] || [a.toLowerCase(), a.toUpperCase().charCodeAt(0)];
        const domCode = name.startsWith('Arrow') || name === 'Escape' ? name : name === ' ' ? 'Space'
          : `Key${a.toUpperCase()}`;
        window.dispatchEvent(withCodes(new KeyboardEvent(b === 'down' ? 'keydown' : 'keyup',
          { key: name, code: domCode, bubbles: true }), code));
      }
    }
    if (next >= events.length) Module.zorblatScheduleDone = true;
  };
  return true;
}

// Runs in the page: the fake pad, made on first use. SDL reads it by
// navigator.getGamepads() as it polls, and takes a change only with a new
// timestamp.
function padStep(what, name, value) {
  const buttons = ['A', 'B', 'X', 'Y', 'LB', 'RB', 'LT', 'RT', 'BACK', 'START', 'LS', 'RS',
    'UP', 'DOWN', 'LEFT', 'RIGHT', 'HOME'];
  const axes = ['LX', 'LY', 'RX', 'RY'];
  let pad = window.zorblatPad;
  if (!pad) {
    pad = window.zorblatPad = { id: 'Zorblat test pad (STANDARD GAMEPAD)', index: 0, connected: false,
      mapping: 'standard', timestamp: performance.now(), axes: [0, 0, 0, 0],
      buttons: buttons.map(() => ({ pressed: false, touched: false, value: 0 })) };
    Object.defineProperty(Navigator.prototype, 'getGamepads', { configurable: true,
      value: () => {
        pad.reads = (pad.reads || 0) + 1;
        if (pad.tap && pad.tap.seen) {
          pad.tap.button.pressed = pad.tap.button.touched = false;
          pad.tap.button.value = 0;
          pad.timestamp = performance.now();
          pad.tap = null;
        } else if (pad.tap) {
          pad.tap.seen = true;
        }
        return [pad.connected ? pad : null, null, null, null];
      } });
  }
  const index = (names, n) => (names.indexOf(n) >= 0 ? names.indexOf(n) : Number(n));
  if (what === 'connect' || what === 'disconnect') {
    pad.connected = what === 'connect';
    const e = new Event(pad.connected ? 'gamepadconnected' : 'gamepaddisconnected');
    Object.defineProperty(e, 'gamepad', { value: pad });
    window.dispatchEvent(e);
  } else if (what === 'rest') {
    // A stick at rest is never quite still: SDL takes the first reading that
    // differs from the one at connection as where the stick rests, and moves
    // nothing for it (a pad whose first change were a real tilt would lose it).
    pad.axes = pad.axes.map(() => 1 / 32767);
  } else if (what === 'button' || what === 'press') {
    const b = pad.buttons[index(buttons, name)];
    if (!b) throw new Error(`no pad button ${name}`);
    b.pressed = b.touched = what === 'press' || value === 'down';
    b.value = b.pressed ? 1 : 0;
    if (what === 'press') pad.tap = { button: b, seen: false };
  } else if (what === 'axis' || what === 'stick') {
    const tilt = (a, v) => {
      if (!(a >= 0 && a < pad.axes.length)) throw new Error(`no pad axis ${name}`);
      pad.axes[a] = Math.max(-1, Math.min(1, Number(v)));
    };
    if (what === 'axis') tilt(index(axes, name), value);
    else tilt(0, name), tilt(1, value);
  } else {
    throw new Error(`pad ${what}?`);
  }
  pad.timestamp = performance.now();
  // How often the page has read the pads so far (SDL reads them as it polls
  // an open one).
  return `read ${pad.reads || 0} times`;
}

// Runs in the page before it loads: every audio node's handler is wrapped so
// that, once window.zorblatAudio.on, each buffer it fills is kept.
function recordAudio() {
  const kept = window.zorblatAudio = { on: false, rate: 0, left: [], right: [] };
  const handler = Object.getOwnPropertyDescriptor(ScriptProcessorNode.prototype, 'onaudioprocess');
  Object.defineProperty(ScriptProcessorNode.prototype, 'onaudioprocess', {
    configurable: true,
    get() { return handler.get.call(this); },
    set(fill) {
      if (typeof fill !== 'function') return handler.set.call(this, fill);
      handler.set.call(this, function (e) {
        fill.call(this, e);
        const b = e.outputBuffer;
        if (!kept.on || !b || b.numberOfChannels === 0) return;
        kept.rate = b.sampleRate;
        kept.left.push(new Float32Array(b.getChannelData(0)));
        kept.right.push(new Float32Array(b.getChannelData(b.numberOfChannels > 1 ? 1 : 0)));
      });
    },
  });
}

// Runs in the page: what was kept, as 16-bit stereo samples in base64.
function keptAudio() {
  const kept = window.zorblatAudio;
  let n = 0;
  for (const c of kept.left) n += c.length;
  const pcm = new Int16Array(2 * n);
  let at = 0;
  for (let i = 0; i < kept.left.length; ++i) {
    for (let j = 0; j < kept.left[i].length; ++j) {
      pcm[at++] = Math.max(-32768, Math.min(32767, Math.round(kept.left[i][j] * 32767)));
      pcm[at++] = Math.max(-32768, Math.min(32767, Math.round(kept.right[i][j] * 32767)));
    }
  }
  const bytes = new Uint8Array(pcm.buffer);
  let text = '';
  for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
  return { rate: kept.rate, data: btoa(text) };
}

function wavFile(rate, pcm) {
  const head = Buffer.alloc(44);
  head.write('RIFF', 0); head.writeUInt32LE(36 + pcm.length, 4); head.write('WAVE', 8);
  head.write('fmt ', 12); head.writeUInt32LE(16, 16); head.writeUInt16LE(1, 20); head.writeUInt16LE(2, 22);
  head.writeUInt32LE(rate, 24); head.writeUInt32LE(rate * 4, 28); head.writeUInt16LE(4, 32);
  head.writeUInt16LE(16, 34); head.write('data', 36); head.writeUInt32LE(pcm.length, 40);
  return Buffer.concat([head, pcm]);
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
  const steps = fs.readFileSync(scriptFile, 'utf8').split('\n').map((l) => l.trim())
    .filter((l) => l && !l.startsWith('#'));
  let query = '';
  if (steps.length && steps[0].startsWith('query ')) query = steps.shift().slice(6).trim();
  // The first picture's time is taken in the page as it comes.
  if (steps.includes('firstpicture')) {
    await Page.addScriptToEvaluateOnNewDocument({ source: `(() => {
      const timer = setInterval(() => {
        if (window.Module && Module.zorblatFrames >= 1) {
          window.zorblatFirstPictureMs = performance.now();
          clearInterval(timer);
        }
      }, 1);
    })();` });
  }
  // What SDL's audio node fills is copied out as it is filled.
  if (steps.some((l) => l.startsWith('audio '))) {
    await Page.addScriptToEvaluateOnNewDocument({ source: `(${recordAudio.toString()})();` });
  }
  await Page.navigate({ url: url + query });
  await Page.loadEventFired();
  const value = async (expr) => (await Runtime.evaluate({ expression: expr, returnByValue: true })).result.value;
  const frames = async () => (await value('(window.Module && Module.zorblatFrames) || 0'));
  // Where the canvas is on the page: [left, top, width, height].
  const canvasBox = async () => value(`(() => { const r = Module.canvas.getBoundingClientRect();
    return [r.left, r.top, r.width, r.height]; })()`);
  for (const line of steps) {
    const [cmd, ...rest] = line.split(/\s+/);
    const started = Date.now();
    if (cmd === 'frames') {
      const until = (await frames()) + Number(rest[0]);
      while ((await frames()) < until) {
        if (Date.now() - started > 600000) throw new Error(`${line}: the game stopped showing pictures`);
        await sleep(50);
      }
    } else if (cmd === 'fps') {
      const at = async () => value('[Module.zorblatFrames || 0, performance.now()]');
      const [f0, t0] = await at();
      let f1 = f0, t1 = t0;
      while (f1 < f0 + Number(rest[0])) {
        if (Date.now() - started > 600000) throw new Error(`${line}: the game stopped showing pictures`);
        await sleep(5);
        [f1, t1] = await at();
      }
      console.log(`fps ${(1000 * (f1 - f0) / (t1 - t0)).toFixed(1)} (${f1 - f0} pictures in ${(t1 - t0).toFixed(0)} ms)`);
    } else if (cmd === 'firstpicture') {
      let ms;
      while (!(ms = await value('window.zorblatFirstPictureMs'))) {
        if (Date.now() - started > 600000) throw new Error(`${line}: no picture`);
        await sleep(20);
      }
      console.log(`firstpicture ${ms.toFixed(0)} ms after the page's start`);
    } else if (cmd === 'wait') {
      await sleep(Number(rest[0]));
    } else if (cmd === 'click') {
      const box = await canvasBox();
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
      const fkey = /^F(\d+)$/.exec(key);
      const vk = codes[key] || (fkey ? 111 + Number(fkey[1]) : key.toUpperCase().charCodeAt(0));
      const code = key.startsWith('Arrow') || key === 'Escape' || key === 'Enter' || fkey ? key
        : `Key${key.toUpperCase()}`;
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
      const box = await canvasBox();
      const { data } = await Page.captureScreenshot({ format: 'png',
        clip: { x: box[0], y: box[1], width: box[2], height: box[3], scale: 1 } });
      fs.writeFileSync(rest[0], Buffer.from(data, 'base64'));
      console.log(`canvasshot ${rest[0]} ${box[2]} x ${box[3]} at frame ${await frames()}`);
    } else if (cmd === 'waitpixel') {
      const [gx, gy, r, g, b, tolerance] = rest.map(Number);
      const near = (c) => Math.abs(c[0] - r) <= (tolerance || 0) && Math.abs(c[1] - g) <= (tolerance || 0) &&
        Math.abs(c[2] - b) <= (tolerance || 0);
      for (;;) {
        const box = await canvasBox();
        const { data } = await Page.captureScreenshot({ format: 'png', clip: {
          x: box[0] + gx * box[2] / 1000, y: box[1] + gy * box[3] / 800, width: 1, height: 1, scale: 1 } });
        if (near(pixelOf(Buffer.from(data, 'base64')))) break;
        if (Date.now() - started > 600000) throw new Error(`${line}: never shown`);
        await sleep(100);
      }
    } else if (cmd === 'copy') {
      const bytes = await value(`Array.from(FS.readFile(${JSON.stringify(rest[0])}))`);
      fs.writeFileSync(rest[1], Buffer.from(bytes));
      console.log(`copied ${rest[0]} (${bytes.length} bytes) to ${rest[1]}`);
    } else if (cmd === 'pad') {
      const r = await Runtime.evaluate({ expression: `(${padStep.toString()})(${rest.map((a) => JSON.stringify(a)).join(', ')})`,
        returnByValue: true });
      if (r.exceptionDetails) throw new Error(`${line}: ${r.exceptionDetails.exception.description}`);
      console.log(`pad ${rest.join(' ')}: ${r.result.value}`);
      while (rest[0] === 'press' && (await value('!!window.zorblatPad.tap'))) {
        if (Date.now() - started > 600000) throw new Error(`${line}: the game never read the pad`);
        await sleep(20);
      }
      if (rest[0] === 'connect') {
        // Once the game polls the pad, its sticks stir at rest (see padStep).
        const reads = async () => value('window.zorblatPad.reads || 0');
        for (const stir of [true, false]) {
          const until = (await reads()) + 3;
          while ((await reads()) < until) {
            if (Date.now() - started > 600000) throw new Error(`${line}: the game never read the pad`);
            await sleep(20);
          }
          if (stir) await value(`(${padStep.toString()})('rest')`);
        }
      }
    } else if (cmd === 'audio') {
      if (rest[0] === 'on') {
        await value('window.zorblatAudio.on = true');
      } else if (rest[0] === 'save') {
        const { rate, data } = await value(`(${keptAudio.toString()})()`);
        const pcm = Buffer.from(data, 'base64');
        fs.writeFileSync(rest[1], wavFile(rate || 48000, pcm));
        let loudest = 0;
        for (let i = 0; i + 1 < pcm.length; i += 2) loudest = Math.max(loudest, Math.abs(pcm.readInt16LE(i)));
        console.log(`audio ${rest[1]}: ${(pcm.length / 4 / (rate || 48000)).toFixed(2)} s at ${rate} Hz, loudest ${loudest}`);
      } else {
        throw new Error(`audio ${rest[0]}?`);
      }
    } else if (cmd === 'presentms') {
      await value(`Module.zorblatPresentMs = ${Number(rest[0])}`);
    } else if (cmd === 'schedule') {
      const events = [];
      let at = 0;
      for (const l of fs.readFileSync(rest[0], 'utf8').split('\n')) {
        const m = /^\+(\d+)\s+(.*)$/.exec(l.trim());
        if (!m) continue;
        at += Number(m[1]);
        events.push([at, ...m[2].split(/\s+/)]);
      }
      if (rest[2] === 'hold') {
        const k = Number(rest[3]);
        const after = events.findIndex((e) => e[0] > k);
        events.splice(after < 0 ? events.length : after, 0, [k, 'hold']);
      }
      const start = (await frames()) + Number(rest[1] || 2);
      await value(`(${installSchedule.toString()})(${JSON.stringify(events)}, ${start})`);
      console.log(`schedule ${rest[0]}: ${events.length} inputs from frame ${start}`);
    } else if (cmd === 'waitschedule') {
      while (!(await value('Module.zorblatScheduleDone'))) {
        if (Date.now() - started > 600000) throw new Error(`${line}: the schedule did not run out`);
        await sleep(100);
      }
    } else if (cmd === 'waithold') {
      while (!(await value('!!Module.zorblatHolding'))) {
        if (Date.now() - started > 600000) throw new Error(`${line}: the game was not held`);
        await sleep(50);
      }
    } else if (cmd === 'release') {
      // Said at once, so that a later waithold waits for its own hold.
      await value('(Module.zorblatHold = false, Module.zorblatHolding = false)');
    } else if (cmd === 'reload') {
      await Page.reload({ ignoreCache: true });
      await Page.loadEventFired();
    } else if (cmd === 'expect') {
      if ((await value(rest.join(' '))) !== true) throw new Error(`${line}: not so`);
      console.log(`expect ${rest.join(' ')}: so`);
    } else if (cmd === 'waitexpect') {
      while ((await value(rest.join(' '))) !== true) {
        if (Date.now() - started > 600000) throw new Error(`${line}: never so`);
        await sleep(50);
      }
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
