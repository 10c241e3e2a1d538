// The game as a phone's browser shows it: start-up to menu, a match by touch, the profile across
// reloads, an offline start, storage that refuses writes, and the same seeded match as natively.
import {test, before, after} from "node:test";
import assert from "node:assert/strict";
import {execFileSync} from "node:child_process";
import fs from "node:fs";
import {createRequire} from "node:module";
import os from "node:os";
import path from "node:path";
import {launch, phone, persistentPhone, servePage, openGame, cmd, whereOnPage, gameScreen, screenStats, tap, nativeExe,
        pageDir, asAPhoneHidesATab} from "./harness.mjs";
import {serve} from "./serve.mjs";

let browser, served;
before(async () => {
  browser = await launch();
  served = await servePage();
});
after(async () => {
  await browser?.close();
  served?.server.close();
});

const active = async (page, name) => JSON.parse((await cmd(page, `dump ${name}`))[0]).active;

test("the start-up screen gives way to the menu, and taps on play and no-thanks start a match", async () => {
  const context = await phone(browser);
  const page = await openGame(context, served.url, "?seed=3&nosw=1");
  await cmd(page, "until b_play 20");
  const menu = await screenStats(page);
  assert.ok(menu.colours > 40, `the menu looks drawn: ${JSON.stringify(menu)}`);
  for (const button of ["b_play", "b_nocrowd"]) {
    await cmd(page, `until ${button} 20`);
    await page.waitForTimeout(1000);  // buttons take presses once they have shown
    await tap(page, await whereOnPage(page, button));
  }
  await cmd(page, "until Hero 20");
  await cmd(page, "frames 60");
  const match = await screenStats(page);
  assert.ok(match.colours > 40, `the match looks drawn: ${JSON.stringify(match)}`);
  await context.close();
});

test("a touch drag moves the hero and the joystick follows the finger", async () => {
  const context = await phone(browser);
  const page = await openGame(context, served.url, "?seed=5&scene=game&nosw=1");
  await cmd(page, "frames 30");
  const cdp = await context.newCDPSession(page);
  const touch = (type, x, y) => cdp.send("Input.dispatchTouchEvent", {type, touchPoints: x === undefined ? [] : [{x, y, id: 1}]});
  const hero = async () => JSON.parse((await cmd(page, "dump Hero"))[0]).position;
  const stick = async () => JSON.parse((await cmd(page, "dump JoystickBase"))[0]).position;
  const heroBefore = await hero(), stickBefore = await stick();
  // real-time frames take the finger (console-stepped frames play on the console's input)
  await touch("touchStart", 180, 450);
  await page.waitForTimeout(150);
  for (let i = 1; i <= 10; ++i) {
    await touch("touchMove", 180 + 6 * i, 450 - 3 * i);
    await page.waitForTimeout(30);
  }
  await page.waitForTimeout(1000);
  const stickHeld = await stick(), heroAfter = await hero();
  await touch("touchEnd");
  await page.waitForTimeout(100);
  assert.notDeepEqual(stickHeld, stickBefore, "the joystick came to the finger");
  const moved = Math.hypot(heroAfter[0] - heroBefore[0], heroAfter[2] - heroBefore[2]);
  assert.ok(moved > 1, `the hero walked ${moved} (from ${heroBefore} to ${heroAfter})`);
  await context.close();
});

test("gold and the nickname survive a reload", async () => {
  const context = await phone(browser);
  let page = await openGame(context, served.url, "?seed=2&nosw=1");
  await cmd(page, "until b_play 20");
  await cmd(page, "profile set gold 4321");
  await cmd(page, "profile set-string Nickname Zoë Ünal");
  await page.reload();
  await page.evaluate(() => window.pawparade.ready);
  assert.deepEqual(await cmd(page, "profile get gold"), ["gold=4321"]);
  assert.deepEqual(await cmd(page, "profile get Nickname"), ["Nickname=Zoë Ünal"]);
  await context.close();
});

