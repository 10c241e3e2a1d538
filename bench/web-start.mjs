// Time to the page's first frame and to an interactive menu on localhost, in Debian's headless
// chromium at a phone's size, a fresh browser profile each run. Prints each run and the medians.
// Usage: node bench/web-start.mjs [RUNS] (after cmake --build --preset web; run from the repo)
import {launch, phone, servePage, cmd} from "../tests/web/harness.mjs";

const runs = Number(process.argv[2] || 5);
const browser = await launch();
const served = await servePage();
const rows = [];
for (let i = 0; i < runs; ++i) {
  const context = await phone(browser);
  const page = await context.newPage();
  await page.goto(served.url + "?nosw=1");
  await page.evaluate(() => window.pawparade.ready);
  // times since the navigation began (the page records its own marks)
  const t = await page.evaluate(() => new Promise((resolve) => {
    const check = () => window.pawparade.firstFrameMs ? resolve(window.pawparade) : setTimeout(check, 5);
    check();
  }).then((p) => ({ready: p.startMs, firstFrame: p.firstFrameMs, marks: p.marks})));
  // the menu is interactive once its play button is active (the start-up screen hands over to it)
  for (;;) {
    const active = JSON.parse((await cmd(page, "dump b_play").catch(() => ["{}"]))[0]).active;
    if (active) break;
    await page.waitForTimeout(20);
  }
  t.menu = await page.evaluate(() => performance.now());
  rows.push(t);
  console.log(`run ${i + 1}: ready ${t.ready.toFixed(0)} ms, first frame ${t.firstFrame.toFixed(0)} ms, ` +
              `menu ${t.menu.toFixed(0)} ms` + (t.marks ? "  " + JSON.stringify(t.marks) : ""));
  await context.close();
}
const median = (k) => {
  const v = rows.map((r) => r[k]).sort((a, b) => a - b);
  return v[Math.floor(v.length / 2)];
};
console.log(`median of ${runs}: ready ${median("ready").toFixed(0)} ms, first frame ${median("firstFrame").toFixed(0)} ms, ` +
            `interactive menu ${median("menu").toFixed(0)} ms`);
await browser.close();
served.server.close();
