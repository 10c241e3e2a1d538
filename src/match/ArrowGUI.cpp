#include "match/ArrowGUI.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>

#include "base/Log.h"
#include "match/Controll.h"
#include "scene/SpriteRenderer.h"
#include "scene/TextMesh.h"

namespace pp {

namespace {
constexpr Color kThreatRed{0.9f, 0.08f, 0.06f, 0.95f};
constexpr Color kThreatBright{1.0f, 0.45f, 0.35f, 0.95f};

float wrap360(float a) {
    a = std::fmod(a, 360.0f);
    return a < 0 ? a + 360 : a;
}
}  // namespace

ObjectRef ArrowGUI::root() const {
    ObjectRef p = gameObject().parent();
    return p.exists() ? p : object();
}

void ArrowGUI::onStart() {
    if (Bot.isNone()) return;  // the template itself: only its clones point at a bot
    timer = world().random().range(-0.99f, 1.12f);
    Hero = world().find("Hero");
    if (metka.exists() && Hero.exists()) {
        metka->setPosition(Hero->position());
        metka->setParent(Hero);
    } else if (!Hero.exists()) {
        logError("ArrowGUI: no \"Hero\"");
    }
    ObjectRef r = root();
    ObjectRef cam = world().mainCamera();
    if (cam.exists()) {
        // at the camera, in its own units: a wide screen scales what rides on it across
        r->setParent(cam, false);
        r->setLocalPosition(vec3(0));
        r->setLocalRotation(quat(1, 0, 0, 0));
    } else {
        logError("ArrowGUI: no main camera");
    }
    float red = world().random().range(0.01f, 0.79f);
    float green = world().random().range(0.01f, 0.79f);
    float blue = world().random().range(0.01f, 0.79f);
    crowdColor_ = Color{red, green, blue, 0.82f};
    if (sprite.exists())
        if (auto* s = sprite->get<SpriteRenderer>()) s->color = crowdColor_;
    if (Bot.exists())
        world().send(Bot, "SetColorPets", Color{red, green, blue, 0.7f});
    else
        logError("ArrowGUI: no bot to colour");
}

// A leader the player can already see needs no arrow, whatever the screen's shape.
bool ArrowGUI::onScreen(vec3 at) const {
    vec2 size = world().screenSize();
    vec2 p = world().worldToScreen(at);
    // A screen without a size counts as not showing the bot, so the arrow stays.
    return p.x >= 0 && p.y >= 0 && p.x <= size.x && p.y <= size.y && size.x > 0 && size.y > 0;
}

bool ArrowGUI::shown() const {
    SceneObject* r = gameObject().parent().get();
    return Bot.exists() && metka.exists() && (!r || r->localPosition() != kHidden);
}

void ArrowGUI::onUpdate() {
    if (Bot.isNone()) return;  // the template itself
    SceneObject* marker = metka.get();
    if (!marker) return;  // the hero is gone
    SceneObject* bot = Bot.get();
    if (!bot) {
        world().destroy(root());
        return;
    }
    const vec3 botAt = bot->position();
    marker->lookAt(botAt);  // keeps its facing at zero distance
    aim = yawDegrees(marker->rotation());
    shownAngle = aim;
    turnTo(shownAngle);
    timer += world().time().deltaTime;
    if (timer > kStartDelay && Hero.exists()) root()->setLocalPosition(onScreen(botAt) ? kHidden : vec3(0));
    keepWorldSize();
    showDanger();
}

// The badge shows the bot's crowd; the arrow beats red while that crowd could win against the hero's.
void ArrowGUI::showDanger() {
    auto* rival = Bot->get<Controll>();
    auto* hero = Hero.exists() ? Hero->get<Controll>() : nullptr;
    threat = rival && hero && threatens(rival->countPet, rival->iShield > 0, hero->countPet);
    if (rival && rival->countPet != shownCount) {
        shownCount = rival->countPet;
        SceneObject* count = badge.exists() ? badge->findChild("count").get() : nullptr;
        if (auto* t = count ? count->get<TextMesh>() : nullptr) t->text = std::to_string(shownCount);
    }
    auto* s = sprite.exists() ? sprite->get<SpriteRenderer>() : nullptr;
    if (!s) return;
    if (!threat) {
        s->color = crowdColor_;
        sprite->setLocalScale(vec3(1));
        return;
    }
    // unscaled: it keeps beating while the match is held
    double phase = world().time().unscaledTime * double(kPulsePerSecond);
    float beat = 0.5f + 0.5f * float(std::sin(6.2831853 * (phase - std::floor(phase))));
    s->color = Color{kThreatRed.r + (kThreatBright.r - kThreatRed.r) * beat,
                     kThreatRed.g + (kThreatBright.g - kThreatRed.g) * beat,
                     kThreatRed.b + (kThreatBright.b - kThreatRed.b) * beat, kThreatRed.a};
    sprite->setLocalScale(vec3(1.15f + 0.2f * beat));
}

std::vector<float> ArrowGUI::fan(const std::vector<float>& aims, float gap) {
    const size_t n = aims.size();
    std::vector<size_t> order(n);
    std::iota(order.begin(), order.end(), size_t(0));
    std::vector<float> a(n);
    for (size_t i = 0; i < n; ++i) a[i] = wrap360(aims[i]);
    if (n < 2) return a;
    std::stable_sort(order.begin(), order.end(), [&](size_t x, size_t y) { return a[x] < a[y]; });
    // the circle is cut at its widest gap, so arrows either side of 0 degrees are neighbours too
    const std::vector<float> wrapped = a;
    size_t cut = 0;
    float widest = a[order[0]] + 360 - a[order[n - 1]];
    for (size_t k = 1; k < n; ++k)
        if (a[order[k]] - a[order[k - 1]] > widest) widest = a[order[k]] - a[order[k - 1]], cut = k;
    for (size_t k = 0; k < cut; ++k) a[order[k]] += 360;
    std::rotate(order.begin(), order.begin() + std::ptrdiff_t(cut), order.end());
    // groups of neighbours in bearing order, each centred on its members' mean; two groups that
    // would come closer than the gap merge, until none do
    struct Group {
        size_t first, count;
        float sum;
        float start() const { return sum / float(count) - gap * float(count - 1) / 2; }
        float end() const { return start() + gap * float(count - 1); }
        float gap;
    };
    std::vector<Group> groups;
    groups.reserve(n);
    for (size_t k = 0; k < n; ++k) {
        groups.push_back(Group{k, 1, a[order[k]], gap});
        while (groups.size() > 1) {
            Group& last = groups.back();
            Group& before = groups[groups.size() - 2];
            if (last.start() - before.end() >= gap) break;
            before.count += last.count;
            before.sum += last.sum;
            groups.pop_back();
        }
    }
    std::vector<float> out(n);
    for (const Group& g : groups) {
        if (g.count == 1) {
            out[order[g.first]] = wrapped[order[g.first]];  // a lone arrow keeps its bearing as it is
            continue;
        }
        for (size_t k = 0; k < g.count; ++k) out[order[g.first + k]] = g.start() + gap * float(k);
    }
    return out;
}

// After every arrow has aimed: the shown arrows under the camera fan out where they crowd.
void ArrowGUI::onLateUpdate() {
    if (Bot.isNone() || !shown()) return;
    SceneObject* cam = world().resolve(root()->parent());
    if (!cam) return;
    const long frame = world().time().frameCount;
    if (fannedFrame_ != frame) fanUnder(*cam, frame);
    if (!fanned_) return;
    shownAngle = fanAngle_;
    turnTo(shownAngle);
}

// The aims do not change between the late steps of one frame, so one fan serves every arrow.
void ArrowGUI::fanUnder(SceneObject& cam, long frame) {
    std::vector<ArrowGUI*> arrows;
    std::vector<float> aims;
    arrows.reserve(cam.children().size());  // one arrow under each of the camera's children, mostly
    aims.reserve(cam.children().size());
    for (ObjectRef r : cam.children()) {
        SceneObject* ro = r.get();
        if (!ro || !ro->activeInHierarchy()) continue;
        for (ObjectRef c : ro->children()) {
            SceneObject* co = c.get();
            auto* other = co ? co->get<ArrowGUI>() : nullptr;
            if (!other || !other->shown()) continue;
            arrows.push_back(other);
            aims.push_back(other->aim);
        }
    }
    fannedFrame_ = frame;
    fanned_ = false;
    if (aims.size() < 2) return;
    const std::vector<float> spread = fan(aims, kFanGap);
    for (size_t k = 0; k < arrows.size(); ++k) {
        arrows[k]->fannedFrame_ = frame;
        arrows[k]->fanned_ = true;
        arrows[k]->fanAngle_ = spread[k];
    }
}

// The arrows circle the hero at the size the 3D view shows it: where the camera scales the
// interface across (a wide screen), the arrows are scaled back.
void ArrowGUI::keepWorldSize() {
    SceneObject& r = *root().get();
    SceneObject* cam = world().resolve(r.parent());
    if (!cam) return;
    vec3 s = cam->localScale();
    vec3 want(s.x > 0 ? 1 / s.x : 1, s.y > 0 ? 1 / s.y : 1, 1);
    if (r.localScale() != want) r.setLocalScale(want);
}

// Points the arrow along a bearing; the badge stays upright whichever way its arrow points. Only
// this turns them, so a bearing already drawn (the fan mostly leaves a lone arrow's aim as it is)
// costs nothing.
void ArrowGUI::turnTo(float bearing) {
    if (turned_ && sameBits(turnedTo_, bearing)) return;
    gameObject().setLocalEulerAngles(vec3(0, 0, -bearing));
    if (SceneObject* b = badge.get()) b->setLocalEulerAngles(vec3(0, 0, bearing));
    turned_ = true;
    turnedTo_ = bearing;
}

}  // namespace pp
