// Every screen of the game in every language, as the game draws it with its own text engine on
// a 720 x 1280 portrait screen (the glyphs of the frame's draw list): no text is lower than the
// readable floor, each label stays inside the button or panel it belongs to (or the screen), no
// label runs into another label or into a button it is not on, and every button is at least a
// thirteenth of the screen's short side tall (48 dp on a 360 x 640 dp phone).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>

#include "../scene/SceneTestUtil.h"
#include "match/MainSystem.h"
#include "menu/MainMenu.h"
#include "platform/Device.h"
#include "platform/WebOpener.h"
#include "platform/ads/AdNetwork.h"
#include "platform/render/text/GlyphAtlas.h"
#include "platform/render/text/ShapingTextEngine.h"
#include "profile/ProfileKeys.h"
#include "profile/ProfileStore.h"
#include "scene/BoxCollider.h"
#include "scene/DrawGather.h"
#include "scene/InterfaceScale.h"
#include "scene/SpriteRenderer.h"
#include "scene/TextFit.h"
#include "scene/TextMesh.h"
#include "scene/UIText.h"
#include "scenes/MenuLens.h"
#include "scenes/Scenes.h"
#include "scenes/SpriteShapes.h"
#include "services/RateUs.h"
#include "services/analytics/Analytics.h"

using namespace pp;

namespace {

constexpr vec2 kScreen{720, 1280};
const char* const kLanguages[] = {"en", "ru", "ar", "fr", "pt", "vi"};

// The engine the scenes fit their labels with and the game draws with.
render::TextEngine& engine() { return *render::gameTextEngine(); }

struct Rect {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    void add(vec2 p) { x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y); }
    float w() const { return x1 - x0; }
    float h() const { return y1 - y0; }
    bool overlaps(const Rect& o, float slack = 1) const {
        return x0 + slack < o.x1 && o.x0 + slack < x1 && y0 + slack < o.y1 && o.y0 + slack < y1;
    }
    bool contains(const Rect& o, float mx, float my) const {
        return o.x0 >= x0 + mx && o.x1 <= x1 - mx && o.y0 >= y0 + my && o.y1 <= y1 - my;
    }
    bool onScreen(vec2 s) const { return x1 > 0 && y1 > 0 && x0 < s.x && y0 < s.y; }
};

std::ostream& operator<<(std::ostream& os, const Rect& r) {
    return os << "[" << int(r.x0) << "," << int(r.y0) << " .. " << int(r.x1) << "," << int(r.y1) << "]";
}

// The screen rectangle of a box of half extents (hx, hy) in the object's own x/y plane.
Rect boxOnScreen(World& w, const SceneObject& o, float cx, float cy, float hx, float hy) {
    glm::mat4 m = o.localToWorld();
    Rect r;
    for (float sx : {-1.0f, 1.0f})
        for (float sy : {-1.0f, 1.0f}) r.add(w.worldToScreen(vec3(m * glm::vec4(cx + sx * hx, cy + sy * hy, 0, 1))));
    return r;
}

// A label as the renderer draws it: one em is twice the character size, centred on the object.
Rect labelOnScreen(World& w, const SceneObject& o, const TextMesh& t) {
    render::TextBlock b = engine().layout(t.text);
    Rect em;
    const float pad = float(render::GlyphAtlas::kPadding) / render::GlyphAtlas::kEmPixels;
    for (const auto& q : b.quads) em.add({q.x0 + pad, q.y0 + pad}), em.add({q.x1 - pad, q.y1 - pad});
    if (b.quads.empty()) return Rect{};
    float s = 2 * t.characterSize;
    return boxOnScreen(w, o, s * (em.x0 + em.x1) / 2, s * (em.y0 + em.y1) / 2, s * em.w() / 2, s * em.h() / 2);
}

