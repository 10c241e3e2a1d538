#include "scene/InputField.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/input/Utf8.h"
#include "platform/render/text/TextLayout.h"
#include "scene/SceneObject.h"
#include "scene/SpriteRenderer.h"
#include "scene/World.h"

namespace pp {

bool InputField::caretShown() const {
    if (!focused) return false;
    double t = world().time().unscaledTime - focusedAt_;
    return std::fmod(t, 2.0 * kBlink) < kBlink;
}

// The field's rectangle (its sprite's bounds, or `size`) as the camera sees it; the press is
// inside when it falls within the projected corners' box.
bool InputField::contains(vec2 screen) const {
    World& w = world();
    if (!w.mainCamera().exists()) return false;
    SceneObject& o = gameObject();
    vec2 half = size * 0.5f;
    if (auto* s = o.get<SpriteRenderer>()) half = vec2(s->boundsSize) * 0.5f;
    glm::mat4 m = o.localToWorld();
    vec2 lo(1e30f), hi(-1e30f);
    for (float sx : {-1.0f, 1.0f})
        for (float sy : {-1.0f, 1.0f}) {
            vec2 p = w.worldToScreen(vec3(m * glm::vec4(sx * half.x, sy * half.y, 0, 1)));
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
    return screen.x >= lo.x && screen.x <= hi.x && screen.y >= lo.y && screen.y <= hi.y;
}

void InputField::press() {
    Input& in = world().input();
    bool on = gameObject().activeInHierarchy() && contains(in.pointer);
    if (on && !focused) {
        focusedAt_ = world().time().unscaledTime;
        selected = !text.empty();  // the first press takes the whole name
    } else if (on) {
        selected = false;  // a second press types on after it
    }
    focused = on;
    if (!focused) selected = false;
}

namespace {

// The typed text without the letters no font of the game can draw; `refused` tells if any went.
std::string drawable(std::string_view typed, bool& refused) {
    std::string kept;
    render::TextEngine& fonts = *render::gameTextEngine();
    for (size_t i = 0; i < typed.size();) {
        char32_t cp;
        size_t k = utf8::decode(typed, i, cp);
        if (k == 0) {
            kept += typed[i++];  // broken bytes: the field's own rule drops them
            continue;
        }
        if (cp < 0x20 || fonts.draws(cp))
            kept.append(typed.substr(i, k));
        else
            refused = true;
        i += k;
    }
    return kept;
}

}  // namespace

// A short side-to-side shake that dies away, back at the field's own place.
void InputField::shakeStep() {
    if (shake <= 0) return;
    shake -= world().time().unscaledDeltaTime;
    vec3 p = gameObject().localPosition();
    float left = std::max(shake, 0.0f) / kShake;
    p.x = restX_ + 0.08f * left * std::sin(left * 40.0f);
    gameObject().setLocalPosition(p);
}

void InputField::type(const Input& in) {
    bool refused = false;
    std::string typedText = drawable(in.typedText, refused);
    if (refused && shake <= 0) {
        restX_ = gameObject().localPosition().x;
        shake = kShake;
    }
    const bool typing = !typedText.empty();
    if (selected && (typing || in.erased > 0)) {
        text.clear();
        selected = false;
        // Backspace on the selection removes just the selection
        if (!typing) return;
    }
    // a limit of 0 or less sets no limit
    const size_t limit = characterLimit > 0 ? size_t(characterLimit) : SIZE_MAX;
    utf8::appendLimited(text, typedText, limit);
    for (int i = 0; i < in.erased && !text.empty(); ++i) utf8::popBack(text);
    atLimit = utf8::length(text) >= limit;
}

void InputField::onUpdate() {
    shakeStep();
    Input& in = world().input();
    if (in.pointerDown) press();
    if (!focused) return;
    type(in);
    if (in.submitted || in.cancelled) focused = false;
    if (!focused) {
        selected = atLimit = false;
        return;
    }
    Output& out = world().output();
    out.editing = true;
    out.editingText = text;
}

}  // namespace pp
