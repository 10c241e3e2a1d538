#pragma once
#include "scene/Component.h"

namespace pp {

// A single-line text input; the platform writes what the player types into `text`.
class InputField : public ComponentOf<InputField> {
public:
    static constexpr const char* kName = "InputField";
    std::string text;
    int characterLimit = 16;
    bool focused = false;
    void fields(FieldVisitor& v) override { v("text", text)("characterLimit", characterLimit)("focused", focused); }
};

}  // namespace pp
