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
  var flags = {autoplay: 1, headless: 1};
  var args = [];
  new URLSearchParams(location.search).forEach(function (value, key) {
    if (key === "nosw") return;  // the page's own: no offline copy
    if (flags[key]) {
      if (value === "" || value === "1" || value === "true") args.push("--" + key);
    } else {
      args.push("--" + key, value);
    }
  });

  // The connectivity probe asks this page's own origin (another one is blocked without CORS).
  var params = new URLSearchParams(location.search);
  if (!params.has("probe-address") && !params.has("headless")) {
    args.push("--probe-address", location.origin + location.pathname.replace(/[^/]*$/, "") + "probe.html");
  }

  var output = [];
  var ready, readyFailed;
  var readyPromise = new Promise(function (resolve, reject) { ready = resolve; readyFailed = reject; });
  var noticeTimer = 0;

  // The offline copy once the game plays: its download would otherwise share the line with the game's.
  if ("serviceWorker" in navigator && !new URLSearchParams(location.search).has("nosw")) {
    readyPromise.then(function () {
      return navigator.serviceWorker.register("sw.js");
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

  function fetchOk(url) {
    return fetch(url, downloads ? {signal: downloads.signal} : {}).then(function (r) {
      if (!r.ok) throw new Error(url + ": " + r.status);
      return r;
    });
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

  // Everything at once: the sizes for the bar, the wasm (compiling as it comes), the fonts, and
  // the runtime's script, which runs once the fonts are here.
  var preload = document.createElement("link");
  preload.rel = "preload";
  preload.as = "script";
  preload.href = script.getAttribute("src");
  document.head.appendChild(preload);
  var total = 0, done = 0;
  function progress(bytes) {
    done += bytes;
    if (failed) return;  // the reason stays
    var share = total ? Math.min(1, done / total) : 0;
    fill.style.width = (share * 100).toFixed(1) + "%";
    status.textContent = "Loading… " + Math.round(share * 100) + "%";
  }
  fetch("files.json").then(function (r) { return r.json(); }).then(function (sizes) {
    total = (sizes[base + ".wasm"] || 0) + (sizes[base + ".data"] || 0);
    progress(0);
  }).catch(function () {});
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
      alpha: false, depth: true, stencil: false, antialias: false, premultipliedAlpha: true,
      preserveDrawingBuffer: false, powerPreference: "default", failIfMajorPerformanceCaveat: false
    });
    marks.webgl = performance.now();
    if (probe) return;
    fail(noWebGL2);
    if (downloads) downloads.abort();
  }, 0);

  fetchWithProgress(base + ".data", progress).then(function (data) {
    if (failed) return;
    marks.fetched = performance.now();
    status.textContent = "Starting…";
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

  window.addEventListener("pagehide", function () {
    if (window.Module && Module._pawparade_leave) Module._pawparade_leave();
  });
})();
