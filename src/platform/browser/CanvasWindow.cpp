#include "platform/browser/CanvasWindow.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/render/RenderScale.h"

namespace pp::platform {

namespace {

constexpr const char* kCanvas = "#canvas";

struct PageInput {
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE gl = 0;
    bool open = false;
    int width = 0, height = 0;  // the screen the game lays out, in device pixels within the budget
    int heldW = 0, heldH = 0;   // the drawing buffer's pixels: as many, or fewer while frames come late
    double cssW = 1, cssH = 1;  // the canvas on the page, in CSS pixels
    // pointer in CSS pixels; the finger that steers (-1: none, the mouse steers)
    double x = 0, y = 0, pressX = 0, pressY = 0;
    long finger = -1;
    bool pressed = false, released = false, held = false;
    std::bitset<size_t(Key::Count)> keysDown;
    std::vector<Key> keyPresses;
    bool focused = true;
    std::string typed;
    bool audioResumed = false;
};

PageInput page;

// Browsers start audio suspended until a gesture: resume OpenAL's WebAudio contexts from one.
EM_JS(void, resumePageAudio, (), {
    if (typeof AL == "undefined" || !AL.contexts) return;
    for (var id in AL.contexts) {
        var c = AL.contexts[id];
        if (c && c.audioCtx && c.audioCtx.state != "running") c.audioCtx.resume();
    }
});

// A phone opens its keyboard only for a focused text element: while a field is edited a hidden
// input off the page holds the focus, and what is typed into it reaches the game as typed text,
// Backspaces and Enter. Its value is compared with the last one seen, so words a keyboard
// composes or corrects arrive as the erasures and letters that make the change. Keys a desktop
// keyboard sends are taken by the key handler first (their default is prevented): no doubles.
EM_JS(void, entryOpen, (), {
    var el = document.getElementById("text-entry");
    if (!el) {
        el = document.createElement("input");
        el.id = "text-entry";
        document.body.appendChild(el);
    }
    el.type = "text";
    el.setAttribute("autocomplete", "off");
    el.setAttribute("autocapitalize", "off");
    el.setAttribute("autocorrect", "off");
    el.setAttribute("spellcheck", "false");
    el.setAttribute("enterkeyhint", "done");
    el.setAttribute("aria-hidden", "true");
    el.tabIndex = -1;
    // off the page but focusable; 16px keeps a phone from zooming in on focus
    el.style.cssText = "position:fixed;left:-1000px;top:0;width:200px;font-size:16px;opacity:0;";
    var e = {
        el : el,
        active : false,
        value : "",
        erased : 0,
        typed : "",
        enter : false,
        composing : false,
        refocusing : false
    };
    Module.textEntry = e;
    el.addEventListener(
        "input", function() {
            var was = Array.from(e.value), now = Array.from(el.value), i = 0;
            while (i < was.length && i < now.length && was[i] == now[i]) ++i;
            var gone = was.length - i;
            // erasures take back letters not yet handed on first, so the pending change is always
            // "erase n, then type t"
            var pending = Array.from(e.typed);
            var back = Math.min(gone, pending.length);
            e.typed = pending.slice(0, pending.length - back).join("") + now.slice(i).join("");
            e.erased += gone - back;
            e.value = el.value;
        });
    el.addEventListener(
        "compositionstart", function() { e.composing = true; });
    el.addEventListener(
        "compositionend", function() { e.composing = false; });
    el.addEventListener(
        "keydown", function(k) {
            // a phone's Enter may come without the physical key's code the key handler goes by
            if (k.key == "Enter" && k.code != "Enter" && k.code != "NumpadEnter") e.enter = true;
        });
    el.addEventListener(
        "blur", function() {
            if (e.active && !e.refocusing) e.enter = true;  // the keyboard put away: editing is done
        });
});

EM_JS(void, entryEditing, (int on, const char* text), {
    var e = Module.textEntry;
    if (!e) return;
    var t = UTF8ToString(text);
    if (on && !e.active) {
        e.active = true;
        e.el.value = e.value = t;
        e.erased = 0;
        e.typed = "";
        e.enter = false;
        e.refocusing = false;
        e.el.focus({preventScroll : true});
    } else if (!on && e.active) {
        e.active = false;
        e.el.blur();
    } else if (on && !e.composing && !e.erased && !e.typed && e.el.value != t) {
        e.el.value = e.value = t;  // the game kept less (its limit) or was typed to by keys
    }
});

// A touch's end is a gesture a phone lets open its keyboard with; the focus taken on the frame
// after the touch began may have come too early for it, so it is taken again.
EM_JS(void, entryFocusAgain, (), {
    var e = Module.textEntry;
    if (!e || !e.active) return;
    e.refocusing = true;
    e.el.blur();
    e.el.focus({preventScroll : true});
    e.refocusing = false;
});

// While the input is active, keys a desktop keyboard types join its queue, so that they keep
// their order with what the input collected (1: taken). kind: 0 text, 1 Backspace, 2 Enter.
EM_JS(int, entryQueueKey, (int kind, const char* text), {
    var e = Module.textEntry;
    if (!e || !e.active) return 0;
    if (kind == 2) {
        e.enter = true;
    } else if (kind == 1) {
        var pending = Array.from(e.typed);
        if (pending.length)
            e.typed = pending.slice(0, -1).join("");
        else
            ++e.erased;
    } else {
        e.typed += UTF8ToString(text);
    }
    return 1;
});

// What the input collected since the last frame: erasures now, the text after them next frame
// (the game adds text before it erases), Enter with the text or after it.
EM_JS(int, entryTakeErased, (), {
    var e = Module.textEntry;
    if (!e || !e.erased) return 0;
    var n = e.erased;
    e.erased = 0;
    return n;
});
EM_JS(char*, entryTakeTyped, (), {
    var e = Module.textEntry;
    if (!e || !e.typed) return 0;
    var t = e.typed;
    e.typed = "";
    return stringToNewUTF8(t);
});
EM_JS(int, entryTakeEnter, (), {
    var e = Module.textEntry;
    if (!e || !e.enter || e.typed) return 0;
    e.enter = false;
    return 1;
});

EM_JS(int, pageHidden, (), { return document.hidden ? 1 : 0; });
// True once after the page was hidden, frozen or left (page.js holds the sound at that event).
EM_JS(int, takePageBack, (), {
    if (!Module.pageWasAway || document.hidden) return 0;
    Module.pageWasAway = false;
    return 1;
});
EM_JS(double, pixelRatio, (), { return window.devicePixelRatio || 1; });

void gesture() {
    if (page.audioResumed) return;
    page.audioResumed = true;
    resumePageAudio();
}

void press(double x, double y) {
    page.x = page.pressX = x;
    page.y = page.pressY = y;
    page.pressed = true;
    page.held = true;
}

void release() {
    if (!page.held) return;
    page.released = true;
    page.held = false;
}

EM_BOOL onPageTouch(int type, const EmscriptenTouchEvent* e, void*) {
    gesture();
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (!t.isChanged) continue;
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
            if (page.finger >= 0) continue;  // the first finger steers; others are ignored
            page.finger = t.identifier;
            press(double(t.targetX), double(t.targetY));
        } else if (t.identifier == page.finger) {
            page.x = double(t.targetX);
            page.y = double(t.targetY);
            if (type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL) {
                page.finger = -1;
                release();
                if (type == EMSCRIPTEN_EVENT_TOUCHEND) entryFocusAgain();
            }
        }
    }
    return EM_TRUE;  // no emulated mouse events, no scrolling or zoom
}

