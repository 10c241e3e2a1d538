#pragma once
// A text engine without fonts: every visible character is a small rounded block. It keeps
// labels visible (where they are, how long they are) when no font could be loaded.
#include "platform/render/text/TextLayout.h"

namespace pp::render {

class PlaceholderText : public TextEngine {
public:
    PlaceholderText();
    TextBlock layout(const std::string& utf8, TextAlign align = TextAlign::Center) override;
    TextExtent measure(const std::string& utf8) override;
    const GlyphAtlasImage& atlas() const override { return atlas_; }

private:
    GlyphAtlasImage atlas_;
};

}  // namespace pp::render
