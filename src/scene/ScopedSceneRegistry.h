#pragma once
// Keeps the process-wide scene registry as it was: scenes registered while one lives are
// forgotten (and replaced ones put back) when it goes. Tests use it so that the stub scenes of
// one case never reach the next.
#include "scene/World.h"

namespace pp {

class ScopedSceneRegistry {
public:
    ScopedSceneRegistry() : saved_(World::sceneRegistrySnapshot()) {}
    ~ScopedSceneRegistry() { World::restoreSceneRegistry(std::move(saved_)); }
    ScopedSceneRegistry(const ScopedSceneRegistry&) = delete;
    ScopedSceneRegistry& operator=(const ScopedSceneRegistry&) = delete;

private:
    World::SceneRegistry saved_;
};

}  // namespace pp
