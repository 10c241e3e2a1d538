// The frame driver holds the sound while its window is hidden or without the focus and lets it play
// again when the window shows with the focus, and the game reads the way back as a lost focus: stand-ins
// for the window and the device, frames stepped by hand.
#include <gtest/gtest.h>

#include <iterator>
#include <memory>

#include "app/FrameDriver.h"
#include "app/Runner.h"
#include "platform/audio/AudioOut.h"
#include "platform/window/Window.h"
#include "scene/World.h"

namespace pp::app {
namespace {

// An open window without a surface: nothing is drawn into it.
class StandInWindow : public platform::Window {
public:
    bool open(int, int, const std::string&, bool, std::string&) override { return true; }
    bool isOpen() const override { return true; }
    platform::InputSnapshot poll() override { return {}; }
    void waitEvents(double) override {}
    void swap() override {}
    void framebufferSize(int& w, int& h) const override { w = h = 0; }
};

// Remembers whether the device was last paused or resumed.
class RecordingAudio : public audio::AudioOut {
public:
    explicit RecordingAudio(bool& paused) : paused_(paused) {}
    void addClip(const std::string&, const audio::Clip&) override {}
    audio::VoiceId play(const std::string&, float, float, bool) override { return 0; }
    void set(audio::VoiceId, float, float, bool) override {}
    void stop(audio::VoiceId) override {}
    bool playing(audio::VoiceId) const override { return false; }
    void setMasterGain(float) override {}
    void pause() override { paused_ = true; }
    void resume() override { paused_ = false; }
    bool silent() const override { return false; }

private:
    bool& paused_;
};

TEST(FrameDriverSound, PausedWhileTheWindowIsHiddenAndResumedWhenItShows) {
    bool paused = false;
    FrameDriver driver(std::make_unique<StandInWindow>(), std::make_unique<RecordingAudio>(paused));
    World world;
    world.makeCurrent();
    Runner runner{world, 1.0f / 60.0f};
    driver.attach(runner);

    struct Frame {
        bool visible;
        bool focused;  // the window has the focus
        bool pausedAfter;
        bool focusSeen;  // what the game reads: the way back is a focus had and lost, so a match pauses
    };
    // shown with the focus, then without it, minimised for a while, shown again, focused, minimised once more
    const Frame frames[] = {{true, true, false, true},   {true, false, true, false}, {false, false, true, false},
                            {false, false, true, false}, {true, true, false, true},  {true, true, false, false},
                            {true, false, true, false},  {true, true, false, true},  {false, true, true, false}};
    for (size_t i = 0; i < std::size(frames); ++i) {
        platform::InputSnapshot in;
        in.visible = frames[i].visible;
        in.focused = frames[i].focused;
        driver.frame(1.0f / 60.0f, &in);
        EXPECT_EQ(paused, frames[i].pausedAfter)
            << "after frame " << i << (frames[i].visible ? " (shown)" : " (hidden)");
        if (frames[i].visible) {
            EXPECT_EQ(world.input().focused, frames[i].focusSeen) << "after frame " << i;
        }
    }
}

}  // namespace
}  // namespace pp::app