EM_BOOL onPageMouse(int type, const EmscriptenMouseEvent* e, void*) {
    if (e->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) return EM_FALSE;
    if (page.finger >= 0) return EM_TRUE;
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) {
        gesture();
        press(double(e->targetX), double(e->targetY));
    } else {
        page.x = double(e->targetX);
        page.y = double(e->targetY);
        if (type == EMSCRIPTEN_EVENT_MOUSEUP) release();
    }
    return EM_TRUE;
}

// The game's keys by the physical key's code (the layout's letters do not move them).
Key keyFor(const char* code) {
    static const struct {
        const char* code;
        Key key;
    } table[] = {
        {"KeyW", Key::W},
        {"KeyA", Key::A},
        {"KeyS", Key::S},
        {"KeyD", Key::D},
        {"ArrowUp", Key::Up},
        {"ArrowDown", Key::Down},
        {"ArrowLeft", Key::Left},
        {"ArrowRight", Key::Right},
        {"Backspace", Key::Backspace},
        {"Enter", Key::Enter},
        {"NumpadEnter", Key::Enter},
        {"Escape", Key::Escape},
        {"F3", Key::F3},
    };
    for (const auto& row : table)
        if (std::strcmp(row.code, code) == 0) return row.key;
    return Key::Unknown;
}

