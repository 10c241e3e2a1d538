#pragma once
// Where the game's fonts are: the files it ships, and the folders it looks in for them, found
// from the running executable (so a moved or installed build still draws text), never from
// where it was built.
#include <string>
#include <vector>

namespace pp::render {

// The font files in fallback order (Latin, Cyrillic and Vietnamese first, then Arabic).
const std::vector<std::string>& shippedFontFiles();
// Folders to look in, first match wins: "fonts" beside the executable, then "data/fonts" beside
// it; a browser build's preloaded "/fonts".
std::vector<std::string> fontFolders();
// The first readable copy of `file` in fontFolders(); empty when there is none.
std::string findFontFile(const std::string& file);
// The system's fonts for what the shipped fonts lack, in the order a letter looks in them: Debian's
// fonts-droid-fallback (Chinese, Japanese), then fonts-nanum's NanumGothic (Korean), each only when
// installed. Empty in the browser build, where a letter no font has shows as a box.
std::vector<std::string> fallbackFontFiles();

}  // namespace pp::render