test("a first visit downloads each file once, compressed, and the next start needs no server", async () => {
  const own = await servePage();
  const context = await phone(browser);
  await context.addInitScript(() => {  // every text the loading screen shows, in order
    window.__statuses = [];
    const seen = setInterval(() => {
      const t = document.getElementById("status")?.textContent;
      if (t && t !== window.__statuses.at(-1)) window.__statuses.push(t);
      if (window.pawparade?.startMs) clearInterval(seen);
    }, 5);
  });
  const page = await openGame(context, own.url, "?seed=4");
  const files = await page.evaluate(() => Object.keys(JSON.parse(document.getElementById("page-files").textContent).files));
  await page.evaluate(() => navigator.serviceWorker.ready);
  const kept = () => page.evaluate(async (names) => {
    const keys = await caches.keys();
    if (keys.length !== 1) return [];
    const c = await caches.open(keys[0]);
    return (await Promise.all(names.map((n) => c.match(n)))).map(Boolean);
  }, files);
  for (let i = 0; !(await kept()).every(Boolean); ++i) {
    assert.ok(i < 100, `the offline copy is not whole: ${files} ${await kept()}`);
    await page.waitForTimeout(100);
  }
  const statuses = await page.evaluate(() => window.__statuses);
  const shares = statuses.filter((t) => /^Loading… \d+%$/.test(t)).map((t) => Number(t.match(/\d+/)[0]));
  assert.ok(shares.length > 0 && shares.every((n, i) => i === 0 || n >= shares[i - 1]), statuses.join(" | "));
  assert.ok(!statuses.includes("Loading…"), `the total is known from the start: ${statuses.join(" | ")}`);
  assert.equal(statuses.at(-1), "Starting…", `the text never goes back: ${statuses.join(" | ")}`);
  const sent = {};
  for (const r of own.log.filter((r) => r.status === 200)) (sent[r.path] ||= []).push(r.encoding);
  for (const f of files) assert.equal(sent["/" + f]?.length, 1, `${f}: ${JSON.stringify(own.log)}`);
  for (const f of ["index.wasm", "index.data", "index.js", "page.js"]) assert.deepEqual(sent["/" + f], ["br"], f);
  await cmd(page, "frames 30");
  await page.waitForTimeout(500);
  await cmd(page, "frames 1");
  const online = JSON.parse((await cmd(page, "dump internetCheck"))[0]);
  assert.equal(online.components.CheckInternet.InternetStatus, true, JSON.stringify(online));
  await new Promise((r) => own.server.close(r));
  own.server.closeAllConnections?.();
  await page.reload();
  await page.evaluate(() => window.pawparade.ready);
  assert.ok((await page.evaluate(() => window.__statuses)).includes("Starting offline…"),
            (await page.evaluate(() => window.__statuses)).join(" | "));
  await cmd(page, "frames 30");
  await page.waitForTimeout(500);
  await cmd(page, "frames 1");
  const offline = JSON.parse((await cmd(page, "dump internetCheck"))[0]);
  assert.equal(offline.components.CheckInternet.InternetStatus, false, JSON.stringify(offline));
  await context.close();
});

test("a new version is offered in the menu, and a tap reloads into it with the profile kept", async () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "pawparade-web-"));
  fs.cpSync(pageDir, dir, {recursive: true});
  const own = await serve(dir);
  const context = await phone(browser);
  const page = await openGame(context, own.url, "?seed=3");
  await page.waitForFunction(() => navigator.serviceWorker.controller);
  await cmd(page, "until b_play 20");
  await cmd(page, "profile set gold 4321");
  const version = await page.evaluate(() => JSON.parse(document.getElementById("page-files").textContent).version);
  // the next build on the same origin: a new version of the page and of its worker
  for (const f of ["sw.js", "index.html"]) {
    fs.writeFileSync(path.join(dir, f), fs.readFileSync(path.join(dir, f), "utf8").replaceAll(version, "next-build"));
    for (const copy of [".br", ".gz"]) fs.rmSync(path.join(dir, f + copy), {force: true});
  }
  await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()));
  await page.locator("#update").waitFor({state: "visible", timeout: 30000});
  assert.equal(await page.locator("#update").textContent(), "New version — tap to update");
  await Promise.all([page.waitForNavigation(), page.locator("#update").click()]);
  await page.evaluate(() => window.pawparade.ready);
  assert.equal(await page.evaluate(() => JSON.parse(document.getElementById("page-files").textContent).version), "next-build");
  assert.deepEqual(await cmd(page, "profile get gold"), ["gold=4321"]);
  await context.close();
  own.server.close();
  fs.rmSync(dir, {recursive: true, force: true});
});

