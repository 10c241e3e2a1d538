// What leaders pick up on the field: the boosts and the garden beds with their food.
#include "scenes/MatchParts.h"

#include <cmath>
#include <string>

#include "match/Gradka.h"
#include "match/OnBoost.h"
#include "match/OnFood.h"
#include "match/Rotate.h"
#include "scene/Animation.h"
#include "scene/AudioSource.h"
#include "scene/CircleCollider.h"
#include "scene/SpriteRenderer.h"
#include "scenes/Prefabs.h"

namespace pp::scenes::match {

// Boost templates (speed, shield, crowd) and the speed icon shown over a boosted leader.
Boosts buildBoosts(SceneBuilder& b, ObjectRef templates, ObjectRef burst) {
    Boosts out;
    ObjectBuilder ico = b.object("speedIcon", templates);
    ico.add<SpriteRenderer>([](SpriteRenderer& s) { s.sprite = "boost_speed"; });
    out.speedIcon = ico;
    // Each kind string is used four ways: as the template's name, as the prop and sound clip names
    // after "boost_", and as nameBoost below. Renaming one here therefore changes all four. The
    // icon's "boost_speed" above is a separate name.
    const char* kinds[] = {"speedUp", "shield", "crowd"};
    for (int i = 0; i < 3; ++i) {
        ObjectBuilder bo = b.object(kinds[i], templates);
        prop(bo, std::string("boost_") + kinds[i]);
        bo.add<Rotate>([](Rotate& r) { r.rotRate = {0, 90, 0}; });
        bo.add<Animation>([](Animation& an) { an.clip = "hover"; });  // floats over the grass
        bo.add<CircleCollider>([](CircleCollider& c) {
            c.isTrigger = true;
            c.radius = 0.7f;
        });
        bo.add<AudioSource>([&](AudioSource& a) { a.clip = std::string("boost_") + kinds[i]; });  // its own sound
        bo.add<OnBoost>([&](OnBoost& o) {
            o.nameBoost = kinds[i];
            // All three boosts share this one template, which buildSharedEffects has to create
            // first.
            o.effect = burst;
        });
        // The order follows kinds, and buildMatchController hands the list to MainSystem as it
        // stands.
        out.templates.push_back(bo.ref());
    }
    return out;
}

// Food set templates and the garden beds that grow them.
void buildGardens(SceneBuilder& b, ObjectRef templates, ObjectRef burst) {
    std::vector<ObjectRef> foodSets;
    for (int k = 0; k < 3; ++k) {
        ObjectBuilder set = b.object("foodSet" + std::to_string(k), templates);
        int n = 5 + 2 * k;
        for (int i = 0; i < n; ++i) {
            float a = float(i) / float(n) * 6.2831853f;
            float r = 0.6f + 0.5f * float(i % 2);
            ObjectBuilder food = set.child("food");
            food.tag("Food").at({std::cos(a) * r, 0.2f, std::sin(a) * r});
            prop(food, k == 0 ? "carrot" : k == 1 ? "cabbage" : "apple", vec3(0.4f));
            food.add<Animation>([](Animation& an) {
                an.clip = "hover";
                an.speed = 0.7f;
            });
            food.add<CircleCollider>([](CircleCollider& c) {
                c.isTrigger = true;
                c.radius = 0.3f;
            });
            food.add<OnFood>([&](OnFood& f) { f.effect = burst; });
        }
        foodSets.push_back(set.ref());
    }
    for (int n = 0; n < Gradka::kBeds; ++n) {
        int col = n % 6, row = n / 6;
        vec3 at(-37.5f + 15.0f * float(col), 0, -30.0f + 20.0f * float(row) + (col % 2 ? 5.0f : 0.0f));
        ObjectBuilder bed = b.object(Gradka::bedName(n)).at(at);
        prop(bed, "garden_bed", vec3(3, 0.3f, 3));
        bed.child("soil", [](ObjectBuilder& s) { prop(s, "soil"); });
        bed.child("holder", [](ObjectBuilder& h) { prop(h, "holder", vec3(1)); });
        bed.add<Gradka>([&](Gradka& g) { g.food = foodSets; });
    }
}

}  // namespace pp::scenes::match
