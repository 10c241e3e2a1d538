// What the page offers the game, in node for timing a headless match: an empty document,
// no pixel ratio, and local storage held in memory.
if (typeof window == "undefined") {
  var pawparadeItems = new Map();
  globalThis.window = globalThis;
  globalThis.localStorage = {
    getItem: function (k) { return pawparadeItems.has(k) ? pawparadeItems.get(k) : null; },
    setItem: function (k, v) { pawparadeItems.set(k, String(v)); },
    removeItem: function (k) { pawparadeItems.delete(k); }
  };
  globalThis.devicePixelRatio = 1;
  globalThis.addEventListener = function () {};
  globalThis.document = {hidden: false, addEventListener: function () {}, getElementById: function () { return null; }};
}