test("two tabs on one profile: the older one stops and says why, and no change is written over another", async () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "pawparade-web-"));
  const context = await persistentPhone(dir);
  const older = await openGame(context, served.url, "?seed=3&nosw=1");
  await cmd(older, "until b_play 20");
  await cmd(older, "profile set gold 100000");
  const newer = await openGame(context, served.url, "?seed=3&nosw=1");
  await older.locator("#other-tab").waitFor({state: "visible"});
  assert.match(await older.locator("#other-tab").textContent(), /The game is open in another tab.*Play here/);
  await cmd(newer, "until b_play 20");
  await cmd(newer, "profile set gold 70000");
  await cmd(newer, "profile set skin1 1");
  for (let i = 0; (await cmd(older, "profile get skin1"))[0] !== "skin1=1"; ++i) {
    assert.ok(i < 50, "the older tab reads the newer one's change at its storage event");
    await older.waitForTimeout(20);
  }
  await cmd(older, "profile set skill2 2");  // a change the older tab still makes is put on top of the newer one's
  const stored = await newer.evaluate(() => JSON.parse(localStorage.getItem("pawparade.profile")));
  assert.deepEqual([stored.gold, stored.skin1, stored.skill2], [70000, 1, 2], JSON.stringify(stored));
  await Promise.all([older.waitForNavigation(), older.locator("#play-here").click()]);
  await older.evaluate(() => window.pawparade.ready);
  await newer.locator("#other-tab").waitFor({state: "visible"});
  assert.deepEqual(await cmd(older, "profile get skin1"), ["skin1=1"], "the tab that plays again read the profile afresh");
  await context.close();
  fs.rmSync(dir, {recursive: true, force: true});
});

test("a read of the stored profile that is refused never overwrites it", async () => {
  const context = await phone(browser);
  const stored = JSON.stringify({firstStart: 1, gold: 100000, skin1: 1, Nickname: "Zoë"});
  await context.addInitScript((text) => {
    localStorage.setItem("pawparade.profile", text);
    window.__getItem = Storage.prototype.getItem;
    Storage.prototype.getItem = function () {
      throw new DOMException("The operation is insecure.", "SecurityError");
    };
  }, stored);
  const page = await openGame(context, served.url, "?seed=6&nosw=1");
  await cmd(page, "until b_play 20");
  await cmd(page, "frames 60");
  assert.match(await page.locator("#notice").textContent(), /cannot be read/);
  assert.equal(await page.evaluate(() => window.__getItem.call(localStorage, "pawparade.profile")), stored);
  await context.close();
});

test("the page asks only its own origin for the probe, and ?help=1 shows the options", async () => {
  const context = await phone(browser);
  const asked = [];
  context.on("request", (r) => asked.push(r.url()));
  const other = "http://127.0.0.1:1/probe.html";  // another origin (still this machine)
  const page = await openGame(context, served.url, `?seed=3&nosw=1&probe-address=${encodeURIComponent(other)}`);
  await cmd(page, "frames 30");
  await page.waitForTimeout(300);
  assert.ok(!asked.some((u) => u.startsWith("http://127.0.0.1:1/")), asked.join("\n"));
  assert.ok(asked.some((u) => u === served.url + "probe.html"), asked.join("\n"));
  const help = await context.newPage();
  await help.goto(served.url + "?help=1&nosw=1");
  await help.waitForFunction(() => /--seed/.test(document.getElementById("status").textContent));
  await context.close();
});

test("the game keeps clear of a notch and the home indicator", async () => {
  const context = await phone(browser);
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send("Emulation.setSafeAreaInsetsOverride", {insets: {top: 32, bottom: 24}});
  await page.goto(served.url + "?seed=3&nosw=1");
  await page.evaluate(() => window.pawparade.ready);
  await cmd(page, "until b_play 20");
  const box = await page.evaluate(() => document.getElementById("canvas").getBoundingClientRect().toJSON());
  assert.deepEqual([box.top, box.bottom, box.left, box.right], [32, 640 - 24, 0, 360]);
  assert.deepEqual(await gameScreen(page), [720, 2 * (640 - 32 - 24)], "the game lays out the safe area's pixels");
  await context.close();
});

test("storage that refuses writes keeps the game running and says so once", async () => {
  const context = await phone(browser);
  await context.addInitScript(() => {
    Storage.prototype.setItem = function () {
      throw new DOMException("storage is full", "QuotaExceededError");
    };
  });
  const page = await openGame(context, served.url, "?seed=6&nosw=1");
  await cmd(page, "until b_play 20");
  await cmd(page, "profile set gold 77");
  await cmd(page, "profile set gold 78");
  await cmd(page, "frames 60");
  assert.deepEqual(await cmd(page, "profile get gold"), ["gold=78"]);
  const notice = await page.locator("#notice").textContent();
  assert.match(notice, /cannot be saved/);
  assert.equal(page.gameLog.filter((l) => l.includes("cannot be saved")).length, 1, page.gameLog.join("\n"));
  await context.close();
});

