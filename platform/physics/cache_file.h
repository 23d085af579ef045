#pragma once
// Files the physics keeps between runs in its cache folder (see
// mesh_cache_folder.h): a fast content hash to name and check them, whole
// reads, and writes that never leave half a file where a reader looks.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace rw::physics {

// A fast 64-bit hash (not for security: it names and checks cache files).
uint64_t hashBytes(const void* data, size_t bytes, uint64_t seed);
// Sixteen hex digits.
std::string hexOf(uint64_t value);

// The whole file; nullopt when it cannot be opened or read.
std::optional<std::vector<char>> readWholeFile(const std::filesystem::path& file);

// Writes `bytes` beside `file` under a name of its own and renames it into
// place, so another run meanwhile reads the old file or the new one, never
// half of one. A failure is logged once a process (what kept it, and that
// nothing is kept).
void writeCacheFile(const std::filesystem::path& file, const std::vector<char>& bytes);

}  // namespace rw::physics
