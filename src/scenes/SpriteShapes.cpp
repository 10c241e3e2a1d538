#include "scenes/SpriteShapes.h"

#include <unordered_map>

namespace pp::scenes {

using render::EffectLook;
using render::QuadKind;
using render::Rgba8;
using render::ShapeStyle;

namespace {

ShapeStyle box(float radius) {
    ShapeStyle s;
    s.kind = QuadKind::RoundBox;
    s.param0 = radius;
    return s;
}
ShapeStyle of(QuadKind k, float p0 = 0.3f, float p1 = 1) {
    ShapeStyle s;
    s.kind = k;
    s.param0 = p0;
    s.param1 = p1;
    return s;
}
ShapeStyle withIcon(ShapeStyle s, QuadKind icon, Rgba8 color, float scale = 0.62f) {
    s.hasOverlay = true;
    s.overlay = icon;
    s.overlayColor = color;
    s.overlayScale = scale;
    return s;
}
ShapeStyle withText(ShapeStyle s, const char* text) {
    s.overlayText = text;
    return s;
}

const Rgba8 kWhite{255, 255, 255, 255};
const Rgba8 kGold{255, 202, 40, 255};

}  // namespace

ShapeStyle spriteShape(const std::string& sprite) {
    static const std::unordered_map<std::string, ShapeStyle> table = [] {
        std::unordered_map<std::string, ShapeStyle> t;
        // panels, bars and buttons: rounded boxes
        t["button"] = box(0.38f);
        // the shield's see-through bubble, which its mesh renderers name: drawn as a shape, not a mesh
        t["bubble"] = of(QuadKind::Bubble);
        t["panel"] = box(0.12f);
        t["buy_panel"] = box(0.12f);
        t["ach_plate"] = box(0.2f);
        t["plate"] = box(0.2f);
        t["skin_plate"] = box(0.18f);
        t["skinGoldBg"] = box(0.5f);
        t["row"] = box(0.45f);
        t["menu_bg"] = box(0);
        t["tab_bar"] = box(0.45f);
        t["top_bar"] = box(0.5f);
        t["score_bg"] = box(0.5f);
        t["count_bg"] = box(0.55f);
        t["name_field"] = box(0.5f);
        t["plinth"] = box(0.5f);
        t["bar"] = box(0.5f);
        t["timer"] = box(0.5f);
        // round things
        t["ring"] = of(QuadKind::Ring, 0.28f, 1);
        t["circleGI"] = of(QuadKind::Ring, 0.3f, 1);
        t["informer"] = of(QuadKind::Circle);
        ShapeStyle coin = of(QuadKind::Coin);
        coin.tintsWhite = true;
        coin.tint = kGold;
        t["coin"] = coin;
        t["priceCoin"] = coin;
        t["coinIcon"] = coin;
        t["paw"] = of(QuadKind::Paw);
        t["petIcon"] = of(QuadKind::Paw);
        t["logo_paw"] = of(QuadKind::Paw);
        // a plate over what it locks, with a padlock on it
        t["lock"] = withIcon(box(0.38f), QuadKind::Lock, kWhite, 0.75f);
        // arrows
        t["arrow"] = of(QuadKind::Arrow);
        t["arrow_right"] = of(QuadKind::Arrow);
        ShapeStyle left = of(QuadKind::Arrow);
        left.flipX = true;
        t["arrow_left"] = left;
        // boosts, read without text: speed a bolt, shield a shield, crowd a paw
        t["boost_speed"] = of(QuadKind::Bolt);
        t["boost_shield"] = of(QuadKind::Shield);
        t["boost_crowd"] = of(QuadKind::Paw);
        // icon buttons: a rounded button with a symbol on it
        t["icon_sound"] = withIcon(box(0.38f), QuadKind::Speaker, kWhite);
        t["icon_info"] = withText(box(0.38f), "i");
        t["icon_cup"] = withIcon(box(0.38f), QuadKind::Star, kGold);
        t["icon_heart"] = withIcon(box(0.38f), QuadKind::Heart, Rgba8{229, 57, 53, 255});
        // upgrade rows, on a tile of the row's own colour: speed a bolt, pets at start a paw,
        // double pets "x2", the win bonus a star
        t["icon_speed"] = withIcon(box(0.3f), QuadKind::Bolt, kGold, 0.8f);
        t["icon_pets"] = withIcon(box(0.3f), QuadKind::Paw, kWhite, 0.72f);
        t["icon_double"] = withText(box(0.3f), "x2");
        t["icon_bonus"] = withIcon(box(0.3f), QuadKind::Star, kGold, 0.8f);
        t["star"] = of(QuadKind::Star);
        t["heart"] = of(QuadKind::Heart);
        t["frame"] = of(QuadKind::Frame, 0.3f, 0.08f);
        // the rewarded video's card: the screen, a play mark, a round close button inside its corner
        t["ad_card"] = box(0);
        t["ad_play"] = of(QuadKind::Arrow);
        ShapeStyle close = of(QuadKind::Circle);
        close.extent = 0.72f;
        t["ad_close"] = close;
        return t;
    }();
    auto it = table.find(sprite);
    if (it != table.end()) return it->second;
    return box(0.3f);  // any other name: a plain rounded box in the sprite's colour
}

EffectLook effectLook(const std::string& effect) {
    auto look = [](int count, float duration, float speed, float size, float gravity, float upward, QuadKind kind,
                   Rgba8 a, Rgba8 b, Rgba8 c) {
        EffectLook e;
        e.count = count;
        e.duration = duration;
        e.speed = speed;
        e.size = size;
        e.gravity = gravity;
        e.upward = upward;
        e.kind = kind;
        e.colors[0] = a;
        e.colors[1] = b;
        e.colors[2] = c;
        return e;
    };
    if (effect == "puff_grey")
        return look(10, 0.9f, 1.6f, 0.38f, 0.8f, 0.45f, QuadKind::Soft, {140, 140, 140, 220}, {170, 170, 170, 200},
                    {110, 110, 110, 200});
    if (effect == "puff_white")
        return look(10, 0.9f, 1.6f, 0.38f, 0.8f, 0.45f, QuadKind::Soft, {255, 255, 255, 230}, {240, 240, 240, 210},
                    {225, 230, 235, 200});
    if (effect == "sparkle")
        return look(12, 0.8f, 2.4f, 0.16f, -1.5f, 0.7f, QuadKind::Star, {255, 241, 118, 255}, kWhite,
                    {129, 212, 250, 255});
    if (effect == "burst")
        return look(18, 1.0f, 4.0f, 0.2f, -3, 0.55f, QuadKind::Star, {255, 167, 38, 255}, {255, 238, 88, 255}, kWhite);
    if (effect == "newPetEffect")
        return look(8, 0.6f, 1.5f, 0.16f, 0.5f, 0.85f, QuadKind::Heart, {244, 143, 177, 255}, {255, 205, 210, 255},
                    {240, 98, 146, 255});
    if (effect == "killEffect")
        return look(14, 0.7f, 3.2f, 0.18f, -4, 0.5f, QuadKind::Star, {229, 57, 53, 255}, {255, 152, 0, 255},
                    {255, 235, 59, 255});
    if (effect == "gold_sparkle")
        return look(16, 1.2f, 2.2f, 0.14f, -2, 0.6f, QuadKind::Star, kGold, {255, 236, 179, 255}, kWhite);
    if (effect == "confetti")
        return look(36, 2.0f, 4.5f, 0.12f, -5, 0.75f, QuadKind::RoundBox, {239, 83, 80, 255}, {66, 165, 245, 255},
                    {255, 238, 88, 255});
    return look(10, 0.8f, 2, 0.2f, -2, 0.6f, QuadKind::Soft, kWhite, {255, 249, 196, 255}, {200, 230, 201, 255});
}

render::Lighting lighting() {
    render::Lighting l;
    // fog only toward the far side of the field: what a player looks at keeps its colours
    l.fogStart = 38;
    l.fogEnd = 110;
    // a high sun from behind the player's left shoulder models the ground and the crowds' backs
    l.sun = glm::normalize(glm::vec3(-0.45f, 0.8f, -0.4f));
    return l;
}

}  // namespace pp::scenes
