// Real output through OpenAL Soft's wave-file back end: a played sound reaches the samples, the
// sound switch's global volume silences them and a paused device stays quiet.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "../scene/SceneTestUtil.h"
#include "platform/audio/OpenAlAudio.h"
#include "scene/AudioGather.h"
#include "scene/AudioSource.h"
#include "scene/SceneObject.h"
#include "scenes/Sounds.h"

using namespace pp;
namespace fs = std::filesystem;

namespace {

constexpr int kRate = 22050;
constexpr uintmax_t kWaveHeaderMax = 80;  // bytes before the samples

// The 16-bit mono samples after the header (the back end writes WAVE_FORMAT_EXTENSIBLE).
std::vector<int16_t> readWave(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    std::vector<int16_t> out;
    for (size_t i = 12; i + 8 <= bytes.size();) {
        uint32_t size;
        std::memcpy(&size, &bytes[i + 4], 4);
        if (std::string(&bytes[i], 4) == "data") {
            size_t n = std::min<size_t>(size, bytes.size() - i - 8) / 2;
            out.resize(n);
            std::memcpy(out.data(), &bytes[i + 8], n * 2);
            return out;
        }
        i += 8 + size + (size & 1);
    }
    return out;
}

double rms(const std::vector<int16_t>& s, double from, double to) {
    size_t a = size_t(from * kRate), b = std::min(s.size(), size_t(to * kRate));
    double sum = 0;
    for (size_t i = a; i < b; ++i) sum += double(s[i]) * s[i];
    return b > a ? std::sqrt(sum / double(b - a)) : 0;
}

}  // namespace

TEST(OpenAlOutput, PlayedSoundIsHeardAndTheSwitchSilencesIt) {
    fs::path dir = fs::temp_directory_path() / ("pp_wave_" + std::to_string(getpid()));
    fs::create_directories(dir);
    fs::path wav = dir / "out.wav", conf = dir / "alsoft.conf";
    std::ofstream(conf) << "[general]\ndrivers=wave\nsample-type=int16\nchannels=mono\nfrequency=" << kRate
                        << "\n[wave]\nfile=" << wav.string() << "\n";
    setenv("ALSOFT_CONF", conf.c_str(), 1);
    unsetenv("ALSOFT_DRIVERS");

    // phases of 0.4 s: playing, switched off, switched on, paused (the window minimised)
    constexpr double kPhase = 0.4;
    std::vector<double> marks;
    // The wave back end writes in real time from the moment it opens and never mixes ahead of
    // the clock, so a sample of the file at time t (counted from before the opening) was mixed
    // at t or later: samples from a change's moment on hear that change. A busy machine may
    // mix late; each phase lasts until its samples are in the file.
    auto start = std::chrono::steady_clock::now();
    auto elapsed = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
    auto mixedUpTo = [&](double t) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        uintmax_t bytes = kWaveHeaderMax + uintmax_t(t * kRate) * 2;
        std::error_code ec;
        while (std::chrono::steady_clock::now() < deadline) {
            if (fs::file_size(wav, ec) >= bytes && !ec) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    };
    {
        auto device = audio::openAudio();
        ASSERT_FALSE(device->silent()) << "the wave back end did not open";
        for (auto& [name, clip] : scenes::synthesiseSounds()) device->addClip(name, clip);
        test::WorldFixture f;
        AudioGather gather(*device);
        ObjectRef music = f.world.create("Music");
        auto& src = f.world.resolve(music)->add<AudioSource>();
        src.clip = "music";
        src.loop = true;
        src.play();
        auto phase = [&](auto change) {
            change();
            f.step();
            gather.gather(f.world);
            marks.push_back(elapsed());
            EXPECT_TRUE(mixedUpTo(marks.back() + kPhase)) << "the mixer wrote nothing for 20 s";
        };
        phase([] {});
        phase([&] { f.world.masterVolume = 0; });  // what the sound switch does
        phase([&] { f.world.masterVolume = 1; });
        phase([&] { device->pause(); });
    }  // closing the device finishes the file
    auto samples = readWave(wav);
    fs::remove_all(dir);
    ASSERT_GT(samples.size(), size_t(kRate));
    // judge each phase after the change has reached the mixer's next period
    auto middle = [&](int i) { return rms(samples, marks[i] + 0.15, marks[i] + kPhase); };
    EXPECT_GT(middle(0), 300) << "playing";
    EXPECT_LT(middle(1), 5) << "switched off";
    EXPECT_GT(middle(2), 300) << "switched on again";
    EXPECT_LT(middle(3), 5) << "paused";
}
