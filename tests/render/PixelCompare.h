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

// The frame of `width` pixels a row seen coarser: each `block` x `block` square its mean colour.
inline std::vector<uint8_t> blockMeans(const std::vector<uint8_t>& px, int width, int height, int block) {
    int bw = width / block, bh = height / block;
    std::vector<uint8_t> out(size_t(bw) * size_t(bh) * 4, 255);
    for (int by = 0; by < bh; ++by)
        for (int bx = 0; bx < bw; ++bx)
            for (int c = 0; c < 3; ++c) {
                int sum = 0;
                for (int y = by * block; y < (by + 1) * block; ++y)
                    for (int x = bx * block; x < (bx + 1) * block; ++x)
                        sum += px[(size_t(y) * size_t(width) + size_t(x)) * 4 + size_t(c)];
                out[(size_t(by) * size_t(bw) + size_t(bx)) * 4 + size_t(c)] = uint8_t(sum / (block * block));
            }
    return out;
}

}  // namespace pp::test
