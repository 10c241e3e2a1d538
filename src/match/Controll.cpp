// Index of this file (search for "[SECTION]"):
//   creation and start
//   pool
//   score
//   per frame
//   steering
//   contacts

#include "match/Controll.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/Log.h"
#include "base/Saturate.h"
#include "match/GoAwayCoordinate999.h"
#include "match/Gradka.h"
#include "match/MainSystem.h"
#include "match/Minion.h"
#include "platform/input/Utf8.h"
#include "profile/ProfileKeys.h"
#include "profile/ProfileStore.h"
#include "profile/UpgradeLevels.h"
#include "scene/Animation.h"
#include "scene/AudioSource.h"
#include "scene/MeshRenderer.h"
#include "scene/PartHelpers.h"
#include "scene/Rigidbody.h"
#include "scene/SpriteRenderer.h"
#include "scene/TextMesh.h"
#include "scene/World.h"
#include "services/SkinCollector.h"

namespace pp {

namespace {

constexpr vec3 kUp{0, 1, 0};

// Plays or stops the sound on a named object; a missing one is logged and skipped.
void namedSound(const char* name, bool play) {
    auto* a = soundOf(world().find(name).get());
    if (!a) {
        logInfo(std::string("no sound object \"") + name + "\"");
        return;
    }
    if (play)
        a->play();
    else
        a->stop();
}

// Floating label: a clone of the "textCountPet" template told what to show.
void floatingLabel(vec3 at, const std::string& s) {
    SceneObject* templ = world().find("textCountPet").get();
    if (!templ) {
        logInfo("no \"textCountPet\" template for a floating label");
        return;
    }
    ObjectRef label = world().clone(templ->ref(), at, templ->rotation());
    if (label.exists()) world().send(label, "startText", s);
}

// Places a shared effect object and shows it for a while before it parks itself.
void startEffect(ObjectRef effect, vec3 at, float seconds) {
    SceneObject* e = effect.get();
    if (!e) return;
    e->setPosition(at);
    if (auto* g = e->get<GoAwayCoordinate999>()) g->GoActive(seconds);
}

// Pets, leaders and food ahead do not make a bot swerve; only the nearest hit counts.
bool ignoredByProbe(const SceneObject& o) {
    return o.compareTag("Minion") || o.compareTag("MainMinion") || o.compareTag("Food");
}

}  // namespace

// ----- [SECTION] creation and start

void Controll::onCreate() {
    if (clonned) return;
    allMinions.clear();
    speedBonus = 1;
    killEffect = world().find("killEffect");
    newPetEffect = world().find("newPetEffect");
    SceneObject& self = gameObject();
    if (!bot) {
        names = utf8::prefix(profile().getString(keys::Nickname), keys::NicknameChars);
        if (!utf8::visible(names)) names = nameIfNone;
    } else {
        const std::string& n = self.name();
        if (!n.empty() && n[0] >= '0' && n[0] <= '9')
            countRank = n[0] - '0';
        else
            logInfo("computer leader \"" + n + "\" has no rank digit in its name");
    }
    MainSystem = world().find("_MainSystem");

    std::vector<ObjectRef> points = world().findWithTag("Respawn");
    if (!points.empty()) {
        SceneObject* p = points[size_t(world().random().range(0, int(points.size()) - 1))].get();
        if (p) {
            self.setPosition(p->position());
            p->setTag("Untagged");  // at once, so the next leader cannot take it
            world().destroy(p->ref(), 1.0f);
        }
    }
}

void Controll::onStart() {
    if (clonned) return;
    SceneObject& self = gameObject();
    const std::string& own = self.name();

    // the skin worn: a bot draws one, the hero wears the profile's
    auto* collector = world().findComponent<SkinCollector>("SkinCollector");
    int count = collector ? int(collector->skins.size()) : 0;
    if (bot) StartedGame = true;
    if (count == 0) {
        logInfo("no skins for leader \"" + own + "\"");
    } else {
        int idx = bot ? botSkin(count) : profile().getInt(keys::curSkin);
        if (idx < 0 || idx >= count) {
            logInfo("skin index " + std::to_string(idx) + " out of range; wearing skin 0");
            idx = 0;
        }
        skinIndex = idx;
        ObjectRef skin = collector->skins[size_t(idx)];
        if (skin.exists())
            skinnn = world().clone(skin, self.position(), self.rotation(), self.ref());
        else
            logInfo("skin " + std::to_string(idx) + " is missing");
    }

    // the first bot decision comes at a random moment, so bots do not turn in step
    timer2 = world().random().range(0.01f, 1.78f);
    Hero = world().find("Hero");

    // the object the leader's pets are kept under
    if (!world().find(petsHolderName(own)).exists()) world().create(petsHolderName(own));

    // upgrades and the starting crowd
    ProfileStore& p = profile();
    if (bot) {
        chanceDouble = 3 * upgradeLevel(p, keys::skill3) + 4;
        speed += 0.02f * float(upgradeLevel(p, keys::skill1));
        countPet = world().random().range(2, 18);
    } else {
        speed += 0.06f * float(upgradeLevel(p, keys::skill1));
        countPet = saturatingAdd(saturatingAdd(upgradeLevel(p, keys::skill2), p.getInt(keys::crowdBonus)), 1);
        StartCreateMinion();
    }

    // the count box is placed every frame instead of riding on the leader
    if (auto* box = countPetsBox.get()) box->setParent(ObjectRef{}, true);
    showCount();

    // the pool of pets
    CreateStartedMinion();
    for (int i = 1; i <= maxMinions - 1; ++i) CreateMinionMassive(i);
    // The template copy stands at the leader's ground spot; in a planar physics world its body
    // would block the leader and the bot probes, so it waits inactive.
    if (auto* load = minionLoad.get()) load->setActive(false);

    // the name label
    setText(textName, names);

    // the boost icon and the shield, both hidden until a pickup shows them
    if (auto* box = countPetsBox.get()) {
        boostIco = box->findChild("boostIco");
        shieldEffect = box->findChild("shieldEffect");
    }
    if (auto* ico = boostIco.get())
        if (auto* s = ico->get<SpriteRenderer>()) s->sprite.clear();
    if (auto* sh = shieldEffect.get()) sh->setActive(false);
}

// A bot's skin: a draw that lands on the hero's skin, or on one another leader already wears,
// draws again from the same seeded source, so no crowd looks like the player's own and, while
// the catalogue has skins enough, no two leaders match. The draws are bounded: a catalogue too
// small for every leader lets a bot share a rival's skin, but never the hero's.
int Controll::botSkin(int count) {
    int heroSkin = profile().getInt(keys::curSkin);
    if (heroSkin < 0 || heroSkin >= count) heroSkin = 0;  // as the hero wears it
    std::vector<int> worn;
    for (ObjectRef r : world().findWithTag("MainMinion")) {
        auto* c = r.get() ? r->get<Controll>() : nullptr;
        // A negative skinIndex means no skin has been chosen yet, so that bot blocks nothing.
        if (c && c != this && c->bot && c->skinIndex >= 0) worn.push_back(c->skinIndex);
    }
    auto taken = [&](int i, bool rivalsToo) {
        return i == heroSkin || (rivalsToo && std::find(worn.begin(), worn.end(), i) != worn.end());
    };
    // With 5 skins, the hero in 0 and rivals in 1 and 2, two are free and rivals are avoided. With
    // 3 skins and the same wearers none is free, so only the hero's skin is refused and the loop
    // below can still end.
    int freeSkins = 0;
    for (int i = 0; i < count; ++i) freeSkins += taken(i, true) ? 0 : 1;
    const bool rivalsToo = freeSkins > 0;
    // With a single skin every draw would be the hero's, and the loop below would never finish.
    if (count < 2) return world().random().range(0, count - 1);
    int idx = world().random().range(0, count - 1);
    while (taken(idx, rivalsToo)) idx = world().random().range(0, count - 1);
    return idx;
}

// ----- [SECTION] pool

void Controll::CreateStartedMinion() {
    // Dresses one copy of the pet template in the leader's skin and keeps it as minionLoad, so the
    // skin's materials are looked up once and not for each pooled pet.
    SceneObject* templ = minionPrabaf.get();
    if (!templ) {
        logInfo("leader \"" + gameObject().name() + "\" has no pet template");
        return;
    }
    SceneObject& self = gameObject();
    ObjectRef cloneRef = world().clone(templ->ref(), self.position(), templ->rotation());
    SceneObject* c = cloneRef.get();
    if (!c) return;
    c->setPosition(c->position() + vec3(0, float(world().random().range(50, 1999)), 0));

    if (auto* skin = skinnn.get()) {
        Minion* m = c->get<Minion>();
        for (ObjectRef kid : skin->children()) {
            SceneObject* k = kid.get();
            if (!k || k->name() != "Cube") continue;
            auto* src = k->get<MeshRenderer>();
            if (!src || src->materials.size() < 3) {
                logInfo("skin \"Cube\" needs three materials");
                continue;
            }
            if (!m) continue;
            if (auto* b = m->body.get())
                if (auto* mr = b->get<MeshRenderer>()) {
                    // Grown first so that slots 0 and 1 exist. The body takes the skin's materials
                    // 0 and 2, the backpack takes material 1.
                    if (mr->materials.size() < 2) mr->materials.resize(2);
                    mr->materials[0] = src->materials[0];
                    mr->materials[1] = src->materials[2];
                }
            if (auto* b = m->backpack.get())
                if (auto* mr = b->get<MeshRenderer>()) {
                    if (mr->materials.empty()) mr->materials.resize(1);
                    mr->materials[0] = src->materials[1];
                }
        }
    }
    if (!bot) c->setLayer(9);
    if (auto* rb = c->get<Rigidbody>()) rb->mass = 0.1f;
    minionLoad = cloneRef;
}

// There is one effect object for all pets: it is moved to the newest one and parented to it, so a
// second call takes it away from the pet before.
void Controll::showNewPetEffect(ObjectRef pet) {
    SceneObject* e = newPetEffect.get();
    SceneObject* p = pet.get();
    if (!e || !p) return;
    e->setPosition(p->position());
    e->setParent(pet, true);
    if (auto* g = e->get<GoAwayCoordinate999>()) g->GoActive(0.75f);
}

void Controll::CreateMinionMassive(int i) {
    SceneObject* load = minionLoad.get();
    if (!load) return;
    SceneObject& self = gameObject();
    const std::string& own = self.name();
    ObjectRef petRef = world().clone(minionLoad, self.position(), self.rotation());
    SceneObject* pet = petRef.get();
    if (!pet) return;
    Minion* m = pet->get<Minion>();
    if (m) m->SetHero(self.ref());
    pet->setName(own + "Minion");
    if (i <= 14 && m) {
        for (ObjectRef part : {m->body, m->backpack})
            if (auto* o = part.get())
                if (auto* a = o->get<Animation>()) a->enabled = true;
    }
    ObjectRef container = world().find(petsHolderName(own));
    if (!container.exists()) container = world().create(petsHolderName(own));
    pet->setParent(container, true);
    showNewPetEffect(petRef);
    float x = float(world().random().range(4444, 9998));
    float z = float(world().random().range(4444, 9998));
    pet->setPosition(vec3(x, 0, z));
    allMinions.push_back(petRef);
    pet->setActive(false);
}

// Restarts the refill. onUpdate() then calls CreateMinion() once per frame until countPetTemp
// reaches countPet: three frames for a count of 3, and at least one frame even for 0.
void Controll::StartCreateMinion() {
    countPetTemp = 0;
    CreateMinionUpd = true;
}

// Takes one step around the pool and shows the pet found there if it is inactive. A pet already
// out uses up the step with no effect, so a call need not add a visible pet, and countPet is left
// to the caller.
void Controll::CreateMinion() {
    if (allMinions.empty()) return;
    // The pool holds up to maxMinions - 1 pets, so its last index is maxMinions - 2: with 40 that
    // is 39 pets, indices 0 to 38. The second bound covers a pool that came out smaller.
    int last = std::min(maxMinions - 2, int(allMinions.size()) - 1);
    if (numMinion > last || numMinion < 0) numMinion = 0;
    SceneObject* pet = allMinions[size_t(numMinion)].get();
    if (pet && !pet->activeSelf()) {
        // Moved before it is activated, so the pet does not come to life at its parking spot.
        pet->setPosition(gameObject().position());
        pet->setActive(true);
        if (auto* m = pet->get<Minion>()) m->MinionReturn();
        showNewPetEffect(pet->ref());
    }
    ++numMinion;
    if (numMinion > last) numMinion = 0;
}

// ----- [SECTION] score

void Controll::showCount() {
    // Remembered so that onLateUpdate() can tell when countPet was changed without a call to this
    // method.
    shownCount_ = countPet;
    setText(text, std::to_string(countPet));
}

// Only the sign of amount matters: any positive value adds 50. From a score of 0 the calls give
// 50, 100, then 150, which drops to 51 and adds a pet; the fourth gives 101, which drops to 2 and
// adds another.
void Controll::SetScore(int amount) {
    if (gameObject().name() == "Hero") {
        wohooCount += 1;
        if (wohooCount >= 7) {
            if (auto* a = soundOf(world().find("wohoo").get())) {
                a->pitch = world().random().range(1.0f, 1.221f);
                a->play();
            }
            // Starting again from -7 to 0 puts the next sound 7 to 14 calls later, so it does not
            // come at a fixed rhythm.
            wohooCount = world().random().range(-7, 0);
        }
    }
    if (amount > 0) {
        score += 50;
        scoreAll += 50;
    }
    if (score > 100) {
        score -= 99;
        countPet += 1;
        CreateMinion();
        // A second pet comes by chance: with chanceDouble at 10, about one time in ten. One call
        // therefore adds two pets at most.
        if (world().random().range(0, 100) < chanceDouble) {
            countPet += 1;
            CreateMinion();
        }
    }
    showCount();
}

void Controll::MinusPet() {
    // Stops at zero, so losing a pet cannot make the count negative.
    countPet = std::max(0, countPet - 1);
    showCount();
}

void Controll::GetFood(ObjectRef food) {
    if (food.exists()) world().destroy(food);
}

void Controll::SetColorPets(Color c) {
    colorPlayer = Color{c.r, c.g, c.b, c.a + 1};
    for (ObjectRef r : {countPetsBox, score_box})
        if (auto* o = r.get())
            if (auto* s = o->get<SpriteRenderer>()) s->color = c;
}

// ----- [SECTION] per frame

void Controll::onUpdate() {
    float dt = world().time().deltaTime;
    SceneObject& self = gameObject();

    // boost timers
    iSpeed -= dt;
    iShield -= dt;
    if (iSpeed < 0) {
        // speedBonus still holds last frame's value here, so the icon is cleared only on the frame
        // the boost ends. The other branch uses the same test to set the icon once.
        if (speedBonus != 1) {
            if (auto* ico = boostIco.get())
                if (auto* s = ico->get<SpriteRenderer>()) s->sprite.clear();
        }
        speedBonus = 1;
    } else {
        if (speedBonus != 1.5f) {
            // The member MainSystem hides the class of that name, hence the full qualification.
            auto* ms = MainSystem.get() ? MainSystem.get()->get<::pp::MainSystem>() : nullptr;
            SceneObject* icon = (ms && !ms->Boots.empty()) ? ms->Boots[0].get() : nullptr;
            auto* from = icon ? icon->get<SpriteRenderer>() : nullptr;
            auto* to = boostIco.get() ? boostIco.get()->get<SpriteRenderer>() : nullptr;
            if (from && to) to->sprite = from->sprite;
        }
        speedBonus = 1.5f;
    }
    // Above 9 the shield is shown. From 9 down to 0 the effect is left as it is and still
    // protects, since onContactBegin() tests only for a negative value. Just below zero it is
    // hidden once, and -999 keeps that branch from running again.
    if (iShield > 9) {
        if (auto* sh = shieldEffect.get()) sh->setActive(true);
    } else if (iShield > -10 && iShield < 0) {
        iShield = -999;
        if (auto* sh = shieldEffect.get()) sh->setActive(false);
    }

    // refill, one cursor step per frame
    if (CreateMinionUpd) {
        CreateMinion();
        countPetTemp += 1;
        if (countPetTemp >= countPet) CreateMinionUpd = false;
    }

    if (!bot) {
        const Input& in = world().input();
        // The axes only tell whether the hero is steering; the direction comes from the joystick
        // objects in Movement().
        if (in.horizontal != 0 || in.vertical != 0) Movement();
    } else {
        botDecision(dt);
        LookAtXZ(target, 22);
    }

    // A leader moves only along its facing, so steering means turning. At speed 5 with the 1.5
    // boost, a 0.02 s frame moves it 0.15 units.
    if (StartedGame) self.setPosition(self.position() + self.forward() * (speed * dt * speedBonus));
}

void Controll::onLateUpdate() {
    // Done in the late update, after the leader has moved, so the box does not trail one frame
    // behind.
    if (auto* box = countPetsBox.get()) box->setPosition(gameObject().position() + vec3(0, 2, 0));
    // whatever changed the count this frame (a reward, a contact), the badge shows it now
    if (countPet != shownCount_) showCount();
}

// ----- [SECTION] steering

void Controll::Movement() {
    SceneObject* base = JoystickBase.get();
    SceneObject* knob = Stick.get();
    if (!base || !knob) {
        if (!joystickMissingLogged_) logInfo("hero has no joystick base or knob");
        joystickMissingLogged_ = true;
        return;
    }
    // The knob's x and y offset becomes x and z on the ground, so a knob up and to the right by
    // equal amounts means a 45 degree heading. How far it is pushed does not change the speed.
    vec3 d = knob->position() - base->position();
    LookAtXZ(gameObject().position() + vec3(d.x, 0, d.y), 35);
}

// Turns the leader about the vertical axis towards a point, by at most rate * 10 degrees per
// second: 220 for a bot, 350 for the hero.
void Controll::LookAtXZ(vec3 point, float rate) {
    SceneObject& self = gameObject();
    vec3 d = point - self.position();
    d.y = 0;
    float len = glm::length(d);
    // Written as a negated comparison so that a NaN length is caught as well.
    if (!(len > 1e-6f) || !std::isfinite(len)) return;  // on itself (or bad input): keep the facing
    d /= len;
    // Zero yaw faces +z, so a point straight along +x gives 90 degrees.
    quat wanted = glm::angleAxis(std::atan2(d.x, d.z), kUp);
    quat current = self.rotation();
    float maxDeg = world().time().deltaTime * rate * 10.0f;
    if (!(maxDeg > 0)) return;
    // A quaternion and its negative are the same rotation, so the sign is dropped to measure the
    // shorter turn. The cap at 1 keeps rounding from pushing acos out of its range.
    float cosHalf = std::min(1.0f, std::abs(glm::dot(current, wanted)));
    float angle = glm::degrees(2.0f * std::acos(cosHalf));
    // At rate 22 a 0.02 s frame allows 4.4 degrees, so a 90 degree turn advances by 4.4 / 90 of
    // the way. A zero angle ends in this branch, so the division below never sees it.
    if (angle <= maxDeg)
        self.setRotation(wanted);
    else
        self.setRotation(glm::normalize(glm::slerp(current, wanted, maxDeg / angle)));
}

void Controll::botDecision(float dt) {
    voiceTimer -= dt;
    timer2 += dt;
    if (!(timer2 > 0.7f)) return;
    timer2 = world().random().range(-0.3f, 0.11f);

    SceneObject& self = gameObject();
    vec3 pos = self.position();
    SceneObject* hero = Hero.get();
    float d = hero ? glm::distance(pos, hero->position()) : 0.0f;

    if (hero && d < 7.1f) {
        if (voiceTimer < 0) {
            namedSound(("voice" + std::to_string(world().random().range(1, 11))).c_str(), true);
            voiceTimer = 7;
        }
        auto* hc = hero->get<Controll>();
        int heroCount = hc ? hc->countPet : 0;
        if (countPet < heroCount)
            target = pos + 5.0f * (pos - hero->position());
        else
            target = hero->position();
        gradkaCount = 0;
    } else {
        if (d > 26) BotCountSetting();
        if (gradkaCount == 0) {
            std::string bed = Gradka::bedName(world().random().range(0, Gradka::kBeds - 1));
            if (auto* g = world().find(bed).get())
                target = g->position();
            else
                logInfo("no garden bed \"" + bed + "\"");
        }
        gradkaCount += 1;
        if (gradkaCount >= 16) gradkaCount = 0;
    }
    obstacleProbe();
}

void Controll::obstacleProbe() {
    SceneObject& self = gameObject();
    vec3 pos = self.position();
    vec3 fwd = self.forward();
    fwd.y = 0;
    // Rules out a heading with no horizontal part, which could not be normalised; avoidanceAngle()
    // relies on this check.
    if (!(glm::length(fwd) > 1e-6f)) return;
    fwd = glm::normalize(fwd);
    RaycastHit ahead = world().raycastPlanar(pos, fwd, 2.5f);
    SceneObject* o = ahead.hit ? ahead.object.get() : nullptr;
    if (!o || ignoredByProbe(*o)) return;
    float a = avoidanceAngle();
    // The detour overwrites target, so a wandering bot keeps to it until it draws a new bed, meets
    // the hero or probes another obstacle.
    target = pos + 100.0f * (glm::angleAxis(glm::radians(a), kUp) * fwd);
}

// Turn (degrees, positive to the right) of a heading past the obstacle ahead.
float Controll::avoidanceAngle() {
    SceneObject& self = gameObject();
    vec3 pos = self.position();
    vec3 fwd = self.forward();
    fwd.y = 0;
    fwd = glm::normalize(fwd);
    // side probes count any hit, pets and leaders included
    auto probe = [&](float deg, float len) {
        return world().raycastPlanar(pos, glm::angleAxis(glm::radians(deg), kUp) * fwd, len);
    };

    // The first side is random, so with both sides free the bots do not all swerve the same way.
    float s = world().random().range(0, 1) == 0 ? 45.0f : -45.0f;
    RaycastHit h1 = probe(s, 3.5f);
    RaycastHit h2 = probe(-s, 3.5f);
    if (!h1.hit) return s;
    if (!h2.hit) return -s;
    float t = h1.distance <= h2.distance ? s : -s;
    // With both 45 degree probes blocked, the turn widens on one side to 90, 135 and 180 degrees,
    // and the first free heading wins. If none is free, the 45 degree turn is used.
    for (int k = 2; k <= 4; ++k)
        if (!probe(float(k) * t, 2.5f).hit) return float(k) * t;
    return t;
}

// Changes a distant bot's count by dice, in place of the pets it would win or lose in play, and
// measures it against the hero's count H.
void Controll::BotCountSetting() {
    SceneObject* hero = Hero.get();
    auto* hc = hero ? hero->get<Controll>() : nullptr;
    int H = hc ? hc->countPet : 0;
    int& n = countPet;
    int r = world().random().range(-2, countRank);
    // A bot well ahead shrinks by 1 to 3: with H at 40, that starts at 52 pets.
    if (n >= 46 && n > H + 11) {
        n -= world().random().range(1, 3);
    } else if (r == 0) {
        // Integer division makes the lower bound grow in steps: H 0 gives 0, H 100 gives 6 / 4 =
        // 1, and H 239 gives 3, which meets the fixed 3 from 240 on.
        int lo = H < 240 ? (H / 20 + 1) / 4 : 3;
        n += world().random().range(lo, H / 10 + 2);
    }
    showCount();
}

// ----- [SECTION] contacts

void Controll::onContactBegin(const Contact& c) {
    if (beaten_) return;  // already out of play, removed at the end of this frame
    SceneObject& self = gameObject();

    // eating a pet
    if (SceneObject* other = c.other.get(); other && other->compareTag("Minion")) {
        Minion* m = other->get<Minion>();
        if (m && m->CheckKill()) {
            SceneObject* h = m->Hero.get();
            // A leader's own pets touch it all the time and are not eaten.
            if (h && h != &self) {
                // The effect's place and the owner are read before DestroyMinion() takes the pet
                // out of play.
                startEffect(killEffect, other->position() + vec3(0, 0.5f, 0), 0.5f);
                m->DestroyMinion();
                auto* hc = h->get<Controll>();
                if (hc) hc->MinusPet();
                SetScore(20);
                // heard when the player's crowd is in it; rivals among themselves eat silently
                if (!bot)
                    namedSound("petEaten", true);
                else if (hc && !hc->bot)
                    namedSound("petLost", true);
            }
        }
    }

    // beating a leader
    SceneObject* other = c.other.get();
    if (!other || other == &self || !other->compareTag("MainMinion")) return;
    Controll* oc = other->get<Controll>();
    // Only a strictly smaller crowd can be beaten, so equal leaders pass each other, and a shield
    // holds until its timer is negative. The beaten_ test keeps one leader from being rewarded
    // twice.
    if (!oc || oc->beaten_ || !(oc->countPet < countPet) || !(oc->iShield < 0)) return;

    if (!bot)
        if (auto* a = self.get<AudioSource>()) a->play();
    startEffect(killEffect, other->position() + vec3(0, 0.5f, 0), 0.5f);
    SceneObject* touched = c.otherCollider.get();
    if (touched && touched->name() == "Hero") {
        if (MainSystem.exists()) {
            // The winner's name goes first, so that it has been sent before the match is told to
            // finish.
            world().send(MainSystem, "EatenBy", names);
            world().send(MainSystem, "GameFinished");
        } else
            logInfo("no \"_MainSystem\" to finish the match");
    }
    bool heroBeaten = other->name() == "Hero";
    // Set at once because the object is still there until the end of the frame and could meet
    // other contacts.
    oc->beaten_ = true;
    world().destroy(other->ref());

    // The profile's level counts for bot winners too. Level 2 gives 15 rounds of SetScore(), which
    // from a score of 0 bring seven pets, not counting doubles.
    int n = 5 * upgradeLevel(profile(), keys::skill4) + 5;
    floatingLabel(self.position() + vec3(0, 1.5f, 0), "+" + std::to_string(n));
    for (int i = 0; i < n; ++i) SetScore(20);

    if (heroBeaten) {
        namedSound("ouch", true);
        namedSound("DefeatSound", true);
        namedSound("Music", false);
        namedSound("EndLevel", false);
    }
}

}  // namespace pp
