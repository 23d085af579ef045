#pragma once
// The three advert networks the game can reach. The game host provides them;
// any of them may be missing, and then nothing of that network is ever ready.

#include "platform/engine/engine.h"

namespace rw::ads {

class PylonSdk;
class VexaAds;
class KestrelAds;

struct AdNetworks {
  PylonSdk* pylon = nullptr;
  VexaAds* vexa = nullptr;
  KestrelAds* kestrel = nullptr;
};

// The provided networks; null in a run without them (a test of another part
// of the game), where the advert manager finds nothing ready and shows nothing.
inline AdNetworks* adNetworks() { return Engine::exists() ? engine().findService<AdNetworks>() : nullptr; }
// Each network on its own; null when it is not there.
inline PylonSdk* pylonSdk() { return adNetworks() ? adNetworks()->pylon : nullptr; }
inline VexaAds* vexaAds() { return adNetworks() ? adNetworks()->vexa : nullptr; }
inline KestrelAds* kestrelAds() { return adNetworks() ? adNetworks()->kestrel : nullptr; }

}  // namespace rw::ads
