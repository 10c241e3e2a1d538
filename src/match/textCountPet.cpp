/*
 * Shows a given text, counts its life down and destroys the object; startText() must come first,
 * since updates do nothing until then.
 */
#include "match/textCountPet.h"

#include "base/Log.h"
#include "scene/TextMesh.h"

namespace pp {

void textCountPet::startText(std::string t) {
    if (auto* text = gameObject().getInChildren<TextMesh>())
        text->text = std::move(t);
    else
        logError("textCountPet on \"" + gameObject().name() + "\" has no TextMesh");
    textGo = true;
    timer = kLifetime;
}

void textCountPet::onUpdate() {
    if (!textGo) return;  // the "textCountPet" template itself never fades
    timer -= world().time().deltaTime;
    if (timer < 0) {
        world().destroy(object());
        return;
    }
    // The seconds left serve as alpha: the text keeps its colour for the first 0.3 s, then at 0.4
    // s left is drawn at 0.4.
    if (timer < 1)
        if (auto* text = gameObject().getInChildren<TextMesh>()) text->color = Color{1, 0.7f, 0, timer};
}

}  // namespace pp
