// Text layout of arbitrary UTF-8: shaped with the fonts the game ships, alone and beside a
// label in each of the game's languages (mixed scripts and directions on one line), with the
// translations' line breaks, in every alignment, and with no font at all (placeholder boxes). The
// editing helpers of the nickname field take the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "menu/translateLanguages.h"
#include "platform/input/Utf8.h"
#include "platform/render/PlaceholderText.h"
#include "platform/render/text/ShapingTextEngine.h"

namespace {

// A label of the game in each language it speaks.
const char* const kLabels[] = {"PLAY", "ИГРАТЬ", "العب", "JOUER", "JOGAR", "CHƠI"};

void checkBlock(const pp::render::TextBlock& b) {
    if (!(b.width >= 0) || !(b.height >= 0)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace pp;
    fuzz::quietLocalProcess();
    static std::unique_ptr<render::ShapingTextEngine> engine;
    static render::PlaceholderText placeholder;
    static std::unique_ptr<render::ShapingTextEngine> fontless;  // a machine with none of the game's fonts
    // the engine keeps every layout it made: start afresh now and then to bound its memory
    if (!engine || engine->cachedLayouts() > 4000) {
        std::string missing;
        engine = render::ShapingTextEngine::createDefault(&missing);
        if (!missing.empty()) {  // fuzzing placeholders alone would shape nothing
            std::fprintf(stderr, "text: the game's fonts are missing: %s\n", missing.c_str());
            std::abort();
        }
    }
    if (size == 0) return 0;
    auto align = render::TextAlign(data[0] % 3);
    std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    checkBlock(engine->layout(text, align));
    checkBlock(engine->layout(translateLanguages::withLineBreaks(text), align));
    checkBlock(engine->layout(std::string(kLabels[data[0] % 6]) + " " + text + " " + kLabels[(data[0] / 6) % 6]));
    checkBlock(placeholder.layout(text, align));
    if (!fontless || fontless->cachedLayouts() > 4000)
        fontless = std::make_unique<render::ShapingTextEngine>(std::vector<std::unique_ptr<render::FontFace>>{});
    checkBlock(fontless->layout(text, align));

    std::string field;
    utf8::appendLimited(field, text, 16);
    if (utf8::length(field) > 16) std::abort();
    while (!field.empty()) utf8::popBack(field);
    return 0;
}
