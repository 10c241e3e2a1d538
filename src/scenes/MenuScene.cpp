// The menu scene "menu": six pages side by side along x (home 0, upgrades 200, skins 300, weekly
// gifts 400, achievements 500, info 600) seen by a portrait camera at (x, 3.86, -10). The tab bar
// and the gold and best-crowd bar ride along with the camera, so they show on every page.
//
// Visible page plane (z = 0): about 6.5 wide and 11.5 tall, y from -1.9 to 9.6. The bars take
// its top and bottom edge; page content stays within y 0..8.5. Pop-up panels sit in front of
// everything, with a backdrop collider that keeps presses from reaching what lies behind.
//
// Index of this file (search for "[SECTION]"):
//   effect templates
//   camera bars
//   pages
#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "match/CoinsEffect.h"
#include "menu/AchiveItem.h"
#include "menu/DailyRewardDestroy.h"
#include "menu/InstallOffer.h"
#include "menu/MainMenu.h"
#include "menu/UpgradePrice.h"
#include "menu/WeekReward.h"
#include "menu/translateLanguages.h"
#include "platform/Device.h"
#include "profile/ProfileKeys.h"
#include "profile/ProfileStore.h"
#include "scene/AudioSource.h"
#include "scene/BoxCollider.h"
#include "scene/Camera.h"
#include "scene/InputField.h"
#include "scene/Parked.h"
#include "scene/ParticleEffect.h"
#include "scene/SpriteRenderer.h"
#include "scene/TextMesh.h"
#include "scenes/EdgeAnchor.h"
#include "scenes/LabelFit.h"
#include "scenes/MenuLens.h"
#include "scenes/Prefabs.h"
#include "scenes/ReadingOrder.h"
#include "scenes/Scenes.h"
#include "scenes/SkinCatalogue.h"
#include "scenes/Translations.h"
#include "services/CoinCounter.h"
#include "services/RateUs.h"

