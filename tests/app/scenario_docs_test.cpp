// docs/scenarios.md describes the whole scenario language: every step the
// runner knows has a heading there (a new step only needs its heading, a
// line and an example).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/scenario/runner.h"

namespace rw::scenario {
namespace {

std::string readDoc() {
  std::ifstream in(std::filesystem::path(RIDGEWAY_SOURCE_DIR) / "docs" / "scenarios.md");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(ScenarioDocs, EveryStepTheRunnerKnowsHasItsHeadingAndAnExample) {
  const std::string doc = readDoc();
  ASSERT_FALSE(doc.empty()) << "docs/scenarios.md is missing";
  std::ostringstream out;
  HostOptions options;
  options.contentDir = RIDGEWAY_CONTENT_DIR;
  Runner runner(options, out);
  auto documented = [&](const std::string& step) {
    SCOPED_TRACE(step);
    const std::string heading = "\n### `" + step + "`\n";
    const size_t at = doc.find(heading);
    ASSERT_NE(at, std::string::npos) << "docs/scenarios.md has no heading " << heading.substr(1);
    // The example: an indented line of the step itself before the next heading.
    const size_t next = doc.find("\n### ", at + heading.size());
    const std::string section = doc.substr(at, next - at);
    EXPECT_NE(section.find("\n    " + step), std::string::npos) << "no example under " << heading.substr(1);
  };
  for (const std::string& name : runner.commandNames()) documented(name);
  for (const std::string& name : runner.checkNames()) documented("expect " + name);
}

}  // namespace
}  // namespace rw::scenario
