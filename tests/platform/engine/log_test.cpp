// The log over a long session: it keeps its newest lines only, counts since
// the mark stay exact, and the log file still gets every line.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/engine/kept_records.h"
#include "platform/engine/log.h"

namespace rw {
namespace {

// The first test drives the bounded store with a limit of 10 and checks its counts around the
// mark; the others drive the log past its own limit and check the lines in memory and in the file.
// In the last row of the table, 4 entries before the mark and 7 after it make 11, so the newest 5
// stay and 6 go: 4 older than the mark and 2 newer.
TEST(KeptRecords, KeepsTheNewestAndCountsWhatWentSinceTheMark) {
  struct Case {
    const char* name;
    int before;  // entries pushed before the mark
    int after;   // entries pushed after it
    size_t dropped;
  };
  // Limit 10: past it the store drops down to the newest 5.
  const Case cases[] = {
      {"all fit", 3, 7, 0},
      {"only older than the mark go", 8, 2, 0},
      {"the mark itself overflows", 0, 11, 6},
      {"older ones first, then newer", 4, 7, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KeptRecords<int> records(10);
    // Values count up from 0, so the first entry pushed after the mark has the value c.before.
    int next = 0;
    for (int i = 0; i < c.before; ++i) records.push(next++);
    records.clearMark();
    for (int i = 0; i < c.after; ++i) records.push(next++);
    EXPECT_LE(records.entries().size(), 10u);
    EXPECT_EQ(records.droppedSinceMark(), c.dropped);
    const auto& kept = records.entries();
    // Entries kept since the mark plus those dropped since it must give all pushed since it: 5 - 0
    // + 2 = 7 in the last row.
    EXPECT_EQ(kept.size() - records.markIndex() + records.droppedSinceMark(), static_cast<size_t>(c.after));
    EXPECT_EQ(kept.back(), next - 1);
    // Once newer entries have been dropped, the first one after the mark is gone and cannot be
    // looked up.
    if (records.droppedSinceMark() == 0) {
      EXPECT_EQ(kept[records.markIndex()], c.before);
    }
  }
}

TEST(Log, StaysBoundedOverALongSessionAndCountsSinceTheMarkExactly) {
  Log log;
  for (size_t i = 0; i < 3 * Log::kKeptLines; ++i) log.write("scene: level line " + std::to_string(i % 15));
  EXPECT_LE(log.lines().size(), Log::kKeptLines);
  log.clearMark();
  // Every fourth of the 40 lines is "finish", which makes 10.
  for (int i = 0; i < 40; ++i) log.write(i % 4 == 0 ? "finish" : "drive");
  const auto& lines = log.lines();
  EXPECT_EQ(std::count(lines.begin() + static_cast<std::ptrdiff_t>(log.markIndex()), lines.end(), "finish"), 10);
  EXPECT_EQ(log.droppedSinceMark(), 0u);
}

TEST(Log, TheLogFileGetsEveryLineAsItIsWritten) {
  const auto path = std::filesystem::temp_directory_path() / ("rw_log_test_" + std::to_string(::getpid()) + ".txt");
  Log log;
  ASSERT_TRUE(log.writeTo(path));
  const size_t total = 2 * Log::kKeptLines + 7;
  for (size_t i = 0; i < total; ++i) log.write("line " + std::to_string(i));
  // Read while the log is still in use, so each line must have reached the file by now.
  std::ifstream in(path);
  std::string line;
  size_t count = 0;
  std::string first;
  while (std::getline(in, line)) {
    if (count++ == 0) first = line;
  }
  EXPECT_EQ(count, total);
  EXPECT_EQ(first, "line 0");
  EXPECT_FALSE(log.writeTo(path.parent_path() / "no-such-folder" / "log.txt"));
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace rw
