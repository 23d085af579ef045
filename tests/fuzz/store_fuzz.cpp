// Fuzzes the progress store's open and read path: the input is a store file
// and its pending log, as [4-byte little-endian length of the file][file][log].
// The store opens them, every key is read, one value is written and flushed,
// and a reopened store must hold it. Also feeds the log alone to its decoder.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/engine/store.h"
#include "platform/engine/store_pending_log.h"

namespace {

namespace fs = std::filesystem;

void writeFile(const fs::path& file, std::string_view bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void readEverything(const rw::ProgressStore& store) {
  for (const auto& [key, kind] : store.keys()) {
    switch (kind) {
      case rw::ProgressStore::Kind::Int: (void)store.getInt(key); break;
      case rw::ProgressStore::Kind::Float: (void)store.getFloat(key); break;
      case rw::ProgressStore::Kind::String: (void)store.getString(key); break;
    }
    (void)store.hasKey(key);
    (void)store.kindOf(key);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  uint32_t fileBytes = 0;
  for (size_t i = 0; i < 4 && i < input.size(); ++i) fileBytes |= uint32_t{static_cast<uint8_t>(input[i])} << (8 * i);
  const std::string_view rest = input.size() > 4 ? input.substr(4) : std::string_view();
  const std::string_view file = rest.substr(0, std::min<size_t>(fileBytes, rest.size()));
  const std::string_view log = rest.substr(file.size());

  (void)rw::storage::decodeLog(log);

  // In memory where there is such a folder: the store's syncs then cost nothing.
  static const fs::path dir = (fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path()) /
                              ("ridgeway-store-fuzz-" + std::to_string(::getpid()));
  std::error_code ec;
  fs::remove_all(dir, ec);
  fs::create_directories(dir);
  const fs::path path = dir / "progress.db";
  if (!file.empty()) writeFile(path, file);
  if (!log.empty()) writeFile(dir / "progress.db-pending", log);

  rw::ProgressStoreOptions options;
  options.busyTimeout = std::chrono::milliseconds(100);
  bool saved = false;
  {
    rw::ProgressStore store(path, options);
    readEverything(store);
    store.setInt("FuzzProbe", 7);
    saved = store.persistent() && store.flush(std::chrono::milliseconds(2000));
    (void)store.takeNotices();
  }
  rw::ProgressStore reopened(path, options);
  readEverything(reopened);
  // A write the store said was saved must be there when it opens again.
  if (saved && reopened.getInt("FuzzProbe") != 7) std::abort();
  return 0;
}
