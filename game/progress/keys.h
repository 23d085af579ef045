#pragma once
// Every key the game keeps in the progress store, with its type and the value
// a read gives when the key is missing. Code reads and writes through these
// so a key's spelling, type and default live in one place.

#include <string>
#include <string_view>

#include "platform/engine/engine.h"
#include "platform/engine/store.h"

namespace rw::progress {

struct IntKey {
  std::string_view name;
  int fallback = 0;
};
struct FloatKey {
  std::string_view name;
  float fallback = 0.0f;
};
struct StringKey {
  std::string_view name;
  std::string_view fallback = {};
};

// Boot and profile
inline constexpr IntKey kOnce{"Once", 0};
inline constexpr StringKey kProfileName{"ProfileName"};
// Main menu
inline constexpr IntKey kShowRateDialog{"ShowRateDialog", 1};
inline constexpr IntKey kAlreadyRated{"AlreadyRated", 0};
// Garage
inline constexpr IntKey kTotalEarning{"TotalEarning", 0};
inline constexpr IntKey kVehicle{"Vehicle", 0};
// Mode and level selection
inline constexpr IntKey kModeSelect{"modeSelect", 0};
inline constexpr IntKey kLevel{"Level", 0};
inline constexpr IntKey kJumpLevel{"jumpLevel", 0};
inline constexpr IntKey kUnlockedLevel{"UnlockedLevel", 0};
inline constexpr IntKey kJumpUnlockedLevel{"jumpUnlockedLevel", 0};
// Level run and result
inline constexpr IntKey kInfo{"info", 0};
inline constexpr StringKey kGameOver{"GameOver"};
inline constexpr IntKey kEarning{"Earning", 0};
inline constexpr IntKey kTime{"Time", 0};
inline constexpr IntKey kScore{"Score", 0};
inline constexpr IntKey kRateUs{"RateUs", 0};
// The last crash of the player's car, for the result screen's crash panel:
// what it drove into (the volume's name without its number, "Pond") and how
// fast, in whole km/h. Written in the frame of the contact, as a record of its
// own beside the outcome record, which stays exactly as it was.
inline constexpr StringKey kCrashInto{"crash.into"};
inline constexpr IntKey kCrashSpeedKmh{"crash.speedKmh", 0};
// The settings panel; the window and the sound follow these at once.
inline constexpr FloatKey kMasterVolume{"settings.masterVolume", 1.0f};  // 0 silent .. 1 full
inline constexpr IntKey kFullscreen{"settings.fullscreen", 0};
inline constexpr IntKey kAutoAccelerate{"settings.autoAccelerate", 0};
inline constexpr IntKey kSunShadows{"settings.sunShadows", 1};  // 0: blob shadows only (a slow GPU)
// Opt-in, off by default: the fixed loading waits and the splash last kShortWaitSeconds.
inline constexpr IntKey kShortWaits{"settings.shortWaits", 0};

// Modes as "modeSelect" holds them.
inline constexpr int kModeNone = 0;
inline constexpr int kModeCareer = 1;
inline constexpr int kModeFreeDrive = 2;
inline constexpr int kModeJump = 3;
// Jump level k has level number k + 5.
inline constexpr int kJumpLevelOffset = 5;
// The outcome record's values of "GameOver".
inline constexpr std::string_view kLevelComplete = "LevelComplete";
inline constexpr std::string_view kCrash = "Crash";
inline constexpr std::string_view kTimeUp = "TimeUp";
inline constexpr std::string_view kLevelSkipped = "LevelSkipped";

// The unlock flag of garage vehicle `number` (1-based): "Vehicle1" ... "Vehicle6".
inline std::string vehicleFlag(int number) { return "Vehicle" + std::to_string(number); }

inline ProgressStore& store() { return rw::store(); }
inline int get(IntKey key) { return store().getInt(key.name, key.fallback); }
inline void set(IntKey key, int value) { store().setInt(key.name, value); }
inline float get(FloatKey key) { return store().getFloat(key.name, key.fallback); }
inline void set(FloatKey key, float value) { store().setFloat(key.name, value); }
inline std::string get(StringKey key) { return store().getString(key.name, key.fallback); }
inline void set(StringKey key, std::string_view value) { store().setString(key.name, value); }
inline bool has(IntKey key) { return store().hasKey(key.name); }
inline bool has(FloatKey key) { return store().hasKey(key.name); }
inline bool has(StringKey key) { return store().hasKey(key.name); }

// The outcome record, written in the order the result screen relies on and
// saved as one: a run cut short never leaves half a record.
inline void writeOutcome(int earning, int timeLeft, std::string_view outcome) {
  auto together = store().transaction();
  set(kEarning, earning);
  set(kTime, timeLeft);
  set(kGameOver, outcome);
}

}  // namespace rw::progress
