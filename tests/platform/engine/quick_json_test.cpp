// The quick JSON reader either builds exactly the value nlohmann's parser
// builds from the same text, or gives up (Unsure) so that nlohmann reads it;
// it must never accept what nlohmann refuses, nor read a value differently.

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

#include "platform/engine/quick_json.h"

namespace rw {
namespace {

using nlohmann::json;

// Each text goes through the quick reader, which sends what it reads to nlohmann's own tree
// builder. For a Done result the tree is compared with the one from json::parse. The other tests
// check that the reader answers Unsure for texts outside what it handles and for nesting beyond
// its limit. The value means something only when the result is Done.
struct Quick {
  quickjson::Result result;
  json value;
};

Quick readQuickly(const std::string& text, int maxDepth = 60) {
  Quick out;
  // The builder keeps a reference to out.value and fills it during the read. As nlohmann's parser
  // builds its trees with the same class, a difference must come from the reader.
  nlohmann::detail::json_sax_dom_parser<json> builder(out.value);
  out.result = quickjson::read(text, builder, maxDepth);
  return out;
}

// Same value, same kinds of number, same bits of every float.
void expectSame(const json& a, const json& b, const std::string& text) {
  // Compared first because nlohmann's == takes 1 and 1.0 as equal, which would hide a number read
  // as another kind.
  ASSERT_EQ(a.type(), b.type()) << text;
  if (a.is_number_float()) {
    const double x = a.get<double>(), y = b.get<double>();
    // Comparing bits tells -0.0 from 0.0, which == does not.
    EXPECT_EQ(std::memcmp(&x, &y, sizeof x), 0) << text;
  } else if (a.is_array()) {
    ASSERT_EQ(a.size(), b.size()) << text;
    for (size_t i = 0; i < a.size(); ++i) expectSame(a[i], b[i], text);
  } else if (a.is_object()) {
    ASSERT_EQ(a.size(), b.size()) << text;
    for (const auto& [key, value] : a.items()) {
      // Must come before b[key]: on a const object, looking up a missing key is undefined.
      ASSERT_TRUE(b.contains(key)) << text;
      expectSame(value, b[key], text);
    }
  } else {
    EXPECT_EQ(a, b) << text;
  }
}

TEST(QuickJson, ReadsWhatNlohmannReadsToTheSameValue) {
  const char* kTexts[] = {
      R"({"scene": "Splash", "objects": []})",
      R"(  {"a": [1, -2, 3.5, -0.0, 0, -0, 1e3, 2E-2, 1.5e+2, 123456789012345678]}  )",
      "[18446744073709551615, -9223372036854775808, 0.1, 0.30000000000000004, 5e-324, 1.7976931348623157e308]",
      R"({"t": true, "f": false, "n": null, "empty": {}, "none": []})",
      R"({"esc": "a\"b\\c\/d\b\f\n\r\t", "u": "\u00e9\u4e2d\ud83d\ude00\u0041", "nul": "x\u0000y"})",
      R"({"dup": 1, "dup": [2]})",
      "\t\r\n[\n1 ,\t2 ]\r\n",
      R"("just a string")",
      "42",
  };
  for (const std::string text : kTexts) {
    const Quick quick = readQuickly(text);
    ASSERT_EQ(quick.result, quickjson::Result::Done) << text;
    expectSame(quick.value, json::parse(text), text);
  }
}

TEST(QuickJson, LeavesEverythingElseToNlohmann) {
  const char* kTexts[] = {
      "", "   ", "{", "[1,]", R"({"a":1,})", R"({"a" 1})", R"({a: 1})", "[01]", "[1.]", "[.5]", "[1e]", "[-]",
      "[+1]", "[1e400]", "[-1e400]", "[18446744073709551616]", "[-9223372036854775809]", "[NaN]", "[Infinity]",
      "[tru]", "[nul]", "\"unterminated", "\"tab\there\"", R"("\x")", R"("\u12")", R"("\udc00")", R"("\ud800")",
      R"("\ud800\u0041")", "\"caf\xc3\xa9\"", "\xef\xbb\xbf{}", "{} {}", "[1] x", "// comment\n{}",
  };
  // Unsure does not mean invalid. The raw UTF-8 string and the integer one above the unsigned
  // 64-bit range are among the texts nlohmann does accept.
  for (const std::string text : kTexts) {
    EXPECT_EQ(readQuickly(text).result, quickjson::Result::Unsure) << text;
  }
}

TEST(QuickJson, GivesUpBeyondItsDepth) {
  const std::string deep = std::string(10, '[') + std::string(10, ']');
  // The limit itself is still allowed: ten nested arrays pass with 10 and give up with 9.
  EXPECT_EQ(readQuickly(deep, 10).result, quickjson::Result::Done);
  EXPECT_EQ(readQuickly(deep, 9).result, quickjson::Result::Unsure);
  const std::string objects = R"({"a":{"a":{"a":1}}})";
  // Objects count like arrays, and the number inside adds no level, so this text is three deep.
  EXPECT_EQ(readQuickly(objects, 3).result, quickjson::Result::Done);
  EXPECT_EQ(readQuickly(objects, 2).result, quickjson::Result::Unsure);
}

TEST(QuickJson, ReadsTheGameScenesAsNlohmannDoes) {
  for (const char* name : {"gameplay", "main_menu", "free_mode", "game_over", "splash"}) {
    const std::string file = std::string(RIDGEWAY_CONTENT_DIR) + "/scenes/" + name + ".json";
    // Opened as binary so that both readers get the file's exact bytes.
    std::ifstream in(file, std::ios::binary);
    ASSERT_TRUE(in) << file;
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const Quick quick = readQuickly(text);
    // Falling back to nlohmann counts as a failure here: the game's scenes must be readable the
    // quick way, within the default depth.
    ASSERT_EQ(quick.result, quickjson::Result::Done) << file;
    expectSame(quick.value, json::parse(text), file);
  }
}

}  // namespace
}  // namespace rw
