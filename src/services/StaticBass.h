#pragma once
// Process-wide flags that must not outlive the app run (not stored in the profile).
namespace pp {

class StaticBass {
public:
    static int ShowSphAds;  // 1 once the splash ad was requested in this run
};

}  // namespace pp
