#pragma once
// The level's hazard: idle at its post until seen, then walks after the hero turning at a
// limited rate; catches every pet or leader it touches (shields do not help). After 5 s out
// of view it goes back to its post.
#include "scene/Parked.h"
#include "scene/World.h"

namespace pp {

class Farmer : public ComponentOf<Farmer> {
public:
    static constexpr const char* kName = "Farmer";
    void fields(FieldVisitor& v) override {
        v("timer", timer)("Hero", Hero)("startPos", startPos)("speedRotate", speedRotate)("notTurnAtk", notTurnAtk)(
            "noActive", noActive)("alert", alert)("edgeMark", edgeMark)("edgeCalled", edgeCalled);
    }

    float timer = -1;         // seconds before going back to the post; 9999 while in view
    ObjectRef Hero;           // the named object "Hero"
    vec3 startPos{0};         // the post
    float speedRotate = 0;    // turns at most speedRotate x 10 degrees/s; 0 means 8
    bool notTurnAtk = false;  // no instant turn and no call when it comes into view
    bool noActive = false;    // out of view, return clock running
    ObjectRef alert;          // the mark over its head while it chases (set on the object)
    // While it walks at the hero from off the screen: its mark at the screen's edge, at its
    // bearing from the hero (an interface object on the camera, set on the object), and its
    // call once per chase as the mark first shows.
    ObjectRef edgeMark;
    bool edgeCalled = false;
    static constexpr float kEdgeInset = 0.1f;  // the mark's centre from the screen's edge (interface units)
    static constexpr float kTopBand = 0.1f;    // the share of a phone's height the clock's row takes
    static constexpr vec3 kHiddenLocal = kParkedUp;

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
    // Where on a plane `depth` in front of the camera, with half extents `half`, a mark for a
    // thing in ground direction `dir` (x right, y forward; screen up is forward) sits: on the
    // border inset by kEdgeInset (by `topInset` at the top, where the clock and the pause button
    // stand), along that direction from the middle.
    static vec2 edgePoint(vec2 dir, vec2 half, float topInset = kEdgeInset);

private:
    void showAlert(bool chasing);
    void showEdgeMark();
    void hideEdgeMark();
    void vanishEffect(vec3 at);
    bool sparedByGrace(SceneObject& other);
    void catchPet(SceneObject& pet);
    void catchLeader(SceneObject& leader);
};

}  // namespace pp
