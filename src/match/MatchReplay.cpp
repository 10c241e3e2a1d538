#include "match/MatchReplay.h"

#include "base/Log.h"
#include "match/Controll.h"
#include "match/MainSystem.h"
#include "match/TapedPayments.h"
#include "profile/ProfileStore.h"
#include "scene/SceneBuilder.h"
#include "services/ads_go.h"
#include "services/analytics/Analytics.h"

namespace pp {

// For as long as it lives: the replay's world is the current one, its profile copy is the
// profile, and nothing is reported or logged; then all is as it was (the world current before it is current
// again: a replay kept past the world it was made in never brings that one back).
class MatchReplay::Inside {
public:
    explicit Inside(MatchReplay& r) : r_(r), before_(World::hasCurrent() ? &World::current() : nullptr) {
        r_.world_->makeCurrent();
        real_ = swapProfile(std::move(r_.profile_));
    }
    ~Inside() {
        r_.profile_ = swapProfile(std::move(real_));
        if (before_ && before_ != r_.world_.get()) before_->makeCurrent();
    }
    Inside(const Inside&) = delete;
    Inside& operator=(const Inside&) = delete;

private:
    MatchReplay& r_;
    World* before_;
    std::unique_ptr<ProfileStore> real_;
    analytics::Muted muted_;
    MutedLog quiet_;
};

MatchReplay::MatchReplay(const MatchTape::Recording& tape) : tape_(tape) {
    World* was = World::hasCurrent() ? &World::current() : nullptr;
    world_ = std::make_unique<World>();  // (a new world makes itself current)
    if (was) was->makeCurrent();
    auto copy = std::make_unique<MemoryProfile>();
    for (const auto& [k, v] : tape_.ints) copy->setInt(k, v);
    for (const auto& [k, v] : tape_.strings) copy->setString(k, v);
    profile_ = std::move(copy);
    Inside in(*this);
    world_->setScreenSize(tape_.screen);
    world_->random() = tape_.atLoad;
    world_->setFixedPhase(tape_.fixedPhase);
    // what the ads bridge paid comes as it came, from an object older than the scene's
    SceneBuilder b(*world_);
    // the bridge as the match found it, for what the match asks of it (an offer is made only while
    // videos are offered); it shows nothing: no ad manager answers in the replay's world
    if (tape_.adsBridge)
        b.object("ADS").kept().add<ads_go>([&](ads_go& g) {
            g.rewardReady = tape_.rewardReady;
            g.enabled = false;
        });
    payments_ = b.object("tapedPayments")
                    .kept()
                    .add<TapedPayments>([&](TapedPayments& p) { p.payments = tape_.payments; })
                    .ref();
    world_->loadSceneNow("game");
    if (auto* own = world_->findComponent<MatchTape>("matchTape")) own->recording = false;  // no tape of a tape
}

MatchReplay::~MatchReplay() {
    Inside in(*this);  // what the world's objects do as they go happens inside it too
    world_.reset();
}

void MatchReplay::playTo(size_t frame) {
    Inside in(*this);
    auto* payments = payments_.exists() ? payments_->get<TapedPayments>() : nullptr;
    for (; next_ < frame && next_ < tape_.frames.size(); ++next_) {
        if (payments) payments->frame = next_;
        const MatchTape::Frame& f = tape_.frames[next_];
        world_->input() = f.input;
        world_->frame(f.dt);
    }
}

void MatchReplay::inside(const std::function<void(World&)>& f) {
    Inside in(*this);
    f(*world_);
}

MatchReplay::State MatchReplay::state() {
    Inside in(*this);
    State s;
    if (auto* hero = world_->findComponent<Controll>("Hero")) {
        s.heroInPlay = true;
        s.heroAt = hero->gameObject().position();
        s.heroCrowd = hero->countPet;
    }
    if (auto* ms = world_->findComponent<MainSystem>("_MainSystem")) {
        s.over = ms->stepGame == MainSystem::kFinished;
        s.ending = ms->ending;
        s.eatenBy = ms->eatenBy;
    }
    return s;
}

}  // namespace pp
