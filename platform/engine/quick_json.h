#pragma once
// A quick reader for the plain JSON the scene generators write, handing the
// same events nlohmann's parser would to the same SAX handlers (a DOM builder,
// the scene scan's name reader). It reads several times faster than
// nlohmann's lexer, because it only knows the plain cases: anything else
// (an error of any kind, a byte order mark, text beyond ASCII, nesting deeper
// than `maxDepth`, a number at the edge of its range) makes it give up with
// Unsure, and the caller reads the text again with nlohmann from the start,
// with a fresh handler, so that the verdict and every message stay nlohmann's.

#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/engine/std_compat.h"

namespace rw::quickjson {

enum class Result { Done, Unsure };

template <class Sax>
class Reader {
 public:
  Reader(std::string_view text, Sax& sax, int maxDepth)
      : p_(text.data()), end_(text.data() + text.size()), sax_(sax), maxDepth_(maxDepth) {}

  Result read() {
    skipSpace();
    if (!value(0)) return Result::Unsure;
    skipSpace();
    return p_ == end_ ? Result::Done : Result::Unsure;
  }

 private:
  void skipSpace() {
    while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
  }

  bool literal(std::string_view word) {
    if (static_cast<size_t>(end_ - p_) < word.size() || std::string_view(p_, word.size()) != word) return false;
    p_ += word.size();
    return true;
  }

  bool value(int depth) {
    if (p_ == end_) return false;
    switch (*p_) {
      case '{': return object(depth + 1);
      case '[': return array(depth + 1);
      case '"':
        if (!string()) return false;
        return sax_.string(text_);
      case 't': return literal("true") && sax_.boolean(true);
      case 'f': return literal("false") && sax_.boolean(false);
      case 'n': return literal("null") && sax_.null();
      default: return number();
    }
  }

  bool object(int depth) {
    if (depth > maxDepth_) return false;
    ++p_;
    if (!sax_.start_object(static_cast<std::size_t>(-1))) return false;
    skipSpace();
    if (p_ != end_ && *p_ == '}') {
      ++p_;
      return sax_.end_object();
    }
    for (bool more = true; more;) {
      if (p_ == end_ || *p_ != '"' || !string() || !sax_.key(text_)) return false;
      skipSpace();
      if (p_ == end_ || *p_ != ':') return false;
      ++p_;
      skipSpace();
      if (!value(depth) || !commaOrClose('}', &more)) return false;
    }
    return sax_.end_object();
  }

  bool array(int depth) {
    if (depth > maxDepth_) return false;
    ++p_;
    if (!sax_.start_array(static_cast<std::size_t>(-1))) return false;
    skipSpace();
    if (p_ != end_ && *p_ == ']') {
      ++p_;
      return sax_.end_array();
    }
    for (bool more = true; more;) {
      if (!value(depth) || !commaOrClose(']', &more)) return false;
    }
    return sax_.end_array();
  }

  // After a member or an element: a comma (`more` set) or the container's `closer` (`more` clear).
  bool commaOrClose(char closer, bool* more) {
    skipSpace();
    if (p_ == end_ || (*p_ != ',' && *p_ != closer)) return false;
    *more = *p_ == ',';
    ++p_;
    if (*more) skipSpace();
    return true;
  }

  static int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

  bool hex4(uint32_t* out) {
    if (end_ - p_ < 4) return false;
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
      const int d = hexDigit(p_[i]);
      if (d < 0) return false;
      v = v * 16 + static_cast<uint32_t>(d);
    }
    p_ += 4;
    *out = v;
    return true;
  }

  void appendUtf8(uint32_t cp) {
    if (cp < 0x80) {
      text_.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      text_.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      text_.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      text_.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      text_.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      text_.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      text_.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      text_.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      text_.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      text_.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }

  // The string at p_ (its opening quote) into text_, escapes decoded.
  bool string() {
    ++p_;
    text_.clear();
    while (true) {
      const char* run = p_;
      while (p_ != end_) {
        const auto c = static_cast<unsigned char>(*p_);
        if (c == '"' || c == '\\' || c < 0x20 || c >= 0x80) break;
        ++p_;
      }
      text_.append(run, static_cast<size_t>(p_ - run));
      if (p_ == end_) return false;
      const char c = *p_;
      if (c == '"') {
        ++p_;
        return true;
      }
      if (c != '\\') return false;  // a control character or text beyond ASCII
      ++p_;
      if (p_ == end_) return false;
      switch (*p_++) {
        case '"': text_.push_back('"'); break;
        case '\\': text_.push_back('\\'); break;
        case '/': text_.push_back('/'); break;
        case 'b': text_.push_back('\b'); break;
        case 'f': text_.push_back('\f'); break;
        case 'n': text_.push_back('\n'); break;
        case 'r': text_.push_back('\r'); break;
        case 't': text_.push_back('\t'); break;
        case 'u': {
          uint32_t cp = 0;
          if (!hex4(&cp)) return false;
          if (cp >= 0xDC00 && cp <= 0xDFFF) return false;  // a low surrogate alone
          if (cp >= 0xD800 && cp <= 0xDBFF) {
            uint32_t low = 0;
            if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') return false;
            p_ += 2;
            if (!hex4(&low) || low < 0xDC00 || low > 0xDFFF) return false;
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
          }
          appendUtf8(cp);
          break;
        }
        default: return false;
      }
    }
  }

  static bool digit(char c) { return c >= '0' && c <= '9'; }

  // -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?, as an integer when it has
  // neither fraction nor exponent (signed with a minus, else unsigned).
  bool number() {
    const char* start = p_;
    if (p_ != end_ && *p_ == '-') ++p_;
    if (p_ == end_ || !digit(*p_)) return false;
    if (*p_ == '0') {
      ++p_;
      if (p_ != end_ && digit(*p_)) return false;
    } else {
      while (p_ != end_ && digit(*p_)) ++p_;
    }
    bool whole = true;
    if (p_ != end_ && *p_ == '.') {
      whole = false;
      ++p_;
      if (p_ == end_ || !digit(*p_)) return false;
      while (p_ != end_ && digit(*p_)) ++p_;
    }
    if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
      whole = false;
      ++p_;
      if (p_ != end_ && (*p_ == '+' || *p_ == '-')) ++p_;
      if (p_ == end_ || !digit(*p_)) return false;
      while (p_ != end_ && digit(*p_)) ++p_;
    }
    if (whole) {
      if (*start == '-') {
        int64_t v = 0;
        const auto r = std::from_chars(start, p_, v);
        return r.ec == std::errc() && r.ptr == p_ && sax_.number_integer(v);
      }
      uint64_t v = 0;
      const auto r = std::from_chars(start, p_, v);
      return r.ec == std::errc() && r.ptr == p_ && sax_.number_unsigned(v);
    }
    double v = 0;
    if (!numberFromText(std::string_view(start, size_t(p_ - start)), &v)) return false;  // beyond a double's range
    number_.assign(start, p_);
    return sax_.number_float(v, number_);
  }

  const char* p_;
  const char* end_;
  Sax& sax_;
  int maxDepth_;
  std::string text_;
  std::string number_;
};

template <class Sax>
Result read(std::string_view text, Sax& sax, int maxDepth) {
  return Reader<Sax>(text, sax, maxDepth).read();
}

}  // namespace rw::quickjson
