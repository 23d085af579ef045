#pragma once
// One level's record in the play scene: where its route starts, the
// checkpoints in driving order, the end point (whose parent groups the
// level's route) and the seconds on the clock at the start.

#include <string>
#include <vector>

#include "platform/engine/object_ref.h"
#include "platform/engine/reflection.h"

namespace rw {

struct LevelInfo {
  static constexpr const char* kRecordName = "LevelInfo";

  std::string levelno;                // the level's label, for the content author
  ObjectRef startPoint;               // as placed in the editor; the run starts at the spawn entry
  std::vector<ObjectRef> checkPoints;  // index 0 is the first to drive through
  ObjectRef EndPoint;
  float levelTime = 0;  // seconds

  static void reflect(RecordBuilder<LevelInfo>& r) {
    r.field("levelno", &LevelInfo::levelno)
        .field("startPoint", &LevelInfo::startPoint)
        .field("checkPoints", &LevelInfo::checkPoints, kRequired)
        .field("EndPoint", &LevelInfo::EndPoint, kRequired)
        .field("levelTime", &LevelInfo::levelTime);
  }
};

}  // namespace rw
