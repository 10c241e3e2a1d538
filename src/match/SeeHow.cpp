#include "match/SeeHow.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <utility>

#include "base/Log.h"
#include "match/CameraMovement.h"
#include "match/Controll.h"
#include "match/Farmer.h"
#include "match/MainSystem.h"
#include "match/MatchTape.h"
#include "scene/SceneBuilder.h"
#include "scene/SpriteRenderer.h"

namespace pp {

// A replay of one lost match: being played up to the shown part, or shown.
struct SeeHow::Showing {
    std::unique_ptr<MatchReplay> replay;
    ObjectRef tape;    // the tape it plays: a replay never outlives its match
    size_t first = 0;  // the first taped frame shown
    size_t end = 0;    // taped frames in all: the last is the loss
    bool wanted = false;
    bool shown = false;
    long slicedAt = -1;                                 // the match's frame that last played the tape on
    std::chrono::steady_clock::time_point slicedUntil;  // when that slice ended
    int tick = 0;
    int held = 0;
};

// Never destroyed at exit: a replay still showing then would end after the worlds and stores it uses.
std::unique_ptr<SeeHow::Showing>& SeeHow::showing() {
    static auto* s = new std::unique_ptr<Showing>();
    return *s;
}

SeeHow::Caption& SeeHow::caption() {
    static auto* c = new Caption();
    return *c;
}

void SeeHow::setCaption(Caption c) { caption() = std::move(c); }

namespace {

// Where the shown part begins: kSeconds of taped time before the end.
size_t firstShown(const MatchTape::Recording& tape) {
    float t = 0;
    size_t i = tape.frames.size();
    while (i > 0 && t < SeeHow::kSeconds) t += tape.frames[--i].dt;
    return i;
}

double msSince(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
}
}  // namespace

// The replay of the match in `match` (made now if there is none for it yet); none unless the
// match was lost.
SeeHow::Showing* SeeHow::forMatch(World& match) {
    ObjectRef tapeObject = match.find("matchTape");
    auto* tape = tapeObject.exists() ? tapeObject->get<MatchTape>() : nullptr;
    auto* ms = match.findComponent<MainSystem>("_MainSystem");
    if (!tape || !ms || !tape->over || ms->ending == MainSystem::kTime || tape->recorded.frames.empty()) return nullptr;
    std::unique_ptr<Showing>& s = showing();
    if (s && s->tape == tapeObject) return s.get();
    s = std::make_unique<Showing>();
    s->tape = tapeObject;
    s->first = firstShown(tape->recorded);
    s->end = tape->recorded.frames.size();
    s->replay = std::make_unique<MatchReplay>(tape->recorded);
    return s.get();
}

// Plays the tape on towards the shown part for what a frame of `frameMs` leaves once the rest of
// the last frame is counted (the time since the last slice ended, when that was the last frame);
// true once there.
bool SeeHow::playOn(Showing& s, World& match, double frameMs) {
    constexpr size_t kStride = 4;  // taped frames between looks at the clock
    const auto begun = std::chrono::steady_clock::now();
    const long frame = match.time().frameCount;
    const double rest = s.slicedAt == frame - 1 ? msSince(s.slicedUntil) : 0;
    const double ms = std::max(kLeastSliceMs, frameMs - rest);
    s.slicedAt = frame;
    while (s.replay->played() < s.first && msSince(begun) < ms)
        s.replay->playTo(std::min(s.first, s.replay->played() + kStride));
    s.slicedUntil = std::chrono::steady_clock::now();
    return s.replay->played() >= s.first;
}

// From the higher camera, the culprit marked, in place of the match.
void SeeHow::show(Showing& s, World& match) {
    auto* ms = match.findComponent<MainSystem>("_MainSystem");
    const int ending = ms->ending;
    const std::string rival = ms->eatenBy;
    const vec3 post = ms->caughtBy;
    bool marked = false;
    s.replay->inside([&](World& w) {
        w.setScreenSize(match.screenSize());
        if (auto* cam = w.findComponent<CameraMovement>("Main Camera")) cam->lookFromAfar(kCameraLift);
        marked = markCulprit(w, ending, rival, post);
        if (caption()) caption()(w);
    });
    if (!marked) logInfo("SeeHow: what ended the match is not in the replay");
    s.shown = true;
}

bool SeeHow::start(World& match) {
    Showing* s = forMatch(match);
    if (!s) return false;
    if (s->shown) {  // shown before: from the start of the shown part again
        showing().reset();
        s = forMatch(match);
    }
    playOn(*s, match, std::numeric_limits<double>::infinity());
    show(*s, match);
    return true;
}

void SeeHow::request(World& match) {
    Showing* s = forMatch(match);
    if (!s || s->shown) return;
    s->wanted = true;
    if (playOn(*s, match, kPressedFrameMs)) show(*s, match);
}

void SeeHow::prepare(World& match) {
    Showing* s = showing().get();
    if (s && (s->shown || s->slicedAt == match.time().frameCount)) return;  // one slice a frame
    if (!(s = forMatch(match))) return stop();  // nothing to show: nothing kept of another match either
    if (playOn(*s, match, s->wanted ? kPressedFrameMs : kAheadFrameMs) && s->wanted) show(*s, match);
}

bool SeeHow::requested() {
    const Showing* s = showing().get();
    return s && s->wanted && !s->shown;
}

World* SeeHow::shown() {
    Showing* s = showing().get();
    return s && s->shown ? &s->replay->world() : nullptr;
}

void SeeHow::step(World& match) {
    Showing* s = showing().get();
    if (!s || !s->shown) return;
    // a press: straight back to the panel; and never past the match it shows
    if (match.input().pointerDown || !match.find("_MainSystem").exists()) return stop();
    s->replay->inside([&](World& w) { w.setScreenSize(match.screenSize()); });
    if (s->replay->played() < s->end) {
        if (++s->tick % kSlowdown == 0) s->replay->playTo(s->replay->played() + 1);
        return;
    }
    if (++s->held >= kHoldFrames) stop();
}

void SeeHow::stop() { showing().reset(); }

bool SeeHow::progress(Progress& p) {
    const Showing* s = showing().get();
    if (!s) return false;
    p = Progress{s->replay->played(), s->end, s->held, s->shown, s->first};
    return true;
}

// A red ring under the rival or the farmer that ended the match, riding with it.
bool SeeHow::markCulprit(World& replay, int ending, const std::string& rival, vec3 farmerPost) {
    ObjectRef culprit;
    if (ending == MainSystem::kRival) {
        for (ObjectRef l : replay.findWithTag("MainMinion"))
            if (auto* c = l->get<Controll>(); c && c->bot && c->names == rival) culprit = l;
        if (!culprit.exists())
            for (ObjectRef l : replay.findWithTag("Untagged"))  // a bot switched out while far away
                if (auto* c = l.exists() ? l->get<Controll>() : nullptr; c && c->bot && c->names == rival) culprit = l;
    } else {
        for (ObjectRef f : replay.findWithTag("Farmer"))
            if (auto* fa = f->get<Farmer>(); fa && glm::length(fa->startPos - farmerPost) < 0.01f) culprit = f;
    }
    if (!culprit.exists()) return false;
    SceneBuilder b(replay);
    ObjectBuilder mark = b.object("seeHowMark", culprit);
    mark.at({0, 0.05f, 0}).rot({90, 0, 0});
    mark.add<SpriteRenderer>([](SpriteRenderer& sp) {
        sp.sprite = "ring";
        sp.color = Color{0.9f, 0.1f, 0.08f, 0.95f};
        sp.boundsSize = vec3(2.6f, 2.6f, 0.01f);
    });
    return true;
}

}  // namespace pp
