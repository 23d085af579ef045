/*
 * Turns scenario text into steps. Each line is split into tokens, and a line that has some becomes
 * a step with its number, its text and those tokens. A line that cannot be split adds an error and
 * parsing goes on, so one pass gathers the bad lines beside the good steps.
 */
#include "app/scenario/script.h"

#include <sstream>

#include "platform/engine/content_file.h"

namespace rw::scenario {

std::optional<std::vector<Token>> tokenize(const std::string& line, std::string* error) {
  std::vector<Token> tokens;
  size_t i = 0;
  while (i < line.size()) {
    char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
      continue;
    }
    // A comment starts only where a token could: a#b stays one token, and a # inside quotes is
    // text.
    if (c == '#') break;
    if (c == '"') {
      std::string text;
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char d = line[i];
        // Other backslashes are kept as written, so "a\n" yields a, backslash and n.
        if (d == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) {
          text += line[i + 1];
          i += 2;
          continue;
        }
        if (d == '"') {
          closed = true;
          ++i;
          break;
        }
        text += d;
        ++i;
      }
      if (!closed) {
        *error = "a string is not closed with \"";
        return std::nullopt;
      }
      // Pushed even when the text is empty, so "" still counts as an argument. The closing quote
      // ends the token without a space: "a"b gives two.
      tokens.push_back({text, true});
      continue;
    }
    size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
      // A quoted argument inside a reference, like `Class.op["x"]`, is not part of the language.
      ++i;
    }
    tokens.push_back({line.substr(start, i - start), false});
  }
  return tokens;
}

Script parseScript(const std::string& text) {
  Script script;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    std::string error;
    auto tokens = tokenize(line, &error);
    if (!tokens) {
      script.errors.push_back("line " + std::to_string(number) + ": " + error);
      continue;
    }
    // Blank and comment-only lines make no step but are counted, so step numbers match the file.
    if (tokens->empty()) continue;
    std::string source = line;
    while (!source.empty() && (source.back() == '\r' || source.back() == ' ')) source.pop_back();
    script.steps.push_back({number, source, std::move(*tokens)});
  }
  return script;
}

// Lines that do not parse are no failure here: the script comes back with its errors filled, and
// the caller must look at them.
std::optional<Script> loadScript(const std::filesystem::path& file, std::string* error) {
  std::error_code ec;
  const auto status = std::filesystem::status(file, ec);
  if (!std::filesystem::exists(status)) {
    *error = "cannot open the scenario " + file.string() + ": there is no such file";
    return std::nullopt;
  }
  if (std::filesystem::is_directory(status)) {
    *error = "cannot open the scenario " + file.string() + ": it is a folder, not a scenario file";
    return std::nullopt;
  }
  std::string text;
  std::string readError;
  if (!readContentFile(file, kMaxTextContentBytes, text, &readError)) {
    // "cannot be opened: Permission denied" reads as "cannot open the scenario F: Permission denied".
    const std::string opened = "cannot be opened: ";
    if (readError.rfind(opened, 0) == 0) readError = readError.substr(opened.size());
    *error = "cannot open the scenario " + file.string() + ": " + readError;
    return std::nullopt;
  }
  return parseScript(text);
}

}  // namespace rw::scenario
