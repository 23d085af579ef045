// The browser build reads floats with strtof where its library has no float
// from_chars: both must take and refuse the same texts, with the same value.
#include "platform/engine/std_compat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace rw {
namespace {

// Each text goes through two readers, which must first agree on accepting it and then on the
// value. Values are compared as bits through bitCast, which has its own test at the end, because
// == would let 0 and -0 pass as equal.
TEST(StdCompatTest, FloatReadingByStrtofAgreesWithFromChars) {
  // Plain strtof skips leading blanks, takes a plus sign and hex, and stops quietly at trailing
  // characters, so " 1", "+1", "0x10" and "1.5x" are where the readers could part.
  const char* texts[] = {"0",     "1.5",  "-0.25", "1e3",  "2.5E-2", "12345678", ".5",  "5.",   "-",
                         "",      "+1",   " 1",    "1 ",   "0x10",   "-0x1p3",   "abc", "1.5x", "--1",
                         "3e39",  "inf",  "-inf",  "nan",  "1e-50",  "0.1f",     "\t2", "7e",   "-.75"};
  for (const char* text : texts) {
    SCOPED_TRACE(std::string("\"") + text + "\"");
    float standard = -99.0f, portable = -99.0f;
    const bool standardRead = floatFromText(text, &standard);
    const bool portableRead = detail::floatFromTextByStrtof(text, &portable);
    EXPECT_EQ(portableRead, standardRead);
    // NaN has many bit patterns, so only its acceptance is compared.
    if (standardRead && portableRead && !std::isnan(standard)) {
      EXPECT_EQ(bitCast<uint32_t>(portable), bitCast<uint32_t>(standard));
    }
  }
}

TEST(StdCompatTest, DoubleReadingByStrtodAgreesWithFromChars) {
  // 1e400 is beyond the largest double, about 1.8e308, while 2.2250738585072014e-308 is the
  // smallest normal one.
  for (const char* text : {"0", "-1.5e300", "1e400", "0.1", "2.2250738585072014e-308", "-", "1e", "12.5x"}) {
    SCOPED_TRACE(text);
    double standard = -99.0, portable = -99.0;
    const bool standardRead = numberFromText(std::string_view(text), &standard);
    EXPECT_EQ(detail::numberFromTextByStrto(std::string_view(text), &portable), standardRead);
    if (standardRead) {
      EXPECT_EQ(bitCast<uint64_t>(portable), bitCast<uint64_t>(standard));
    }
  }
}

TEST(StdCompatTest, BitCastKeepsTheBits) {
  EXPECT_EQ(bitCast<uint32_t>(1.0f), 0x3f800000u);
  // Sign bit set, exponent field 126 and fraction zero give -1 * 2^(126 - 127) = -0.5.
  EXPECT_EQ(bitCast<float>(0xbf000000u), -0.5f);
  EXPECT_EQ(bitCast<int32_t>(0xffffffffu), -1);
}

}  // namespace
}  // namespace rw
