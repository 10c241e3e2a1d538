// How the page starts as a phone gets it: a first visit and a return visit over a slow phone
// network (1.6 Mbit/s down, 0.75 up, 150 ms) with the CPU slowed 4 x, the bytes on the wire
// against the page's brotli size, and how soon the sound is suspended once the tab is hidden.
// A measurement, not a test: node tests/web/phone-bench.mjs [RUNS]   (the page built first)
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import {launch, persistentPhone, pageDir, phone, tap, asAPhoneHidesATab} from "./harness.mjs";
import {serve} from "./serve.mjs";

const runs = Number(process.argv[2] || 3);

async function slowPhone(context, page) {
  const cdp = await context.newCDPSession(page);
  await cdp.send("Emulation.setCPUThrottlingRate", {rate: 4});
  await cdp.send("Network.enable");
  await cdp.send("Network.emulateNetworkConditions",
                 {offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 0.75e6 / 8});
}

// Milliseconds from the navigation to the first frame shown and to the menu being there.
async function startTimes(page) {
  await page.waitForFunction(() => window.pawparade && window.Module && Module.calledRun &&
                                   Module.ccall("pawparade_scene", "string", [], []) === "menu",
                             null, {timeout: 60000, polling: 50});
  return page.evaluate(() => ({menu: performance.now(), firstFrame: window.pawparade.firstFrameMs,
                               marks: window.pawparade.marks}));
}

function brotliSize() {
  const files = JSON.parse(fs.readFileSync(path.join(pageDir, "index.html"), "utf8")
    .match(/<script id="page-files" type="application\/json">(.*?)<\/script>/)[1]).files;
  let sum = 0;
  for (const f of Object.keys(files)) {
    const br = path.join(pageDir, f + ".br");
    sum += fs.statSync(fs.existsSync(br) ? br : path.join(pageDir, f)).size;
  }
  return sum;
}

const summary = (xs) => `median ${xs.sort((a, b) => a - b)[xs.length >> 1].toFixed(0)} (${xs.map((x) => x.toFixed(0)).join(", ")})`;

const first = {menu: [], firstFrame: [], wire: []}, back = {menu: [], firstFrame: []};
for (let i = 0; i < runs; ++i) {
  const served = await serve(pageDir);
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "pawparade-bench-"));
  const context = await persistentPhone(dir);
  const page = context.pages()[0] || await context.newPage();
  await slowPhone(context, page);
  await page.goto(served.url);
  const t = await startTimes(page);
  first.menu.push(t.menu);
  first.firstFrame.push(t.firstFrame);
  if (i === 0) console.log("first visit's stages (ms):", JSON.stringify(t.marks, (k, v) => typeof v === "number" ? Math.round(v) : v));
  await page.waitForTimeout(3000);  // the offline copy completes
  first.wire.push(served.log.reduce((n, r) => n + r.bytes, 0));
  await page.reload();
  const r = await startTimes(page);
  back.menu.push(r.menu);
  back.firstFrame.push(r.firstFrame);
  await context.close();
  served.server.close();
  fs.rmSync(dir, {recursive: true, force: true});
}
const br = brotliSize();
console.log(`first visit: menu at ${summary(first.menu)} ms, first frame ${summary(first.firstFrame)} ms`);
console.log(`  bytes on the wire ${summary(first.wire)}; the page's brotli size ${br} (ratio ${(first.wire[0] / br).toFixed(3)})`);
console.log(`return visit: menu at ${summary(back.menu)} ms, first frame ${summary(back.firstFrame)} ms`);

const browser = await launch();
const served = await serve(pageDir);
const hidden = [];
for (let i = 0; i < runs; ++i) {
  const context = await phone(browser);
  await asAPhoneHidesATab(context);
  const page = await context.newPage();
  await page.goto(served.url + "?seed=6&scene=game&autoplay=1&nosw=1");
  await page.evaluate(() => window.pawparade.ready);
  await tap(page, {x: 180, y: 200});
  await page.waitForFunction(() => window.__audio.length && window.__audio.every((a) => a.state === "running"));
  await page.waitForTimeout(1000);
  hidden.push(await page.evaluate(() => new Promise((resolve) => {
    const t0 = performance.now();
    window.__setHidden(true);
    (function check() {
      if (window.__audio.every((a) => a.state === "suspended")) resolve(performance.now() - t0);
      else setTimeout(check, 1);
    })();
  })));
  await context.close();
}
console.log(`hidden: AudioContext suspended after ${hidden.map((x) => x.toFixed(1)).join(", ")} ms`);
await browser.close();
served.server.close();
