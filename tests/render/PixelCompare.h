#pragma once
// How far apart two frames of the same size are, channel by channel (alpha ignored).
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace pp::test {

struct PixelDiff {
    long pixels = 0;
    std::vector<long> byLargest = std::vector<long>(256, 0);  // pixels by their largest channel difference
    double meanAbs = 0;                                       // over all colour channels
    int largest = 0;
    // pixels whose largest channel difference is above `tolerance`
    long over(int tolerance) const {
        long n = 0;
        for (int d = tolerance + 1; d < 256; ++d) n += byLargest[size_t(d)];
        return n;
    }
    std::string describe() const {
        std::ostringstream s;
        s << over(0) << " of " << pixels << " pixels differ, " << over(6) << " by more than 6, " << over(24)
          << " by more than 24; largest " << largest << ", mean " << meanAbs;
        return s.str();
    }
};

inline PixelDiff comparePixels(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    PixelDiff d;
    size_t n = std::min(a.size(), b.size()) / 4;
    d.pixels = long(n);
    double sum = 0;
    for (size_t i = 0; i < n; ++i) {
        int most = 0;
        for (int c = 0; c < 3; ++c) {
            int v = std::abs(int(a[i * 4 + size_t(c)]) - int(b[i * 4 + size_t(c)]));
            most = std::max(most, v);
            sum += v;
        }
        ++d.byLargest[size_t(most)];
        d.largest = std::max(d.largest, most);
    }
    d.meanAbs = n ? sum / double(n * 3) : 0;
    return d;
}

}  // namespace pp::test
