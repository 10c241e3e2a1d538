// Figures of the page in Debian's headless chromium (SwiftShader) on localhost: the download's
// size raw and with brotli, the time to the first frame and to an interactive menu (a fresh
// browser profile each run), the frames a second of an autoplayed match at two screen sizes, and
// (`frames`) a match's typical and busiest frames against the reference program (bench/reference,
// reference-page/reference.html beside the page) in the same browser: a phone's 412 x 915 CSS pixels at pixel
// ratios 1, 2 and 2.625, the CPU at full speed and slowed 4 times; and (`seehow`) the time from a press
// on "See how" to the replay's first frame after lost matches, and what it comes to for a 3-minute match.
// Usage: node bench/web-figures.mjs [--runs N] [--seconds S] [--settle S] [--busiest-from S] [--page DIR]
//                                   [--cpu N] [size] [start] [fps] [frames] [seehow]
//        frames: [--cpus 1,4] [--ratios 1,2,2.625] [--rounds N] [--busiest 0|1] [--against DIR]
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
const list = (name, fallback) => {
  const i = argv.indexOf(name);
  return i < 0 ? fallback : argv.splice(i, 2)[1].split(",").map(Number);
};
// `frames`: which CPU slowdowns and pixel ratios, and how many rounds of them (median and spread)
const cpus = list("--cpus", [1, 4]);
const ratios = list("--ratios", [1, 2, 2.625]);
const rounds = option("--rounds", 1);
const busiestToo = option("--busiest", 1);  // 0: the typical frames only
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

// One page's typical and busiest frames at a pixel ratio and CPU slowdown.
async function matchFrames(browser, url, ratio, cpu) {
  const context = await phone(browser, {viewport: phoneViewport, deviceScaleFactor: ratio});
  const page = await context.newPage();
  await page.goto(url + "?seed=4&scene=game&autoplay=1&nosw=1");
  await page.evaluate(() => window.pawparade.ready);
  await slowed(context, page, cpu);
  // the match under way, a few crowds about, and the pixels drawn settled to what the frames allow
  // (a step a second at most)
  await page.waitForTimeout(settle * 1000);
  const drawnAt = async () => {
    const [line] = await cmd(page, "render-stats").catch(() => ["{}"]);
    const s = JSON.parse(line || "{}");
    return `${s.drawnWidth}x${s.drawnHeight}`;
  };
  const typical = await countFrames(page, seconds);
  typical.drawn = await drawnAt();
  let busiest = null;
  if (busiestToo) {
    // on to the busiest part of a match, then through it
    await page.waitForTimeout(Math.max(0, (busiestFrom - settle - seconds) * 1000));
    busiest = await countFrames(page, seconds * 3);
    busiest.drawn = await drawnAt();
  }
  const buffer = await page.evaluate(() => document.getElementById("canvas").dataset.screen ||
                                            `${document.getElementById("canvas").width}x${document.getElementById("canvas").height}`);
  await context.close();
  return {typical, busiest, buffer};
}

const phoneViewport = {width: 412, height: 915};

// The reference's frames a second at a CPU slowdown (its picture is 720 x 1280 whatever the screen).
async function referenceFrames(browser, url, cpu) {
  const context = await phone(browser, {viewport: phoneViewport, deviceScaleFactor: 1});
  const page = await context.newPage();
  await page.goto(url + "reference.html");
  await page.waitForFunction(() => window.referenceReady || window.referenceFailed);
  await slowed(context, page, cpu);
  await page.waitForTimeout(1000);
  const ref = await countFrames(page, seconds);
  await context.close();
  return ref.rate;
}

const spread = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const f = (v) => v.toFixed(v < 10 ? 2 : 1);
  return `${f(median(sorted))} (${f(sorted[0])}..${f(sorted[sorted.length - 1])})`;
};

