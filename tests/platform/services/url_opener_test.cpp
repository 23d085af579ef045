// The URL opener: what it refuses, and that what it starts does not outlive
// its work as a zombie.

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <sys/wait.h>
#include <thread>

#include "platform/engine/log.h"
#include "platform/services/url_opener.h"
#include "tests/support/test_log.h"

namespace rw {
namespace {

TEST(UrlOpener, ALinkWithControlCharactersIsRefusedOnOneLogLine) {
  struct Case {
    const char* url;
    const char* shown;
  };
  const Case cases[] = {
      {"https://example.com/a\nopen url: forged", "https://example.com/a\\nopen url: forged"},
      {"https://example.com/\r", "https://example.com/\\r"},
      {"https://example.com/\ttab", "https://example.com/\\ttab"},
      {"https://example.com/\x1b[2J", "https://example.com/\\x1b[2J"},
      {"https://example.com/\x7f", "https://example.com/\\x7f"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    testing::TestLog log;
    UrlOpener opener;
    opener.open(c.url);
    EXPECT_TRUE(opener.opened().empty());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0], std::string("open url: a link with control characters, not opened: ") + c.shown);
  }
}

TEST(UrlOpener, APlainLinkIsRecordedAndLogged) {
  testing::TestLog log;
  UrlOpener opener;
  opener.open("https://example.com/ridgeway?a=1&b=2");
  ASSERT_EQ(opener.opened().size(), 1u);
  EXPECT_EQ(opener.opened()[0], "https://example.com/ridgeway?a=1&b=2");
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0], "open url: https://example.com/ridgeway?a=1&b=2");
}

// Whether this process has any child left, finished or not, without reaping one.
bool hasChildren() {
  siginfo_t info{};
  return waitid(P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT) == 0 || errno != ECHILD;
}

TEST(UrlOpener, AStartedOpenerIsReapedOnceItHasFinished) {
  ASSERT_FALSE(hasChildren());
  std::string error;
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(spawnDetached("true", {}, &error)) << error;
  // The opener finishes at once; a zombie would stay for good.
  for (int tries = 0; tries < 2000 && hasChildren(); ++tries) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_FALSE(hasChildren());
}

TEST(UrlOpener, AProgramThatCannotStartSaysWhy) {
  std::string error;
  EXPECT_FALSE(spawnDetached("ridgeway-no-such-program", {"x"}, &error));
  EXPECT_NE(error.find("cannot start ridgeway-no-such-program"), std::string::npos) << error;
}

}  // namespace
}  // namespace rw
