#include "scenes/Sounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace pp::scenes {

namespace {

constexpr float kRate = float(kSoundRate);
constexpr float kTau = 6.28318531f;

using Buf = std::vector<float>;

Buf silence(float seconds) { return Buf(size_t(seconds * kRate) + 1, 0.0f); }

// A small fixed noise source: the sounds are the same at every start.
struct Noise {
    uint32_t state;
    float next() {
        state = state * 1664525u + 1013904223u;
        return float(state >> 8) * (2.0f / 16777216.0f) - 1.0f;
    }
};

enum class Wave { Sine, Soft, Triangle };

// One waveform sample at phase p (0..1): a sine, a sine with a little third harmonic
// (brighter, like a toy), or a triangle.
float wave(Wave w, float p) {
    switch (w) {
        case Wave::Sine:
            return std::sin(kTau * p);
        case Wave::Soft:
            return 0.8f * std::sin(kTau * p) + 0.2f * std::sin(3 * kTau * p);
        case Wave::Triangle:
            return p < 0.5f ? 4 * p - 1 : 3 - 4 * p;
    }
    return 0;
}

struct Note {
    float at = 0;         // start, seconds
    float length = 0.1f;  // seconds
    float from = 440;     // Hz at the start
    float to = 0;         // Hz at the end (0: no sweep)
    float amp = 0.5f;
    float attack = 0.005f;
    float decay = 8;  // exponential decay rate, 1/s
    Wave shape = Wave::Sine;
    float vibrato = 0;  // depth as a fraction of the frequency, at 6 Hz
};

// Adds a note; samples past the end wrap to the start when `wrap` (a seamless loop).
void add(Buf& b, const Note& n, bool wrap = false) {
    size_t start = size_t(n.at * kRate), count = size_t(n.length * kRate);
    float to = n.to > 0 ? n.to : n.from;
    float ratio = std::log(to / n.from);
    float phase = 0;
    for (size_t i = 0; i < count; ++i) {
        size_t j = start + i;
        if (j >= b.size()) {
            if (!wrap) break;
            j %= b.size();
        }
        float t = float(i) / kRate, u = float(i) / float(count);
        float f = n.from * std::exp(ratio * u);
        if (n.vibrato > 0) f *= 1 + n.vibrato * std::sin(kTau * 6 * t);
        phase += f / kRate;
        phase -= std::floor(phase);
        float env = std::min(1.0f, t / n.attack) * std::exp(-n.decay * t);
        float tail = std::min(1.0f, float(count - i) / (0.004f * kRate));  // no click at the end
        b[j] += n.amp * env * tail * wave(n.shape, phase);
    }
}

// Filtered noise: a crunch, a tick or a crowd's hiss. `tone` 0..1 from dull to bright.
void addNoise(Buf& b, float at, float length, float amp, float decay, float tone, uint32_t seed, bool wrap = false) {
    Noise rng{seed};
    size_t start = size_t(at * kRate), count = size_t(length * kRate);
    float low = 0;
    for (size_t i = 0; i < count; ++i) {
        size_t j = start + i;
        if (j >= b.size()) {
            if (!wrap) break;
            j %= b.size();
        }
        float t = float(i) / kRate;
        low += tone * (rng.next() - low);
        float tail = std::min(1.0f, float(count - i) / (0.004f * kRate));
        b[j] += amp * std::exp(-decay * t) * tail * low;
    }
}

// A second-order band-pass (one formant of a voice).
struct BandPass {
    float b0 = 0, a1 = 0, a2 = 0, z1 = 0, z2 = 0;
    void tune(float freq, float q) {
        float w = kTau * freq / kRate, alpha = std::sin(w) / (2 * q), a0 = 1 + alpha;
        b0 = alpha / a0;
        a1 = -2 * std::cos(w) / a0;
        a2 = (1 - alpha) / a0;
    }
    float run(float x) {
        float y = b0 * x + z1;
        z1 = -a1 * y + z2;
        z2 = -b0 * x - a2 * y;
        return y;
    }
};

struct Vowel {
    float f1, f2;
};
constexpr Vowel kVowels[] = {{800, 1200}, {500, 1900}, {320, 2300}, {520, 900}, {380, 750}};  // a e i o u

struct Syllable {
    float length;
    float pitchFrom, pitchTo;  // Hz of the voice
    int vowel;
};

// A cartoon voice: a buzz shaped by two formants gliding into each syllable's vowel.
Buf voice(const std::vector<Syllable>& syllables, float formantScale, float gap = 0.03f) {
    float total = 0;
    for (auto& s : syllables) total += s.length + gap;
    Buf b = silence(total + 0.02f);
    BandPass one, two;
    float phase = 0, f1 = kVowels[syllables[0].vowel].f1, f2 = kVowels[syllables[0].vowel].f2;
    size_t pos = size_t(0.005f * kRate);
    for (auto& s : syllables) {
        size_t count = size_t(s.length * kRate);
        const Vowel& v = kVowels[s.vowel];
        for (size_t i = 0; i < count && pos + i < b.size(); ++i) {
            float u = float(i) / float(count);
            if ((i & 31) == 0) {
                f1 += (v.f1 - f1) * 0.25f;
                f2 += (v.f2 - f2) * 0.25f;
                one.tune(f1 * formantScale, 5);
                two.tune(f2 * formantScale, 7);
            }
            float pitch = s.pitchFrom + (s.pitchTo - s.pitchFrom) * u;
            phase += pitch / kRate;
            phase -= std::floor(phase);
            float buzz = 1 - 2 * phase;  // falling saw: rich in harmonics for the formants to shape
            float env = std::min(1.0f, u * 12) * std::min(1.0f, (1 - u) * 6);
            b[pos + i] += env * (one.run(buzz) + 0.6f * two.run(buzz));
        }
        pos += count + size_t(gap * kRate);
    }
    return b;
}

// Scales down to the peak (never up past it), so nothing clips and loud sounds stay even.
void normalise(Buf& b, float peak) {
    float top = 0;
    for (float x : b) top = std::max(top, std::abs(x));
    if (top <= 0) return;
    float k = peak / top;
    for (float& x : b) x *= k;
}

audio::Clip toClip(Buf b, float peak = kSoundPeak) {
    normalise(b, peak);
    audio::Clip c;
    c.sampleRate = kSoundRate;
    c.samples.resize(b.size());
    for (size_t i = 0; i < b.size(); ++i) c.samples[i] = int16_t(std::lround(b[i] * 32767.0f));
    return c;
}

float midi(int note) { return 440.0f * std::pow(2.0f, float(note - 69) / 12.0f); }

Buf click() {
    Buf b = silence(0.04f);
    add(b, {.length = 0.035f, .from = 1800, .to = 1100, .amp = 0.6f, .attack = 0.001f, .decay = 120});
    addNoise(b, 0, 0.01f, 0.3f, 400, 0.9f, 11);
    return b;
}

Buf pop() {
    Buf b = silence(0.09f);
    add(b, {.length = 0.08f, .from = 380, .to = 1100, .amp = 0.7f, .attack = 0.002f, .decay = 40});
    return b;
}

Buf coin() {
    Buf b = silence(0.34f);
    add(b, {.length = 0.07f, .from = midi(83), .amp = 0.5f, .decay = 10, .shape = Wave::Soft});
    add(b, {.at = 0.07f, .length = 0.26f, .from = midi(88), .amp = 0.5f, .decay = 9, .shape = Wave::Soft});
    return b;
}

// The player's crowd takes a rival's pet: a snap with a rising bite.
Buf chomp() {
    Buf b = silence(0.13f);
    addNoise(b, 0, 0.05f, 0.5f, 70, 0.6f, 31);
    add(b, {.length = 0.1f, .from = 260, .to = 520, .amp = 0.5f, .attack = 0.003f, .decay = 25, .shape = Wave::Soft});
    return b;
}

// A rival takes one of the player's pets: a short falling whimper.
Buf petLost() {
    Buf b = silence(0.22f);
    add(b, {.length = 0.2f,
            .from = 700,
            .to = 330,
            .amp = 0.5f,
            .attack = 0.01f,
            .decay = 9,
            .shape = Wave::Triangle,
            .vibrato = 0.05f});
    return b;
}

Buf eat() {
    Buf b = silence(0.16f);
    add(b, {.length = 0.14f, .from = 320, .to = 170, .amp = 0.6f, .attack = 0.01f, .decay = 14, .vibrato = 0.08f});
    addNoise(b, 0.01f, 0.08f, 0.35f, 45, 0.35f, 23);
    return b;
}

// The generic pickup and its three kinds: a rising run, a whoosh up, a shimmer and a chord.
Buf boost() {
    Buf b = silence(0.42f);
    int run[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i)
        add(b, {.at = 0.07f * float(i),
                .length = 0.14f,
                .from = midi(run[i]),
                .amp = 0.4f,
                .decay = 14,
                .shape = Wave::Soft});
    return b;
}

Buf speedUp() {
    Buf b = silence(0.42f);
    add(b, {.length = 0.4f,
            .from = 300,
            .to = 1500,
            .amp = 0.5f,
            .attack = 0.02f,
            .decay = 4,
            .shape = Wave::Soft,
            .vibrato = 0.03f});
    addNoise(b, 0, 0.35f, 0.2f, 8, 0.6f, 31);
    return b;
}

Buf shield() {
    Buf b = silence(0.6f);
    for (float f : {660.0f, 990.0f, 1320.0f})
        add(b, {.length = 0.58f, .from = f, .amp = 0.25f, .attack = 0.03f, .decay = 5, .vibrato = 0.01f});
    return b;
}

Buf crowdUp() {
    Buf b = silence(0.5f);
    int chord[] = {60, 64, 67, 72};
    for (int i = 0; i < 4; ++i)
        add(b, {.at = 0.05f * float(i),
                .length = 0.45f - 0.05f * float(i),
                .from = midi(chord[i]),
                .amp = 0.3f,
                .decay = 6,
                .shape = Wave::Triangle});
    return b;
}

Buf wohoo() { return voice({{0.16f, 300, 420, 4}, {0.24f, 380, 620, 3}}, 1.2f, 0.04f); }

Buf ouch() { return voice({{0.1f, 420, 380, 0}, {0.2f, 380, 220, 4}}, 1.1f, 0.0f); }

// The hero's win over a leader: a bright fanfare over a cheering crowd.
Buf win() {
    Buf b = silence(0.8f);
    int notes[] = {72, 76, 79};
    for (int i = 0; i < 3; ++i)
        add(b, {.at = 0.08f * float(i),
                .length = 0.12f,
                .from = midi(notes[i]),
                .amp = 0.35f,
                .decay = 10,
                .shape = Wave::Soft});
    add(b, {.at = 0.24f,
            .length = 0.5f,
            .from = midi(84),
            .amp = 0.35f,
            .decay = 4,
            .shape = Wave::Soft,
            .vibrato = 0.01f});
    addNoise(b, 0.1f, 0.65f, 0.25f, 3, 0.25f, 47);
    return b;
}

// The result panel: coins falling into a pile, then a chord.
Buf result() {
    Buf b = silence(1.1f);
    for (int i = 0; i < 6; ++i)
        add(b, {.at = 0.08f * float(i),
                .length = 0.12f,
                .from = midi(83 + (i % 2) * 5),
                .amp = 0.3f,
                .decay = 16,
                .shape = Wave::Soft});
    for (int n : {67, 72, 76})
        add(b, {.at = 0.5f,
                .length = 0.6f,
                .from = midi(n),
                .amp = 0.25f,
                .attack = 0.01f,
                .decay = 4,
                .shape = Wave::Triangle});
    return b;
}

// A slow sad slide down, the last note wobbling.
Buf defeat() {
    Buf b = silence(1.3f);
    int notes[] = {67, 66, 65};
    for (int i = 0; i < 3; ++i)
        add(b, {.at = 0.25f * float(i),
                .length = 0.24f,
                .from = midi(notes[i]),
                .amp = 0.45f,
                .attack = 0.02f,
                .decay = 3,
                .shape = Wave::Triangle});
    add(b, {.at = 0.75f,
            .length = 0.52f,
            .from = midi(64),
            .to = midi(62),
            .amp = 0.45f,
            .attack = 0.02f,
            .decay = 2.5f,
            .shape = Wave::Triangle,
            .vibrato = 0.03f});
    return b;
}

// The farmer's call: a two-note whistle.
Buf farmerCall() {
    Buf b = silence(0.6f);
    add(b, {.length = 0.22f, .from = 1300, .to = 1900, .amp = 0.5f, .attack = 0.02f, .decay = 2, .vibrato = 0.01f});
    add(b, {.at = 0.27f, .length = 0.3f, .from = 1900, .to = 1200, .amp = 0.5f, .attack = 0.02f, .decay = 3});
    return b;
}

// Taunt number i (1..11): gibberish of two to four syllables, each voice its own pitch and tune.
Buf taunt(int i) {
    Noise rng{uint32_t(1000 + i * 7919)};
    float base = 170 + 24 * float(i);
    int count = 2 + i % 3;
    std::vector<Syllable> syl;
    for (int k = 0; k < count; ++k) {
        float rise = (i % 2 ? 1.0f : -1.0f) * (0.15f + 0.1f * rng.next());
        float from = base * (1 + 0.12f * rng.next());
        syl.push_back({0.11f + 0.04f * (rng.next() * 0.5f + 0.5f), from, from * (1 + rise), int((i + k * 2) % 5)});
    }
    return voice(syl, 1.0f + 0.03f * float(i % 4));
}

// A light loop: four bars of a pentatonic tune over a bouncing bass and soft off-beat ticks.
Buf music() {
    constexpr float beat = 60.0f / 124.0f;
    Buf b = silence(16 * beat);
    b.resize(size_t(16 * beat * kRate));  // exactly four bars, so the loop meets itself
    int bass[] = {48, 48, 45, 45, 41, 41, 43, 43};
    for (int i = 0; i < 8; ++i)
        add(b,
            {.at = 2 * beat * float(i),
             .length = 1.6f * beat,
             .from = midi(bass[i]),
             .amp = 0.35f,
             .attack = 0.01f,
             .decay = 3,
             .shape = Wave::Sine},
            true);
    // melody in eighth notes; -1 rests
    int tune[] = {72, -1, 76, 79, 76, -1, 74, 72, 69, -1, 72, 74, 72, -1, -1, -1,
                  65, -1, 69, 72, 69, -1, 67, 65, 67, -1, 71, 74, 72, -1, -1, -1};
    for (int i = 0; i < 32; ++i) {
        if (tune[i] < 0) continue;
        add(b,
            {.at = 0.5f * beat * float(i),
             .length = 0.9f * beat,
             .from = midi(tune[i]),
             .amp = 0.22f,
             .attack = 0.008f,
             .decay = 5,
             .shape = Wave::Soft},
            true);
    }
    for (int i = 0; i < 16; ++i) addNoise(b, beat * (float(i) + 0.5f), 0.05f, 0.08f, 70, 0.8f, 101 + i, true);
    return b;
}

}  // namespace

