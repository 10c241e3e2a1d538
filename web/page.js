// The page around the game: checks for WebGL2, downloads the game's files behind a progress
// bar, turns the address's parameters into the game's options, and offers the automation
// entry point window.pawparade.console(line).
"use strict";
(function () {
  var loading = document.getElementById("loading");
  var fill = document.getElementById("fill");
  var status = document.getElementById("status");
  var notice = document.getElementById("notice");

  function fail(text) {
    loading.classList.add("failed");
    loading.style.display = "flex";
    status.textContent = text;
  }

  var probe = document.createElement("canvas").getContext("webgl2");
  if (!probe) {
    fail("This game needs WebGL2, which this browser does not offer. Please open it in an up-to-date " +
         "Chrome, Firefox, Safari or Edge, with hardware acceleration on.");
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

  if ("serviceWorker" in navigator && !new URLSearchParams(location.search).has("nosw")) {
    navigator.serviceWorker.register("sw.js").catch(function (e) { console.warn("no offline copy: " + e); });
  }

  var output = [];
  var ready, readyFailed;
  var readyPromise = new Promise(function (resolve, reject) { ready = resolve; readyFailed = reject; });
  var noticeTimer = 0;

  window.pawparade = {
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

  function fetchWithProgress(url, size, onBytes) {
    return fetch(url).then(function (r) {
      if (!r.ok) throw new Error(url + ": " + r.status);
      if (!r.body || !r.body.getReader) return r.arrayBuffer().then(function (b) { onBytes(b.byteLength); return b; });
      var reader = r.body.getReader(), parts = [], got = 0;
      function pump() {
        return reader.read().then(function (step) {
          if (step.done) {
            var all = new Uint8Array(got), at = 0;
            parts.forEach(function (p) { all.set(p, at); at += p.length; });
            return all.buffer;
          }
          parts.push(step.value);
          got += step.value.length;
          onBytes(step.value.length);
          return pump();
        });
      }
      return pump();
    });
  }

  var script = document.getElementById("game-script").content.querySelector("script");
  var base = script.getAttribute("src").replace(/\.js$/, "");
  var started = performance.now();

  fetch("files.json").then(function (r) { return r.json(); }).catch(function () { return {}; }).then(function (sizes) {
    var names = [base + ".wasm", base + ".data"];
    var total = 0, done = 0;
    names.forEach(function (n) { total += sizes[n] || 0; });
    function progress(bytes) {
      done += bytes;
      var share = total ? Math.min(1, done / total) : 0;
      fill.style.width = (share * 100).toFixed(1) + "%";
      status.textContent = "Loading… " + Math.round(share * 100) + "%";
    }
    return Promise.all(names.map(function (n) { return fetchWithProgress(n, sizes[n], progress); }));
  }).then(function (files) {
    status.textContent = "Starting…";
    window.Module = {
      canvas: document.getElementById("canvas"),
      arguments: args,
      wasmBinary: new Uint8Array(files[0]),
      getPreloadedPackage: function () { return files[1]; },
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
        window.pawparade.startMs = performance.now() - started;
        loading.style.display = "none";
        requestAnimationFrame(function () {
          window.pawparade.firstFrameMs = performance.now() - started;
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
