/*
 * Maps a stored network number to its enumerator's spelling. A number outside the enum, such as 1
 * or 6, matches no case and comes back as its decimal digits.
 */
#include "game/ads/ad_network.h"

namespace rw {

std::string adNetworkName(int value) {
  switch (static_cast<AdNetwork>(value)) {
    case AdNetwork::EMPTY: return "EMPTY";
    case AdNetwork::PYLONINTERSTITIAL: return "PYLONINTERSTITIAL";
    case AdNetwork::VEXAADS: return "VEXAADS";
    case AdNetwork::KESTRELINTERSTITIAL: return "KESTRELINTERSTITIAL";
    case AdNetwork::PYLONREWARDEDVIDEO: return "PYLONREWARDEDVIDEO";
    case AdNetwork::VEXAADSREWARDEDVIDEO: return "VEXAADSREWARDEDVIDEO";
    case AdNetwork::KESTRELREWARDEDVIDEO: return "KESTRELREWARDEDVIDEO";
  }
  return std::to_string(value);
}

}  // namespace rw
