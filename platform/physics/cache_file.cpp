/*
 * Hashes blocks of bytes, and reads and replaces whole cache files. A write fills a temporary file
 * in the target's own folder and renames it only after the stream has closed without error, so a
 * failed write leaves the earlier file as it was.
 */
#include "platform/physics/cache_file.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <system_error>

#include "platform/engine/log.h"

namespace rw::physics {
namespace {

// `bits` must be 1 to 63: 0 would shift by 64, which is undefined.
uint64_t rotl(uint64_t v, int bits) { return (v << bits) | (v >> (64 - bits)); }

constexpr uint64_t kMulA = 0x9E3779B97F4A7C15ull;
constexpr uint64_t kMulB = 0xC2B2AE3D27D4EB4Full;

}  // namespace

// Four independent lanes of eight bytes, so the multiplies overlap.
uint64_t hashBytes(const void* data, size_t bytes, uint64_t seed) {
  const auto* p = static_cast<const unsigned char*>(data);
  uint64_t lanes[4] = {seed ^ kMulA, seed ^ kMulB, rotl(seed, 17) ^ kMulA, rotl(seed, 41) ^ kMulB};
  size_t i = 0;
  for (; i + 32 <= bytes; i += 32) {
    for (int lane = 0; lane < 4; ++lane) {
      uint64_t word;
      // Copied because `data` need not be aligned for eight-byte reads.
      std::memcpy(&word, p + i + 8 * lane, 8);
      lanes[lane] = rotl(lanes[lane] ^ (word * kMulB), 31) * kMulA;
    }
  }
  // The last 0 to 31 bytes, padded with zeros: 70 bytes make two blocks and a tail of 6. The
  // padding hides the length, so the length goes into `h` below.
  uint64_t tail[4] = {0, 0, 0, 0};
  if (bytes > i) std::memcpy(tail, p + i, bytes - i);
  uint64_t h = bytes * kMulA;
  for (int lane = 0; lane < 4; ++lane) {
    lanes[lane] = rotl(lanes[lane] ^ (tail[lane] * kMulB), 31) * kMulA;
    h = rotl(h ^ lanes[lane], 27) * kMulB + kMulA;
  }
  h ^= h >> 33;
  h *= 0xFF51AFD7ED558CCDull;
  h ^= h >> 33;
  h *= 0xC4CEB9FE1A85EC53ull;
  h ^= h >> 33;
  return h;
}

std::string hexOf(uint64_t value) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
  return text;
}

std::optional<std::vector<char>> readWholeFile(const std::filesystem::path& file) {
  // Opened at its end, so tellg() gives the size.
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  if (!in) return std::nullopt;
  const std::streamoff size = in.tellg();
  if (size < 0) return std::nullopt;
  std::vector<char> bytes(static_cast<size_t>(size));
  in.seekg(0);
  // An empty file is a success with no bytes, not nullopt.
  if (size > 0 && !in.read(bytes.data(), size)) return std::nullopt;
  return bytes;
}

void writeCacheFile(const std::filesystem::path& file, const std::vector<char>& bytes) {
  static std::atomic<bool> complained{false};
  const auto fail = [&file](const std::string& why) {
    // exchange() returns the old value, so of several threads failing at once just one logs.
    if (complained.exchange(true)) return;
    logLine("physics: cannot keep collision cache " + file.string() + " (" + why +
            "); meshes are prepared afresh at each start");
  };
  std::error_code error;
  std::filesystem::create_directories(file.parent_path(), error);
  if (error) return fail(error.message());
  static std::atomic<uint64_t> written{0};
  std::filesystem::path temporary = file;
  // The process id and the counter keep two processes, or two threads of one, from writing the
  // same temporary file.
  temporary += "." + std::to_string(::getpid()) + "." + std::to_string(written++) + ".part";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes, so a full disk shows in the check that follows.
    out.close();
    if (!out) {
      std::filesystem::remove(temporary, error);
      return fail("writing failed");
    }
  }
  std::filesystem::rename(temporary, file, error);
  if (error) {
    // Taken first, as remove() overwrites `error`.
    const std::string why = error.message();
    std::filesystem::remove(temporary, error);
    fail(why);
  }
}

}  // namespace rw::physics