// `--against DIR`: another build's page measured in the same rounds, each of its rows right after
// this build's, so that both see the same load on the machine.
async function frames(browser, served) {
  const reference = await serve(path.join(pageDir, "../reference-page"));
  const i = argv.indexOf("--against");
  const other = i < 0 ? null : await serve(path.resolve(argv.splice(i, 2)[1]));
  const builds = other ? [["this", served], ["other", other]] : [["this", served]];
  const seen = {};  // "build cpu ratio" -> rows of every round
  const keep = (key, row) => (seen[key] = seen[key] || []).push(row);
  // a warm-up, not counted: the browser's GPU process started and each page's code compiled once,
  // so that the first row measured pays for neither
  for (const [, at] of builds) {
    const context = await phone(browser, {viewport: phoneViewport, deviceScaleFactor: ratios[0]});
    const page = await context.newPage();
    await page.goto(at.url + "?seed=4&scene=game&autoplay=1&nosw=1");
    await page.evaluate(() => window.pawparade.ready);
    await page.waitForTimeout(3000);
    await context.close();
  }
  for (let round = 1; round <= rounds; ++round) {
    for (const cpu of cpus) {
      const ref = await referenceFrames(browser, reference.url, cpu);
      keep(`ref ${cpu}`, ref);
      console.log(`round ${round}, cpu ${cpu}x: reference ${ref.toFixed(1)} frames a second`);
      for (const ratio of ratios) {
        for (const [build, at] of builds) {
          const m = await matchFrames(browser, at.url, ratio, cpu);
          keep(`${build} ${cpu} ${ratio}`, m);
          const busy = m.busiest ? `, busiest ${m.busiest.rate.toFixed(1)} (${(ref / m.busiest.rate).toFixed(2)} x, ` +
                                   `drawn ${m.busiest.drawn}), longest gap ${m.busiest.longest.toFixed(0)} ms` : "";
          console.log(`round ${round}, ${build} build, cpu ${cpu}x, ratio ${ratio} (screen ${m.buffer}): typical ` +
                      `${m.typical.rate.toFixed(1)} frames a second (${(ref / m.typical.rate).toFixed(2)} x the ` +
                      `reference's frame, drawn ${m.typical.drawn})${busy}`);
        }
      }
    }
  }
  console.log(`over ${rounds} round(s): median (least..most)`);
  for (const cpu of cpus) {
    console.log(`cpu ${cpu}x: reference ${spread(seen[`ref ${cpu}`])}`);
    for (const [build] of builds) {
      for (const ratio of ratios) {
        const rows = seen[`${build} ${cpu} ${ratio}`];
        const busy = busiestToo ? `, busiest ${spread(rows.map((r) => r.busiest.rate))}, longest gap ` +
                                  `${spread(rows.map((r) => r.busiest.longest))} ms` : "";
        console.log(`  ${build} build, ratio ${ratio}: typical ${spread(rows.map((r) => r.typical.rate))}${busy}`);
      }
      // the same round's figures side by side: the highest ratio's frames against ratio 1's
      const low = seen[`${build} ${cpu} ${ratios[0]}`], high = seen[`${build} ${cpu} ${ratios[ratios.length - 1]}`];
      if (ratios.length > 1)
        console.log(`  ${build} build, typical at ratio ${ratios[ratios.length - 1]} over ratio ${ratios[0]}: ` +
                    spread(high.map((r, k) => r.typical.rate / low[k].typical.rate)));
    }
    if (other && busiestToo)
      for (const ratio of ratios)
        console.log(`  busiest at ratio ${ratio}, this build over the other: ` +
                    spread(seen[`this ${cpu} ${ratio}`].map((r, k) => r.busiest.rate /
                                                            seen[`other ${cpu} ${ratio}`][k].busiest.rate)));
  }
  reference.server.close();
  if (other) other.server.close();
}