// What a frame draws of each label: the rectangle of its glyphs' ink on the screen and the
// pixels of its em, from the glyph quads of the gathered draw list (a glyph's atlas height gives
// its height in em).
struct Drawn {
    Rect rect;
    float emPixels = 1e9f;
};
std::unordered_map<ObjectRef, Drawn> drawnLabels(World& w) {
    DrawGather gather({}, scenes::spriteShape, scenes::effectLook, &engine(), scenes::lighting());
    render::DrawList list;
    gather.gather(w, list);
    std::unordered_map<uint32_t, Drawn> bySeq;
    const float atlasHeight = float(engine().atlas().height);
    const float pad = float(render::GlyphAtlas::kPadding) / render::GlyphAtlas::kEmPixels;
    auto add = [&](const render::Quad& q, bool onScreen) {
        if (q.kind != render::QuadKind::Glyph) return;
        auto at = [&](glm::vec3 p) { return onScreen ? vec2(p.x, p.y) : w.worldToScreen(p); };
        const float emHigh = (q.v0 - q.v1) * atlasHeight / render::GlyphAtlas::kEmPixels;
        if (!(emHigh > 0)) return;
        const float emPx = glm::length(at(q.center + q.axisY) - at(q.center - q.axisY)) / emHigh;
        Drawn& d = bySeq[q.seq];
        d.emPixels = std::min(d.emPixels, emPx);
        Rect g;
        for (float sx : {-1.0f, 1.0f})
            for (float sy : {-1.0f, 1.0f}) g.add(at(q.center + sx * q.axisX + sy * q.axisY));
        const float p = pad * emPx;  // the distance field's margin holds no ink
        d.rect.add({g.x0 + p, g.y0 + p}), d.rect.add({g.x1 - p, g.y1 - p});
    };
    for (const auto& q : list.quads) add(q, false);
    for (const auto& q : list.screenQuads) add(q, true);
    std::unordered_map<ObjectRef, Drawn> out;
    for (const auto& l : gather.drawnLabels())
        if (auto it = bySeq.find(l.seq); it != bySeq.end()) out[l.object] = it->second;
    return out;
}

Rect spriteOnScreen(World& w, const SceneObject& o, const SpriteRenderer& s) {
    return boxOnScreen(w, o, 0, 0, s.boundsSize.x / 2, s.boundsSize.y / 2);
}

std::string pathOf(const SceneObject& o) {
    std::string p = o.name();
    for (ObjectRef r = o.parent(); r.exists(); r = r->parent()) p = r->name() + "/" + p;
    return p;
}

struct Label {
    const SceneObject* obj;
    std::string text;
    Rect rect;
    float emPixels = 0;
    const SceneObject* container = nullptr;  // nearest ancestor drawn as a sprite
    Rect box{};                              // its rectangle, or the screen's
};
struct Button {
    const SceneObject* obj;
    Rect rect;
};
using Picture = Button;  // an icon, plate or background without a collider

// What the camera sees below `roots`: the labels on screen (each with what holds it), the buttons
// and the other pictures.
struct Seen {
    std::vector<Label> labels;
    std::vector<Button> buttons;
    std::vector<Picture> pictures;
};
Seen seenBelow(World& w, const std::vector<ObjectRef>& roots) {
    const vec2 screen = w.screenSize();
    Seen seen;
    const std::unordered_map<ObjectRef, Drawn> drawn = drawnLabels(w);
    std::function<void(const SceneObject&)> visit = [&](const SceneObject& o) {
        if (!o.activeInHierarchy()) return;
        if (auto d = drawn.find(o.ref()); d != drawn.end()) {
            auto* t = o.get<TextMesh>();
            auto* ui = o.get<UIText>();
            Label l{&o, t ? t->text : ui ? ui->text : o.name(), d->second.rect, d->second.emPixels};
            if (l.rect.onScreen(screen)) {
                for (ObjectRef p = o.parent(); p.exists() && !l.container; p = p->parent())
                    if (auto* s = p->get<SpriteRenderer>(); s && s->boundsSize.x > 0) {
                        l.container = p.get();
                        l.box = spriteOnScreen(w, *p.get(), *s);
                    }
                if (!l.container) l.box = Rect{0, 0, screen.x, screen.y};
                seen.labels.push_back(l);
            }
        }
        if (auto* s = o.get<SpriteRenderer>(); s && s->color.a > 0.01f) {
            Button b{&o, spriteOnScreen(w, o, *s)};
            if (b.rect.onScreen(screen)) (o.get<BoxCollider>() ? seen.buttons : seen.pictures).push_back(b);
        }
        for (ObjectRef c : o.children())
            if (c.exists()) visit(*c.get());
    };
    for (ObjectRef r : roots)
        if (r.exists()) visit(*r.get());
    return seen;
}

