#pragma once
// A garden bed: puts out a food set when first seen and restocks it only after it has been
// out of the camera's view for more than 10 s, so food never changes where the player looks.
#include <string>
#include <vector>

#include "scene/World.h"

namespace pp {

class Gradka : public ComponentOf<Gradka> {
public:
    static constexpr const char* kName = "Gradka";
    void fields(FieldVisitor& v) override {
        v("food", food)("grad", grad)("cleared", cleared)("startTimer", startTimer)("timer", timer);
    }

    std::vector<ObjectRef> food;  // food-set templates; elements 0, 1 and 2 are used
    ObjectRef grad;               // holder of the bed's food set: the bed's last child
    bool cleared = true;          // no food set yet; gets one when next seen
    bool startTimer = false;      // out of view, clearing clock running
    float timer = 0;              // seconds out of view

    static constexpr float kClearAfter = 10.0f;
    // The match's beds, "gradkaEmpty (0)" to "gradkaEmpty (23)": the scene names them so and
    // the bots and the autopilot find them by these names.
    static constexpr int kBeds = 24;
    static std::string bedName(int n);

    void onStart() override;
    void onBecameVisible() override;
    void onBecameInvisible() override;
    void onUpdate() override;

private:
    void putOutFood();
};

}  // namespace pp
