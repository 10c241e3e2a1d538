// Text as the draw gather places it: labels it keeps between frames follow the glyph atlas when
// it grows, and a long nickname stays inside its field.
#include <gtest/gtest.h>

#include <algorithm>

#include "../../scene/SceneTestUtil.h"
#include "platform/render/DrawList.h"
#include "platform/render/text/ShapingTextEngine.h"
#include "scene/Camera.h"
#include "scene/DrawGather.h"
#include "scene/InputField.h"
#include "scene/SpriteRenderer.h"
#include "scene/TextMesh.h"
#include "scenes/SpriteShapes.h"

using namespace pp;

namespace {
// Keeps the letter quads of both lists and drops the rest, such as a field's own sprite, so the
// tests count and measure text alone. World quads come before screen quads, each in list order,
// which lets the growth test pair them by index with a fresh layout.
std::vector<render::Quad> glyphs(const render::DrawList& list) {
    std::vector<render::Quad> out;
    for (const auto* qs : {&list.quads, &list.screenQuads})
        for (const auto& q : *qs)
            if (q.kind == render::QuadKind::Glyph) out.push_back(q);
    return out;
}
}  // namespace

TEST(DrawGatherText, LabelsKeptAcrossFramesFollowTheAtlasWhenItGrows) {
    test::WorldFixture f;
    f.addMainCamera();
    ObjectRef label = f.world.create("label");
    auto& t = f.obj(label).add<TextMesh>();
    t.text = "Wq";
    t.characterSize = 0.5f;

    // The atlas starts 256 wide and 64 high so that a few dozen labels overflow it; with the
    // default atlas the growth might never come.
    auto engine =
        render::ShapingTextEngine::createDefault(nullptr, std::make_unique<render::GlyphAtlas>(256, 64, 2048));
    DrawGather gather{nullptr, scenes::spriteShape, scenes::effectLook, engine.get()};
    render::DrawList list;
    gather.gather(f.world, list);
    ASSERT_EQ(glyphs(list).size(), 2u);

    // other text fills the atlas until it grows
    uint32_t generation = engine->atlas().generation;
    // The generation is looked at once per capital, so the loop ends after the letter whose four
    // labels made the atlas grow.
    for (char c = 'A'; c <= 'Z' && engine->atlas().generation == generation; ++c)
        for (char d : {'a', 'e', 'o', '1'}) engine->layout(std::string(1, c) + d + "ÉÖÑ");
    // Without a growth the comparison below would pass on stale labels too.
    ASSERT_NE(engine->atlas().generation, generation);

    list.clear();
    gather.gather(f.world, list);
    auto drawn = glyphs(list);
    auto fresh = engine->layout("Wq");
    ASSERT_EQ(drawn.size(), fresh.quads.size());
    for (size_t i = 0; i < drawn.size(); ++i) {
        // Growing adds height and leaves the width, so v is what goes stale: a row at y 32 is v
        // 0.5 in a 64 high atlas but 0.25 in a 128 high one.
        EXPECT_FLOAT_EQ(drawn[i].v0, fresh.quads[i].v0) << i;
        EXPECT_FLOAT_EQ(drawn[i].v1, fresh.quads[i].v1) << i;
    }
}

TEST(DrawGatherText, ALongNicknameStaysInsideItsField) {
    test::WorldFixture f;
    f.addMainCamera();
    ObjectRef field = f.world.create("InputField");
    auto& s = f.obj(field).add<SpriteRenderer>();
    s.sprite = "name_field";
    s.boundsSize = vec3(3.2f, 0.6f, 0.01f);
    auto& in = f.obj(field).add<InputField>();

    auto engine = render::ShapingTextEngine::createDefault();
    DrawGather gather{nullptr, scenes::spriteShape, scenes::effectLook, engine.get()};
    for (const char* name : {"Nguyễn Thị Minh K", "WWWWWWWWWWWWWWWW", "Zoë"}) {
        in.text = name;
        render::DrawList list;
        gather.gather(f.world, list);
        auto drawn = glyphs(list);
        ASSERT_FALSE(drawn.empty()) << name;
        float left = 1e9f, right = -1e9f;
        for (const auto& q : drawn) {
            // axisX reaches from the centre to the side, half the glyph's width; fabs keeps the
            // edges right for a flipped axis.
            left = std::min(left, q.center.x - std::fabs(q.axisX.x));
            right = std::max(right, q.center.x + std::fabs(q.axisX.x));
        }
        // The field is 3.2 wide and its object is never moved from the origin, so its sides lie at
        // -1.6 and 1.6.
        EXPECT_GE(left, -1.6f) << name;
        EXPECT_LE(right, 1.6f) << name;
    }
}
