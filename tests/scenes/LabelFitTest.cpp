// Labels keep to the readable floor: a text that would shrink below it breaks onto a second line
// at the space that keeps it largest, and a caption that still does not fit grows its button.
#include <gtest/gtest.h>

#include "../scene/SceneTestUtil.h"
#include "platform/Device.h"
#include "scene/BoxCollider.h"
#include "scene/SpriteRenderer.h"
#include "scene/TextFit.h"
#include "scene/TextMesh.h"
#include "scenes/LabelFit.h"
#include "scenes/Prefabs.h"

using namespace pp;

namespace {

render::TextEngine& engine() { return *render::gameTextEngine(); }

}  // namespace

TEST(LabelFit, ShrinksThenBreaksOntoASecondLineBeforeGoingBelowTheFloor) {
    struct Case {
        const char* text;
        float roomShare;   // of the text's width at its own em
        float floorShare;  // the floor, as a share of its own em
        bool shrinks, breaks;
    };
    const Case cases[] = {
        {"Free gold", 1.2f, 0.7f, false, false},                    // fits as it is
        {"Free gold", 0.9f, 0.7f, true, false},                     // shrinks a little, above the floor
        {"Vàng miễn phí", 0.65f, 0.8f, false, true},                // two lines hold it at its own size
        {"Бесплатно", 0.6f, 0.8f, true, false},                     // one word: shrinks, its holder must grow
        {"Политика\nконфиденциальности", 0.5f, 0.8f, true, false},  // broken already
    };
    const float em = 0.4f;
    for (const Case& c : cases) {
        render::TextExtent own = engine().measure(c.text);
        const float roomW = c.roomShare * own.width * em, roomH = 4 * own.inkHeight * em;
        FittedText f = fitText(engine(), c.text, em, roomW, roomH, c.floorShare * em);
        const bool broke =
            f.text.find('\n') != std::string::npos && std::string(c.text).find('\n') == std::string::npos;
        EXPECT_EQ(broke, c.breaks) << c.text << " -> " << f.text;
        EXPECT_EQ(f.em < em * 0.999f, c.shrinks) << c.text << " at " << f.em;
        render::TextExtent drawn = engine().measure(f.text);
        EXPECT_LE(drawn.width * f.em, roomW * 1.0001f) << c.text << ": fits its room";
        if (c.breaks) {
            EXPECT_GE(f.em, c.floorShare * em) << c.text << ": two lines keep it above the floor";
            EXPECT_EQ(f.text.find('\n'), f.text.rfind('\n')) << f.text << ": one break";
            EXPECT_NE(f.text.front(), '\n');
            EXPECT_NE(f.text.back(), '\n');
        }
    }
}

// A caption too long for its button at the floor: the button, its picture and the area a press
// hits, grows to hold it at the floor, no further than it may.
TEST(LabelFit, AButtonGrowsToHoldACaptionAtTheFloor) {
    setLogSink([](const std::string&) {});
    struct Case {
        const char* caption;
        vec2 size;
        bool grows, holdsIt;
    };
    const Case cases[] = {
        {"Play", {1.6f, 0.66f}, false, true},
        {"Бесплатнодень", {1.6f, 0.66f}, true, true},
        {"Ultramegasuperlongcaptionword", {1.6f, 0.66f}, true, false},  // more than it may grow
    };
    for (const Case& c : cases) {
        test::WorldFixture f;
        SceneBuilder b(f.world);
        scenes::ReadingDepth reading(10);
        const float minSize = scenes::minimumCharacterSize();
        ASSERT_GT(minSize, 0);
        ObjectBuilder button = scenes::button(b.object("page"), "b", {0, 0, 0}, c.size, c.caption);
        const vec3 drawn = button.obj().get<SpriteRenderer>()->boundsSize;
        const vec3 hit = button.obj().get<BoxCollider>()->size;
        EXPECT_EQ(vec2(drawn), vec2(hit)) << c.caption << ": a press lands where the button is drawn";
        EXPECT_EQ(drawn.x > c.size.x * 1.001f || drawn.y > c.size.y * 1.001f, c.grows) << c.caption;
        EXPECT_LE(drawn.x, c.size.x * 1.5f + 1e-4f) << c.caption;
        EXPECT_LE(drawn.y, c.size.y * 1.4f + 1e-4f) << c.caption;
        auto* t = button.obj().findChild("label")->get<TextMesh>();
        EXPECT_GE(t->characterSize, minSize * 0.999f) << c.caption << ": never below the floor";
        const float fits = scenes::fittedSize(t->text, t->characterSize, scenes::kCaptionWidth * drawn.x,
                                              scenes::kCaptionHeight * drawn.y);
        EXPECT_EQ(fits >= t->characterSize * 0.999f, c.holdsIt) << c.caption;
    }
    setLogSink(nullptr);
}

// A label in a box too small for it shrinks no further than the readable floor (a word that
// cannot break is read overflowing rather than unreadably small); one designed below the floor
// keeps its own size.
TEST(LabelFit, AFittedLabelStopsAtTheReadableFloor) {
    struct Case {
        const char* text;
        float sizeInFloors;  // the label's own character size
        float expected;      // after fitting, in floors
    };
    const Case cases[] = {
        {"Бесплатно", 3, 1},
        {"Ultramegasuperlongcaptionword", 2, 1},
        {"Short", 0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        test::WorldFixture f;
        SceneBuilder b(f.world);
        scenes::ReadingDepth reading(10);
        const float floor = scenes::minimumCharacterSize();
        ASSERT_GT(floor, 0);
        ObjectBuilder label = b.object("t_label").add<TextMesh>([&](TextMesh& t) {
            t.text = c.text;
            t.characterSize = c.sizeInFloors * floor;
        });
        scenes::fitLabel(label, 0.05f, 0.05f);  // far too small a box
        EXPECT_NEAR(label.obj().get<TextMesh>()->characterSize, c.expected * floor, floor * 1e-3f) << c.text;
    }
}