std::vector<std::pair<std::string, audio::Clip>> synthesiseSounds() {
    std::vector<std::pair<std::string, audio::Clip>> out;
    out.emplace_back("click", toClip(click()));
    out.emplace_back("pop", toClip(pop()));
    out.emplace_back("coin", toClip(coin()));
    out.emplace_back("eat", toClip(eat(), 0.6f));  // heard often: softer
    out.emplace_back("chomp", toClip(chomp(), 0.6f));
    out.emplace_back("pet_lost", toClip(petLost(), 0.6f));
    out.emplace_back("boost", toClip(boost()));
    out.emplace_back("boost_speedUp", toClip(speedUp()));
    out.emplace_back("boost_shield", toClip(shield()));
    out.emplace_back("boost_crowd", toClip(crowdUp()));
    out.emplace_back("wohoo", toClip(wohoo()));
    out.emplace_back("ouch", toClip(ouch()));
    out.emplace_back("win", toClip(win()));
    out.emplace_back("result", toClip(result()));
    out.emplace_back("defeat", toClip(defeat()));
    out.emplace_back("farmer_call", toClip(farmerCall(), 0.6f));
    for (int i = 1; i <= 11; ++i) out.emplace_back("voice" + std::to_string(i), toClip(taunt(i), 0.7f));
    out.emplace_back("music", toClip(music(), 0.45f));  // under everything else
    return out;
}

}  // namespace pp::scenes
