#pragma once
// The three advert networks the game can reach. The game host provides them;
// any of them may be missing, and then nothing of that network is ever ready.

namespace rw::ads {

class PylonSdk;
class VexaAds;
class KestrelAds;

struct AdNetworks {
  PylonSdk* pylon = nullptr;
  VexaAds* vexa = nullptr;
  KestrelAds* kestrel = nullptr;
};

}  // namespace rw::ads
