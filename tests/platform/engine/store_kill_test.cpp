// A game process can be killed at any moment (the player swipes it away, the
// phone runs out of battery). This kills a writing process at random moments
// and checks that the file stays sound, keeps every write that returned, and
// keeps writes that belong together all or none.

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/log.h"
#include "platform/engine/store.h"
#include "tests/support/test_log.h"

namespace rw {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kRounds = 60;
constexpr uint32_t kDefaultSeed = 20261223;

// Write number n of a round: even n stores a fresh value under its own key,
// odd n moves the "Last" marker to the step just stored.
struct Write {
  std::string key;
  ProgressStore::Kind kind;
  int intValue = 0;
  float floatValue = 0.0f;
  std::string text = {};
};

Write writeNumber(int round, uint32_t n) {
  const uint32_t step = n / 2;
  using Kind = ProgressStore::Kind;
  if (n % 2 == 1) {
    return {.key = "Last", .kind = Kind::Int, .intValue = round * 1000000 + static_cast<int>(step)};
  }
  const std::string key = "r" + std::to_string(round) + ".s" + std::to_string(step);
  switch (step % 3) {
    case 0: return {.key = key, .kind = Kind::Int, .intValue = static_cast<int>(step) * 31 + round};
    case 1: return {.key = key, .kind = Kind::Float, .floatValue = static_cast<float>(step) + 0.1f};
    default:
      return {.key = key, .kind = Kind::String, .text = "step '" + std::to_string(step) + "'"};
  }
}

void apply(ProgressStore& store, const Write& write) {
  switch (write.kind) {
    case ProgressStore::Kind::Int: store.setInt(write.key, write.intValue); break;
    case ProgressStore::Kind::Float: store.setFloat(write.key, write.floatValue); break;
    case ProgressStore::Kind::String: store.setString(write.key, write.text); break;
  }
}

// The child: writes until killed, reporting the number of each write that returned.
void runWriter(const fs::path& file, int round, int reportFd) {
  ProgressStore store(file);
  if (!store.persistent()) ::_exit(3);
  for (uint32_t n = 0;; ++n) {
    apply(store, writeNumber(round, n));
    if (::write(reportFd, &n, sizeof n) != sizeof n) ::_exit(4);
  }
}

void readReports(int fd, std::vector<uint32_t>& reports, std::string& partial) {
  char buffer[4096];
  const ssize_t got = ::read(fd, buffer, sizeof buffer);
  if (got <= 0) return;
  partial.append(buffer, static_cast<size_t>(got));
  size_t used = 0;
  for (; used + sizeof(uint32_t) <= partial.size(); used += sizeof(uint32_t)) {
    uint32_t n;
    std::memcpy(&n, partial.data() + used, sizeof n);
    reports.push_back(n);
  }
  partial.erase(0, used);
}

using WriterBody = void (*)(const fs::path& file, int round, int reportFd);

// Runs one writer, kills it after `delay`, and returns the writes it reported.
std::vector<uint32_t> writeUntilKilled(const fs::path& file, int round,
                                       std::chrono::microseconds delay, WriterBody body = runWriter) {
  int fds[2];
  if (::pipe(fds) != 0) {
    ADD_FAILURE() << "pipe failed";
    return {};
  }
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(fds[0]);
    body(file, round, fds[1]);
    ::_exit(5);
  }
  ::close(fds[1]);
  std::vector<uint32_t> reports;
  std::string partial;
  const auto deadline = Clock::now() + delay;
  for (auto now = Clock::now(); now < deadline; now = Clock::now()) {
    const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(deadline - now);
    const timespec timeout{0, static_cast<long>(left.count())};
    pollfd poll{fds[0], POLLIN, 0};
    if (::ppoll(&poll, 1, &timeout, nullptr) > 0) readReports(fds[0], reports, partial);
  }
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
      << "the writer ended by itself with status " << status;
  // Reports written before the kill are still in the pipe.
  for (size_t before = SIZE_MAX; before != reports.size();) {
    before = reports.size();
    readReports(fds[0], reports, partial);
  }
  ::close(fds[0]);
  return reports;
}

