#pragma once
// The values the progress store holds, shared by its image in memory, its
// file and its write-ahead log of unsaved changes.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

namespace rw::storage {

using Value = std::variant<int, float, std::string>;

struct Entry {
  std::string key;
  Value value;
};
// Writes that belong together: saved all at once or not at all, in this order.
using Batch = std::vector<Entry>;

struct KeyHash {
  using is_transparent = void;
  size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
};
using ValueMap = std::unordered_map<std::string, Value, KeyHash, std::equal_to<>>;

}  // namespace rw::storage
