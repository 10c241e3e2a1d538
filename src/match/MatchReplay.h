#pragma once
// Plays a taped match again, exactly, in a world of its own: from the tape's random source,
// screen and profile values, frame by frame on its input. The player's profile and the analytics
// services are left alone: the replay reads a copy of the profile and reports nothing.
#include <functional>
#include <memory>
#include <string>

#include "match/MatchTape.h"
#include "scene/World.h"

namespace pp {

class ProfileStore;

class MatchReplay {
public:
    explicit MatchReplay(const MatchTape::Recording& tape);
    ~MatchReplay();
    MatchReplay(const MatchReplay&) = delete;
    MatchReplay& operator=(const MatchReplay&) = delete;

    // Plays taped frames until `frame` of them have run (at most the whole tape).
    void playTo(size_t frame);
    size_t played() const { return next_; }
    size_t length() const { return tape_.frames.size(); }

    // The replay's own world (the one the taped frames play in).
    World& world() { return *world_; }
    // Runs f on the replay's world as the current one, with its profile copy and nothing reported.
    void inside(const std::function<void(World&)>& f);

    // How the replayed match stands: the hero (if still in play), its crowd, how it ended.
    struct State {
        bool heroInPlay = false;
        vec3 heroAt{0};
        int heroCrowd = 0;
        bool over = false;
        int ending = 0;       // MainSystem::Ending
        std::string eatenBy;  // the rival's name, when a rival ended it
    };
    State state();

private:
    // Everything that runs in the replay's world sees it, its profile copy and silent analytics.
    class Inside;
    MatchTape::Recording tape_;
    std::unique_ptr<World> world_;
    std::unique_ptr<ProfileStore> profile_;  // the replay's copy while it is not inside
    ObjectRef payments_;                     // hands the ads bridge's payments to the replayed match
    size_t next_ = 0;
};

}  // namespace pp
