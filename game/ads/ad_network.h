#pragma once
// The advert networks and formats a sequence names, with the numbers scenes
// store (hence the gaps at 1 and 6), and the sequence record itself.

#include <string>
#include <vector>

#include "platform/engine/reflection.h"

namespace rw {

enum class AdNetwork : int {
  EMPTY = -1,
  PYLONINTERSTITIAL = 0,
  VEXAADS = 2,
  KESTRELINTERSTITIAL = 3,
  PYLONREWARDEDVIDEO = 4,
  VEXAADSREWARDEDVIDEO = 5,
  KESTRELREWARDEDVIDEO = 7,
};

// "PYLONINTERSTITIAL" and so on; a number that names no network reads as itself ("8").
std::string adNetworkName(int value);
inline std::string adNetworkName(AdNetwork n) { return adNetworkName(static_cast<int>(n)); }

// One entry of the manager's `adSequences`. Scenes store the networks as numbers.
struct AdSequence {
  static constexpr const char* kRecordName = "AdSequence";

  std::vector<int> adSequence;                        // the rotation, as AdNetwork numbers
  int failOver = static_cast<int>(AdNetwork::EMPTY);  // tried once when the chosen entry has nothing ready
  bool skipFirst = true;                              // the first request of the run shows nothing

  int Count() const { return count; }
  void setCount(int value) { count = value; }
  // True until the first request of the sequence; reading it clears it.
  bool IsFirst() {
    const bool was = isFirst;
    isFirst = false;
    return was;
  }

  static void reflect(RecordBuilder<AdSequence>& r) {
    r.field("adSequence", &AdSequence::adSequence)
        .field("failOver", &AdSequence::failOver)
        .field("skipFirst", &AdSequence::skipFirst);
  }

 private:
  int count = 0;  // index into adSequence of the entry to show next
  bool isFirst = true;
};

}  // namespace rw
