#pragma once
// On the root of a laid-out interface (a menu page, a camera with the bars and panels riding on it):
// in a language read right to left, everything below the root is placed mirrored about the
// root's centre line, as right-to-left apps lay out their screens. Rows run right to left, side
// columns swap sides, a tab bar's order is reversed, and an arrow that means "back" or "on"
// points the reading way.
//
// Components keep writing positions as laid out left to right: a move made by someone else is
// taken as the new left-to-right place and mirrored from there. Only places are mirrored, never
// shapes: text keeps its own direction (the text engine shapes it), and a turned object or a
// mesh (3D content, such as a skin on its stand) moves as a whole and keeps its insides.
// Switching the language re-lays the interface at the next frame.
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>

#include "scene/World.h"

namespace pp::scenes {

class ReadingOrder : public ComponentOf<ReadingOrder> {
public:
    static constexpr const char* kName = "ReadingOrder";

    void onStart() override { place(); }
    void onLateUpdate() override { place(); }

    // Whether a language (two-letter code) is read right to left.
    static bool rightToLeft(const std::string& language);
    // The sprite drawn in place of `sprite` in a mirrored layout: arrows that point the reading
    // way turn round; every other sprite stays as it is.
    static const std::string& mirroredSprite(const std::string& sprite);
    // Moves `o` to `x` as laid out left to right, shown mirrored at once where its layout is. A
    // move written straight into the position is taken for one too, unless it lands on the
    // place shown now (a new place that mirrors the old one).
    static void placeLeftToRight(SceneObject& o, float x);

private:
    struct Placed {
        float leftToRightX = 0;  // where the layout (or the last mover) put it
        float shownX = 0;        // where this component left it
        bool spriteTurned = false;
        uint32_t pass = 0;  // the last pass that found it below the root
    };
    void place();
    void take(SceneObject& o, float x);
    // Places `o` and what lies below it; how many objects that was.
    size_t visit(SceneObject& o, bool mirror);

    bool mirrored_ = false;
    uint32_t pass_ = 0;
    std::unordered_map<ObjectRef, Placed> placed_;  // kept across frames: no allocation once laid out
};

}  // namespace pp::scenes
