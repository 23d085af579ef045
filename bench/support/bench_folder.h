#pragma once
// A temporary folder of its own for a benchmark's progress store, gone when
// the benchmark is done.

#include <unistd.h>

#include <filesystem>
#include <string>

namespace rw::bench {

class BenchFolder {
 public:
  // `kind` and `name` keep folders of different benchmarks and cases apart.
  BenchFolder(const std::string& kind, const std::string& name)
      : dir_(std::filesystem::temp_directory_path() /
             ("rw_" + kind + "_" + std::to_string(::getpid()) + "_" + name)) {
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  ~BenchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  BenchFolder(const BenchFolder&) = delete;
  BenchFolder& operator=(const BenchFolder&) = delete;
  std::filesystem::path file() const { return dir_ / "progress.db"; }

 private:
  std::filesystem::path dir_;
};

}  // namespace rw::bench
