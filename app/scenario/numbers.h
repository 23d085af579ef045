#pragma once
// The one reader of numbers in scenario steps and references. Each step says
// what kind of number it takes; anything else (not a number, out of range, a
// fraction where a count belongs) is a failed line saying what was wanted.

#include <optional>
#include <string>
#include <string_view>

namespace rw::scenario {

struct NumberKind {
  const char* what;  // "a number of seconds": completes "\"x\" is not ..."
  double low;
  double high;
  bool whole = false;
};

// No scenario waits, holds or runs longer than a day of game time, and a day
// of frames still counts in an int.
inline constexpr double kMaxStepSeconds = 24.0 * 60.0 * 60.0;

extern const NumberKind kSeconds;     // wait, hold, within, autodrive within
extern const NumberKind kFrameCount;  // frames
extern const NumberKind kSeed;        // seed: 32 bits
extern const NumberKind kInt32;       // int store values and fields
extern const NumberKind kFloat32;     // float store values and fields
extern const NumberKind kIndex;       // [k] and /#k in references
extern const NumberKind kAnyNumber;   // tolerances, distances, expected values

std::optional<double> readNumber(std::string_view text, const NumberKind& kind, std::string* error);
// Whether a number already read is of `kind`; the error quotes `text`.
bool isNumberOf(double value, const NumberKind& kind, std::string_view text, std::string* error);

}  // namespace rw::scenario
