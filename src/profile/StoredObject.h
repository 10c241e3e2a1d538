// The values of a profile stored as one JSON object of keys to numbers and texts, read member
// by member: one broken member (bad JSON, a lone surrogate, a value of no known type) loses only
// itself, and numbers read as the profile store's integers (StoredNumber.h).
#pragma once

#include <map>
#include <string>

#include "profile/ProfileStore.h"

namespace pp {

struct StoredObject {
    std::map<std::string, MemoryProfile::Value, std::less<>> values;
    bool object = false;  // the text is a JSON object, whole or in part
    int adjusted = 0;     // values read as something other than what the text holds
    int lost = 0;         // members that could not be read at all
};

StoredObject readStoredObject(const std::string& text);

}  // namespace pp
