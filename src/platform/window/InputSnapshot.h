#pragma once
// What a window's events left since the last frame, in the game's own terms: the primary
// pointer (the mouse, or the first finger on a touch screen), the keys the game knows, typed
// text, the drawing surface's size and whether the game can be seen and has the keyboard.
// Every window back end fills one; nothing above the platform sees a back end's own codes.
#include <bitset>
#include <cstddef>
#include <string>
#include <vector>

namespace pp::platform {

enum class Key {
    Unknown,
    Backspace,
    Enter,  // the main Enter and the keypad's
    Escape,
    F3,
    W,
    A,
    S,
    D,
    Left,
    Right,
    Up,
    Down,
    P,  // pauses a match
    Count
};

struct InputSnapshot {
    // primary pointer in framebuffer pixels, origin top-left
    float pointerX = 0, pointerY = 0;
    bool pointerHeld = false;
    bool pointerPressed = false;   // went down since the last snapshot
    bool pointerReleased = false;  // went up since the last snapshot
    std::vector<Key> keyPresses;   // in the order pressed; a held Backspace repeats
    std::bitset<size_t(Key::Count)> keysDown;
    std::string typed;  // UTF-8
    int framebufferWidth = 0, framebufferHeight = 0;
    bool focused = true;  // has the keyboard
    bool visible = true;  // false while minimised or (in a browser) the tab is hidden
    bool closeRequested = false;

    bool keyDown(Key k) const { return keysDown.test(size_t(k)); }
};

}  // namespace pp::platform
