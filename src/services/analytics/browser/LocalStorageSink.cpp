#include "services/analytics/browser/LocalStorageSink.h"

#include <emscripten.h>

namespace pp::analytics {

namespace {

// Lines wait in the page until an idle moment (or the page being hidden) writes them in one go.
EM_JS(void, queueLine, (const char* item, const char* line, int cap), {
    var q = Module.analyticsQueue || (Module.analyticsQueue = {lines : [], item : "", cap : 0, timer : 0});
    q.item = UTF8ToString(item);
    q.cap = cap;
    q.lines.push(UTF8ToString(line));
    if (!Module.writeAnalytics) {
        Module.writeAnalytics = function() {
            var q = Module.analyticsQueue;
            q.timer = 0;
            if (!q.lines.length) return;
            try {
                var old = window.localStorage.getItem(q.item);
                var all = (old ? old.split("\n").filter(function(l) { return l; }) : []).concat(q.lines);
                if (all.length > q.cap) all = all.slice(all.length - q.cap);
                window.localStorage.setItem(q.item, all.join("\n"));
            } catch (e) {
                // full or disabled storage: the events are lost, the game goes on
            }
            q.lines = [];
        };
        document.addEventListener(
            "visibilitychange", function() {
                if (document.hidden) Module.writeAnalytics();
            });
        window.addEventListener(
            "pagehide", function() { Module.writeAnalytics(); });
    }
});

EM_JS(void, scheduleWrite, (), {
    var q = Module.analyticsQueue;
    if (!q || q.timer || !Module.writeAnalytics) return;
    var idle = window.requestIdleCallback || function(f) { return setTimeout(f, 200); };
    q.timer = idle(Module.writeAnalytics) || 1;
});

}  // namespace

void LocalStorageSink::write(const Event& e) {
    queueLine(kItem, toJsonLine(e).c_str(), kMaxEvents);
    scheduleWrite();
}

void LocalStorageSink::flush() { scheduleWrite(); }

}  // namespace pp::analytics
