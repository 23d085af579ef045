/*
 * Parses numbers and holds them to a named kind, a range with an optional whole-number rule.
 * readNumber turns text into a double and hands it to isNumberOf, which also serves callers that
 * already have the number. Both write the error, through a pointer that must not be null, just
 * when they fail.
 */
#include "app/scenario/numbers.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <sstream>

#include "app/game_host.h"

namespace rw::scenario {

const NumberKind kSeconds{"a number of seconds", 0.0, kMaxStepSeconds};
const NumberKind kFrameCount{"a frame count", 0.0, kMaxStepSeconds / GameHost::kHeadlessFrameSeconds, true};
const NumberKind kSeed{"a seed", 0.0, double(UINT32_MAX), true};
// The bounds make a later cast to int well defined.
const NumberKind kInt32{"a 32-bit integer", double(INT32_MIN), double(INT32_MAX), true};
const NumberKind kFloat32{"a 32-bit float", -double(FLT_MAX), double(FLT_MAX)};
// Far beyond any array or child list, and still exact in a double.
const NumberKind kIndex{"an index", 0.0, double(INT32_MAX), true};
const NumberKind kAnyNumber{"a number", -DBL_MAX, DBL_MAX};

namespace {

// Ten digits keep the limits readable: 2147483647 would print as 2.14748e+09 at the default six.
std::string shown(double value) {
  std::ostringstream out;
  out.precision(10);
  out << value;
  return out.str();
}

// A low bound of -DBL_MAX marks a kind without a range worth telling.
std::string wanted(const NumberKind& kind) {
  if (kind.low == -DBL_MAX) return kind.what;
  return std::string(kind.what) + " (" + (kind.whole ? "a whole number " : "") + "from " + shown(kind.low) +
         " to " + shown(kind.high) + ")";
}

}  // namespace

// Both bounds are included; infinities and NaN fail even for kAnyNumber.
bool isNumberOf(double value, const NumberKind& kind, std::string_view text, std::string* error) {
  if (std::isfinite(value) && value >= kind.low && value <= kind.high && (!kind.whole || std::floor(value) == value))
    return true;
  *error = "\"" + std::string(text) + "\" is not " + wanted(kind);
  return false;
}

std::optional<double> readNumber(std::string_view text, const NumberKind& kind, std::string* error) {
  // strtod needs a terminating zero, which a string_view need not have.
  const std::string copy(text);
  char* end = nullptr;
  const double value = std::strtod(copy.c_str(), &end);
  // The whole text must be used up: "12s" stops at the s and is refused. Empty text also ends
  // where it starts, hence its own test.
  const bool parsed = !copy.empty() && end == copy.c_str() + copy.size();
  if (!parsed) {
    *error = "\"" + copy + "\" is not " + wanted(kind);
    return std::nullopt;
  }
  if (!isNumberOf(value, kind, text, error)) return std::nullopt;
  return value;
}

}  // namespace rw::scenario
