// What every profile store does, whatever keeps it: missing keys read 0 or "", a key holds one
// type at a time, keys are case-sensitive. Call it on any store (a file, memory, a page's storage).
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "profile/ProfileStore.h"

namespace pp::test {

using pp::ProfileStore;

inline void storeContract(ProfileStore& s) {
    EXPECT_EQ(s.getInt("never"), 0);
    EXPECT_EQ(s.getString("never"), "");
    s.setString("k", "text");
    EXPECT_EQ(s.getInt("k"), 0);  // a string key reads 0 as an int
    s.setInt("k", 5);             // an int replaces the string
    EXPECT_EQ(s.getInt("k"), 5);
    EXPECT_EQ(s.getString("k"), "");
    s.setString("k", "back");
    EXPECT_EQ(s.getString("k"), "back");
    EXPECT_EQ(s.getInt("k"), 0);
    s.setInt("Gold", 1);  // keys are case-sensitive
    EXPECT_EQ(s.getInt("gold"), 0);
}

// What a store keeps over a restart: `open` opens the same storage anew each time it is called.
// A batch reads back at once and is stored whole; a healthy store has nothing left unsaved.
inline void restartContract(const std::function<std::unique_ptr<ProfileStore>()>& open) {
    {
        auto s = open();
        s->setInt("gold", 3950);
        s->setString("Nickname", "\xd0\x81\xd0\xb6\xd0\xb8\xd0\xba 'q'\n\"x\"");
        {
            ProfileBatch batch(*s);
            s->setInt("gold", 100);
            s->setInt("skin1", 1);
            EXPECT_EQ(s->getInt("gold"), 100);
        }
        EXPECT_TRUE(s->flush());
        EXPECT_EQ(s->unsavedCount(), 0);
    }
    auto s = open();
    EXPECT_EQ(s->getInt("gold"), 100);
    EXPECT_EQ(s->getInt("skin1"), 1);
    EXPECT_EQ(s->getString("Nickname"), "\xd0\x81\xd0\xb6\xd0\xb8\xd0\xba 'q'\n\"x\"");
}

}  // namespace pp::test