// Checks what the camera sees of the objects below `roots`, for one view in one language. With
// `floors`, text and buttons must be as large as the interface's scale makes them on this screen
// (a screen turned on its side draws them as the same screen held upright does).
std::vector<std::string> checkView(World& w, const std::vector<ObjectRef>& roots, bool floors, float scale) {
    const vec2 screen = w.screenSize();
    // the part of the screen the interface is laid out in: all of a portrait screen, the middle
    // 9:16 of a landscape window
    const bool portrait = screen.x <= screen.y;
    const vec2 ui = portrait ? screen : vec2(screen.y * 9 / 16, screen.y);
    // how wide the interface's 9:16 column is drawn, in pixels: the short side of a phone (the
    // menu, laid out across on a screen turned on its side, may be drawn at a scale of its own)
    const float column = scale > 0 ? std::min(screen.x, screen.y * 9 / 16 * scale) : interfaceColumn(screen);
    floors = floors && (portrait || interfaceScale(screen) > 1);
    const auto [labels, buttons, pictures] = seenBelow(w, roots);

    std::vector<std::string> faults;
    auto say = [&](const Label& l, const std::string& what) {
        std::ostringstream s;
        std::string shown = l.text;
        std::replace(shown.begin(), shown.end(), '\n', '|');
        s << pathOf(*l.obj) << " \"" << shown << "\" " << l.rect << ": " << what;
        faults.push_back(s.str());
    };
    const float minButton = column * kMinButtonShare;
    for (const auto& b : buttons)
        if (floors && b.obj->compareTag("Button") && b.rect.h() < minButton - 0.5f) {
            std::ostringstream s;
            s << pathOf(*b.obj) << " " << b.rect << ": button " << b.rect.h() << " px tall, below " << minButton;
            faults.push_back(s.str());
        }
    // below this a phone's text turns to smudges: capitals 2.2 % of the short side (16 px of 720)
    const float minCapitals = kMinTextHeight * column;
    for (size_t i = 0; i < labels.size(); ++i) {
        const Label& l = labels[i];
        const float capitals = l.emPixels * render::ShapingTextEngine::kCapHeight;
        if (floors && capitals < minCapitals - 0.05f) {
            std::ostringstream s;
            s << "too small to read: capitals " << capitals << " px, below " << minCapitals;
            say(l, s.str());
        }
        float mx = l.container ? std::max(4.0f, 0.05f * l.box.w()) : 8, my = l.container ? 1 : 8;
        if (!l.box.contains(l.rect, mx, my)) {
            std::ostringstream s;
            s << "outside " << (l.container ? pathOf(*l.container) : std::string("the screen")) << " " << l.box;
            say(l, s.str());
        }
        for (size_t j = i + 1; j < labels.size(); ++j)
            if (l.rect.overlaps(labels[j].rect)) say(l, "runs into " + pathOf(*labels[j].obj));
        for (const auto& b : buttons) {
            if (l.obj->isDescendantOf(b.obj->ref()) || b.obj == l.obj) continue;
            // a cover or backdrop over the label's whole button hides it on purpose
            if (b.rect.contains(l.container ? l.box : l.rect, -0.5f, -0.5f)) continue;
            if (l.rect.overlaps(b.rect)) say(l, "runs into the button " + pathOf(*b.obj));
        }
        for (const auto& p : pictures) {
            // what the label sits on (a plate, a background) holds it whole
            if (l.obj->isDescendantOf(p.obj->ref()) || p.obj->isDescendantOf(l.obj->ref())) continue;
            if (p.rect.contains(l.rect, -0.5f, -0.5f)) continue;
            if (p.rect.w() * p.rect.h() > 0.4f * ui.x * ui.y) continue;  // a page's backdrop
            if (l.rect.overlaps(p.rect, 2)) say(l, "runs into the picture " + pathOf(*p.obj));
        }
    }
    return faults;
}

