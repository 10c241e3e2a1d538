#include "match/SeeHow.h"

#include "base/Log.h"
#include "match/CameraMovement.h"
#include "match/Controll.h"
#include "match/Farmer.h"
#include "match/MainSystem.h"
#include "match/MatchTape.h"
#include "scene/SceneBuilder.h"
#include "scene/SpriteRenderer.h"

namespace pp {

namespace {
struct Showing {
    std::unique_ptr<MatchReplay> replay;
    size_t end = 0;  // taped frames in all: the last is the loss
    int tick = 0;
    int held = 0;
};
// Never destroyed at exit: a replay still showing then would end after the worlds and stores it uses.
std::unique_ptr<Showing>& showing() {
    static auto* s = new std::unique_ptr<Showing>();
    return *s;
}

// Where the shown part begins: kSeconds of taped time before the end.
size_t firstShown(const MatchTape::Recording& tape) {
    float t = 0;
    size_t i = tape.frames.size();
    while (i > 0 && t < SeeHow::kSeconds) t += tape.frames[--i].dt;
    return i;
}
}  // namespace

bool SeeHow::start(World& match) {
    auto* tape = match.findComponent<MatchTape>("matchTape");
    auto* ms = match.findComponent<MainSystem>("_MainSystem");
    if (!tape || !ms || !tape->over || ms->ending == MainSystem::kTime || tape->recorded.frames.empty()) return false;
    auto s = std::make_unique<Showing>();
    s->replay = std::make_unique<MatchReplay>(tape->recorded);
    s->end = tape->recorded.frames.size();
    s->replay->playTo(firstShown(tape->recorded));
    const int ending = ms->ending;
    const std::string rival = ms->eatenBy;
    const vec3 post = ms->caughtBy;
    s->replay->inside([&](World& w) {
        w.setScreenSize(match.screenSize());
        if (auto* cam = w.findComponent<CameraMovement>("Main Camera")) cam->lookFromAfar(kCameraLift);
        markCulprit(w, ending, rival, post);
    });
    showing() = std::move(s);
    return true;
}

World* SeeHow::shown() {
    Showing* s = showing().get();
    return s ? &s->replay->world() : nullptr;
}

void SeeHow::step(World& match) {
    Showing* s = showing().get();
    if (!s) return;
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
    p = Progress{s->replay->played(), s->end, s->held};
    return true;
}

// A red ring under the rival or the farmer that ended the match, riding with it.
void SeeHow::markCulprit(World& replay, int ending, const std::string& rival, vec3 farmerPost) {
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
    if (!culprit.exists()) {
        logInfo("SeeHow: what ended the match is not in the replay");
        return;
    }
    SceneBuilder b(replay);
    ObjectBuilder mark = b.object("seeHowMark", culprit);
    mark.at({0, 0.05f, 0}).rot({90, 0, 0});
    mark.add<SpriteRenderer>([](SpriteRenderer& sp) {
        sp.sprite = "ring";
        sp.color = Color{0.9f, 0.1f, 0.08f, 0.95f};
        sp.boundsSize = vec3(2.6f, 2.6f, 0.01f);
    });
}

}  // namespace pp
