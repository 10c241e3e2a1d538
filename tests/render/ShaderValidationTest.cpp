// Every shader the renderer compiles, written out from the game's own sources and checked by
// glslangValidator as GLSL ES 3.00: a fault shows here without a GL context, and the reference
// compiler holds the sources to the language where a lenient driver would let them pass.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ParamNames.h"
#include "VirtualDisplay.h"
#include "platform/render/Shaders.h"
#include "scenes/SpriteShapes.h"

using namespace pp;
namespace fs = std::filesystem;

namespace {

struct ShaderCase {
    const char* name;
    const char* stage;  // glslangValidator's stage by file extension
    std::string (*source)();
};
void PrintTo(const ShaderCase& c, std::ostream* os) { *os << c.name; }

const ShaderCase kShaders[] = {
    {"MeshVertex", "vert", [] { return render::shaders::meshVertex(false); }},
    {"MeshFragment", "frag", [] { return render::shaders::meshFragment(false); }},
    {"ShowcaseVertex", "vert", [] { return render::shaders::meshVertex(true); }},
    {"ShowcaseFragment", "frag", [] { return render::shaders::meshFragment(true); }},
    {"QuadVertex", "vert", [] { return std::string(render::shaders::kQuadVertex); }},
    {"QuadFragment", "frag", [] { return render::shaders::quadFragment(scenes::customShapes(), false); }},
    {"SimpleQuadFragment", "frag", [] { return render::shaders::quadFragment(scenes::customShapes(), true); }},
};

class ShaderValidation : public ::testing::TestWithParam<ShaderCase> {};

TEST_P(ShaderValidation, IsValidGlslEs300) {
    if (::test::shell("command -v glslangValidator").empty())
        GTEST_SKIP() << "glslangValidator is missing (scripts/setup.sh installs glslang-tools)";
    const ShaderCase& c = GetParam();
    fs::path dir = fs::temp_directory_path() / ("pp_shader_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    fs::path file = dir / (std::string(c.name) + "." + c.stage);
    std::ofstream(file) << c.source();
    std::string out = ::test::shell("glslangValidator " + file.string() + " 2>&1; echo \"exit $?\"");
    fs::remove_all(dir);
    EXPECT_NE(out.find("exit 0"), std::string::npos) << out;
    EXPECT_EQ(out.find("WARNING"), std::string::npos) << out;
}

INSTANTIATE_TEST_SUITE_P(EveryShader, ShaderValidation, ::testing::ValuesIn(kShaders), pp::test::CaseName());

}  // namespace
