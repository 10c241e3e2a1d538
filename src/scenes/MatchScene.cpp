// The match scene "game": a fenced 100 x 100 field with garden beds, scenery, boost spawn points,
// the hero and nine bots, farmers, the match controller, the interface and every template.
// Here: the shared effects and sounds, the match controller, and the order the scene is built in.
#include <string>

#include "match/GoAwayCoordinate999.h"
#include "match/MainSystem.h"
#include "match/MatchTape.h"
#include "match/Names.h"
#include "match/OnTextLayer.h"
#include "match/ParticlesBase.h"
#include "match/SeeHow.h"
#include "match/guiRankSystem.h"
#include "match/textCountPet.h"
#include "platform/Device.h"
#include "scene/AudioSource.h"
#include "scene/Parked.h"
#include "scene/ParticleEffect.h"
#include "scenes/BotNames.h"
#include "scenes/LabelFit.h"
#include "scenes/MatchParts.h"
#include "scenes/Prefabs.h"
#include "scenes/Scenes.h"
#include "scenes/Translations.h"

namespace pp::scenes {

namespace match {

namespace {

ObjectBuilder sound(SceneBuilder& b, const std::string& name, const std::string& clip, bool loop = false,
                    bool autoplay = false) {
    ObjectBuilder s = b.object(name).at({0, -200, 0});
    s.add<AudioSource>([&](AudioSource& a) {
        a.clip = clip;
        a.loop = loop;
        a.playOnCreate = autoplay;
    });
    return s;
}

ObjectBuilder effect(SceneBuilder& b, ObjectRef parent, const std::string& name, const std::string& kind,
                     float lifetime) {
    ObjectBuilder e = b.object(name, parent);
    e.add<ParticleEffect>([&](ParticleEffect& p) {
        p.effect = kind;
        p.lifetime = lifetime;
    });
    return e;
}

// The match controller and the effect dispatcher.
void buildMatchController(SceneBuilder& b, const SharedEffects& fx, const Panels& panels, const Boosts& boosts) {
    ObjectBuilder ms = b.object("_MainSystem").at({0, 0, 0});
    ms.add<AudioSource>([](AudioSource& a) { a.clip = "click"; });
    ms.add<MainSystem>([&](MainSystem& m) {
        m.halfTimeGo = panels.halfTimeGo;
        m.tapToContinue = panels.tapToContinue;
        m.rewardCrowdGame = panels.rewardCrowdGame;
        m.EndLevel = panels.endLevel;
        m.ExtraTime = panels.extraTimeOffer;
        m.pausePanel = panels.pause;
        m.Boots = {boosts.speedIcon};
        m.bootsTemplates = boosts.templates;
        m.Effects = {fx.deathPuff, fx.respawnPuff};
        m.gameTimer = 120;
        const std::string lang = device::language();
        m.endingTexts = {inLanguage(phrase::endedByTime(), lang), inLanguage(phrase::endedByFarmer(), lang),
                         inLanguage(phrase::endedByRival(), lang)};
    });
    ms.add<ParticlesBase>([&](ParticlesBase& p) { p.particles = {fx.deathPuff, fx.vanishPuff}; });
}

}  // namespace

SharedEffects buildSharedEffects(SceneBuilder& b, ObjectRef templates) {
    SharedEffects fx;
    fx.deathPuff = effect(b, templates, "deathPuff", "puff_grey", 1.0f);
    fx.respawnPuff = effect(b, templates, "respawnPuff", "sparkle", 0.8f);
    fx.vanishPuff = effect(b, templates, "vanishPuff", "puff_white", 1.0f);
    fx.boostBurst = effect(b, templates, "boostBurst", "burst", 1.0f);
    for (const char* shared : {"newPetEffect", "killEffect"}) {
        ObjectBuilder e = b.object(shared).at(kParkedAway);
        e.add<ParticleEffect>([&](ParticleEffect& p) { p.effect = shared; });
        e.add<GoAwayCoordinate999>();
    }
    {
        ObjectBuilder t = b.object("textCountPet").at({0, -300, 0});
        label(t, "", 0.35f, rgb(0xffffff));
        t.add<textCountPet>();
        t.add<OnTextLayer>();
    }
    for (int i = 1; i <= 11; ++i) sound(b, "voice" + std::to_string(i), "voice" + std::to_string(i));
    sound(b, "wohoo", "wohoo");
    sound(b, "ouch", "ouch");
    sound(b, "DefeatSound", "defeat");
    sound(b, "Music", "music", true, true);
    sound(b, "petEaten", "chomp");
    sound(b, "petLost", "pet_lost");
    fx.foodBurst = effect(b, templates, "foodBurst", "crumbs", 0.6f);
    return fx;
}

}  // namespace match

void registerMatchScene() {
    SeeHow::setCaption(match::buildReplayCaption);
    World::registerScene("game", [](SceneBuilder& b) {
        using namespace match;
        World& w = b.world();
        // the match's tape first: it keeps the random source as the build begins, and reads each
        // frame's input before anything else does
        const Random atLoad = w.random();
        b.object("matchTape").add<MatchTape>([&](MatchTape& t) { t.recorded.atLoad = atLoad; });
        ReadingDepth reading(2);  // the interface plane and the panels shown on it
        Names::setNameList(botNameList());
        guiRankSystem::setTextWidth([](const std::string& text) { return measureText(text).width; });
        // The hero's herd (layer 9) flows through the bots' herds instead of shoving them, so
        // the hero can reach the pets it eats; each herd still spreads against itself.
        w.setLayerCollision(kLayerBotPets, kLayerHeroPets, false);

        // Templates live under an inactive holder: they are never found by name and never run,
        // while their clones come to life.
        ObjectRef templates = b.object("templates").at({0, -1000, 0}).inactive();

        // Creation order is part of a seeded run's outcome: keep it.
        SharedEffects fx = buildSharedEffects(b, templates);
        const vec3 heroStart(0, 0, 0);
        Interface ui = buildCameraAndHud(b, heroStart);
        Panels panels = buildPanels(b, templates);
        Boosts boosts = buildBoosts(b, templates, fx.boostBurst);
        buildMatchController(b, fx, panels, boosts);
        buildField(b, templates);
        buildGardens(b, templates, fx.foodBurst);
        buildSpawnPoints(b);
        std::vector<ObjectRef> leaders = buildLeaders(b, templates, heroStart, ui);
        buildFarmers(b, ui.camera);
        buildRankBoard(b, ui.camera, leaders);
    });
}

}  // namespace pp::scenes
