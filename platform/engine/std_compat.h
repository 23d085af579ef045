#pragma once
// The few C++20 library pieces the browser build's standard library (an
// older libc++) lacks, in one place: coroutines from <experimental/coroutine>
// under their standard names, bit casts and reading a float from text. Where
// the standard library has them these are exactly the standard ones.

#include <bit>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>

#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif

namespace rw {

template <class To, class From>
To bitCast(const From& from) noexcept {
  static_assert(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>);
#if defined(__cpp_lib_bit_cast)
  return std::bit_cast<To>(from);
#else
  To to;
  std::memcpy(&to, &from, sizeof to);
  return to;
#endif
}

namespace detail {
// numberFromText by strtof or strtod, for standard libraries without a
// floating-point from_chars.
template <class T>
bool numberFromTextByStrto(std::string_view text, T* out) {
  static_assert(std::is_same_v<T, float> || std::is_same_v<T, double>);
  const std::string_view digits = text.substr(text.starts_with('-') ? 1 : 0);
  if (digits.empty() || digits[0] == '+' || digits[0] == '-' || digits[0] == ' ' ||
      (digits[0] >= '\t' && digits[0] <= '\r') || digits.starts_with("0x") || digits.starts_with("0X"))
    return false;
  const std::string copy(text);
  char* end = nullptr;
  errno = 0;
  T value;
  if constexpr (std::is_same_v<T, float>) {
    value = std::strtof(copy.c_str(), &end);
  } else {
    value = std::strtod(copy.c_str(), &end);
  }
  if (end != copy.c_str() + copy.size() || errno == ERANGE) return false;
  *out = value;
  return true;
}

inline bool floatFromTextByStrtof(std::string_view text, float* out) { return numberFromTextByStrto(text, out); }
}  // namespace detail

// The whole of `text` as a float or double, as std::from_chars reads it (no
// leading space or '+', no hex); false when it is not one.
template <class T>
bool numberFromText(std::string_view text, T* out) {
#if !defined(_LIBCPP_VERSION) || defined(__cpp_lib_to_chars)
  const auto result = std::from_chars(text.data(), text.data() + text.size(), *out);
  return result.ec == std::errc() && result.ptr == text.data() + text.size();
#else
  return detail::numberFromTextByStrto(text, out);
#endif
}

inline bool floatFromText(std::string_view text, float* out) { return numberFromText(text, out); }

}  // namespace rw