test("a seeded autoplay match plays the same in the page as natively", async () => {
  const frames = 7300;
  const keys = ["gold", "maxPet", "numLvlPlayer", "firstGame", "crowdBonus", "Nickname"];
  const lines = [`trace Hero ${frames}`, ...keys.map((k) => `profile get ${k}`)];
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "pawparade-web-"));
  fs.writeFileSync(path.join(dir, "match.txt"), lines.join("\n") + "\n");
  const native = execFileSync(nativeExe, ["--headless", "--autoplay", "--seed", "4", "--scene", "game",
    "--data-dir", path.join(dir, "data"), "--script", path.join(dir, "match.txt"),
    "--probe-address", "http://127.0.0.1:9/"],
    {encoding: "utf8", maxBuffer: 64 << 20, stdio: ["ignore", "pipe", "pipe"]}).split("\n").filter(Boolean);
  fs.rmSync(dir, {recursive: true, force: true});

  const context = await phone(browser);
  const page = await openGame(context, served.url, "?headless=1&autoplay=1&seed=4&scene=game&nosw=1");
  const answers = [];
  for (const line of lines) answers.push(...await cmd(page, line));
  const printed = await page.evaluate(() => window.pawparade.output);
  await context.close();

  const trace = (all) => all.filter((l) => l.startsWith("{"));
  const results = (all) => all.filter((l) => /^(result|match) /.test(l));
  const profile = (all) => all.filter((l) => keys.some((k) => l.startsWith(k + "=")));
  assert.equal(trace(answers).length, frames);
  const nativeTrace = trace(native), pageTrace = trace(answers);
  const first = pageTrace.findIndex((l, i) => l !== nativeTrace[i]);
  assert.equal(first, -1, `the hero first differs at frame ${first + 1}:\n native ${nativeTrace[first]}\n page   ${pageTrace[first]}`);
  assert.ok(results(native).length >= 2, native.join("\n").slice(-500));
  assert.deepEqual(results(printed), results(native));
  assert.deepEqual(profile(answers), profile(native));
});

test("a session recorded in the page replays natively to the same profile", async () => {
  const context = await phone(browser);
  const page = await openGame(context, served.url, "?seed=3&nosw=1&record=session.txt");
  await cmd(page, "until b_play 20");
  await page.waitForTimeout(1000);
  await tap(page, await whereOnPage(page, "b_play"));
  await cmd(page, "until b_nocrowd 20");
  await page.waitForTimeout(1000);
  await tap(page, await whereOnPage(page, "b_nocrowd"));
  await page.waitForTimeout(1500);
  const recorded = await page.evaluate(() => window.pawparade.saveRecord());
  const keys = ["gold", "numLvlPlayer", "firstGame", "Nickname", "weeklyStart"];
  const inPage = [];
  for (const k of keys) inPage.push(...await cmd(page, `profile get ${k}`));
  await context.close();

  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "pawparade-web-"));
  fs.writeFileSync(path.join(dir, "session.txt"), recorded + keys.map((k) => `profile get ${k}\n`).join(""));
  const native = execFileSync(nativeExe, ["--headless", "--data-dir", path.join(dir, "data"), "--script",
    path.join(dir, "session.txt"), "--probe-address", "http://127.0.0.1:9/"],
    {encoding: "utf8", stdio: ["ignore", "pipe", "pipe"]}).split("\n").filter(Boolean);
  fs.rmSync(dir, {recursive: true, force: true});
  assert.ok(inPage.includes("numLvlPlayer=1"), `the recorded taps started a match: ${inPage}`);
  assert.deepEqual(native.filter((l) => keys.some((k) => l.startsWith(k + "="))), inPage);
});