std::string integrityCheck(const fs::path& file) {
  sqlite3* db = nullptr;
  std::string result = "<could not open>";
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr) == SQLITE_OK &&
        sqlite3_step(s) == SQLITE_ROW) {
      result = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    }
    sqlite3_finalize(s);
  }
  sqlite3_close(db);
  return result;
}

void expectHolds(const ProgressStore& store, const Write& write) {
  SCOPED_TRACE(write.key);
  ASSERT_EQ(store.kindOf(write.key), write.kind);
  switch (write.kind) {
    case ProgressStore::Kind::Int: EXPECT_EQ(store.getInt(write.key), write.intValue); break;
    case ProgressStore::Kind::Float: EXPECT_EQ(store.getFloat(write.key), write.floatValue); break;
    case ProgressStore::Kind::String: EXPECT_EQ(store.getString(write.key), write.text); break;
  }
}

TEST(ProgressStoreKillTest, EveryReturnedWriteSurvivesSigkill) {
  const char* seedText = std::getenv("RW_STORE_KILL_SEED");
  const uint32_t seed =
      seedText != nullptr ? static_cast<uint32_t>(std::stoul(seedText)) : kDefaultSeed;
  SCOPED_TRACE("seed " + std::to_string(seed) + " (set RW_STORE_KILL_SEED to repeat another)");
  std::mt19937 random(seed);
  // A quarter of the kills land while the child is still opening the file.
  std::uniform_int_distribution<int> early(0, 3000);
  std::uniform_int_distribution<int> later(3000, 40000);

  const fs::path dir = fs::temp_directory_path() / ("rw_store_kill_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path file = dir / "progress.db";

  std::vector<Write> returned;
  int storedMarker = -1;
  size_t totalReported = 0;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const int delayMicros = round % 4 == 0 ? early(random) : later(random);
    const std::vector<uint32_t> reports =
        writeUntilKilled(file, round, std::chrono::microseconds(delayMicros));
    totalReported += reports.size();
    // The marker may be one write ahead of the reports: its commit can beat
    // the report. Before any marker of this round, the old one may remain.
    std::vector<int> markerMayBe = {storedMarker, writeNumber(round, 1).intValue};
    uint32_t expectedNext = 0;
    for (uint32_t n : reports) {
      ASSERT_EQ(n, expectedNext++) << "reports arrived out of order";
      const Write write = writeNumber(round, n);
      if (write.key == "Last") {
        markerMayBe = {write.intValue, writeNumber(round, n + 2).intValue};
      } else {
        returned.push_back(write);
      }
    }

    if (fs::exists(file)) {
      ASSERT_EQ(integrityCheck(file), "ok");
    } else {
      ASSERT_TRUE(reports.empty()) << "writes returned but there is no file";
    }
    testing::TestLog log;
    ProgressStore store(file);
    ASSERT_TRUE(store.persistent());
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
    for (const Write& write : returned) expectHolds(store, write);
    storedMarker = store.getInt("Last", -1);
    EXPECT_TRUE(storedMarker == markerMayBe[0] || storedMarker == markerMayBe[1])
        << "Last is " << storedMarker << ", expected " << markerMayBe[0] << " or "
        << markerMayBe[1];
  }
  EXPECT_GT(totalReported, size_t{kRounds}) << "the writers hardly wrote anything";
  for (const auto& entry : fs::directory_iterator(dir)) {
    EXPECT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos)
        << "a sound file was moved aside: " << entry.path();
  }
  fs::remove_all(dir);
}


// ---------------------------------------------------------------- the game's own writes

constexpr std::string_view kTypedName = "Ada Lovelace";
constexpr int kCoinsPerFinish = 150;

