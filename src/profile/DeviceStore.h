#pragma once
// The profile store of the device this build runs on: a SQLite file in the data folder on a
// desktop, the page's local storage in a browser.
#include <filesystem>
#include <memory>

#include "profile/ProfileStore.h"

namespace pp {

// Always a usable store (bad storage is reported, never fatal).
std::unique_ptr<ProfileStore> openDeviceProfile(const std::filesystem::path& dataDir);

// Where a run keeps its files unless told otherwise: $XDG_DATA_HOME/pawparade, or
// ~/.local/share/pawparade (a browser's own file system: /pawparade).
std::filesystem::path defaultDataDir();

}  // namespace pp
