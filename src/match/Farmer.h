#pragma once
// The level's hazard: idle at its post until seen, then walks after the hero turning at a
// limited rate; catches every pet or leader it touches (shields do not help). After 5 s out
// of view it goes back to its post.
#include "scene/World.h"

namespace pp {

class Farmer : public ComponentOf<Farmer> {
public:
    static constexpr const char* kName = "Farmer";
    void fields(FieldVisitor& v) override {
        v("timer", timer)("Hero", Hero)("startPos", startPos)("speedRotate", speedRotate)("notTurnAtk", notTurnAtk)(
            "noActive", noActive)("alert", alert);
    }

    float timer = -1;         // seconds before going back to the post; 9999 while in view
    ObjectRef Hero;           // the named object "Hero"
    vec3 startPos{0};         // the post
    float speedRotate = 0;    // turns at most speedRotate x 10 degrees/s; 0 means 8
    bool notTurnAtk = false;  // no instant turn and no call when it comes into view
    bool noActive = false;    // out of view, return clock running
    ObjectRef alert;          // the mark over its head while it chases (set on the object)

    static constexpr float kWalkSpeed = 1.3f;
    static constexpr float kReturnAfter = 5.0f;
    static constexpr float kInView = 9999.0f;

    void onCreate() override;
    void onBecameVisible() override;
    void onBecameInvisible() override;
    void onUpdate() override;
    void onContactBegin(const Contact& c) override;

    // Turns towards p in the horizontal plane by at most dt x rate x 10 degrees.
    void turnTowards(vec3 p, float rate, float dt);

private:
    void showAlert(bool chasing);
    void vanishEffect(vec3 at);
    bool sparedByGrace(SceneObject& other);
    void catchPet(SceneObject& pet);
    void catchLeader(SceneObject& leader);
};

}  // namespace pp