// The child plays the moments that write progress, over and over: the player
// types a name one letter at a time, moves the volume and the fullscreen
// switch in the settings panel, finishes a level (the outcome record) and
// reaches the result screen (the credit, the score and the unlock).
void playUntilKilled(const fs::path& file, int round, int reportFd) {
  ProgressStore store(file);
  if (!store.persistent()) ::_exit(3);
  for (uint32_t n = 0;; ++n) {
    const int turn = static_cast<int>(n / 4);
    switch (n % 4) {
      case 0:
        store.setString("ProfileName", std::string(kTypedName.substr(0, (round * 5 + turn) % (kTypedName.size() + 1))));
        break;
      case 1:
        store.setFloat("settings.masterVolume", static_cast<float>((round + turn) % 11) / 10.0f);
        store.setInt("settings.fullscreen", turn % 2);
        break;
      case 2: {
        auto together = store.transaction();
        store.setInt("Earning", kCoinsPerFinish);
        store.setInt("Time", store.getInt("Score") / kCoinsPerFinish + 1);
        store.setString("GameOver", "LevelComplete");
        break;
      }
      default: {
        auto together = store.transaction();
        store.setInt("TotalEarning", store.getInt("TotalEarning") + store.getInt("Earning"));
        store.setInt("Score", store.getInt("Score") + kCoinsPerFinish);
        store.setInt("UnlockedLevel", store.getInt("UnlockedLevel") + 1);
        break;
      }
    }
    if (::write(reportFd, &n, sizeof n) != sizeof n) ::_exit(4);
  }
}

TEST(ProgressStoreKillTest, WritesThatBelongTogetherAreAllThereOrNone) {
  constexpr int kGameRounds = 30;
  std::mt19937 random(kDefaultSeed + 1);
  std::uniform_int_distribution<int> delay(2000, 40000);
  const fs::path dir = fs::temp_directory_path() / ("rw_store_kill_game_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path file = dir / "progress.db";

  int creditsReturned = 0;
  size_t totalReported = 0;
  for (int round = 0; round < kGameRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const auto reports = writeUntilKilled(file, round, std::chrono::microseconds(delay(random)), playUntilKilled);
    totalReported += reports.size();
    for (uint32_t n : reports) creditsReturned += n % 4 == 3 ? 1 : 0;
    if (fs::exists(file)) {
      ASSERT_EQ(integrityCheck(file), "ok");
    }

    testing::TestLog log;
    ProgressStore store(file);
    ASSERT_TRUE(store.persistent());
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
    const int score = store.getInt("Score");
    const int credits = score / kCoinsPerFinish;
    EXPECT_EQ(score % kCoinsPerFinish, 0);
    // Every credit that returned is there; the one under way may be too.
    EXPECT_GE(credits, creditsReturned);
    EXPECT_LE(credits, creditsReturned + 1);
    creditsReturned = credits;
    // The coins, the score and the unlock of one result screen go together.
    EXPECT_EQ(store.getInt("TotalEarning"), score);
    EXPECT_EQ(store.getInt("UnlockedLevel"), credits);
    // So do the three keys of the outcome record, written before the credit.
    if (store.hasKey("GameOver")) {
      EXPECT_EQ(store.getString("GameOver"), "LevelComplete");
      EXPECT_EQ(store.getInt("Earning"), kCoinsPerFinish);
      const int time = store.getInt("Time");
      EXPECT_TRUE(time == credits || time == credits + 1) << "outcome " << time << " with " << credits << " credits";
    } else {
      EXPECT_FALSE(store.hasKey("Earning") || store.hasKey("Time")) << "half an outcome record";
      EXPECT_EQ(credits, 0);
    }
    // A name being typed is always a whole name, never a torn one.
    EXPECT_TRUE(kTypedName.starts_with(store.getString("ProfileName"))) << store.getString("ProfileName");
    const float volume = store.getFloat("settings.masterVolume", 1.0f);
    EXPECT_FLOAT_EQ(volume * 10.0f, std::round(volume * 10.0f)) << volume;
  }
  EXPECT_GT(totalReported, size_t{kGameRounds}) << "the game hardly wrote anything";
  fs::remove_all(dir);
}

}  // namespace
}  // namespace rw
