/*
 * Reads step tokens as typed values, with the quoted flag deciding first: quoted text is never
 * taken for a number or a boolean.
 */
#include "app/scenario/step_args.h"

#include <cmath>
#include <cstdlib>

namespace rw::scenario {

std::optional<double> number(const Token& t) {
  std::string ignored;
  return number(t, kAnyNumber, &ignored);
}

std::optional<double> number(const Token& t, const NumberKind& kind, std::string* error) {
  if (t.quoted) {
    *error = "\"" + t.text + "\" is quoted text, not " + kind.what;
    return std::nullopt;
  }
  return readNumber(t.text, kind, error);
}

std::optional<bool> boolean(const Token& t) {
  if (t.quoted) return std::nullopt;
  if (t.text == "true") return true;
  if (t.text == "false") return false;
  return std::nullopt;
}

// Tries boolean, then number, then falls back to text: unquoted 12 becomes a number, while quoted
// "12" and unquoted abc stay text.
Scalar scalarOf(const Token& t) {
  if (t.quoted) return t.text;
  if (auto b = boolean(t)) return *b;
  if (auto n = number(t)) return *n;
  return t.text;
}

// Splits at the first dot: A.b.c gives A and b.c, while .b and A. are refused with both outputs
// untouched.
bool splitOperation(const std::string& text, std::string& type, std::string& op) {
  size_t dot = text.find('.');
  if (dot == std::string::npos || dot == 0 || dot + 1 == text.size()) return false;
  type = text.substr(0, dot);
  op = text.substr(dot + 1);
  return true;
}

StepResult needArgs(const std::vector<Token>& args, size_t min, size_t max, const char* usage) {
  if (args.size() < min || args.size() > max) return StepResult::fail(std::string("usage: ") + usage);
  return StepResult::pass();
}

}  // namespace rw::scenario
