#pragma once
// Replaces a label's text with its translation for the device language, when one is set.
// "*" and a written "\n" in a translation break the line.
#include "scene/World.h"

namespace pp {

class translateLanguages : public ComponentOf<translateLanguages> {
public:
    static constexpr const char* kName = "translateLanguages";
    void fields(FieldVisitor& v) override {
        v("rus", rus)("Oman", Oman)("France", France)("Vietnam", Vietnam)("Brazil", Brazil)("canvass", canvass);
    }

    std::string rus;       // Russian
    std::string Oman;      // Arabic
    std::string France;    // French
    std::string Vietnam;   // Vietnamese
    std::string Brazil;    // Portuguese
    bool canvass = false;  // true: flat interface text; false: 3D text label

    void onCreate() override;

    // The translation for a two-letter language code; empty when none is set.
    std::string textFor(const std::string& language) const;
    // Sets the translation for a two-letter language code other than English.
    void setTextFor(const std::string& language, const std::string& text);
    // Turns every "*" and every backslash-n pair into a line break.
    static std::string withLineBreaks(const std::string& text);
};

}  // namespace pp
