#pragma once
// Reading one content file whole: only a regular file (never a FIFO, a device
// or a link to one, which would hang the loader or never end) and only up to
// a size the file's kind can need.

#include <cstdint>
#include <filesystem>
#include <string>

namespace rw {

// Scenes are the largest text content (gameplay.json is about 1.5 MB).
constexpr std::uintmax_t kMaxTextContentBytes = 64u << 20;

// False and a reason ("not a regular file", "is 70000000 bytes, more than ...")
// when the file cannot be read; `out` holds its bytes otherwise.
bool readContentFile(const std::filesystem::path& file, std::uintmax_t maxBytes, std::string& out,
                     std::string* error);

}  // namespace rw