test("a tap on the nickname opens the phone's keyboard, and what it types becomes the name", async () => {
  const context = await phone(browser);
  const page = await openGame(context, served.url, "?seed=4&nosw=1");
  await cmd(page, "until b_play 20");
  await page.waitForTimeout(1000);
  await tap(page, await whereOnPage(page, "InputField"));
  const focusedId = () => page.evaluate(() => document.activeElement && document.activeElement.id);
  assert.equal(await focusedId(), "text-entry", "the hidden input holds the focus while the name is edited");
  // a keyboard that rewrites the whole word, then adds letters, then a desktop key (one letter, not two)
  await page.fill("#text-entry", "Zoë");
  await page.waitForTimeout(100);
  await page.keyboard.insertText(" Ünal");
  await page.waitForTimeout(100);
  await page.keyboard.type("!");
  await page.waitForTimeout(100);
  await page.evaluate(() => document.getElementById("text-entry").blur());  // the keyboard put away
  await page.waitForTimeout(200);
  assert.deepEqual(await cmd(page, "profile get Nickname"), ["Nickname=Zoë Ünal!"]);
  const field = JSON.parse((await cmd(page, "dump InputField"))[0]);
  assert.match(JSON.stringify(field), /"focused":false/, `editing ended: ${JSON.stringify(field)}`);
  assert.notEqual(await focusedId(), "text-entry");
  await context.close();
});

test("a hidden tab that gets no frames holds its sound and match at once, and comes back paused", async () => {
  const context = await phone(browser);
  await asAPhoneHidesATab(context);
  const page = await openGame(context, served.url, "?seed=6&scene=game&autoplay=1&nosw=1");
  await tap(page, {x: 180, y: 200});  // a gesture lets the sound play
  const sound = () => page.evaluate(() => window.__audio.map((a) => a.state).join());
  await page.waitForFunction(() => window.__audio.length && window.__audio.every((a) => a.state === "running"));
  await cmd(page, "frames 120");
  const mainSystem = async () => JSON.parse((await cmd(page, "dump _MainSystem"))[0]).components.MainSystem;
  assert.equal((await mainSystem()).paused, 0);
  await page.evaluate(() => window.__setHidden(true));
  await page.waitForTimeout(600);
  assert.match(await sound(), /^(suspended,?)+$/, "the sound is suspended while hidden");
  const away = await mainSystem();
  assert.equal(away.paused, 1, "the match was paused when the tab was hidden");
  await page.evaluate(() => window.__setHidden(false));
  await page.waitForFunction(() => window.__audio.every((a) => a.state === "running"))
    .catch(async () => assert.fail(`the sound stayed ${await sound()} after the tab came back`));
  await page.waitForTimeout(300);
  const back = await mainSystem();
  assert.equal(back.paused, 1, "back in front the match waits under its pause panel");
  assert.equal(back.timerMetrica, away.timerMetrica, "no match time passed");
  const answer = (await cmd(page, "until pausePanel 2")).join("\n");
  assert.ok(!answer.includes("no active object"), answer);
  await page.close();

  // before the first press the hint stands where the pause panel goes: it waits hidden under it
  const fresh = await openGame(context, served.url, "?seed=6&scene=game&nosw=1");
  await cmd(fresh, "frames 30");
  assert.equal(await active(fresh, "tutorial"), true);
  await fresh.evaluate(() => window.__setHidden(true));
  await fresh.waitForTimeout(300);
  await fresh.evaluate(() => window.__setHidden(false));
  await fresh.waitForTimeout(300);
  assert.equal(await active(fresh, "pausePanel"), true, "back paused");
  const hint = JSON.parse((await cmd(fresh, "dump tutorial"))[0]);
  assert.equal(hint.found, false, `no hint peeks out above the pause panel: ${JSON.stringify(hint)}`);
  await cmd(fresh, "press b_resume");
  assert.equal(await active(fresh, "tutorial"), true, "the hint is back with the match");
  await context.close();
});

test("the game speaks the browser's language", async () => {
  for (const [locale, caption] of [["ar-EG", "اشترِني!"], ["vi-VN", "Mua tôi!"], ["en-US", "Get this one!"]]) {
    const context = await phone(browser, {locale});
    const page = await openGame(context, served.url, "?seed=5&nosw=1");
    await cmd(page, "until b_play 20");
    const hint = JSON.parse((await cmd(page, "dump hint"))[0]);
    assert.equal(hint.components.TextMesh.text, caption, `in ${locale}: ${JSON.stringify(hint.components)}`);
    await context.close();
  }
});

