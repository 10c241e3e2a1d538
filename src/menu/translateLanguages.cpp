/*
 * When the component is created, picks the translation for the device language, turns its break
 * marks into real line breaks and writes it over the label's text. An empty translation means
 * there is nothing to replace, so the label is not even looked up.
 */
#include "menu/translateLanguages.h"

#include "base/Log.h"
#include "platform/Device.h"
#include "scene/TextMesh.h"
#include "scene/UIText.h"

namespace pp {

std::string translateLanguages::textFor(const std::string& language) const {
    if (language == "ru") return rus;
    if (language == "ar") return Oman;
    if (language == "fr") return France;
    if (language == "pt") return Brazil;
    if (language == "vi") return Vietnam;
    // English and any other code not listed end here, which onCreate takes as "keep the built
    // text".
    return {};
}

void translateLanguages::setTextFor(const std::string& language, const std::string& text) {
    if (language == "ru") rus = text;
    if (language == "ar") Oman = text;
    if (language == "fr") France = text;
    if (language == "pt") Brazil = text;
    if (language == "vi") Vietnam = text;
}

std::string translateLanguages::withLineBreaks(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '*') {
            // A star always breaks the line, so a translation cannot show one.
            out += '\n';
        } else if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            // Two typed characters become one break, and the extra ++i skips the 'n'. A backslash
            // at the very end has no partner and is copied as it is.
            out += '\n';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

void translateLanguages::onCreate() {
    std::string text = textFor(device::language());
    if (text.empty()) return;  // the label keeps the text it was built with
    SceneObject& o = gameObject();
    std::string* label = nullptr;
    if (canvass) {
        if (auto* t = o.get<UIText>()) label = &t->text;
    } else if (auto* t = o.get<TextMesh>()) {
        label = &t->text;
    }
    if (!label) {
        logError("translateLanguages: \"" + o.name() + "\" has no " + (canvass ? "interface text" : "3D text label"));
        return;
    }
    *label = withLineBreaks(text);
}

}  // namespace pp
