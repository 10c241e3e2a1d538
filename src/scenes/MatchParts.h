#pragma once
// The builders of the match scene "game", one file per job; `registerMatchScene` calls them in
// the order the scene is created, which is part of a seeded run's outcome.
#include <vector>

#include "scene/SceneBuilder.h"

namespace pp::scenes::match {

inline constexpr float kHalfField = 50;
inline constexpr int kLayerBotPets = 8;
inline constexpr int kLayerHeroPets = 9;

// Level settings: brisk but readable on a phone.
inline constexpr float kHeroSpeed = 5.2f;
inline constexpr float kBotSpeed = 4.6f;
inline constexpr float kCameraFollow = 4.0f;

// Particle effects, sounds and the floating pet-count label shared by the whole match.
struct SharedEffects {
    ObjectRef deathPuff, respawnPuff, vanishPuff, boostBurst, foodBurst;
};
SharedEffects buildSharedEffects(SceneBuilder& b, ObjectRef templates);

struct Interface {
    ObjectRef camera, joystick, knob;
};
// The camera over the hero's start, the joystick and the labels on the interface plane.
Interface buildCameraAndHud(SceneBuilder& b, vec3 heroStart);
// The rank board on the interface plane and the crown over the leading crowd.
void buildRankBoard(SceneBuilder& b, ObjectRef camera, const std::vector<ObjectRef>& leaders);

struct Panels {
    ObjectRef halfTimeGo, tapToContinue, rewardCrowdGame, endLevel, extraTimeOffer, pause;
};
Panels buildPanels(SceneBuilder& b, ObjectRef templates);

struct Boosts {
    std::vector<ObjectRef> templates;
    ObjectRef speedIcon;
};
// Boost templates (speed, shield, crowd) and the speed icon shown over a boosted leader.
Boosts buildBoosts(SceneBuilder& b, ObjectRef templates, ObjectRef burst);
// Food set templates and the garden beds that grow them.
void buildGardens(SceneBuilder& b, ObjectRef templates, ObjectRef burst);

// The ground, its fence, scenery generators and ground patches.
void buildField(SceneBuilder& b, ObjectRef templates);
// Boost spawn points and leader spawn points.
void buildSpawnPoints(SceneBuilder& b);

// Skins, the pet template, the bots' arrow and the ten leaders (the hero first).
std::vector<ObjectRef> buildLeaders(SceneBuilder& b, ObjectRef templates, vec3 heroStart, const Interface& ui);
void buildFarmers(SceneBuilder& b, ObjectRef camera);

// Put over a "See how" replay as it shows (the replay's own world).
void buildReplayCaption(World& replay);

}  // namespace pp::scenes::match