test("without WebGL2 the page says so clearly and starts nothing", async () => {
  const context = await phone(browser);
  await context.addInitScript(() => {
    const own = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
      return kind === "webgl2" ? null : own.call(this, kind, ...rest);
    };
  });
  const page = await context.newPage();
  await page.goto(served.url + "?nosw=1");
  await page.waitForTimeout(1000);  // the downloads it began are stopped, and say nothing over it
  assert.ok(await page.locator("#loading").isVisible());
  assert.match(await page.locator("#status").textContent(), /needs WebGL2/);
  assert.ok(await page.evaluate(() => typeof Module === "undefined"), "the game's runtime never started");
  await context.close();
});

test("the first touch resumes the sound and, on a phone only, asks for full screen in portrait", async () => {
  const cases = [
    {name: "phone", open: (b) => phone(b), press: (page) => tap(page, {x: 180, y: 200}),
     asks: ["fullscreen", "lock portrait"]},
    {name: "desktop", open: (b) => b.newContext({viewport: {width: 800, height: 600}}),
     press: (page) => page.mouse.click(400, 150), asks: []},
  ];
  for (const c of cases) {
    const context = await c.open(browser);
    await context.addInitScript(() => {
      // as a phone's browser does: sound starts suspended; and a record of what the page asks for
      const Real = window.AudioContext;
      window.AudioContext = class extends Real {
        constructor(...args) {
          super(...args);
          this.suspend();
        }
      };
      window.asked = [];
      Element.prototype.requestFullscreen = function () {
        window.asked.push("fullscreen");
        return Promise.resolve();
      };
      if (screen.orientation) {
        screen.orientation.lock = (how) => {
          window.asked.push("lock " + how);
          return Promise.resolve();
        };
      }
    });
    const page = await openGame(context, served.url, "?seed=3&nosw=1");
    const sound = () => page.evaluate(() => Object.values(AL.contexts).map((a) => a.audioCtx.state));
    await page.waitForFunction(() => Object.values(AL.contexts).every((a) => a.audioCtx.state === "suspended"));
    await c.press(page);
    await page.waitForFunction(() => Object.values(AL.contexts).every((a) => a.audioCtx.state === "running"))
      .catch(async () => assert.fail(`${c.name}: the sound stayed ${await sound()}`));
    assert.deepEqual(await page.evaluate(() => window.asked), c.asks, c.name);
    await context.close();
  }
});

test("the analytics kept in local storage stay capped, the oldest dropped first", async () => {
  const context = await phone(browser);
  const cap = 2000;
  await context.addInitScript((n) => {
    if (sessionStorage.getItem("seeded")) return;
    sessionStorage.setItem("seeded", "1");
    const old = [];
    for (let i = 0; i < n; ++i) old.push(JSON.stringify({old: i}));
    localStorage.setItem("pawparade.analytics", old.join("\n"));
  }, cap);
  const page = await openGame(context, served.url, "?seed=3&nosw=1");
  await cmd(page, "until b_play 20");
  const lines = () => page.evaluate(() => localStorage.getItem("pawparade.analytics").split("\n"));
  // written at an idle moment after the events
  await page.waitForFunction(() => !/"old"/.test(localStorage.getItem("pawparade.analytics").split("\n").pop()));
  const kept = await lines();
  const fresh = kept.filter((l) => !l.includes('"old"'));
  assert.equal(kept.length, cap);
  assert.ok(fresh.some((l) => l.includes("firstScene")), fresh.join("\n"));
  assert.deepEqual(JSON.parse(kept[0]), {old: fresh.length}, "exactly the oldest made room");
  assert.deepEqual(kept.slice(-fresh.length), fresh, "the new events come last");
  await context.close();
});

test("the info page offers the browser's install prompt and says whether the progress is kept", async () => {
  const context = await phone(browser);
  const page = await openGame(context, served.url, "?seed=3&nosw=1");
  await cmd(page, "until b_play 20");
  const shown = async (name) => JSON.parse((await cmd(page, `dump ${name}`))[0]);
  assert.equal((await shown("b_install")).localPosition[1], 999, "no prompt offered yet: no button");
  await page.evaluate(() => {
    const e = new Event("beforeinstallprompt", {cancelable: true});
    e.prompt = () => { window.prompted = (window.prompted || 0) + 1; };
    window.dispatchEvent(e);
  });
  await cmd(page, "profile set numLvlPlayer 1");  // a match played: the page asks to keep its storage
  await page.waitForFunction(() => window.pawparade.offer.storageKept !== undefined, null, {timeout: 5000});
  await cmd(page, "press b_info");
  await cmd(page, "frames 40");
  assert.notEqual((await shown("b_install")).localPosition[1], 999, "the prompt is offered on the info page");
  const kept = await page.evaluate(() => window.pawparade.offer.storageKept);
  const note = kept ? "storageKept" : "storageMayGo";
  assert.equal((await shown(note)).components.TextMesh.enabled, true, `${note} says it`);
  await cmd(page, "press b_install");
  await cmd(page, "frames 30");
  assert.equal(await page.evaluate(() => window.prompted), 1);
  await context.close();
});

