/*
 * Checks the frame and file name, then writes an opaque copy through stb_image_write. The
 * library's implementation is compiled into this source, so defining its macro in another one
 * would duplicate the symbols.
 */
#include "platform/render/Png.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO_FALLBACK
#include <stb/stb_image_write.h>

namespace pp::render {

bool writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba, std::string& error) {
    // Widening before multiplying keeps large sizes from overflowing int; surplus bytes in the
    // buffer are ignored.
    if (width <= 0 || height <= 0 || rgba.size() < size_t(width) * size_t(height) * 4) {
        error = "no frame to write";
        return false;
    }
    if (path.empty()) {
        error = "no file name";
        return false;
    }
    // frames are opaque: write them so, whatever alpha blending left in the target
    std::vector<uint8_t> px(rgba.begin(), rgba.begin() + long(size_t(width) * size_t(height) * 4));
    for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;
    if (!stbi_write_png(path.c_str(), width, height, 4, px.data(), width * 4)) {
        error = "cannot write \"" + path + "\"";
        return false;
    }
    return true;
}

}  // namespace pp::render