void setText(World& w, const std::string& name, const std::string& text) {
    if (ObjectRef r = w.find(name); r.exists())
        if (auto* t = r->get<TextMesh>()) t->text = text;
}

struct Screens : test::WorldFixture {
    explicit Screens(vec2 screen = kScreen) {
        installProfile(std::make_unique<MemoryProfile>());
        ads::installNetwork(nullptr);
        web::setHeadless(true);
        analytics::clearTapped();
        setLogSink([](const std::string&) {});
        scenes::registerAll();
        world.setScreenSize(screen);
        ProfileStore& p = profile();
        p.setInt(keys::firstStart, 1);  // a returning player: every button of the home page is there
        p.setInt(keys::gold, 3950);
        p.setInt(keys::weekDay, 1);
        p.setInt(keys::giftDay, 999);
        p.setInt(keys::newDay, 999);
        p.setString(keys::Nickname, "Player4242");
    }
    ~Screens() {
        device::clearLanguage();
        setLogSink(nullptr);
    }
    std::vector<std::string> faults;
    bool floors = true;  // text and buttons at the interface's size on a wide screen too
    float scale = 0;     // the interface's scale on this screen, if not interfaceScale's
    void check(const std::string& view, const std::string& lang, const std::vector<ObjectRef>& roots) {
        for (auto& f : checkView(world, roots, floors, scale)) faults.push_back(lang + " " + view + ": " + f);
    }
    std::string report() const {
        std::string s;
        for (auto& f : faults) s += "  " + f + "\n";
        return s;
    }
};

void menuScreens(Screens& f, const std::vector<const char*>& languages) {
    World& w = f.world;
    f.scale = scenes::MenuLens::scaleFor(w.screenSize());
    for (const char* lang : languages) {
        device::setLanguage(lang);
        w.loadSceneNow("menu");
        f.stepSeconds(1);
        // the longest values the counters show in play
        setText(w, "t_coins", "1234567");
        setText(w, "t_score", "1500");
        setText(w, "t_numSkin", "45 / 45");
        setText(w, "t_costPet", "100000");
        for (const char* lvl : {"t_lvl1", "t_lvl2", "t_lvl3", "t_lvl4"}) setText(w, lvl, "+100%");
        ObjectRef cam = w.mainCamera();
        ASSERT_TRUE(cam.exists());
        auto show = [&](float x) { cam->setPosition(vec3(x, MainMenu::kCameraY, MainMenu::kCameraZ)); };
        struct Page {
            const char* name;
            float x;
        };
        for (const Page& p : {Page{"homePage", 0}, Page{"upgradePage", 200}, Page{"skinPage", 300},
                              Page{"weeklyPage", 400}, Page{"achievementPage", 500}, Page{"infoPage", 600}}) {
            show(p.x);
            f.check(p.name, lang, {w.find(p.name), cam});
        }
        show(0);
        ObjectRef offer = w.find("rewardCrowdUp");
        offer->setLocalPosition(vec3(0));
        f.check("crowd offer", lang, {offer});
        offer->setLocalPosition(vec3(0, 999, 0));
        w.findComponent<RateUs>("8.RateGame")->ShowRateWindow();
        f.check("rate prompt", lang, {w.find("8.RateGame")});
        show(300);
        ObjectRef plane = w.find("buyPlane");
        plane->setLocalPosition(vec3(0));
        f.check("buy panel", lang, {plane});
        show(600);
        ObjectRef privacy = w.find("privacyPage");
        privacy->setLocalPosition(vec3(0));
        f.check("privacy page", lang, {privacy});
        privacy->setLocalPosition(vec3(0, 999, 0));
    }
    f.scale = 0;
}

