#pragma once
// The place label of the result panel: reads the hero's place back from the local height the
// rank board gave the row "numHero", shows it once and removes itself.
#include <string>

#include "scene/World.h"

namespace pp {

class YourPlace : public ComponentOf<YourPlace> {
public:
    static constexpr const char* kName = "YourPlace";
    void fields(FieldVisitor& v) override { v("ss", ss); }

    std::string ss;  // the place text being built

    void onUpdate() override;

    // "1st".."6th" for the row heights 0, -0.5 .. -2.5; "-" for any other height.
    static std::string placeText(float rowHeight);
};

}  // namespace pp
