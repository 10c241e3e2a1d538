#include "profile/DeviceStore.h"

#include "profile/LocalStorageProfile.h"
#include "profile/PageStorage.h"

namespace pp {

// A page keeps one profile, whatever folder a run names.
std::unique_ptr<ProfileStore> openDeviceProfile(const std::filesystem::path&) {
    return LocalStorageProfile::open(pageStorage());
}

std::filesystem::path defaultDataDir() { return "/pawparade"; }

}  // namespace pp
