#include "scenes/LabelFit.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "menu/translateLanguages.h"
#include "platform/Device.h"
#include "platform/render/text/ShapingTextEngine.h"
#include "scene/TextMesh.h"

namespace pp::scenes {

namespace {
// Shaping only: measuring rasterises nothing, so one engine serves every scene build.
render::ShapingTextEngine& measurer() {
    static std::unique_ptr<render::ShapingTextEngine> e = render::ShapingTextEngine::createDefault();
    return *e;
}
}  // namespace

TextExtent measureText(const std::string& text) {
    // Lines placed as the engine places them: the block's cap height centred on the anchor.
    using E = render::ShapingTextEngine;
    std::vector<std::string> lines;
    size_t from = 0;
    for (;;) {
        size_t nl = text.find('\n', from);
        lines.push_back(text.substr(from, nl == std::string::npos ? std::string::npos : nl - from));
        if (nl == std::string::npos) break;
        from = nl + 1;
    }
    const float top = (float(lines.size() - 1) * E::kLineAdvance + E::kCapHeight) / 2;
    TextExtent e;
    float up = 0, down = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        E::ShapedLine l = measurer().shapeLine(lines[i]);
        float baseline = top - E::kCapHeight - float(i) * E::kLineAdvance;
        e.width = std::max(e.width, l.width);
        if (l.inkTop > l.inkBottom) {
            up = std::max(up, baseline + l.inkTop);
            down = std::min(down, baseline + l.inkBottom);
        }
    }
    // the box is centred on the anchor too, so the taller side counts twice
    e.height = 2 * std::max(up, -down);
    return e;
}

float fittedSize(const std::string& text, float size, float maxWidth, float maxHeight) {
    TextExtent e = measureText(text);
    float s = size;
    if (e.width > 0 && maxWidth > 0) s = std::min(s, maxWidth / (e.width * kEmPerCharacterSize));
    if (e.height > 0 && maxHeight > 0) s = std::min(s, maxHeight / (e.height * kEmPerCharacterSize));
    return s;
}

ObjectBuilder& fitLabel(ObjectBuilder& label, float maxWidth, float maxHeight) {
    auto* t = label.obj().get<TextMesh>();
    if (!t) return label;
    std::string text = t->text;
    if (auto* tr = label.obj().get<translateLanguages>()) {
        std::string shown = tr->textFor(device::language());
        if (!shown.empty()) text = translateLanguages::withLineBreaks(shown);
    }
    t->characterSize = fittedSize(text, t->characterSize, maxWidth, maxHeight);
    return label;
}

ObjectBuilder& fitCaption(ObjectBuilder& label, vec2 buttonSize) {
    if (auto* t = label.obj().get<TextMesh>()) t->characterSize = kCaptionSize * buttonSize.y;
    return fitLabel(label, kCaptionWidth * buttonSize.x, kCaptionHeight * buttonSize.y);
}

}  // namespace pp::scenes