// One Unicode character as UTF-8 (a printable key's `key`), or nothing (a named key like "Shift").
bool oneCharacter(const char* key) {
    size_t n = std::strlen(key);
    if (n == 0 || n > 4) return false;
    unsigned char c = static_cast<unsigned char>(key[0]);
    size_t len = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 0;
    return len == n && (c >= 0x20 || len > 1) && c != 0x7f;
}

EM_BOOL onPageKey(int type, const EmscriptenKeyboardEvent* e, void*) {
    gesture();
    Key key = keyFor(e->code);
    if (type == EMSCRIPTEN_EVENT_KEYUP) {
        if (key != Key::Unknown) page.keysDown.reset(size_t(key));
        return key != Key::Unknown;
    }
    if (e->ctrlKey || e->metaKey || e->altKey) return EM_FALSE;  // the browser's own shortcuts
    bool handled = false;
    if (key != Key::Unknown) {
        bool queued = (key == Key::Backspace && entryQueueKey(1, "")) ||
                      (key == Key::Enter && !e->repeat && entryQueueKey(2, ""));
        if (!queued && (!e->repeat || key == Key::Backspace))
            page.keyPresses.push_back(key);  // a held Backspace repeats
        page.keysDown.set(size_t(key));
        handled = true;
    }
    if (oneCharacter(e->key)) {
        if (!entryQueueKey(0, e->key)) page.typed += e->key;
        handled = true;
    }
    return handled;
}

EM_BOOL onPageFocus(int type, const EmscriptenFocusEvent*, void*) {
    page.focused = type == EMSCRIPTEN_EVENT_FOCUS;
    if (!page.focused) page.keysDown.reset();  // a key let go in another tab never sends its release here
    return EM_FALSE;
}

// The canvas fills the page; its drawing buffer follows at the device's pixel ratio, within the pixel budget.
void takeEntry() {
    if (int n = entryTakeErased()) {
        page.keyPresses.insert(page.keyPresses.end(), size_t(n), Key::Backspace);
    } else if (char* t = entryTakeTyped()) {
        page.typed += t;
        std::free(t);
    }
    if (entryTakeEnter()) page.keyPresses.push_back(Key::Enter);  // only once no text waits
}

void holdCanvasPixels(int w, int h) {
    if (w == page.heldW && h == page.heldH) return;
    page.heldW = w;
    page.heldH = h;
    emscripten_set_canvas_element_size(kCanvas, w, h);
}

// The screen's size in the game's pixels on the canvas element, for what measures the page: its
// drawing buffer may hold fewer.
EM_JS(void, showScreenSize, (int w, int h), {
    var c = document.getElementById("canvas");
    if (c) c.dataset.screen = w + "x" + h;
});

void fitCanvas() {
    double cw = 0, ch = 0;
    if (emscripten_get_element_css_size(kCanvas, &cw, &ch) != EMSCRIPTEN_RESULT_SUCCESS || cw <= 0 || ch <= 0) return;
    // the device's pixel ratio, but no more pixels than the budget: the browser stretches the
    // drawing buffer over the canvas for free, and a phone's full ratio costs several times the frame
    double ratio = std::min(pixelRatio(), std::sqrt(double(render::kPixelBudget) / (cw * ch)));
    int w = std::max(1, int(std::lround(cw * ratio))), h = std::max(1, int(std::lround(ch * ratio)));
    page.cssW = cw;
    page.cssH = ch;
    if (w == page.width && h == page.height) return;
    page.width = w;
    page.height = h;
    holdCanvasPixels(w, h);
    showScreenSize(w, h);
}

}  // namespace

