// What every browser test shares: Debian's chromium driven by playwright-core, the page served
// by the test itself on 127.0.0.1, and a phone-shaped touch context.
import path from "node:path";
import {fileURLToPath} from "node:url";
import {chromium} from "playwright-core";
import {serve} from "./serve.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
export const root = path.resolve(here, "../..");
export const pageDir = path.join(root, "build-web/page");
export const nativeExe = path.join(root, "build/pawparade");

function chromiumArgs() {
  const args = ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--disable-background-networking",
                "--disable-component-update", "--disable-sync", "--no-first-run"];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");  // chromium refuses root otherwise
  return args;
}
const executablePath = process.env.CHROMIUM || "/usr/bin/chromium";

export async function launch() {
  return chromium.launch({executablePath, args: chromiumArgs()});
}

// A phone's browser with its own profile folder: its tabs share local storage, as one
// browser's tabs do.
export async function persistentPhone(dir) {
  return chromium.launchPersistentContext(dir, {executablePath, args: chromiumArgs(), viewport: {width: 360, height: 640},
                                                deviceScaleFactor: 2, hasTouch: true, isMobile: true});
}

// A phone in portrait: 360 x 640 CSS pixels at twice the density, by touch.
export async function phone(browser, options = {}) {
  return browser.newContext({viewport: {width: 360, height: 640}, deviceScaleFactor: 2, hasTouch: true,
                             isMobile: true, ...options});
}

export async function servePage() {
  return serve(pageDir);
}

// Opens the page with the game's options as parameters and waits until it plays.
export async function openGame(context, url, params = "") {
  const page = await context.newPage();
  const log = [];
  page.on("console", (m) => log.push(m.text()));
  page.on("pageerror", (e) => log.push("page error: " + e.message));
  await page.goto(url + params);
  try {
    await page.evaluate(() => window.pawparade.ready);
  } catch (e) {
    throw new Error(`the game did not start: ${e.message}\n${log.join("\n")}`);
  }
  page.gameLog = log;
  return page;
}

// One console line in the page; its answer lines.
export function cmd(page, line) {
  return page.evaluate((l) => window.pawparade.console(l), line);
}

// The screen the game lays out, in its pixels (device pixels, or fewer past the pixel budget):
// the canvas's drawing buffer holds as many, or fewer while frames come late.
export async function gameScreen(page) {
  return page.evaluate(() => document.getElementById("canvas").dataset.screen.split("x").map(Number));
}

// "NAME=X Y" of the console's `where`, in CSS pixels of the page.
export async function whereOnPage(page, name) {
  const [answer] = await cmd(page, `where ${name}`);
  const [x, y] = answer.slice(answer.indexOf("=") + 1).split(" ").map(Number);
  const [width] = await gameScreen(page);
  const ratio = width / await page.evaluate(() => document.getElementById("canvas").getBoundingClientRect().width);
  return {x: x / ratio, y: y / ratio};
}

// Colour statistics of what the page shows (read from a screenshot by the page itself).
export async function screenStats(page) {
  const png = (await page.screenshot()).toString("base64");
  return page.evaluate(async (data) => {
    const img = new Image();
    img.src = "data:image/png;base64," + data;
    await img.decode();
    const c = document.createElement("canvas");
    c.width = img.width;
    c.height = img.height;
    const g = c.getContext("2d");
    g.drawImage(img, 0, 0);
    const px = g.getImageData(0, 0, c.width, c.height).data;
    const colours = new Set();
    let bright = 0;
    for (let i = 0; i < px.length; i += 4 * 7) {
      colours.add((px[i] >> 3) << 10 | (px[i + 1] >> 3) << 5 | (px[i + 2] >> 3));
      if (px[i] + px[i + 1] + px[i + 2] > 600) ++bright;
    }
    return {width: c.width, height: c.height, colours: colours.size, bright};
  }, png);
}

// A finger's tap as a person makes one: down, a moment, up (CSS pixels), then a few frames.
export async function tap(page, at) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send("Input.dispatchTouchEvent", {type: "touchStart", touchPoints: [{x: at.x, y: at.y, id: 7}]});
  await page.waitForTimeout(90);
  await cdp.send("Input.dispatchTouchEvent", {type: "touchEnd", touchPoints: []});
  await page.waitForTimeout(150);
  await cdp.detach();
}

// Before the page's own scripts: animation frames held back while the tab is hidden, as a phone
// holds them (window.__setHidden(h) hides and shows the tab), and every AudioContext kept in
// window.__audio to read its state.
export function asAPhoneHidesATab(context) {
  return context.addInitScript(() => {
    let hidden = false, held = [];
    const raf = window.requestAnimationFrame.bind(window);
    window.requestAnimationFrame = (cb) => (hidden ? (held.push(cb), 0) : raf(cb));
    Object.defineProperty(document, "hidden", {get: () => hidden, configurable: true});
    Object.defineProperty(document, "visibilityState", {get: () => (hidden ? "hidden" : "visible"), configurable: true});
    window.__setHidden = (h) => {
      hidden = h;
      document.dispatchEvent(new Event("visibilitychange"));
      if (!h) {
        const q = held;
        held = [];
        q.forEach((cb) => raf(cb));
      }
    };
    window.__audio = [];
    const Real = window.AudioContext;
    window.AudioContext = class extends Real {
      constructor(...args) {
        super(...args);
        window.__audio.push(this);
      }
    };
  });
}
