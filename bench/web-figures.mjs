// Figures of the page in Debian's headless chromium (SwiftShader) on localhost: the download's
// size raw and with brotli, the time to the first frame and to an interactive menu (a fresh
// browser profile each run), the frames a second of an autoplayed match at two screen sizes, and
// (`frames`) a match's typical and busiest frames against the reference program (bench/reference,
// reference-page/reference.html beside the page) in the same browser: a phone's 412 x 915 CSS pixels at pixel
// ratios 1, 2 and 2.625, the CPU at full speed and slowed 4 times; and (`seehow`) the time from a press
// on "See how" to the replay's first frame after lost matches, and what it comes to for a 3-minute match.
// Usage: node bench/web-figures.mjs [--runs N] [--seconds S] [--settle S] [--busiest-from S] [--page DIR]
//                                   [--cpu N] [size] [start] [fps] [frames] [seehow]
//        (after cmake --build --preset web, and --target pawparade_reference_page for `frames`;
//        size, start and fps without a choice)
import fs from "node:fs";
import path from "node:path";
import zlib from "node:zlib";
import {launch, phone, cmd, pageDir} from "../tests/web/harness.mjs";
import {serve} from "../tests/web/serve.mjs";

const argv = process.argv.slice(2);
const option = (name, fallback) => {
  const i = argv.indexOf(name);
  return i < 0 ? fallback : Number(argv.splice(i, 2)[1]);
};
const runs = option("--runs", 5);
const seconds = option("--seconds", 10);
const busiestFrom = option("--busiest-from", 60);
const settle = option("--settle", 8);
const cpuSlowdown = option("--cpu", 1);  // `seehow` on a CPU slowed this many times
// another build's page folder in place of this one's (`frames` of two builds, one after the other)
const pageAt = (() => {
  const i = argv.indexOf("--page");
  return i < 0 ? pageDir : path.resolve(argv.splice(i, 2)[1]);
})();
const chosen = argv.length ? argv : ["size", "start", "fps"];
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const kb = (n) => (n / 1024).toFixed(0) + " KB";

function sizes() {
  let raw = 0, brotli = 0;
  for (const name of ["index.wasm", "index.data", "index.js", "index.html", "page.js"]) {
    const body = fs.readFileSync(path.join(pageDir, name));
    const packed = zlib.brotliCompressSync(body, {params: {[zlib.constants.BROTLI_PARAM_QUALITY]: 11}}).length;
    raw += body.length;
    brotli += packed;
    console.log(`${name.padEnd(12)} ${kb(body.length).padStart(8)} raw ${kb(packed).padStart(8)} brotli`);
  }
  console.log(`${"all".padEnd(12)} ${kb(raw).padStart(8)} raw ${kb(brotli).padStart(8)} brotli`);
}

async function start(browser, served) {
  const rows = [];
  for (let i = 0; i < runs; ++i) {
    const context = await phone(browser);
    const page = await context.newPage();
    await page.goto(served.url + "?nosw=1");
    await page.evaluate(() => window.pawparade.ready);
    // milliseconds since the navigation began, as the page marks them
    const t = await page.evaluate(() => new Promise((resolve) => {
      const check = () => window.pawparade.firstFrameMs ? resolve(window.pawparade) : setTimeout(check, 5);
      check();
    }).then((p) => ({ready: p.startMs, firstFrame: p.firstFrameMs, marks: p.marks})));
    // the menu is interactive once its play button is active (the start-up screen hands over to
    // it after its 2.5 s); asked seldom, as each console line draws a frame of its own
    for (;;) {
      const answer = await cmd(page, "dump b_play").catch(() => ["{}"]);
      if (JSON.parse(answer[0]).active) break;
      await page.waitForTimeout(250);
    }
    t.menu = await page.evaluate(() => performance.now());
    rows.push(t);
    const marks = Object.entries(t.marks).map(([k, v]) => `${k} ${v.toFixed(0)}`).join(", ");
    console.log(`run ${i + 1}: first frame ${t.firstFrame.toFixed(0)} ms, menu ${t.menu.toFixed(0)} ms ` +
                `(${marks}, set up ${t.ready.toFixed(0)})`);
    await context.close();
  }
  console.log(`median of ${runs}: first frame ${median(rows.map((r) => r.firstFrame)).toFixed(0)} ms, ` +
              `interactive menu ${median(rows.map((r) => r.menu)).toFixed(0)} ms`);
}

async function fps(browser, served) {
  for (const scale of [1, 2]) {
    const context = await phone(browser, {deviceScaleFactor: scale});
    const page = await context.newPage();
    await page.goto(served.url + "?seed=4&scene=game&autoplay=1&nosw=1");
    await page.evaluate(() => window.pawparade.ready);
    await page.waitForTimeout(2000);  // the match under way
    // the game draws on the page's animation frames: count them
    const rate = await page.evaluate((s) => new Promise((resolve) => {
      let frames = 0;
      const begun = performance.now();
      const tick = () => {
        ++frames;
        const spent = performance.now() - begun;
        if (spent < s * 1000) requestAnimationFrame(tick);
        else resolve(frames / (spent / 1000));
      };
      requestAnimationFrame(tick);
    }), seconds);
    console.log(`${360 * scale}x${640 * scale}: ${rate.toFixed(1)} frames a second over ${seconds} s of a match`);
    await context.close();
  }
}

// Frames the page shows over `s` seconds: their rate, and the longest gap between two.
function countFrames(page, s) {
  return page.evaluate((span) => new Promise((resolve) => {
    let frames = 0, last = 0, longest = 0;
    const begun = performance.now();
    const tick = (now) => {
      if (frames++) longest = Math.max(longest, now - last);
      last = now;
      const spent = now - begun;
      if (spent < span * 1000) requestAnimationFrame(tick);
      else resolve({rate: (frames - 1) / (spent / 1000), longest});
    };
    requestAnimationFrame(tick);
  }), s);
}

