/*
 * Holds the one ad network of the process, made on first use; installNetwork destroys the previous
 * one, so references from network() must not be kept across it.
 */
#include "platform/ads/AdNetwork.h"

#include "platform/ads/StandInAdNetwork.h"

namespace pp::ads {

namespace {
std::unique_ptr<AdNetwork>& current() {
    static std::unique_ptr<AdNetwork> n;
    return n;
}
}  // namespace

AdNetwork& network() {
    auto& n = current();
    if (!n) n = std::make_unique<StandInAdNetwork>();
    return *n;
}

void installNetwork(std::unique_ptr<AdNetwork> n) {
    current() = n ? std::move(n) : std::make_unique<StandInAdNetwork>();
}

}  // namespace pp::ads
