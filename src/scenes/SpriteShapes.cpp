#include "scenes/SpriteShapes.h"

#include <string_view>
#include <unordered_map>

namespace pp::scenes {

using render::EffectLook;
using render::QuadKind;
using render::Rgba8;
using render::ShapeStyle;

namespace {

// The game's icons, drawn by the renderer's quad shader (see `render::CustomShape`).
const std::vector<render::CustomShape> kIcons = {
    {"paw", R"(
        d = length((q - vec2(0.0, -0.32)) * vec2(1.0, 1.15)) - 0.46;
        d = min(d, length(q - vec2(-0.62, 0.22)) - 0.2);
        d = min(d, length(q - vec2(-0.23, 0.62)) - 0.22);
        d = min(d, length(q - vec2(0.23, 0.62)) - 0.22);
        d = min(d, length(q - vec2(0.62, 0.22)) - 0.2);)"},
    // a disc with a rim
    {"coin", R"(
        float r = length(q);
        d = r - 1.0;
        if (abs(r - 0.72) < 0.07) shade = 0.78;
        shade *= 1.0 + 0.15 * q.y;)"},
    // lightning (speed)
    {"bolt", R"(
        d = min(sdTri(q, vec2(0.25, 1.0), vec2(-0.55, -0.1), vec2(0.05, -0.1)),
                sdTri(q, vec2(-0.05, 0.1), vec2(0.55, 0.1), vec2(-0.25, -1.0)));
        d = min(d, sdBox(q, vec2(0.3, 0.12), 0.0));)"},
    // protection
    {"shield", R"(
        float top = sdBox(q - vec2(0.0, 0.25), vec2(0.8, 0.65), 0.15);
        float bottom = sdTri(q, vec2(-0.8, 0.2), vec2(0.8, 0.2), vec2(0.0, -1.0));
        d = min(top, bottom);
        if (q.x > 0.0) shade = 0.85;)"},
    // a padlock
    {"lock", R"(
        float body = sdBox(q - vec2(0.0, -0.35), vec2(0.75, 0.6), 0.12);
        float shackle = abs(length(q - vec2(0.0, 0.3)) - 0.45) - 0.13;
        if (q.y < 0.3) shackle = max(shackle, abs(abs(q.x) - 0.45) - 0.13);
        d = min(body, shackle);)"},
    {"heart", R"(
        vec2 h = q * 0.55 + vec2(0.0, 0.5);
        h.x = abs(h.x);
        if (h.y + h.x > 1.0) {
            d = sqrt(dot(h - vec2(0.25, 0.75), h - vec2(0.25, 0.75))) - sqrt(2.0) / 4.0;
        } else {
            vec2 a = h - vec2(0.0, 1.0), b = h - 0.5 * max(h.x + h.y, 0.0);
            d = sqrt(min(dot(a, a), dot(b, b))) * sign(h.x - h.y);
        }
        d /= 0.55;)"},
    // a loudspeaker with sound waves
    {"speaker", R"(
        float body = sdBox(q - vec2(-0.55, 0.0), vec2(0.22, 0.28), 0.05);
        float cone = sdTri(q, vec2(-0.5, 0.28), vec2(0.05, 0.7), vec2(0.05, -0.7));
        cone = min(cone, sdTri(q, vec2(-0.5, 0.28), vec2(0.05, -0.7), vec2(-0.5, -0.28)));
        vec2 w = q - vec2(0.05, 0.0);
        float waves = min(abs(length(w) - 0.42), abs(length(w) - 0.75)) - 0.08;
        waves = max(waves, -(w.x - abs(w.y) * 0.9));
        d = min(min(body, cone), waves);)"},
    // the same loudspeaker switched off: no waves, struck through, with a gap along the stroke
    {"speaker_off", R"(
        float body = sdBox(q - vec2(-0.35, 0.0), vec2(0.22, 0.28), 0.05);
        float cone = sdTri(q, vec2(-0.3, 0.28), vec2(0.25, 0.7), vec2(0.25, -0.7));
        cone = min(cone, sdTri(q, vec2(-0.3, 0.28), vec2(0.25, -0.7), vec2(-0.3, -0.28)));
        float slash = sdSeg(q, vec2(-0.75, -0.75), vec2(0.75, 0.75));
        d = max(min(body, cone), -(slash - 0.2));
        d = min(d, slash - 0.09);)"},
    // a tick: a claimed tile's mark
    {"check", R"(
        d = min(sdSeg(q, vec2(-0.7, 0.0), vec2(-0.22, -0.5)), sdSeg(q, vec2(-0.22, -0.5), vec2(0.72, 0.55))) - 0.17;)"},
    // a reward tile: a raised plate, lit from the top left, with an inset face, so that a tint
    // (a claimed tile's green) colours shaded art instead of filling a flat block
    {"tile", R"(
        d = sdBox(p, vHalf, 0.2 * m) / m;
        shade = 1.0 + 0.16 * l.y - 0.06 * l.x;
        if (d > -0.1) shade *= l.y - l.x > 0.0 ? 1.12 : 0.72;
        else if (d > -0.15) shade *= 0.86;
        float sheen = q.x + q.y * 0.6;
        if (sheen > 0.2 && sheen < 0.45 && d < -0.15) shade *= 1.06;)"},
};

QuadKind icon(std::string_view name) {
    for (size_t i = 0; i < kIcons.size(); ++i)
        if (kIcons[i].name == name) return render::customKind(i);
    return QuadKind::Circle;  // a name missing from the list above
}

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
        t["ach_plate"] = of(icon("tile"));
        t["day_tile"] = of(icon("tile"));
        // a claimed tile's tick, white on a dark disc so that it reads on any tint
        t["claimed"] = withIcon(of(QuadKind::Circle), icon("check"), kWhite, 0.7f);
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
        t["alert"] = withText(of(QuadKind::Circle), "!");  // over a farmer that chases
        t["icon_pause"] = withText(box(0.38f), "II");
        ShapeStyle coin = of(icon("coin"));
        coin.tintsWhite = true;
        coin.tint = kGold;
        t["coin"] = coin;
        t["priceCoin"] = coin;
        t["coinIcon"] = coin;
        t["paw"] = of(icon("paw"));
        t["petIcon"] = of(icon("paw"));
        t["logo_paw"] = of(icon("paw"));
        // a plate over what it locks, with a padlock on it
        t["lock"] = withIcon(box(0.38f), icon("lock"), kWhite, 0.75f);
        // arrows
        t["arrow"] = of(QuadKind::Arrow);
        t["arrow_right"] = of(QuadKind::Arrow);
        ShapeStyle left = of(QuadKind::Arrow);
        left.flipX = true;
        t["arrow_left"] = left;
        // boosts, read without text: speed a bolt, shield a shield, crowd a paw
        t["boost_speed"] = of(icon("bolt"));
        t["boost_shield"] = of(icon("shield"));
        t["boost_crowd"] = of(icon("paw"));
        // icon buttons: a rounded button with a symbol on it
        t["icon_sound"] = withIcon(box(0.38f), icon("speaker"), kWhite);
        t["icon_sound_off"] = withIcon(box(0.38f), icon("speaker_off"), kWhite);
        t["icon_info"] = withText(box(0.38f), "i");
        t["icon_cup"] = withIcon(box(0.38f), QuadKind::Star, kGold);
        t["icon_heart"] = withIcon(box(0.38f), icon("heart"), Rgba8{229, 57, 53, 255});
        // upgrade rows, on a tile of the row's own colour: speed a bolt, pets at start a paw,
        // double pets "x2", the win bonus a star
        t["icon_speed"] = withIcon(box(0.3f), icon("bolt"), kGold, 0.8f);
        t["icon_pets"] = withIcon(box(0.3f), icon("paw"), kWhite, 0.72f);
        t["icon_double"] = withText(box(0.3f), "x2");
        t["icon_bonus"] = withIcon(box(0.3f), QuadKind::Star, kGold, 0.8f);
        t["star"] = of(QuadKind::Star);
        t["heart"] = of(icon("heart"));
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
        return look(8, 0.6f, 1.5f, 0.16f, 0.5f, 0.85f, icon("heart"), {244, 143, 177, 255}, {255, 205, 210, 255},
                    {240, 98, 146, 255});
    if (effect == "killEffect")
        return look(14, 0.7f, 3.2f, 0.18f, -4, 0.5f, QuadKind::Star, {229, 57, 53, 255}, {255, 152, 0, 255},
                    {255, 235, 59, 255});
    if (effect == "crumbs")  // a bite of a carrot, a cabbage or an apple
        return look(10, 0.55f, 2.6f, 0.2f, -6, 0.8f, QuadKind::RoundBox, {255, 152, 0, 255}, {124, 179, 66, 255},
                    {229, 57, 53, 255});
    if (effect == "gold_sparkle")
        return look(16, 1.2f, 2.2f, 0.14f, -2, 0.6f, QuadKind::Star, kGold, {255, 236, 179, 255}, kWhite);
    // on what the player just bought: a wide ring of gold stars
    if (effect == "buy_burst")
        return look(28, 0.9f, 6.0f, 0.2f, -7, 0.4f, QuadKind::Star, kGold, kWhite, {255, 167, 38, 255});
    if (effect == "confetti")
        return look(36, 2.0f, 4.5f, 0.12f, -5, 0.75f, QuadKind::RoundBox, {239, 83, 80, 255}, {66, 165, 245, 255},
                    {255, 238, 88, 255});
    return look(10, 0.8f, 2, 0.2f, -2, 0.6f, QuadKind::Soft, kWhite, {255, 249, 196, 255}, {200, 230, 201, 255});
}

const std::vector<render::CustomShape>& customShapes() { return kIcons; }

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