namespace pp::scenes {

namespace {

constexpr vec3 kHidden = kParkedUp;  // where panels and informers wait out of view
constexpr Color kTabDim{1, 1, 1, 0.12f};
constexpr Color kInk{0.1f, 0.1f, 0.1f, 1};
constexpr float kBarDepth = 9;  // camera-space depth of the tab bar and the top bar
constexpr float kPageBackgroundWidth = 46;
constexpr int kGoldBurstCoins = 6;

ObjectBuilder sprite(ObjectBuilder o, const std::string& name, vec2 size, Color color = {1, 1, 1, 1}) {
    o.add<SpriteRenderer>([&](SpriteRenderer& s) {
        s.sprite = name;
        s.color = color;
        s.boundsSize = vec3(size, 0.01f);
    });
    return o;
}

// A 3D text label child, optionally translated; given a box (width, height), it shrinks to fit.
ObjectBuilder text(ObjectBuilder parent, const std::string& name, vec3 at, const std::string& t, float size,
                   Color color = {1, 1, 1, 1}, vec2 box = vec2(0)) {
    ObjectBuilder l = parent.child(name);
    l.layer(World::kLayerUI).at(at);
    label(l, t, size, color);
    if (box.x > 0) fitLabel(l, box.x, box.y);
    return l;
}
ObjectBuilder text(ObjectBuilder parent, const std::string& name, vec3 at, const Phrase& p, float size,
                   Color color = {1, 1, 1, 1}, vec2 box = vec2(0)) {
    ObjectBuilder l = text(parent, name, at, p.en, size, color);
    translated(l, p);
    if (box.x > 0) fitLabel(l, box.x, box.y);
    return l;
}

// A button whose caption is translated.
ObjectBuilder textButton(ObjectBuilder parent, const std::string& name, vec3 at, vec2 size, const Phrase& p,
                         const std::string& tag = "Button", bool activatesLater = true) {
    ObjectBuilder b = button(parent, name, at, size, p.en, tag, activatesLater);
    if (ObjectRef l = b.obj().findChild("label"); l.exists()) {
        ObjectBuilder lb(b.obj().world(), l);
        translated(lb, p);
        fitCaption(lb, size);
    }
    return b;
}

// A second caption of a button, drawn instead of its own when the menu says so ("#" in it
// stands for a number up to `digits` long, which it is sized to hold).
void altCaption(ObjectBuilder b, const std::string& name, vec2 size, const Phrase& p, int digits = 0) {
    ObjectBuilder l = b.child(name);
    l.layer(World::kLayerUI).at({0, 0, -0.01f});
    label(l, p.en, kCaptionSize * size.y, kInk);
    translated(l, p);
    auto* t = l.obj().get<TextMesh>();
    std::string widest = l.obj().get<translateLanguages>()->textFor(device::language());
    if (widest.empty()) widest = p.en;
    if (size_t at = widest.find('#'); at != std::string::npos) widest.replace(at, 1, std::string(size_t(digits), '0'));
    t->characterSize = captionSizeFor(b, translateLanguages::withLineBreaks(widest), size);
    t->enabled = false;
}

// A small icon button without a caption.
ObjectBuilder iconButton(ObjectBuilder parent, const std::string& name, vec3 at, vec2 size, const std::string& icon) {
    ObjectBuilder b = button(parent, name, at, size, "");
    b.obj().get<SpriteRenderer>()->sprite = icon;
    return b;
}

// An informer: a red dot that shows at its holder's place (local 0) and hides at local 999 up.
void informer(ObjectBuilder parent, const std::string& holder, const std::string& name, vec3 at) {
    ObjectBuilder h = parent.child(holder);
    h.layer(World::kLayerUI).at(at);
    ObjectBuilder i = h.child(name);
    i.layer(World::kLayerUI).at(kHidden);
    sprite(i, "informer", {0.3f, 0.3f}, rgb(0xe53935));
}

// The tick of a claimed tile: shown at its holder's place (local 0), waiting at local 999 up.
void claimedMark(ObjectBuilder tile, vec3 at) {
    ObjectBuilder h = tile.child("claimedMark");
    h.layer(World::kLayerUI).at(at);
    ObjectBuilder tick = h.child("claimed");
    tick.layer(World::kLayerUI).at(kHidden);
    sprite(tick, "claimed", {0.55f, 0.55f}, rgb(0x1b5e20));
}

// A full-screen backdrop for a pop-up: it catches presses meant for what lies behind it.
void backdrop(ObjectBuilder panel, vec3 at, Color color, vec2 size = {5.2f, 6}) {
    ObjectBuilder d = panel.child("backdrop");
    d.layer(World::kLayerUI).at(at);
    // as wide as the pages' background: on a wide screen too, no press reaches the side columns
    d.add<BoxCollider>([](BoxCollider& c) { c.size = vec3(kPageBackgroundWidth, 12, 0.02f); });
    sprite(d, "panel", size, color);
}

// On a wide screen a side column of the home page, or a corner of the top bar, keeps to its edge
// of the screen (-1 left, +1 right).
ObjectBuilder toSide(ObjectBuilder o, int side) {
    o.add<EdgeAnchor>([side](EdgeAnchor& a) {
        a.edge = 0;
        a.side = side;
    });
    return o;
}

// On a screen turned on its side a page is laid out across, in a band of about 13.4 x 5.2 around
// y 4.05 (between the bars): the part moves by `by` from its upright place.
ObjectBuilder across(ObjectBuilder o, vec2 by) {
    if (auto* a = o.obj().get<EdgeAnchor>()) {
        a->across = by;
        return o;
    }
    o.add<EdgeAnchor>([by](EdgeAnchor& a) {
        a.edge = 0;
        a.across = by;
    });
    return o;
}
constexpr float kTitleAcross = 6.25f;  // a page's title, under the top bar

ObjectBuilder page(SceneBuilder& b, const std::string& name, float x, const Phrase* title, Color tint) {
    ObjectBuilder p = b.object(name).at({x, 0, 0});
    p.add<ReadingOrder>();  // mirrored about the page's middle in a language read right to left
    ObjectBuilder bg = p.child("background");
    bg.at({0, 3.86f, 1});
    // past every edge, on the tallest phone too (its side edges would show as a frame), and as
    // wide as a 32:9 landscape window sees; pages lie 100 or more apart, so no two overlap
    sprite(bg, "menu_bg", {kPageBackgroundWidth, 17}, tint);
    // between the top bar and the page's content (y 7.55 to 8.65)
    if (title)
        across(text(p, "title", {0, 8.1f, -0.01f}, *title, 0.35f, {1, 1, 1, 1}, {6.0f, 1.0f}),
               {0, kTitleAcross - 8.1f});
    return p;
}

// ---------------------------------------------------------------- [SECTION] effect templates

ObjectRef goldBurst(SceneBuilder& b, ObjectRef templates) {
    ObjectBuilder burst = b.object("goldBurst", templates);
    burst.add<ParticleEffect>([](ParticleEffect& p) {
        p.effect = "gold_sparkle";
        p.lifetime = 2.2f;  // takes the spent coins with it
    });
    for (int i = 0; i < kGoldBurstCoins; ++i) {
        ObjectBuilder coin = burst.child("coin");
        coin.layer(World::kLayerUI).at({0.25f * float(i % 3 - 1), 0.25f * float(i / 3), 0});
        sprite(coin, "coin", {0.3f, 0.3f});
        coin.add<CoinsEffect>([](CoinsEffect& c) { c.targetName = "t_coins"; });
    }
    return burst.ref();
}

// On what was just bought: stars and a fanfare.
ObjectRef buyBurst(SceneBuilder& b, ObjectRef templates) {
    ObjectBuilder burst = b.object("buyBurst", templates);
    burst.layer(World::kLayerUI);
    burst.add<ParticleEffect>([](ParticleEffect& p) {
        p.effect = "buy_burst";
        p.lifetime = 1.4f;
    });
    burst.add<AudioSource>([](AudioSource& a) {
        a.clip = "win";
        a.playOnCreate = true;
    });
    return burst.ref();
}

ObjectRef skinBurst(SceneBuilder& b, ObjectRef templates) {
    ObjectBuilder burst = b.object("skinBurst", templates);
    burst.add<ParticleEffect>([](ParticleEffect& p) {
        p.effect = "confetti";
        p.lifetime = 2.0f;
    });
    return burst.ref();
}

// ---------------------------------------------------------------- [SECTION] camera bars

void bars(ObjectBuilder cam) {
    // tab bar at the bottom: upgrades, home, skins; home lit at start
    ObjectBuilder down = cam.child("downPanel");
    down.layer(World::kLayerUI).at({0, -4.55f, kBarDepth});
    down.add<EdgeAnchor>([](EdgeAnchor& a) { a.edge = -1; });
    // a mid tone: dark captions read on the dimmed tabs (nearly clear) and on the lit one (white)
    sprite(down.child("bar").layer(World::kLayerUI).at({0, 0, 0.05f}), "tab_bar", {6, 1.1f}, rgb(0xbcaaa4, 0.95f));
    textButton(down, "b_upgrademode", {-1.95f, 0, 0}, {1.8f, 0.9f}, phrase::upgrades())
        .obj()
        .get<SpriteRenderer>()
        ->color = kTabDim;
    textButton(down, "b_playmode", {0, 0, 0}, {1.8f, 0.9f}, phrase::home()).obj().get<SpriteRenderer>()->color =
        Color{1, 1, 1, 1};
    textButton(down, "b_skinmode", {1.95f, 0, 0}, {1.8f, 0.9f}, phrase::skins()).obj().get<SpriteRenderer>()->color =
        kTabDim;
    // the three tabs read alike: one caption size, the smallest any of them needs
    std::vector<TextMesh*> tabCaptions;
    for (const char* tab : {"b_upgrademode", "b_playmode", "b_skinmode"})
        if (ObjectRef l = down.obj().findChild(tab)->findChild("label"); l.exists())
            if (auto* t = l->get<TextMesh>()) tabCaptions.push_back(t);
    float tabSize = 1e9f;
    for (auto* t : tabCaptions) tabSize = std::min(tabSize, t->characterSize);
    for (auto* t : tabCaptions) t->characterSize = tabSize;
    informer(down, "upgradeMark", "i_upgrade", {-1.2f, 0.35f, -0.03f});
    informer(down, "skinMark", "i_skinmode", {2.7f, 0.35f, -0.03f});

    // top bar: best crowd on the left, gold on the right
    ObjectBuilder top = cam.child("topPanel");
    top.layer(World::kLayerUI).at({0, 4.75f, kBarDepth});
    top.add<EdgeAnchor>([](EdgeAnchor& a) { a.edge = 1; });
    ObjectBuilder bar = top.child("bar");
    sprite(bar.layer(World::kLayerUI).at({0, 0, 0.05f}), "top_bar", {6, 0.8f}, rgb(0x3e2723, 0.6f));
    bar.add<EdgeAnchor>([](EdgeAnchor& a) {
        a.edge = 0;
        a.stretch = 6;  // edge to edge on a wide screen too
    });
    // each number beside its icon, with room for the longest it gets (a 7-digit gold count);
    // the paw's number is the best crowd, and says so under the paw. On a wide screen the best
    // crowd keeps to the left corner and the gold to the right one.
    toSide(sprite(top.child("petIcon").layer(World::kLayerUI).at({-2.4f, 0.1f, 0}), "paw", {0.38f, 0.38f}), -1);
    toSide(text(top, "bestCaption", {-2.4f, -0.25f, -0.01f}, phrase::best(), 0.09f, rgb(0xffffff), {0.62f, 0.17f}), -1);
    toSide(text(top, "t_score", {-1.3f, 0, -0.01f}, "0", 0.25f, rgb(0xffffff)), -1);
    toSide(sprite(top.child("coinIcon").layer(World::kLayerUI).at({0.3f, 0, 0}), "coin", {0.45f, 0.45f}), 1);
    ObjectBuilder coins = toSide(text(top, "t_coins", {1.75f, 0, -0.01f}, "0", 0.25f, rgb(0xffd54f)), 1);
    coins.add<CoinCounter>();  // counts up as a gold burst's coins land
    coins.add<AudioSource>([](AudioSource& a) { a.clip = "coin"; });
    // what a reward gives, under the counter as its coins land ("+7000")
    toSide(text(top, "t_goldGain", {1.75f, -0.62f, -0.01f}, "", 0.2f, rgb(0xffd54f)), 1)
        .obj()
        .get<TextMesh>()
        ->enabled = false;
}

// Where the home page's side columns move on a screen turned on its side.
constexpr float kColumnsAcross = -1.0f;

// An icon button with its one-word caption under it.
ObjectBuilder captionedIcon(ObjectBuilder parent, const std::string& name, vec3 at, const std::string& icon,
                            const Phrase& caption) {
    ObjectBuilder b = iconButton(parent, name, at, {1.0f, 0.8f}, icon);
    across(
        toSide(text(parent, name + "Caption", at + vec3(0, -0.56f, -0.01f), caption, 0.13f, kInk, {1.3f, 0.28f}), -1),
        {0, kColumnsAcross});
    return across(toSide(b, -1), {0, kColumnsAcross});
}

// ---------------------------------------------------------------- [SECTION] pages

void homePage(SceneBuilder& b) {
    ObjectBuilder home = page(b, "homePage", 0, nullptr, rgb(0x9ccc65));

    ObjectBuilder name = home.child("InputField");
    name.layer(World::kLayerUI).at({0, 7.95f, 0});
    across(name, {0, -1.65f});
    constexpr int kNameLimit = keys::NicknameChars;
    name.add<InputField>([](InputField& f) { f.characterLimit = kNameLimit; });
    sprite(name, "name_field", {3.2f, 0.6f}, rgb(0xffffff, 0.85f));
    // shown while the field is full
    ObjectBuilder limit = text(home, "t_nameLimit", {0, 7.45f, -0.01f}, phrase::nameLimit(), 0.13f, rgb(0xb71c1c));
    across(limit, {2.9f, -1.15f});  // beside the field
    if (auto* t = limit.obj().get<TextMesh>()) {
        std::string shown = inLanguage(phrase::nameLimit(), device::language());
        if (size_t at = shown.find('#'); at != std::string::npos) shown.replace(at, 1, std::to_string(kNameLimit));
        t->text = shown;
        limit.obj().get<translateLanguages>()->setTextFor(device::language(), shown);
        t->enabled = false;
    }

    // left column: sound, info, achievements (with its informer), each with its word under it
    captionedIcon(home, "b_sound", {-2.45f, 6.95f, 0}, "icon_sound", phrase::sound())
        .obj()
        .get<SpriteRenderer>()
        ->color = Color{1, 1, 1, 1};
    captionedIcon(home, "b_info", {-2.45f, 5.75f, 0}, "icon_info", phrase::info());
    captionedIcon(home, "b_achiv", {-2.45f, 4.55f, 0}, "icon_cup", phrase::awards());
    informer(home, "achMark", "i_ach", {-2.0f, 4.9f, -0.03f});
    across(toSide(ObjectBuilder(b.world(), home.obj().findChild("achMark")), -1), {0, kColumnsAcross});

    // right column, as far in from the right edge as the left column is from the left one: the
    // daily gift on top, then the gold video and the social offer. Each keeps its place on every
    // visit: the first visit, which moves the gift up by 0.72 (and shows neither of the others),
    // builds it that much lower, so no button moves when another appears.
    constexpr float kGiftY = 7.0f, kFirstVisitLift = 0.72f;
    const bool firstVisit = profile().getInt(keys::firstStart) == 0;
    across(toSide(textButton(home, "b_daily", {2.15f, firstVisit ? kGiftY - kFirstVisitLift : kGiftY, 0}, {1.6f, 0.66f},
                             phrase::dailyGift()),
                  1),
           {0, kColumnsAcross})
        .add<DailyRewardDestroy>();
    across(toSide(textButton(home, "b_video", {2.15f, 6.28f, 0}, {1.6f, 0.66f}, phrase::freeGold()), 1),
           {0, kColumnsAcross});
    across(toSide(textButton(home, "b_instagram", {2.15f, 5.35f, 0}, {1.6f, 0.9f}, phrase::followForGold()), 1),
           {0, kColumnsAcross});

    // the worn skin on its stand, the skin shortcut and the play button
    // across: the hero in the middle, the play button under it and the skin shortcut beside that
    ObjectBuilder stand = home.child("startSkin");
    stand.at({0, 4.2f, 0.3f}).rot({0, 160, 0});
    across(stand, {0, -0.45f});
    ObjectBuilder plinth = home.child("plinth");
    plinth.at({0, 4.2f, 0.3f}).scale(1.15f);
    across(plinth, {0, -0.45f});
    prop(plinth, "skin_stand");
    across(textButton(home, "b_skinchose", {0, 2.75f, 0}, {2.2f, 0.7f}, phrase::skins()), {-3.3f, -0.7f});
    across(textButton(home, "b_play", {0, 1.4f, 0}, {3.0f, 1.1f}, phrase::play()), {0, 0.65f});

    // the crowd-bonus offer, in front of everything while shown
    ObjectBuilder offer = home.child("rewardCrowdUp");
    offer.layer(World::kLayerUI).at(kHidden);
    backdrop(offer, {0, 3.86f, -2}, rgb(0x263238, 0.93f));
    text(offer, "question", {0, 5.5f, -2.05f}, phrase::crowdOffer(), 0.3f, {1, 1, 1, 1}, {4.6f, 1.7f});
    textButton(offer, "b_crowd", {0, 4.1f, -2.1f}, {2.8f, 0.9f}, phrase::watchVideo());
    textButton(offer, "b_nocrowd", {0, 2.9f, -2.1f}, {2.2f, 0.7f}, phrase::noThanks());

    // the rate prompt: shown at local 0, waits at local x 700
    ObjectBuilder rate = home.child("8.RateGame");
    rate.layer(World::kLayerUI).at({700, 0, 0});
    rate.add<RateUs>(
        [](RateUs& r) { r.storeUrl = "https://play.google.com/store/apps/details?id=com.pawparade.game"; });
    backdrop(rate, {0, 3.86f, -2.2f}, rgb(0x263238, 0.93f));
    text(rate, "question", {0, 5.5f, -2.25f}, phrase::rateQuestion(), 0.3f, {1, 1, 1, 1}, {4.6f, 1.7f});
    textButton(rate, "b_rate", {0, 4.0f, -2.3f}, {2.6f, 0.9f}, phrase::rate());
    textButton(rate, "b_norate", {0, 2.9f, -2.3f}, {2.2f, 0.7f}, phrase::later());
}

void upgradePage(SceneBuilder& b) {
    ObjectBuilder up = page(b, "upgradePage", 200, &phrase::upgrades(), rgb(0x4fc3f7));
    struct Row {
        const char* button;
        const char* level;
        const Phrase& caption;
        const char* icon;
        int tile;  // the icon's colour: each row tells itself apart at a glance
    };
    const Row rows[] = {{"b_speed", "t_lvl1", phrase::speed(), "icon_speed", 0x1565c0},
                        {"b_pets", "t_lvl2", phrase::startPets(), "icon_pets", 0x43a047},
                        {"b_chance2pets", "t_lvl3", phrase::doublePets(), "icon_double", 0x8e24aa},
                        {"b_bonusPets", "t_lvl4", phrase::winBonus(), "icon_bonus", 0xe53935}};
    for (int k = 0; k < 4; ++k) {
        float y = 6.9f - 1.6f * float(k);
        ObjectBuilder row = up.child(std::string("upgradeRow") + std::to_string(k + 1));
        row.at({0, y, 0});
        // across: two rows side by side, two deep
        across(row, {k % 2 == 0 ? -3.25f : 3.25f, (k < 2 ? 4.9f : 3.2f) - y});
        sprite(row.child("plate").at({0, 0, 0.1f}), "row", {6.2f, 1.45f}, rgb(0xffffff, 0.35f));
        sprite(row.child("icon").at({-2.55f, 0, 0}), rows[k].icon, {0.8f, 0.8f}, rgb(rows[k].tile));
        // between the icon and the button: the caption (up to two lines) over the level
        text(row, "caption", {-1.2f, 0.22f, -0.01f}, rows[k].caption, 0.15f, kInk, {1.8f, 0.75f});
        text(row, rows[k].level, {-1.2f, -0.42f, -0.01f}, "1", 0.22f, kInk, {1.8f, 0.5f});
        ObjectBuilder buy = button(row, rows[k].button, {1.75f, 0, 0}, {2.3f, 1.2f}, "");
        text(buy, "caption", {0, 0.25f, -0.01f}, phrase::upgrade(), 0.2f, kInk, {1.9f, 0.45f});
        // short of gold, instead of "Upgrade": how much more it takes
        ObjectBuilder need = text(buy, "needLabel", {0, 0.25f, -0.01f}, phrase::needMore(), 0.2f, kInk);
        if (auto* t = need.obj().get<TextMesh>()) {
            std::string widest = inLanguage(phrase::needMore(), device::language());
            if (size_t at = widest.find('#'); at != std::string::npos) widest.replace(at, 1, "000000");
            t->characterSize = fittedSize(widest, 0.2f, 1.9f, 0.45f);
            t->enabled = false;
        }
        ObjectBuilder cost = text(buy, "T_COST", {0, -0.25f, -0.01f}, "1200", 0.25f, kInk, {1.9f, 0.5f});
        cost.add<UpgradePrice>([&](UpgradePrice& p) { p.prefsName = "skill" + std::to_string(k + 1); });
    }
}

void skinPage(SceneBuilder& b) {
    ObjectBuilder sk = page(b, "skinPage", 300, nullptr, rgb(0xce93d8));
    across(text(sk, "t_numSkin", {0, 8.0f, -0.01f}, "1 / 45", 0.35f), {0, kTitleAcross - 8.0f});
    // across: the skin lower in the middle, the select button and the buy panel beside it
    constexpr vec2 kSkinAcross{0, -0.65f}, kBuyAcross{4.6f, 1.4f};

    // the plate behind the skin on show
    ObjectBuilder bgSlot = sk.child("skinGoldBgSlot");
    bgSlot.at({0, 4.9f, 0.6f});
    across(bgSlot, kSkinAcross);
    sprite(bgSlot.child("skinGoldBg").at(kHidden), "skin_plate", {3.6f, 3.6f}, rgb(0xffe082));

    ObjectBuilder place = sk.child("skinPlace");
    // shown as large as on the home page: the stand's scale times the clone's 0.66
    place.at({0, 4.3f, 0.3f}).rot({0, 160, 0}).scale(2.0f);
    across(place, kSkinAcross);
    ObjectBuilder podium = sk.child("podium");
    podium.at({0, 4.3f, 0.3f}).scale(1.15f);
    across(podium, kSkinAcross);
    prop(podium, "skin_stand");
    // "New!" on a skin gained in this run until it is selected: shown at its holder's place
    ObjectBuilder newMark = sk.child("newMark");
    newMark.layer(World::kLayerUI).at({1.25f, 6.45f, -0.05f});
    across(newMark, kSkinAcross);
    ObjectBuilder badge = newMark.child("newBadge");
    badge.layer(World::kLayerUI).at(kHidden);
    sprite(badge, "badge", {1.4f, 0.55f}, rgb(0xe53935));
    text(badge, "caption", {0, 0, -0.01f}, phrase::newBadge(), 0.22f, {1, 1, 1, 1}, {1.25f, 0.45f});
    across(iconButton(sk, "b_left", {-2.45f, 4.9f, 0}, {1.0f, 1.3f}, "arrow_left"), kSkinAcross + vec2(0.1f, 0));
    across(iconButton(sk, "b_right", {2.45f, 4.9f, 0}, {1.0f, 1.3f}, "arrow_right"), kSkinAcross - vec2(0.1f, 0));
    altCaption(across(textButton(sk, "b_select", {0, 1.6f, 0}, {2.6f, 0.9f}, phrase::select()), kBuyAcross),
               "selectedLabel", {2.6f, 0.9f}, phrase::selected());

    // the buy panel stands in front of "b_select" while a skin not owned is on show
    ObjectBuilder buySlot = sk.child("buyPlaneSlot");
    buySlot.layer(World::kLayerUI).at({0, 1.9f, -0.3f});
    across(buySlot, kBuyAcross);
    ObjectBuilder plane = buySlot.child("buyPlane");
    plane.layer(World::kLayerUI).at(kHidden);
    plane.add<BoxCollider>([](BoxCollider& c) { c.size = vec3(3.4f, 2.0f, 0.02f); });
    sprite(plane, "buy_panel", {3.4f, 2.0f}, rgb(0x6a1b9a, 0.9f));
    ObjectBuilder hint = plane.child("battonBuyHere");
    hint.layer(World::kLayerUI);
    // top to bottom: the call, the price, the button
    text(hint, "hint", {0, 0.64f, -0.05f}, phrase::buyHere(), 0.22f, rgb(0xffeb3b), {3.0f, 0.42f});
    sprite(plane.child("priceCoin").layer(World::kLayerUI).at({-0.7f, 0.14f, -0.05f}), "coin", {0.35f, 0.35f});
    text(plane, "t_costPet", {0.3f, 0.14f, -0.05f}, "0", 0.22f, rgb(0xffd54f), {1.6f, 0.45f});
    // its tag follows the gold: the skin page sets it when it shows a price
    altCaption(textButton(plane, "b_buy", {0, -0.55f, -0.05f}, {2.6f, 0.7f}, phrase::buy(), "Untagged", false),
               "needLabel", {2.6f, 0.7f}, phrase::needMore(), 6);
}

void weeklyPage(SceneBuilder& b) {
    ObjectBuilder wk = page(b, "weeklyPage", 400, &phrase::weeklyGifts(), rgb(0xffb74d));
    // the gift of each step, as the ladder pays it
    const char* gifts[] = {"", "2000", "", "5000", "7000", "", "70000"};
    // the steps, moved aside while a gift's reveal takes their place
    ObjectBuilder ladder = wk.child("ladder");
    ladder.layer(World::kLayerUI);
    for (int n = 1; n <= 7; ++n) {
        bool last = n == 7;
        vec3 at =
            last ? vec3(0, 2.3f, 0) : vec3(-2.0f + 2.0f * float((n - 1) % 3), 6.5f - 2.1f * float((n - 1) / 3), 0);
        vec2 size = last ? vec2(3.8f, 1.6f) : vec2(1.8f, 1.8f);
        // the ladder switches its own steps on and off: no late activation
        ObjectBuilder day = button(ladder, "b_day" + std::to_string(n), at, size, "", "Button", false);
        // across: the six days in a row, the seventh under them
        across(day, last ? vec2(0, 2.55f - at.y) : vec2(-5.0f + 2.0f * float(n - 1) - at.x, 4.75f - at.y));
        day.obj().get<SpriteRenderer>()->sprite = "day_tile";
        day.add<WeekReward>();
        vec2 line(size.x * 0.84f, 0.45f);
        float top = size.y * 0.5f - 0.4f;
        text(day, "day", {0, top, -0.01f}, phrase::day(n), 0.2f, kInk, line);
        if (gifts[n - 1][0] != '\0')
            text(day, "gift", {0, top - 0.6f, -0.01f}, std::string("+") + gifts[n - 1], 0.25f, kInk, line);
        else
            text(day, "gift", {0, top - 0.6f, -0.01f}, phrase::skinGift(), 0.22f, kInk, line);
        // today's step says what a press does; the ladder turns it on
        text(day, "take", {0, top - 1.15f, -0.01f}, phrase::take(), 0.2f, {1, 1, 1, 1}, line)
            .obj()
            .get<TextMesh>()
            ->enabled = false;
        // a taken step's tick stands where today's step says "Take"
        claimedMark(day, {0, top - 1.15f, -0.02f});
    }

    // what a step gave, shown a moment before the home page: the skin on a stand, or the gold
    // (its coins fly to the counter meanwhile)
    ObjectBuilder reveal = wk.child("giftReveal");
    reveal.at(kHidden);
    // across: the titles under the top bar, the rest a little lower
    constexpr vec2 kTitleBy{0, 6.35f - 6.95f}, kRevealBy{0, -0.3f};
    across(sprite(reveal.child("revealCard").at({0, 4.3f, 0.6f}), "skin_plate", {4.2f, 4.2f}, rgb(0xffe082)),
           kRevealBy);
    across(text(reveal, "skinTitle", {0, 6.95f, -0.01f}, phrase::newSkin(), 0.35f, {1, 1, 1, 1}, {5.6f, 0.8f}),
           kTitleBy);
    across(text(reveal, "goldTitle", {0, 6.95f, -0.01f}, phrase::yourGift(), 0.35f, {1, 1, 1, 1}, {5.6f, 0.8f}),
           kTitleBy)
        .obj()
        .get<TextMesh>()
        ->enabled = false;
    ObjectBuilder stand = reveal.child("revealStand");
    stand.at({0, 3.7f, 0.3f}).scale(1.15f);
    across(stand, kRevealBy);
    prop(stand, "skin_stand");
    across(reveal.child("revealPlace").at({0, 3.7f, 0.3f}).rot({0, 160, 0}).scale(2.0f), kRevealBy);
    ObjectBuilder gold = reveal.child("revealGold");
    gold.layer(World::kLayerUI).at({0, 0, 0});
    across(gold, kRevealBy);
    sprite(gold.child("coin").layer(World::kLayerUI).at({0, 5.2f, 0.2f}), "coin", {1.6f, 1.6f});
    text(gold, "revealAmount", {0, 3.6f, -0.01f}, "+0", 0.45f, rgb(0xef6c00), {4.0f, 1.0f});
}

void achievementPage(SceneBuilder& b) {
    ObjectBuilder ach = page(b, "achievementPage", 500, &phrase::achievements(), rgb(0x81c784));
    for (int n = 1; n <= 9; ++n) {
        vec3 at(-2.05f + 2.05f * float((n - 1) % 3), 6.6f - 2.2f * float((n - 1) / 3), 0);
        // the parent's sprite turns green once the reward is taken
        ObjectBuilder item = ach.child("achItem" + std::to_string(n));
        item.layer(World::kLayerUI).at(at);
        // across: five in the first row, four under them
        const bool first = n <= 5;
        const float ax = first ? -4.1f + 2.05f * float(n - 1) : -3.075f + 2.05f * float(n - 6);
        across(item, vec2(ax - at.x, (first ? 4.75f : 2.55f) - at.y));
        sprite(item, "ach_plate", {1.9f, 2.0f}, rgb(0xffffff, 0.8f));
        text(item, "goal", {0, 0.6f, -0.01f}, phrase::pets(AchiveItem::threshold(n)), 0.16f, kInk, {1.6f, 0.4f});
        text(item, "reward", {0, 0.15f, -0.01f}, "+" + std::to_string(AchiveItem::reward(n)), 0.22f, kInk,
             {1.6f, 0.45f});
        textButton(item, "b_ach" + std::to_string(n), {0, -0.5f, -0.02f}, {1.6f, 0.7f}, phrase::take())
            .add<AchiveItem>();
        claimedMark(item, {0, -0.5f, -0.02f});
        // the lock covers the button until the best crowd is big enough
        ObjectBuilder lock = item.child("b_a" + std::to_string(n));
        lock.layer(World::kLayerUI).at({0, -0.5f, -0.06f});
        lock.add<BoxCollider>([](BoxCollider& c) { c.size = vec3(1.7f, 0.8f, 0.02f); });
        sprite(lock, "lock", {1.7f, 0.8f}, rgb(0x757575));
    }
}

void infoPage(SceneBuilder& b) {
    ObjectBuilder inf = page(b, "infoPage", 600, &phrase::info(), rgb(0x90a4ae));
    // across: the links in a row; the install prompt (or the hint) keeps its place under them,
    // with whether the progress is kept above it and the version below
    constexpr float kLinksY = 5.0f;
    across(textButton(inf, "b_policy", {0, 6.4f, 0}, {3.6f, 0.9f}, phrase::privacy()), {-3.8f, kLinksY - 6.4f});
    across(textButton(inf, "b_inst", {0, 5.1f, 0}, {3.6f, 0.9f}, phrase::followUs()), {0, kLinksY - 5.1f});
    across(textButton(inf, "b_vk", {0, 3.8f, 0}, {3.6f, 0.9f}, phrase::videos()), {3.8f, kLinksY - 3.8f});
    // what the browser offers: its install prompt, the steps where it has none, and whether it keeps the
    // progress (InstallOffer shows each when the platform has it)
    textButton(inf, "b_install", InstallOffer::kInstallAt, {3.6f, 0.9f}, phrase::install()).at(kHidden);
    for (auto [name, at, p, y] : {std::tuple{"installHint", 2.5f, &phrase::homeScreenHint(), 2.5f},
                                  std::tuple{"storageKept", 1.45f, &phrase::storageKept(), 3.75f},
                                  std::tuple{"storageMayGo", 1.45f, &phrase::storageMayGo(), 3.75f}})
        across(text(inf, name, {0, at, -0.01f}, *p, 0.2f, kInk, {5.6f, 0.8f}), {0, y - at})
            .obj()
            .get<TextMesh>()
            ->enabled = false;
    inf.add<InstallOffer>();
    across(text(inf, "version", {0, 0.6f, -0.01f}, "Paw Parade 1.0", 0.18f, kInk), {0, 1.7f - 0.6f});

    // the privacy page, in front of everything while shown: what the game keeps, read in the game
    ObjectBuilder privacy = inf.child("privacyPage");
    privacy.layer(World::kLayerUI).at(kHidden);
    // opaque, and down past the bottom edge of the tallest phone: nothing behind shows through, not
    // even the tab bar's half-covered captions, which take no press while the page is up
    backdrop(privacy, {0, -0.14f, -2}, rgb(0x263238), {6.4f, 16.0f});
    // across: the backdrop edge to edge, the text lower and the button beside it
    ObjectBuilder(b.world(), privacy.obj().findChild("backdrop")).add<EdgeAnchor>([](EdgeAnchor& a) {
        a.edge = 0;
        a.stretch = 6.4f;
    });
    across(text(privacy, "title", {0, 7.25f, -2.05f}, phrase::privacy(), 0.3f, rgb(0xffd54f), {5.0f, 0.9f}),
           {0, 6.35f - 7.25f});
    across(text(privacy, "body", {0, 4.25f, -2.05f}, phrase::privacyText(), 0.17f, {1, 1, 1, 1}, {5.2f, 4.9f}),
           {0, 3.55f - 4.25f});
    across(textButton(privacy, "b_closePrivacy", {0, 0.9f, -2.1f}, {2.4f, 0.8f}, phrase::close()), {4.2f, 1.6f - 0.9f});
}

}  // namespace

void registerMenuScene() {
    World::registerScene("menu", [](SceneBuilder& b) {
        ReadingDepth reading(-MainMenu::kCameraZ);  // the pages; pop-ups lie nearer, read larger
        ObjectRef templates = b.object("templates").at({0, -1000, 0}).inactive();
        ObjectRef gold = goldBurst(b, templates);
        ObjectRef skin = skinBurst(b, templates);
        ObjectRef bought = buyBurst(b, templates);

        ObjectBuilder cam = b.object("Main Camera").tag("MainCamera").at({0, MainMenu::kCameraY, MainMenu::kCameraZ});
        cam.add<Camera>([](Camera& c) {
            c.fieldOfView = 60;
            c.background = rgb(0x7cb342);
        });
        cam.add<MenuLens>();  // a screen turned on its side shows the menu larger, laid out across
        // the bars and whatever else rides with the camera read in the language's order
        cam.add<ReadingOrder>();
        bars(cam);

        // the controller rides with the camera too: gold bursts start in front of the page on show
        ObjectBuilder gui = cam.child("GUI");
        gui.layer(World::kLayerUI).at({0, 0.5f, 8});
        gui.add<AudioSource>([](AudioSource& a) { a.clip = "click"; });

        buildSkinCatalogue(b, templates);
        homePage(b);
        upgradePage(b);
        skinPage(b);
        weeklyPage(b);
        achievementPage(b);
        infoPage(b);

        // last, so that its start-up finds every page built
        gui.add<MainMenu>([&](MainMenu& m) {
            m.goldEffect = gold;
            m.skinEffect = skin;
            m.buyEffect = bought;
            m.goldEffectCoins = kGoldBurstCoins;
            m.socialUrl = "https://pawparade.example.com/social";
            m.videoUrl = "https://pawparade.example.com/videos";
            m.soundOnIcon = "icon_sound";
            m.soundOffIcon = "icon_sound_off";
        });
    });
}

}  // namespace pp::scenes
