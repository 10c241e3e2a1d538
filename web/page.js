// The page around the game: checks for WebGL2, downloads the game's files behind a progress
// bar, turns the address's parameters into the game's options, and offers the automation
// entry point window.pawparade.console(line).
"use strict";
(function () {
  var loading = document.getElementById("loading");
  var fill = document.getElementById("fill");
  var status = document.getElementById("status");
  var notice = document.getElementById("notice");

  var marks = {script: performance.now()};  // when each stage of the start ended, for measuring it
  var failed = false;

  function fail(text) {  // the first reason stays on screen
    if (failed) return;
    failed = true;
    loading.classList.add("failed");
    loading.style.display = "flex";
    status.textContent = text;
  }

  var noWebGL2 = "This game needs WebGL2, which this browser does not offer. Please open it in an up-to-date " +
                 "Chrome, Firefox, Safari or Edge, with hardware acceleration on.";
  if (!window.WebGL2RenderingContext) {
    fail(noWebGL2);
    return;
  }

  // ?seed=7&screen=720x1280&scene=game&autoplay=1 -> --seed 7 --screen 720x1280 --scene game --autoplay
  var flags = {autoplay: 1, headless: 1, help: 1};
  var args = [];
  var params = new URLSearchParams(location.search);
  var ownProbe = location.origin + location.pathname.replace(/[^/]*$/, "") + "probe.html";
  params.forEach(function (value, key) {
    if (key === "nosw") return;  // the page's own: no offline copy
    if (key === "probe-address") return;  // below
    if (flags[key]) {
      if (value === "" || value === "1" || value === "true") args.push("--" + key);
    } else {
      args.push("--" + key, value);
    }
  });

  // The connectivity probe asks this page's own origin: an address given elsewhere is refused
  // (the page would send requests wherever a link told it to; another origin is blocked anyway).
  var probe = params.get("probe-address");
  if (probe !== null) {
    var asked = null;
    try { asked = new URL(probe, location.href); } catch (e) {}
    if (asked && asked.origin === location.origin) {
      args.push("--probe-address", asked.href);
    } else {
      console.warn("probe-address ignored: only an address of this page's own origin is probed");
      if (!params.has("headless")) args.push("--probe-address", ownProbe);
    }
  } else if (!params.has("headless")) {
    args.push("--probe-address", ownProbe);
  }

  // The page's files, their sizes and the build's version, written into the page by the build.
  var build = {version: "", files: {}};
  try { build = JSON.parse(document.getElementById("page-files").textContent); } catch (e) {}
  var offlineCache = "pawparade-" + build.version;
  var keepOffline = "serviceWorker" in navigator && !params.has("nosw") && window.caches && build.version;

  var output = [];
  var ready, readyFailed;
  var readyPromise = new Promise(function (resolve, reject) { ready = resolve; readyFailed = reject; });
  var noticeTimer = 0;

  // The offline copy: the worker is registered at once and the page keeps the files it fetches
  // itself, so a first visit downloads each file once.
  var registration = null;
  if (keepOffline) {
    navigator.serviceWorker.register("sw.js").then(function (r) {
      registration = r;
      watchForUpdates(r);
    }).catch(function (e) { console.warn("no offline copy: " + e); });
  }

  window.pawparade = {
    marks: marks,
    output: output,  // every line the game printed (the autoplayer's results among them)
    ready: readyPromise,
    // One console line; resolves with its answer lines once it ran (frames it steps included),
    // rejects with the console's error for a bad line.
    console: function (line) {
      return readyPromise.then(function () {
        var text = Module.ccall("pawparade_console", "string", ["string"], [String(line)]);
        var lines = text.split("\n").filter(function (l) { return l.length; });
        var ok = lines.shift() === "ok";
        if (!ok) throw new Error(lines.join("\n") || "failed");
        return lines;
      });
    },
    // Ends a recording started with ?record=FILE and offers it as a download.
    saveRecord: function () {
      var path = Module.ccall("pawparade_end_record", "string", [], []);
      if (!path) return null;
      var text = new TextDecoder().decode(Module.FS.readFile(path));
      var a = document.createElement("a");
      a.href = URL.createObjectURL(new Blob([text], {type: "text/plain"}));
      a.download = path.replace(/^.*\//, "");
      a.click();
      return text;
    }
  };

  // The body of a fetched file in pieces as they arrive, each counted towards the bar.
  function readCounted(response, onBytes, keep) {
    var reader = response.body.getReader(), parts = [], got = 0;
    function pump() {
      return reader.read().then(function (step) {
        if (step.done) {
          if (!keep) return null;
          var all = new Uint8Array(got), at = 0;
          parts.forEach(function (p) { all.set(p, at); at += p.length; });
          return all.buffer;
        }
        if (keep) parts.push(step.value);
        got += step.value.length;
        onBytes(step.value.length);
        return pump();
      });
    }
    return pump();
  }

  // Stops the downloads where WebGL2 turns out to be missing after all.
  var downloads = window.AbortController ? new AbortController() : null;

  // A copy of what the page fetched before the worker served it goes into the offline copy,
  // so that it is not downloaded a second time for it.
  function keepCopy(url, r) {
    if (!keepOffline || navigator.serviceWorker.controller) return;
    var copy = r.clone();
    caches.open(offlineCache).then(function (c) { return c.put(url, copy); })
      .catch(function (e) { console.warn("offline copy of " + url + ": " + e); });
  }

  function fetchOk(url) {
    return fetch(url, downloads ? {signal: downloads.signal} : {}).then(function (r) {
      if (!r.ok) throw new Error(url + ": " + r.status);
      keepCopy(url, r);
      return r;
    });
  }

  // Once the game plays: every file of the offline copy that is not in it yet, from the HTTP
  // cache where the browser has it (no second download), else from the network.
  function fillOfflineCopy() {
    if (!keepOffline) return;
    caches.open(offlineCache).then(function (c) {
      return Promise.all(Object.keys(build.files).map(function (name) {
        return c.match(name).then(function (hit) {
          if (hit) return null;
          var from = name === "index.html" ? location.href.replace(/#.*$/, "") : name;
          return fetch(from, {cache: "force-cache"}).then(function (r) {
            if (r.ok) return c.put(name, r);
          });
        });
      }));
    }).catch(function (e) { console.warn("offline copy: " + e); });
  }

  function fetchWithProgress(url, onBytes) {
    return fetchOk(url).then(function (r) {
      if (!r.body || !r.body.getReader) return r.arrayBuffer().then(function (b) { onBytes(b.byteLength); return b; });
      return readCounted(r, onBytes, true);
    });
  }

  // The wasm compiles while it downloads (the server sends it as application/wasm); a copy of
  // the stream only counts bytes for the bar. Where streaming is refused, it compiles once loaded.
  function compileWithProgress(url, onBytes) {
    return fetchOk(url).then(function (r) {
      if (!WebAssembly.compileStreaming || !r.body || !r.body.getReader) {
        return r.arrayBuffer().then(function (b) { onBytes(b.byteLength); return WebAssembly.compile(b); });
      }
      var counted = readCounted(r.clone(), onBytes, false);
      return WebAssembly.compileStreaming(r).catch(function (e) {
        console.warn("wasm streaming compile refused (" + e.message + "), compiling it once loaded");
        return counted.then(function () { return fetchOk(url); })
          .then(function (again) { return again.arrayBuffer(); })
          .then(function (b) { return WebAssembly.compile(b); });
      }).then(function (m) { return counted.then(function () { return m; }); });
    });
  }

  var script = document.getElementById("game-script").content.querySelector("script");
  var base = script.getAttribute("src").replace(/\.js$/, "");

  // Everything at once (index.html preloads the three files, so they come with the page): the
  // wasm (compiling as it comes), the fonts, and the runtime's script, which runs once the fonts
  // are here.
  // The loading text only goes forward: the share of the download (its total known from the
  // start), then "Starting…" once every file is here.
  var total = (build.files[base + ".wasm"] || 0) + (build.files[base + ".data"] || 0);
  var done = 0, starting = false, offline = navigator.onLine === false;
  function progress(bytes) {
    done += bytes;
    if (failed || starting) return;  // the reason stays; the text never goes back
    var share = total ? Math.min(1, done / total) : 0;
    fill.style.width = (share * 100).toFixed(1) + "%";
    status.textContent = total ? "Loading… " + Math.round(share * 100) + "%" : "Loading…";
  }
  progress(0);
  function startingNow() {
    if (failed) return;
    starting = true;
    fill.style.width = "100%";
    status.textContent = offline ? "Starting offline…" : "Starting…";
  }
  // Whether the files come from the offline copy with no network (the probe is never kept in it).
  if (keepOffline && navigator.serviceWorker.controller && !offline) {
    fetch(ownProbe, {method: "HEAD", cache: "no-store"}).then(function (r) {
      if (!r.ok) throw new Error(r.status);
    }).catch(function () {
      offline = true;
      if (starting) startingNow();
    });
  }
  var compiled = compileWithProgress(base + ".wasm", progress).then(function (m) {
    marks.compiled = performance.now();
    return m;
  });
  compiled.catch(function () {});  // reported where the game starts

  // The first WebGL2 context can take long to make (a browser starts its GPU process for it):
  // made while the files download, of the game's own canvas with the attributes the game asks
  // for (CanvasWindow.cpp), so that the game later gets this very context instead of a second one.
  setTimeout(function () {
    var canvas = document.getElementById("canvas");
    var probe = canvas.getContext("webgl2", {
      alpha: true, depth: true, stencil: false, antialias: false, premultipliedAlpha: true,
      preserveDrawingBuffer: false, powerPreference: "default", failIfMajorPerformanceCaveat: false
    });
    marks.webgl = performance.now();
    if (probe) return;
    fail(noWebGL2);
    if (downloads) downloads.abort();
  }, 0);

  var fetched = fetchWithProgress(base + ".data", progress);
  Promise.all([fetched, compiled]).then(startingNow, function () {});
  fetched.then(function (data) {
    if (failed) return;
    marks.fetched = performance.now();
    window.Module = {
      canvas: document.getElementById("canvas"),
      arguments: args,
      instantiateWasm: function (imports, receive) {
        compiled.then(function (m) { return WebAssembly.instantiate(m, imports); }).then(function (instance) {
          marks.instantiated = performance.now();
          receive(instance);
        }).catch(function (e) {
          fail("The game's files could not be loaded (" + e.message + "). Check the connection and reload.");
        });
        return {};
      },
      getPreloadedPackage: function () { return data; },
      print: function (line) { output.push(line); console.log(line); },
      printErr: function (line) { console.warn(line); },
      onNotice: function (text) {
        notice.textContent = text;
        notice.style.display = "block";
        clearTimeout(noticeTimer);
        noticeTimer = setTimeout(function () { notice.style.display = "none"; }, 10000);
      },
      onGameReady: function (error) {
        if (error) {
          fail("The game could not start: " + error);
          readyFailed(new Error(error));
          return;
        }
        // milliseconds since the navigation began: set-up done, and the first frame on screen
        window.pawparade.startMs = performance.now();
        loading.style.display = "none";
        requestAnimationFrame(function () {
          requestAnimationFrame(function () { window.pawparade.firstFrameMs = performance.now(); });
        });
        ready();
        fillOfflineCopy();
      },
      onHelp: function (text) {  // ?help=1
        loading.classList.add("failed");
        status.style.cssText = "white-space: pre-wrap; text-align: left; font: 12px monospace; overflow: auto; max-height: 80vh;";
        status.textContent = text;
        readyFailed(new Error("the options were shown"));
      },
      onAbort: function (what) { fail("The game stopped: " + what); }
    };
    var s = document.createElement("script");
    s.src = script.getAttribute("src");
    s.onerror = function () { fail("The game's files could not be loaded. Check the connection and reload."); };
    document.body.appendChild(s);
  }).catch(function (e) {
    fail("The game's files could not be loaded (" + e.message + "). Check the connection and reload.");
  });

  // The game's current scene ("" before it plays).
  function sceneNow() {
    return window.Module && Module.ccall && Module.calledRun ? Module.ccall("pawparade_scene", "string", [], []) : "";
  }

  // A new version installed by the worker: the menu (never a match) offers to reload into it.
  var update = document.getElementById("update");
  var updateReady = false, updating = false;
  function watchForUpdates(r) {
    function offer() {
      if (!navigator.serviceWorker.controller) return;  // a first visit: this version is the new one
      if (!window.Module || !Module.calledRun) {         // still loading: the new one starts at once
        updateNow();
        return;
      }
      updateReady = true;
    }
    if (r.waiting) offer();
    r.addEventListener("updatefound", function () {
      var w = r.installing;
      if (!w) return;
      w.addEventListener("statechange", function () { if (w.state === "installed") offer(); });
    });
  }
  function updateNow() {
    if (updating || !registration || !registration.waiting) return;
    updating = true;
    if (window.Module && Module._pawparade_leave) Module._pawparade_leave();  // the profile as it is now
    registration.waiting.postMessage("update");
  }
  if (keepOffline) {
    navigator.serviceWorker.addEventListener("controllerchange", function () { if (updating) location.reload(); });
    update.addEventListener("click", updateNow);
    setInterval(function () {
      var show = updateReady && !updating && !stopped && sceneNow() === "menu";
      update.style.display = show ? "block" : "none";
    }, 1000);
    setInterval(function () { if (registration) registration.update().catch(function () {}); }, 30 * 60 * 1000);
  }

  // One tab plays: the tab opened last takes the lock and the older one stops, says why and
  // offers to play here (a reload, which reads the profile afresh and takes the lock back).
  var stopped = false;
  var otherTab = document.getElementById("other-tab");
  function stopForAnotherTab() {
    if (stopped) return;
    stopped = true;
    goAway();
    if (window.Module && Module.pauseMainLoop) Module.pauseMainLoop();
    otherTab.style.display = "flex";
  }
  document.getElementById("play-here").addEventListener("click", function () { location.reload(); });
  if (navigator.locks && navigator.locks.request) {
    navigator.locks.request("pawparade-play", {steal: true}, function () {
      return new Promise(function () {});  // held as long as the page lives
    }).catch(function (e) { if (e && e.name === "AbortError") stopForAnotherTab(); });
  } else if (window.BroadcastChannel) {
    var tabs = new BroadcastChannel("pawparade-play");
    tabs.onmessage = function (m) { if (m.data === "opened") stopForAnotherTab(); };
    tabs.postMessage("opened");
  }

  // What the info page offers (platform/browser/PageOffer.cpp reads it): the browser's install
  // prompt, kept from the moment it is offered; on an iPhone or iPad, whose browsers have none,
  // the steps to add the game by hand; and whether the browser keeps the game's storage.
  var offer = window.pawparade.offer = {installPrompt: null, homeScreenHint: false, storageKept: undefined};
  var standalone = (window.matchMedia && matchMedia("(display-mode: fullscreen), (display-mode: standalone)").matches) ||
                   navigator.standalone === true;
  offer.homeScreenHint = !standalone && /iPhone|iPad|iPod/.test(navigator.userAgent) ||
                         (!standalone && navigator.platform === "MacIntel" && navigator.maxTouchPoints > 1);
  window.addEventListener("beforeinstallprompt", function (e) {
    e.preventDefault();  // offered from the info page instead of the browser's own bar
    offer.installPrompt = e;
  });
  window.addEventListener("appinstalled", function () { offer.installPrompt = null; });
  window.pawparade.install = function () {
    var prompt = offer.installPrompt;
    if (!prompt) return;
    offer.installPrompt = null;  // a prompt opens once
    prompt.prompt();
  };
  if (navigator.storage && navigator.storage.persisted) {
    navigator.storage.persisted().then(function (kept) { if (kept) offer.storageKept = true; }).catch(function () {});
  }

  // Another tab stored the profile: this one reads it at once (it also reads before each write).
  window.addEventListener("storage", function (e) {
    if (e.key === "pawparade.profile" && window.Module && Module._pawparade_profile_changed) {
      Module._pawparade_profile_changed();
    }
  });

  // The browser is asked to keep the profile (not to clear it when short of space) once the
  // player has played a match; the info page says whether it agreed.
  var persistAsked = false;
  function askToKeep() {
    if (persistAsked || offer.storageKept === true || !navigator.storage || !navigator.storage.persist) return;
    var played = 0;
    try { played = JSON.parse(localStorage.getItem("pawparade.profile")).numLvlPlayer; } catch (e) {}
    if (!(played > 0) || sceneNow() !== "menu") return;
    persistAsked = true;
    navigator.storage.persist().then(function (granted) { offer.storageKept = granted; }).catch(function () {});
  }
  setInterval(askToKeep, 2000);

  // Phones: full screen in portrait from the first tap (browsers allow it only from a gesture).
  function firstTap() {
    document.removeEventListener("touchend", firstTap, true);
    document.removeEventListener("click", firstTap, true);
    if (!window.matchMedia("(pointer: coarse)").matches) return;
    var root = document.documentElement;
    var go = root.requestFullscreen || root.webkitRequestFullscreen;
    if (go && !document.fullscreenElement) {
      Promise.resolve(go.call(root)).then(function () {
        if (screen.orientation && screen.orientation.lock) return screen.orientation.lock("portrait");
      }).catch(function () {});
    }
  }
  document.addEventListener("touchend", firstTap, true);
  document.addEventListener("click", firstTap, true);

  // No pinch zoom or double-tap zoom anywhere on the page.
  document.addEventListener("gesturestart", function (e) { e.preventDefault(); });
  document.addEventListener("dblclick", function (e) { e.preventDefault(); });

  // Hidden, frozen or going: a phone sends a hidden tab no frames, so the sound is suspended and a
  // running match paused here, at the event. The game's first frame back lets the sound play.
  var away = false;
  function suspendSound() {
    if (typeof AL === "undefined" || !AL.contexts) return;
    Object.keys(AL.contexts).forEach(function (id) {
      var c = AL.contexts[id];
      if (c && c.audioCtx && c.audioCtx.state === "running") c.audioCtx.suspend();
    });
  }
  function goAway() {
    if (away) return;
    away = true;
    suspendSound();
    if (window.Module) {
      Module.pageWasAway = true;  // taken by the first frame back
      if (Module._pawparade_away) Module._pawparade_away();
    }
  }
  document.addEventListener("visibilitychange", function () {
    if (document.hidden) goAway(); else away = false;
  });
  document.addEventListener("freeze", goAway);
  window.addEventListener("pageshow", function () { if (!document.hidden) away = false; });
  window.addEventListener("pagehide", function () {
    goAway();
    if (window.Module && Module._pawparade_leave) Module._pawparade_leave();
  });
})();