CanvasWindow::~CanvasWindow() {
    if (!open_) return;
    emscripten_webgl_destroy_context(page.gl);
    page = PageInput{};
}

bool CanvasWindow::open(int, int, const std::string&, bool, std::string& error) {
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.majorVersion = 2;
    attrs.minorVersion = 0;
    // With alpha: a drawing buffer without it is RGB8, which a multisampled RGBA8 frame cannot be
    // resolved into (WebGL refuses the blit and the canvas stays blank). The renderer clears to an
    // alpha of 1 and blends alpha so that it stays 1: the canvas still shows opaque.
    attrs.alpha = EM_TRUE;
    attrs.depth = EM_TRUE;  // the renderer draws straight into the canvas's buffer
    attrs.stencil = EM_FALSE;
    attrs.antialias = EM_FALSE;
    // WebGL2's core is all the renderer uses: enabling every extension the browser lists costs
    // tens of milliseconds of start-up for nothing.
    attrs.enableExtensionsByDefault = EM_FALSE;
    // page.js asks for this context with the same attributes when it checks for WebGL2 (the
    // browser hands both the one context): keep the two alike.
    page.gl = emscripten_webgl_create_context(kCanvas, &attrs);
    if (page.gl <= 0) {
        error = "this browser offers no WebGL2";
        return false;
    }
    emscripten_webgl_make_context_current(page.gl);
    page.open = true;
    open_ = true;
    fitCanvas();
    entryOpen();
    emscripten_set_touchstart_callback(kCanvas, nullptr, EM_TRUE, onPageTouch);
    emscripten_set_touchmove_callback(kCanvas, nullptr, EM_TRUE, onPageTouch);
    emscripten_set_touchend_callback(kCanvas, nullptr, EM_TRUE, onPageTouch);
    emscripten_set_touchcancel_callback(kCanvas, nullptr, EM_TRUE, onPageTouch);
    emscripten_set_mousedown_callback(kCanvas, nullptr, EM_TRUE, onPageMouse);
    // moves and the release anywhere on the page: a drag may leave the canvas
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE, onPageMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE, onPageMouse);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, onPageKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, onPageKey);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, onPageFocus);
    emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, onPageFocus);
    return true;
}

InputSnapshot CanvasWindow::poll() {
    InputSnapshot s;
    if (!open_) return s;
    fitCanvas();
    takeEntry();
    // a press and a drag within one frame are two frames to the game, as on the desktop
    double cx = page.pressed ? page.pressX : page.x, cy = page.pressed ? page.pressY : page.y;
    s.pointerX = float(cx * double(page.width) / page.cssW);
    s.pointerY = float(cy * double(page.height) / page.cssH);
    s.pointerHeld = page.held;
    s.pointerPressed = page.pressed;
    s.pointerReleased = page.released;
    page.pressed = page.released = false;
    s.keyPresses.swap(page.keyPresses);
    s.keysDown = page.keysDown;
    s.typed.swap(page.typed);
    s.framebufferWidth = page.width;
    s.framebufferHeight = page.height;
    s.focused = page.focused;
    s.visible = !pageHidden();  // a hidden tab holds the game, as a minimised window does
    if (takePageBack() && page.audioResumed) resumePageAudio();  // the sound page.js held plays again
    return s;
}

void CanvasWindow::textEntry(bool editing, const std::string& text) {
    if (open_) entryEditing(editing ? 1 : 0, text.c_str());
}

bool CanvasWindow::holdPixels(int w, int h) {
    if (!open_ || w <= 0 || h <= 0) return false;
    holdCanvasPixels(std::min(w, page.width), std::min(h, page.height));
    return true;
}

void CanvasWindow::framebufferSize(int& w, int& h) const {
    w = open_ ? page.width : 0;
    h = open_ ? page.height : 0;
}

std::unique_ptr<Window> createWindow() { return std::make_unique<CanvasWindow>(); }

}  // namespace pp::platform