async function slowed(context, page, rate) {
  const cdp = await context.newCDPSession(page);
  await cdp.send("Emulation.setCPUThrottlingRate", {rate});
}

async function frames(browser, served) {
  const viewport = {width: 412, height: 915};
  const reference = await serve(path.join(pageDir, "../reference-page"));
  for (const cpu of [1, 4]) {
    // the yardstick: its frames at this CPU speed (its picture is 720 x 1280 whatever the screen)
    const refContext = await phone(browser, {viewport, deviceScaleFactor: 1});
    const refPage = await refContext.newPage();
    await refPage.goto(reference.url + "reference.html");
    await refPage.waitForFunction(() => window.referenceReady || window.referenceFailed);
    await slowed(refContext, refPage, cpu);
    await refPage.waitForTimeout(1000);
    const ref = await countFrames(refPage, seconds);
    await refContext.close();
    console.log(`cpu ${cpu}x: reference ${ref.rate.toFixed(1)} frames a second`);
    for (const ratio of [1, 2, 2.625]) {
      const context = await phone(browser, {viewport, deviceScaleFactor: ratio});
      const page = await context.newPage();
      await page.goto(served.url + "?seed=4&scene=game&autoplay=1&nosw=1");
      await page.evaluate(() => window.pawparade.ready);
      await slowed(context, page, cpu);
      // the match under way, a few crowds about, and the pixels drawn settled to what the frames allow
      // (a step a second at most)
      await page.waitForTimeout(settle * 1000);
      const typical = await countFrames(page, seconds);
      const drawnAt = async () => {
        const [line] = await cmd(page, "render-stats").catch(() => ["{}"]);
        const s = JSON.parse(line || "{}");
        return `${s.drawnWidth}x${s.drawnHeight}`;
      };
      const typicalDrawn = await drawnAt();
      // on to the busiest part of a match, then through it
      await page.waitForTimeout(Math.max(0, (busiestFrom - settle - seconds) * 1000));
      const busiest = await countFrames(page, seconds * 3);
      const busiestDrawn = await drawnAt();
      const size = await page.evaluate(() => {
        const c = document.getElementById("canvas");
        return `${c.width}x${c.height}`;
      });
      console.log(`cpu ${cpu}x, ratio ${ratio} (buffer ${size}): typical ${typical.rate.toFixed(1)} frames a second ` +
                  `(${(ref.rate / typical.rate).toFixed(2)} x the reference's frame, drawn ${typicalDrawn}), busiest ` +
                  `${busiest.rate.toFixed(1)} (${(ref.rate / busiest.rate).toFixed(2)} x, drawn ${busiestDrawn}), ` +
                  `longest gap ${busiest.longest.toFixed(0)} ms`);
      await context.close();
    }
  }
  reference.server.close();
}

// From the press on "See how" to its first frame drawn: the lost match played again in a world of
// its own up to 6 s before its end, in the press's frames. Frames only as the console steps them,
// so each seed loses as it does natively; the time is the page's own clock around the press.
async function seeHow(browser, served) {
  const seen = [];
  for (const seed of [10, 11, 18, 19]) {
    const rows = [];
    for (let i = 0; i < runs; ++i) {
      const context = await phone(browser);
      await context.addInitScript(() => { window.requestAnimationFrame = () => 0; });
      const page = await context.newPage();
      await page.goto(served.url + `?seed=${seed}&scene=game&autoplay=1&nosw=1`);
      await page.evaluate(() => window.pawparade.ready);
      await cmd(page, "until EndLevel 200");
      if (cpuSlowdown !== 1) await slowed(context, page, cpuSlowdown);
      const ms = await page.evaluate(async () => {
        const begun = performance.now();
        await window.pawparade.console("press b_seeHow");
        await new Promise((resolve) => setTimeout(resolve, 0));  // the drawn frame handed to the compositor
        return performance.now() - begun;
      });
      const [answer] = await cmd(page, "replay");
      const played = Number((answer.match(/^replay=(\d+)\//) || [0, NaN])[1]);
      rows.push({ms, played});
      await context.close();
    }
    const ms = median(rows.map((r) => r.ms)), played = rows[0].played;
    seen.push({ms, played});
    console.log(`seed ${seed}: ${played} taped frames played again, press to first frame ${ms.toFixed(0)} ms ` +
                `(median of ${runs}: ${rows.map((r) => r.ms.toFixed(0)).join(", ")})`);
  }
  // a 3-minute match plays 10 800 frames, less the 360 shown: on from the longest match at the rate
  // its later frames took (later frames, bigger crowds, cost more than the average)
  seen.sort((a, b) => a.played - b.played);
  const [prev, last] = seen.slice(-2);
  const rate = (last.ms - prev.ms) / (last.played - prev.played);
  console.log(`cpu ${cpuSlowdown}x: a 3-minute match (10 440 frames played again): about ` +
              `${(last.ms + (10440 - last.played) * rate).toFixed(0)} ms (${(rate * 1000).toFixed(0)} µs a frame past ` +
              `frame ${prev.played})`);
}

if (chosen.includes("size")) sizes();
if (["start", "fps", "frames", "seehow"].some((c) => chosen.includes(c))) {
  const browser = await launch();
  const served = await serve(pageAt);
  if (chosen.includes("start")) await start(browser, served);
  if (chosen.includes("fps")) await fps(browser, served);
  if (chosen.includes("frames")) await frames(browser, served);
  if (chosen.includes("seehow")) await seeHow(browser, served);
  await browser.close();
  served.server.close();
}
