// The game's transcendental functions are musl's, compiled in (third_party/musl-math), so a seed
// plays the same match natively as in the browser. Inputs below are ones where glibc's answer
// differs from musl's in the last bit: getting musl's bits shows which library answered.
#include <box2d/box2d.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "ParamNames.h"

namespace {

uint32_t bits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    return u;
}
uint64_t bits(double d) {
    uint64_t u;
    std::memcpy(&u, &d, 8);
    return u;
}
float asFloat(uint32_t u) {
    float f;
    std::memcpy(&f, &u, 4);
    return f;
}
double asDouble(uint64_t u) {
    double d;
    std::memcpy(&d, &u, 8);
    return d;
}

struct MathCase {
    const char* name;
    uint64_t (*call)(uint64_t in);  // the game's own call, on an input the compiler cannot fold
    uint64_t in, musl;
};
void PrintTo(const MathCase& c, std::ostream* os) { *os << c.name; }

template <float (*F)(float)>
uint64_t floatCall(uint64_t in) {
    volatile float x = asFloat(uint32_t(in));
    return bits(F(x));
}
template <double (*F)(double)>
uint64_t doubleCall(uint64_t in) {
    volatile double x = asDouble(in);
    return bits(F(x));
}
float stdSin(float x) { return std::sin(x); }
float stdCos(float x) { return std::cos(x); }
float stdTan(float x) { return std::tan(x); }
float stdAtan(float x) { return std::atan(x); }
float stdAcos(float x) { return std::acos(x); }
float stdAsin(float x) { return std::asin(x); }
float stdExp(float x) { return std::exp(x); }
float stdAtan2(float y) { return std::atan2(y, asFloat(0x3f333333)); }  // x = 0.7
double stdSinD(double x) { return std::sin(x); }
double stdCosD(double x) { return std::cos(x); }

class MathLibrary : public ::testing::TestWithParam<MathCase> {};

TEST_P(MathLibrary, GivesMuslsBitsWhereGlibcDiffers) { EXPECT_EQ(GetParam().call(GetParam().in), GetParam().musl); }

INSTANTIATE_TEST_SUITE_P(Math, MathLibrary,
                         ::testing::Values(MathCase{"sinf", floatCall<stdSin>, 0x3d124074, 0x3d12387f},
                                           MathCase{"cosf", floatCall<stdCos>, 0x3f4968a5, 0x3f34c620},
                                           MathCase{"tanf", floatCall<stdTan>, 0x3c271151, 0x3c2712cc},
                                           MathCase{"atanf", floatCall<stdAtan>, 0x3ddf3ade, 0x3dde5a27},
                                           MathCase{"acosf", floatCall<stdAcos>, 0x3caa3aa6, 0x3fc666e4},
                                           MathCase{"asinf", floatCall<stdAsin>, 0x3af64dcf, 0x3af64dd8},
                                           MathCase{"expf", floatCall<stdExp>, 0x4202422f, 0x56fc9f1b},
                                           MathCase{"atan2f", floatCall<stdAtan2>, 0x3d1e6aba, 0x3d62147b},
                                           MathCase{"sin", doubleCall<stdSinD>, 0x3fa42c7fbacb428a, 0x3fa42b29a7eb02bc},
                                           MathCase{"cos", doubleCall<stdCosD>, 0x3fa331a08bfc2225,
                                                    0x3feffa3e8e5f136e}),
                         ::pp::test::CaseName());

// Box2D is Debian's shared library: its own calls must reach the same definitions.
TEST(MathLibraryShared, Box2DsRotationUsesMuslsSine) {
    b2World world(b2Vec2(0, 0));
    b2BodyDef def;
    b2Body* body = world.CreateBody(&def);
    float angle = asFloat(0x3d124074);
    body->SetTransform(b2Vec2(0, 0), angle);  // b2Rot::Set inside libbox2d
    EXPECT_EQ(bits(body->GetTransform().q.s), 0x3d12387fu);
}

// Every function the simulation calls resolves into the executable itself, not the system's
// libm, including those (logf, powf) where the two libraries happen to agree today.
TEST(MathLibraryShared, EveryFunctionResolvesIntoTheExecutable) {
    void* self = dlopen(nullptr, RTLD_NOW);
    ASSERT_NE(self, nullptr);
    Dl_info exe{};
    ASSERT_NE(dladdr(reinterpret_cast<void*>(&asFloat), &exe), 0);
    for (const char* name : {"sinf", "cosf", "sincosf", "tanf", "atanf", "atan2f", "acosf", "asinf", "expf", "powf",
                             "logf", "sin", "cos"}) {
        void* f = dlsym(self, name);
        ASSERT_NE(f, nullptr) << name;
        Dl_info where{};
        ASSERT_NE(dladdr(f, &where), 0) << name;
        EXPECT_EQ(std::string(where.dli_fname), exe.dli_fname) << name << " comes from " << where.dli_fname;
    }
    dlclose(self);
}

}  // namespace
