/*
 * Opens the device's profile as a SQLite database, profile.db inside the data folder.
 */
#include "profile/DeviceStore.h"

#include "profile/SqliteProfile.h"

namespace pp {

std::unique_ptr<ProfileStore> openDeviceProfile(const std::filesystem::path& dataDir) {
    return SqliteProfile::open(dataDir / "profile.db");
}

}  // namespace pp