void matchScreens(Screens& f, const std::vector<const char*>& languages) {
    World& w = f.world;
    for (const char* lang : languages) {
        device::setLanguage(lang);
        w.random().reseed(3);
        w.loadSceneNow("game");
        f.step(2);
        ObjectRef cam = w.mainCamera(), gui = w.find("GUI");
        ASSERT_TRUE(cam.exists() && gui.exists());
        setText(w, "t_timer", "10:00");
        // the rank board with long names and big crowds
        for (const char* row : {"numHero", "num1", "num2", "num3", "num4", "num5", "num6", "num7", "num8", "num9"}) {
            ObjectRef r = w.find(row);
            ASSERT_TRUE(r.exists()) << row;
            if (auto* n = r->findChild("name")->get<TextMesh>()) n->text = "UltimateBos";
            if (auto* c = r->findChild("count")->get<TextMesh>()) c->text = "1500";
        }
        std::vector<ObjectRef> hud;
        for (ObjectRef c : cam->children())
            if (c->name() != "arrowRoot") hud.push_back(c);  // pointers that roam the edges, over anything
        f.check("hud", lang, hud);

        // each panel as the match controller shows it: cloned at the camera or at "GUI"
        struct PanelAt {
            const char* name;
            bool atGui;
        };
        const PanelAt panels[] = {{"halfTimeGo", false}, {"tapToContinue", false}, {"rewardCrowdGame", false},
                                  {"EndLevel", true},    {"ExtraTime", true},      {"pausePanel", true}};
        std::vector<ObjectRef> templates;
        for (const PanelAt& p : panels) {
            ObjectRef templ;
            w.forEachObject([&](SceneObject& o) {
                if (o.name() == p.name && !o.activeInHierarchy()) templ = o.ref();
            });
            ASSERT_TRUE(templ.exists()) << p.name;
            templates.push_back(templ);
        }
        std::vector<ObjectRef> shown;
        for (size_t k = 0; k < templates.size(); ++k) {
            const PanelAt& p = panels[k];
            ObjectRef templ = templates[k];
            ObjectRef at = p.atGui ? gui : cam;
            for (ObjectRef s : shown) s->setActive(false);  // one panel at a time
            ObjectRef c = w.clone(templ, at->position(), at->rotation(), at);
            c->setActive(true);
            c->setLocalRotation(quat(1, 0, 0, 0));
            c->setLocalPosition(vec3(0));
            setText(w, "t_yourCoins", "123456");
            setText(w, "t_timerHalf", "59 sec");
            f.check(p.name, lang, {c});
            shown.push_back(c);
        }
        // the tap prompt stays up while the crowd offer that follows it is open
        f.check("tap prompt under the crowd offer", lang, {shown[1], shown[2]});
        for (ObjectRef c : shown) c->setActive(false);
    }
}

}  // namespace

TEST(InterfaceLayout, EveryMenuPageAndPopUpInEveryLanguage) {
    Screens f;
    menuScreens(f, std::vector<const char*>(std::begin(kLanguages), std::end(kLanguages)));
    EXPECT_TRUE(f.faults.empty()) << f.faults.size() << " layout faults:\n" << f.report();
}

TEST(InterfaceLayout, MatchHudAndPanelsInEveryLanguage) {
    Screens f;
    matchScreens(f, std::vector<const char*>(std::begin(kLanguages), std::end(kLanguages)));
    EXPECT_TRUE(f.faults.empty()) << f.faults.size() << " layout faults:\n" << f.report();
}

// A taller phone and a landscape window show the whole interface: nothing is cut off at the sides.
TEST(InterfaceLayout, TallPhonesAndLandscapeWindowsShowTheWholeInterface) {
    for (vec2 screen : {vec2(720, 1560), vec2(1080, 2400), vec2(1280, 720)}) {
        Screens f(screen);
        menuScreens(f, {"en", "fr", "vi"});
        matchScreens(f, {"en", "fr", "vi"});
        EXPECT_TRUE(f.faults.empty()) << screen.x << "x" << screen.y << ": " << f.faults.size() << " layout faults:\n"
                                      << f.report();
    }
}