test("after a loss, \"See how\" replays the end in the page, gives the result panel back and stores nothing", async () => {
  const context = await phone(browser);
  // frames only as the console steps them: the seeded match is the same each run (the hero eaten)
  await context.addInitScript(() => { window.requestAnimationFrame = () => 0; });
  const page = await openGame(context, served.url, "?seed=18&scene=game&autoplay=1&nosw=1");
  await cmd(page, "until EndLevel 60");
  const match = JSON.parse((await cmd(page, "dump _MainSystem"))[0]).components.MainSystem;
  assert.equal(match.eatenBy, "MegaDestroyer", JSON.stringify(match));
  const stored = () => page.evaluate(() => localStorage.getItem("pawparade.profile"));
  const before = await stored();
  const panel = await screenStats(page);
  // the panel plays the end ahead, a slice a frame, before any press
  assert.match((await cmd(page, "replay"))[0], /^replay=ahead \d+\/\d+$/);
  await cmd(page, "press b_seeHow");
  await cmd(page, "events");  // the result panel's own report of the place, in the press's first frame
  const progress = async () => {
    const [answer] = await cmd(page, "replay");
    const m = answer.match(/^replay=(\d+)\/(\d+) (\d+)$/);
    return m && {played: Number(m[1]), end: Number(m[2]), held: Number(m[3])};
  };
  // shown in the press's frame, or a few frames later on a slow machine
  let first;
  for (let i = 0; i < 300 && !(first = await progress()); ++i) await cmd(page, "frames 1");
  assert.ok(first && first.end - first.played >= 355 && first.end - first.played <= 361, JSON.stringify(first));
  const shown = await screenStats(page);
  assert.ok(shown.colours > 40, `the replay looks drawn: ${JSON.stringify(shown)}`);
  assert.notDeepEqual(shown, panel, "the replay, not the result panel, is on the screen");
  await cmd(page, "frames 60");
  assert.equal((await progress()).played, first.played + 30, "at half speed");
  // to the end, held on the screen for 60 frames, then the panel back in the frame after the last
  let now = await progress();
  await cmd(page, `frames ${2 * (now.end - now.played) - 2}`);
  while ((now = await progress()).held === 0) await cmd(page, "frames 1");
  await cmd(page, `frames ${60 - now.held - 1}`);
  assert.equal((await progress()).held, 59, "the end held for a second");
  await cmd(page, "frames 1");
  // no replay shows (the panel plays it ahead again, for another look)
  assert.match((await cmd(page, "replay"))[0], /^replay=ahead \d+\/\d+$/);
  assert.equal(JSON.parse((await cmd(page, "dump b_seeHow"))[0]).active, true, "the result panel is back");
  assert.equal(await stored(), before, "nothing stored changed");
  assert.deepEqual(await cmd(page, "events"), [], "nothing reported");
  await context.close();
});

test("the page's own texts and buttons pass axe's WCAG AA checks in each state they show in", async () => {
  const context = await phone(browser);
  const page = await openGame(context, served.url, "?seed=3&nosw=1");
  await page.addScriptTag({path: createRequire(import.meta.url).resolve("axe-core/axe.min.js")});
  const states = {
    "playing": () => {},
    "the update button": () => { document.getElementById("update").style.display = "block"; },
    "the other-tab notice": () => { document.getElementById("other-tab").style.display = "flex"; },
    "a storage notice": () => {
      const n = document.getElementById("notice");
      n.textContent = "Progress cannot be kept";
      n.style.display = "block";
    },
  };
  for (const [name, show] of Object.entries(states)) {
    await page.evaluate(show);
    const found = await page.evaluate(() => axe.run(document, {runOnly: ["wcag2a", "wcag2aa", "wcag21aa", "best-practice"]}));
    const faults = found.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.failureSummary).join("; ")}`);
    assert.deepEqual(faults, [], name);
  }
  await context.close();
});
