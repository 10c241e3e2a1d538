#pragma once
// Floating label: shows a short text (such as "+1"), fades to orange and removes itself.
#include <string>

#include "scene/World.h"

namespace pp {

class textCountPet : public ComponentOf<textCountPet> {
public:
    static constexpr const char* kName = "textCountPet";
    static void messages(MessageTable& t) { t.on("startText", &textCountPet::startText); }
    void fields(FieldVisitor& v) override { v("timer", timer)("textGo", textGo); }

    float timer = 0;      // seconds left to live
    bool textGo = false;  // counts down only once a text has been given

    static constexpr float kLifetime = 1.3f;

    void startText(std::string t);
    void onUpdate() override;
};

}  // namespace pp
