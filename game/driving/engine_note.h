#pragma once
// The engine's sound: put it on a car beside its VehicleController, with two
// looped AudioSources of the same engine, `idleLoop` (smooth, the
// engine_loop clip) and `loadLoop` (rough, engine_load). An automatic
// gearbox (gearbox.h) turns the road speed into revs, which set the pitch of
// both; the throttle crossfades from the smooth loop to the rough one, and
// every gear change dips the load for a moment. Revved in the air, the
// engine races towards the redline.

#include <vector>

#include "game/driving/gearbox.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/component.h"
#include "platform/engine/reflection.h"

namespace rw {

class EngineNote : public Component {
 public:
  CompRef<AudioSource> idleLoop;
  CompRef<AudioSource> loadLoop;
  std::vector<float> gearTopKmh{45.0f, 75.0f, 105.0f, 135.0f, 165.0f};
  float idleRpm = 900.0f;
  float redlineRpm = 6500.0f;
  float idlePitch = 0.7f;      // both loops' pitch at idle
  float redlinePitch = 2.3f;   // and at the redline
  float volume = 0.45f;        // the engine as loud as it gets
  float shiftDipSeconds = 0.2f;

  // The gear engaged (1 = first) and the revs heard, for a look from outside.
  int gear = 1;
  float rpm = 0.0f;

  static void reflect(TypeBuilder<EngineNote>& t) {
    t.field("idleLoop", &EngineNote::idleLoop, kRequired)
        .field("loadLoop", &EngineNote::loadLoop, kRequired)
        .field("gearTopKmh", &EngineNote::gearTopKmh)
        .field("idleRpm", &EngineNote::idleRpm)
        .field("redlineRpm", &EngineNote::redlineRpm)
        .field("idlePitch", &EngineNote::idlePitch)
        .field("redlinePitch", &EngineNote::redlinePitch)
        .field("volume", &EngineNote::volume)
        .field("shiftDipSeconds", &EngineNote::shiftDipSeconds)
        .field("gear", &EngineNote::gear)
        .field("rpm", &EngineNote::rpm);
  }

  // Gear changes since the car was enabled.
  int shifts() const { return shifts_; }
  // 0 off the throttle .. 1 full load, as the loops are mixed this frame.
  float load() const { return load_; }

  void onEnable() override;
  void update() override;
  void checkContent(std::vector<std::string>& problems) const override;

 private:
  driving::GearboxSettings settings() const;

  driving::Gearbox gearbox_;
  float dipLeft_ = 0.0f;
  float load_ = 0.0f;
  int shifts_ = 0;
};

}  // namespace rw