// Tablets and screens turned on their side draw the match's bar and panels at the size the same
// screen held upright gives them (the text floor and the button height of a phone), and the menu,
// laid out across, at its own scale; in a language read right to left and one of long words too,
// with nothing cut off or run into.
TEST(InterfaceLayout, TheMenuAndTheMatchOnTabletsAndLandscapeScreens) {
    for (vec2 screen : {vec2(1280, 720), vec2(2560, 1080), vec2(768, 1024), vec2(1024, 768)}) {
        Screens f(screen);
        menuScreens(f, {"en", "ar", "ru", "pt"});
        matchScreens(f, {"en", "ar", "ru"});
        EXPECT_TRUE(f.faults.empty()) << screen.x << "x" << screen.y << ": " << f.faults.size() << " layout faults:\n"
                                      << f.report();
    }
}

TEST(InterfaceLayout, StartupScreenInEveryLanguage) {
    Screens f;
    World& w = f.world;
    for (const char* lang : kLanguages) {
        device::setLanguage(lang);
        w.loadSceneNow(scenes::kStartup);
        f.stepSeconds(1);  // the tagline shows up after a delay
        ObjectRef screen = w.find("startScreen");
        ASSERT_TRUE(screen.exists());
        f.check("start-up", lang, {screen});
    }
    EXPECT_TRUE(f.faults.empty()) << f.faults.size() << " layout faults:\n" << f.report();
}

// The bars of the menu and the match's clock and rank board keep to the screen's edges on any
// phone: a tall one sees more above and below, and they move out with its edges (their gap to
// the edge, as a share of the width, stays what it is on 9:16).
TEST(InterfaceLayout, BarsKeepToTheEdgesOfTallPhones) {
    for (vec2 screen : {vec2(720, 1280), vec2(720, 1560), vec2(1080, 2400), vec2(1280, 720)}) {
        Screens f(screen);
        World& w = f.world;
        const float near = 0.04f * interfaceColumn(screen);  // 29 px of a 720 px wide phone
        auto top = [&](const Rect& r, const char* what) {
            EXPECT_GE(r.y0, -1) << screen.x << "x" << screen.y << " " << what << " " << r << " is cut off";
            EXPECT_LT(r.y0, near) << screen.x << "x" << screen.y << " " << what << " " << r << " floats below the top";
        };
        auto bottom = [&](const Rect& r, const char* what) {
            EXPECT_LE(r.y1, screen.y + 1) << screen.x << "x" << screen.y << " " << what << " " << r << " is cut off";
            EXPECT_GT(r.y1, screen.y - near)
                << screen.x << "x" << screen.y << " " << what << " " << r << " floats above the bottom";
        };
        auto spriteRect = [&](ObjectRef o) {
            return o.exists() && o->get<SpriteRenderer>() ? spriteOnScreen(w, *o.get(), *o->get<SpriteRenderer>())
                                                          : Rect{};
        };

        w.loadSceneNow("menu");
        f.stepSeconds(1);
        top(spriteRect(w.find("topPanel")->findChild("bar")), "the menu's top bar");
        bottom(spriteRect(w.find("downPanel")->findChild("bar")), "the menu's tab bar");
        // a tab is still pressed where it is drawn
        ObjectRef tab = w.find("b_skinmode");
        ASSERT_TRUE(tab.exists());
        Rect r = spriteRect(tab);
        RaycastHit hit = w.raycast(w.screenRay(vec2((r.x0 + r.x1) / 2, (r.y0 + r.y1) / 2)), 1000);
        EXPECT_TRUE(hit.hit && hit.object == tab) << screen.x << "x" << screen.y << " the skins tab at " << r;

        w.random().reseed(3);
        w.loadSceneNow("game");
        f.step(2);
        Rect board;
        w.forEachObject([&](SceneObject& o) {
            if (o.name() == "bgCount" && o.activeInHierarchy()) {
                Rect row = spriteRect(o.ref());
                board.add({row.x0, row.y0}), board.add({row.x1, row.y1});
            }
        });
        top(board, "the rank board");
        ObjectRef timer = w.find("t_timer");
        ASSERT_TRUE(timer.exists());
        top(labelOnScreen(w, *timer.get(), *timer->get<TextMesh>()), "the clock");
    }
}
