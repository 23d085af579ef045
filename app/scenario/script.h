#pragma once
// A scenario file: one step per line, '#' starts a comment, arguments are
// separated by spaces, strings are in double quotes with \" and \\ escapes.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace rw::scenario {

struct Token {
  std::string text;
  bool quoted = false;
};

struct Step {
  int line = 0;
  std::string source;  // the line as written, for messages
  std::vector<Token> tokens;
};

// Splits one line into tokens; nullopt and a message when a string is not closed.
std::optional<std::vector<Token>> tokenize(const std::string& line, std::string* error);

struct Script {
  std::vector<Step> steps;
  std::vector<std::string> errors;  // "line N: ..." for lines that do not parse
};

Script parseScript(const std::string& text);
std::optional<Script> loadScript(const std::filesystem::path& file, std::string* error);

}  // namespace rw::scenario