// From the press on "See how" to its first frame drawn. The lost match is played again in a world
// of its own up to 6 s before its end: ahead, a slice a frame, while the result panel shows, and
// what is left after the press in bigger slices. Frames only as the console steps them (so each
// seed loses as it does natively), paced at up to 60 a second as a phone's would be; the times are
// the page's own clock: the wait from the press to the replay's first frame, and the longest
// frame from the panel's first to that one.
async function seeHowOnce(browser, served, seed, panelMs) {
  const context = await phone(browser);
  await context.addInitScript(() => { window.requestAnimationFrame = () => 0; });
  const page = await context.newPage();
  await page.goto(served.url + `?seed=${seed}&scene=game&autoplay=1&nosw=1`);
  await page.evaluate(() => window.pawparade.ready);
  await cmd(page, "until EndLevel 200");
  await cmd(page, "autoplay off");  // the player reads the panel (the autoplayer would leave it)
  if (cpuSlowdown !== 1) await slowed(context, page, cpuSlowdown);
  const row = await page.evaluate(async (panelMs) => {
    const run = window.pawparade.console;
    const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
    let longest = 0;
    const frame = async (line) => {
      const t = performance.now();
      await run(line);
      const took = performance.now() - t;
      longest = Math.max(longest, took);
      if (took < 1000 / 60) await sleep(1000 / 60 - took);
    };
    const replay = async () => (await run("replay"))[0];
    const panelFrom = performance.now();
    while (performance.now() - panelFrom < panelMs) await frame("frames 1");
    const ahead = Number(((await replay()).match(/^replay=ahead (\d+)\//) || [0, NaN])[1]);
    const begun = performance.now();
    await run("press b_seeHow");  // two frames: the press and the let-go
    longest = Math.max(longest, (performance.now() - begun) / 2);
    let answer;
    while (!/^replay=\d+\//.test(answer = await replay())) await frame("frames 1");
    await sleep(0);  // the drawn frame handed to the compositor
    const ms = performance.now() - begun;
    return {ms, longest, ahead, played: Number(answer.match(/^replay=(\d+)\//)[1])};
  }, panelMs);
  await context.close();
  return row;
}

async function seeHow(browser, served) {
  const seen = [];
  for (const seed of [10, 11, 18, 19]) {
    for (const panelMs of [0, 1000, 2000]) {
      const rows = [];
      for (let i = 0; i < runs; ++i) rows.push(await seeHowOnce(browser, served, seed, panelMs));
      const ms = median(rows.map((r) => r.ms)), played = rows[0].played;
      const ahead = median(rows.map((r) => r.ahead)), longest = Math.max(...rows.map((r) => r.longest));
      seen.push({seed, panelMs, ms, played, ahead});
      console.log(`cpu ${cpuSlowdown}x, seed ${seed}, pressed after ${panelMs} ms on the panel: ${played} taped frames ` +
                  `to play, ${ahead} of them played ahead; press to first frame ${ms.toFixed(0)} ms (median of ` +
                  `${runs}: ${rows.map((r) => r.ms.toFixed(0)).join(", ")}); longest frame ${longest.toFixed(0)} ms`);
    }
  }
  // a 3-minute match plays 10 440 taped frames before the shown part: at the rates of the longest
  // match's (the panel's slices before the press, the press's after it)
  const longestSeed = seen.reduce((a, b) => (b.played > a.played ? b : a)).seed;
  const of = (ms) => seen.find((r) => r.seed === longestSeed && r.panelMs === ms);
  const pressedRate = of(0).played / of(0).ms;  // taped frames a millisecond after the press
  const aheadRate = of(1000).ahead / 1000;      // on the panel before it
  for (const panelMs of [0, 1000, 2000, 4000]) {
    const left = Math.max(0, 10440 - aheadRate * panelMs);
    console.log(`cpu ${cpuSlowdown}x: a 3-minute match pressed after ${panelMs} ms on the panel: about ` +
                `${(left / pressedRate).toFixed(0)} ms from the press (${pressedRate.toFixed(1)} taped frames a ms ` +
                `after the press, ${aheadRate.toFixed(1)} before)`);
  }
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
