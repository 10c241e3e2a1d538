#pragma once
// A PNG screenshot read back as RGB, for the screen tests' pixel checks (stb_image's code is
// compiled once, in ScreensTest.cpp).
#include <cstdint>
#include <filesystem>
#include <vector>

#include <stb/stb_image.h>

namespace pp::test {

struct Picture {
    int w = 0, h = 0;
    std::vector<uint8_t> rgb;
    bool load(const std::filesystem::path& p) {
        int n = 0;
        unsigned char* d = stbi_load(p.string().c_str(), &w, &h, &n, 3);
        if (!d) return false;
        rgb.assign(d, d + size_t(w) * size_t(h) * 3);
        stbi_image_free(d);
        return true;
    }
    const uint8_t* at(int x, int y) const { return &rgb[(size_t(y) * size_t(w) + size_t(x)) * 3]; }
};

}  // namespace pp::test
