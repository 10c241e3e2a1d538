// The nickname list the computer leaders draw their rank-board names from (scene content).
#pragma once

#include <string>

namespace pp {

// One comma-separated UTF-8 text of 244 entries, kept exactly as written when split at every
// ",": 25 are "Player" + four digits, 8 hold letters outside basic Latin, 2 are empty, one
// starts with a blank, and 15 are 11 or more characters long (pure ASCII); all others are at
// most 10 bytes.
const std::string& botNameList();

}  // namespace pp
