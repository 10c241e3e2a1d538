// The page's profile store over whatever its local storage holds: any stored text opens without a
// fault, and what it read is what it stores: written back, opened and written again, the stored
// text is the same (a broken member is lost once, and nothing read changes on the way).
//
// Input: the stored item's text, as it is.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "../tests/profile/MapStorage.h"
#include "FuzzSupport.h"
#include "profile/LocalStorageProfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace pp;
    fuzz::quietLocalProcess();
    test::MapStorage storage;
    const std::string item = LocalStorageProfile::kItem;
    storage.items[item] = std::string(reinterpret_cast<const char*>(data), size);
    LocalStorageProfile::open(storage)->setInt("fuzz.written", 1);  // stores everything it read
    const std::string stored = storage.items.at(item);
    LocalStorageProfile::open(storage)->setInt("fuzz.written", 1);
    if (storage.items.at(item) != stored) std::abort();
    return 0;
}
