// The nickname field of the real menu: a press focuses it, typed letters (any script) are kept
// exactly, Backspace takes whole letters, Enter ends editing, and the menu stores the name
// unless the field was emptied.
#include <gtest/gtest.h>

#include "../scene/SceneTestUtil.h"
#include "profile/ProfileKeys.h"
#include "profile/ProfileStore.h"
#include "scene/InputField.h"
#include "scene/SceneObject.h"
#include "scene/TextMesh.h"
#include "scenes/Scenes.h"

using namespace pp;

namespace {
struct Menu : test::WorldFixture {
    Menu() {
        installProfile(std::make_unique<MemoryProfile>());
        scenes::registerAll();
        world.setScreenSize({720, 1280});
        world.loadSceneNow("menu");
        step(3);
    }
    ~Menu() { installProfile(nullptr); }
    InputField& field() { return *world.find("InputField")->get<InputField>(); }
    void press(vec2 p) {
        world.input().pointer = p;
        world.input().pointerDown = world.input().pointerHeld = true;
        step();
        world.input().pointerDown = world.input().pointerHeld = false;
        world.input().pointerUp = true;
        step();
        world.input().pointerUp = false;
    }
    void type(const std::string& t, int erase = 0, bool enter = false) {
        world.input().typedText = t;
        world.input().erased = erase;
        world.input().submitted = enter;
        step();
        world.input() = Input{};
    }
    std::string stored() { return profile().getString(keys::Nickname); }
};
}  // namespace

TEST(NicknameField, TypingBackspaceEnterAndTheStoredName) {
    Menu m;
    std::string before = m.stored();
    ASSERT_FALSE(before.empty());
    m.type("ignored");  // not focused: nothing is typed
    EXPECT_EQ(m.field().text, before);

    vec2 at = m.world.worldToScreen(m.world.find("InputField")->position());
    m.press(at);
    ASSERT_TRUE(m.field().focused);
    EXPECT_TRUE(m.field().caretShown());
    m.stepSeconds(InputField::kBlink + 0.05f);
    EXPECT_FALSE(m.field().caretShown());  // it blinks

    m.type("", int(before.size()));  // erase it all: an emptied field is never stored
    EXPECT_EQ(m.field().text, "");
    EXPECT_EQ(m.stored(), before);
    m.type("Zo\xC3\xAB");
    EXPECT_EQ(m.stored(), "Zo\xC3\xAB");
    m.type("", 1);
    EXPECT_EQ(m.stored(), "Zo");  // the whole two-byte letter went
    m.type("\xE6\x97\xA5\xE6\x9C\xAC\xD0\x96-0123456789ABCDEF");
    EXPECT_EQ(m.field().text, "Zo\xE6\x97\xA5\xE6\x9C\xAC\xD0\x96-0123456789");  // 16 letters
    m.type("", 0, true);
    EXPECT_FALSE(m.field().focused);
    m.type("x");
    EXPECT_EQ(m.stored(), "Zo\xE6\x97\xA5\xE6\x9C\xAC\xD0\x96-0123456789");

    m.press(at);
    m.press({20, 20});  // a press elsewhere ends editing
    EXPECT_FALSE(m.field().focused);
}

// The first press selects the whole name, so what is typed replaces the default; a second press
// types on after it; a full field says so under it while the player types.
TEST(NicknameField, TheFirstPressSelectsTheNameAndAFullFieldSaysSo) {
    Menu m;
    const std::string before = m.stored();
    vec2 at = m.world.worldToScreen(m.world.find("InputField")->position());
    auto limitShown = [&] { return m.world.find("t_nameLimit")->get<TextMesh>()->enabled; };
    m.press(at);
    EXPECT_TRUE(m.field().selected);
    m.type("Zo");
    EXPECT_EQ(m.field().text, "Zo");
    EXPECT_EQ(m.stored(), "Zo");
    m.type("", 0, true);

    m.press(at);
    ASSERT_TRUE(m.field().selected);
    m.press(at);  // a second press: the caret after the name
    EXPECT_FALSE(m.field().selected);
    m.type("\xC3\xAB_Ka");
    EXPECT_EQ(m.field().text, "Zo\xC3\xAB_Ka");
    EXPECT_FALSE(limitShown());
    m.type("0123456789ABC");
    EXPECT_EQ(m.field().text, "Zo\xC3\xAB_Ka0123456789");  // 16 letters
    EXPECT_TRUE(m.field().atLimit);
    EXPECT_TRUE(limitShown());
    EXPECT_NE(m.world.find("t_nameLimit")->get<TextMesh>()->text.find("16"), std::string::npos);
    m.type("", 1);
    EXPECT_FALSE(limitShown());
    m.type("", 0, true);
    EXPECT_FALSE(m.field().focused);
    EXPECT_NE(m.stored(), before);
}

TEST(NicknameField, ALetterNoFontDrawsIsRefusedAndTheFieldShakesOnce) {
    Menu m;
    ObjectRef field = m.world.find("InputField");
    const float restX = field->localPosition().x;
    m.press(m.world.worldToScreen(field->position()));
    ASSERT_TRUE(m.field().focused);
    m.type("Zo\xF0\x9F\x98\x80\xC3\xAB");  // Zo, an emoji, ë
    EXPECT_EQ(m.field().text, "Zo\xC3\xAB");
    EXPECT_GT(m.field().shake, 0);
    m.step(3);
    EXPECT_NE(field->localPosition().x, restX) << "it shakes";
    m.stepSeconds(InputField::kShake + 0.1f);
    EXPECT_EQ(field->localPosition().x, restX) << "and comes back to its place";
    m.type("!");
    EXPECT_EQ(m.field().text, "Zo\xC3\xAB!");
    EXPECT_LE(m.field().shake, 0) << "only a refused letter shakes it";
}
