#include "platform/render/text/FontFiles.h"

#include <filesystem>
#include <fstream>

namespace pp::render {

const std::vector<std::string>& shippedFontFiles() {
    static const std::vector<std::string> files{"NotoSans-Bold.ttf", "NotoSansArabic-Bold.ttf"};
    return files;
}

std::vector<std::string> fontFolders() {
    std::vector<std::string> dirs;
#ifdef __EMSCRIPTEN__
    dirs.push_back("/fonts");  // preloaded with the page
#else
    // With an error code read_symlink does not throw; on failure the folder list stays empty and
    // findFontFile returns an empty string.
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        dirs.push_back((exe.parent_path() / "fonts").string());
        dirs.push_back((exe.parent_path() / "data" / "fonts").string());
    }
#endif
    return dirs;
}

std::string findFontFile(const std::string& file) {
    for (const std::string& dir : fontFolders()) {
        std::string path = dir;
        path += '/';
        path += file;
        if (std::ifstream(path)) return path;
    }
    return "";
}

std::vector<std::string> fallbackFontFiles() {
    std::vector<std::string> found;
#ifndef __EMSCRIPTEN__
    static const char* const chain[] = {
        "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf",  // Chinese, Japanese
        "/usr/share/fonts/truetype/nanum/NanumGothic.ttf",            // Korean
    };
    for (const char* path : chain)
        if (std::ifstream(path)) found.emplace_back(path);
#endif
    return found;
}

}  // namespace pp::render
