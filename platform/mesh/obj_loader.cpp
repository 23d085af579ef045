/*
 * Turns OBJ text into a flat triangle list in one pass over the lines. Positions, colours and
 * normals pile up as they are read, and a face looks its corners up in what has been read so far,
 * so definitions must come before their use. mtllib fills a table of materials, and usemtl copies
 * one of them to be applied to the faces that follow. Broken geometry ends the load with an error,
 * while material trouble is logged and reading goes on.
 */
#include "platform/mesh/obj_loader.h"

#include <charconv>
#include <sstream>
#include <string_view>
#include <unordered_map>

#include <glm/geometric.hpp>

#include "platform/engine/content_file.h"
#include "platform/engine/log.h"
#include "platform/engine/std_compat.h"

namespace rw::render {
namespace {

// The defaults are opaque white, which is what faces get before a usemtl or after one with an
// unknown name.
struct Material {
  glm::vec3 diffuse{1.0f};
  float alpha = 1.0f;
};

// Dropping '\r' lets files with Windows line ends through, since getline() leaves it on the line.
std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// The words are views into the caller's line and die with it, so a word that must outlast the line
// has to be copied into a string.
std::vector<std::string_view> split(std::string_view s) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    size_t j = i;
    while (j < s.size() && s[j] != ' ' && s[j] != '\t') ++j;
    if (j > i) out.push_back(s.substr(i, j - i));
    i = j;
  }
  return out;
}

bool parseFloat(std::string_view s, float* out) { return floatFromText(s, out); }

bool parseInt(std::string_view s, int* out) {
  const auto result = std::from_chars(s.data(), s.data() + s.size(), *out);
  // The whole token must be a number: "12x" stops at the x and is refused.
  return result.ec == std::errc() && result.ptr == s.data() + s.size();
}

// Reads the floats from words[first...]; false if any is not a number.
bool parseFloats(const std::vector<std::string_view>& words, size_t first, size_t count, float* out) {
  // Checked first so that the loop cannot run past the words. On a bad number the earlier values
  // have already been written to out.
  if (words.size() < first + count) return false;
  for (size_t i = 0; i < count; ++i)
    if (!parseFloat(words[first + i], &out[i])) return false;
  return true;
}

void readMaterials(const std::filesystem::path& file, std::unordered_map<std::string, Material>* materials) {
  std::string bytes;
  std::string readError;
  if (!readContentFile(file, kMaxTextContentBytes, bytes, &readError)) {
    logLine("mesh: [" + file.string() + "] material library " + readError + ", faces stay white");
    return;
  }
  std::istringstream in(bytes);
  std::string line;
  Material* current = nullptr;
  int lineNumber = 0;
  while (std::getline(in, line)) {
    ++lineNumber;
    // With no '#' in the line, find() returns npos and substr() keeps the whole line.
    std::string_view text = trim(std::string_view(line).substr(0, line.find('#')));
    const auto words = split(text);
    if (words.empty()) continue;
    const std::string where = file.string() + ":" + std::to_string(lineNumber);
    if (words[0] == "newmtl" && words.size() >= 2) {
      // The name is the rest of the line, so it may hold spaces. The pointer stays good as more
      // materials are added, because an unordered_map does not move its elements when it grows.
      current = &(*materials)[std::string(trim(text.substr(words[0].size())))];
    } else if (!current) {
      // Properties before the first newmtl belong to no material and are skipped.
      continue;
    } else if (words[0] == "Kd") {
      float rgb[3];
      if (parseFloats(words, 1, 3, rgb)) current->diffuse = {rgb[0], rgb[1], rgb[2]};
      else logLine("mesh: [" + where + "] Kd needs three numbers");
    } else if (words[0] == "d" || words[0] == "Tr") {
      float value = 1.0f;
      // Tr is transparency, the reverse of d: "Tr 0.25" and "d 0.75" both give alpha 0.75.
      if (parseFloats(words, 1, 1, &value)) current->alpha = words[0] == "d" ? value : 1.0f - value;
      else logLine("mesh: [" + where + "] " + std::string(words[0]) + " needs a number");
    }
  }
}

struct Corner {
  int position = -1;
  int normal = -1;
};

// Resolves a 1-based or negative (relative) OBJ index against `count` items.
bool resolveIndex(std::string_view token, int count, int* out) {
  int index = 0;
  if (!parseInt(token, &index) || index == 0) return false;
  // With 8 items, 8 and -1 both give index 7, while 9 and -9 are refused by the range check below.
  index = index > 0 ? index - 1 : count + index;
  if (index < 0 || index >= count) return false;
  *out = index;
  return true;
}

}  // namespace

bool loadObj(const std::filesystem::path& file, std::vector<Vertex>* vertices, std::string* error) {
  // Callers pass the text from inside the bracket on, with its closing "]" included, as the where
  // string does.
  auto fail = [&](const std::string& message) {
    if (error) *error = "mesh: [" + message;
    return false;
  };
  std::string bytes;
  std::string readError;
  if (!readContentFile(file, kMaxTextContentBytes, bytes, &readError)) return fail(file.string() + "] " + readError);
  std::istringstream in(bytes);

  std::vector<glm::vec3> positions;
  std::vector<glm::vec4> positionColors;  // alpha 0 marks "no colour given"
  std::vector<glm::vec3> normals;
  std::unordered_map<std::string, Material> materials;
  Material material;
  std::vector<Vertex> out;
  std::vector<Corner> corners;
  std::string line;
  int lineNumber = 0;
  while (std::getline(in, line)) {
    ++lineNumber;
    const std::string_view text = trim(std::string_view(line).substr(0, line.find('#')));
    const auto words = split(text);
    if (words.empty()) continue;
    const std::string where = file.string() + ":" + std::to_string(lineNumber) + "] ";
    const std::string_view key = words[0];
    if (key == "v") {
      float xyzrgb[6];
      if (!parseFloats(words, 1, 3, xyzrgb)) return fail(where + "v needs three numbers");
      positions.emplace_back(xyzrgb[0], xyzrgb[1], xyzrgb[2]);
      // The colour is the fifth to seventh word. If one of them is not a number the vertex counts
      // as having no colour. Either way one entry is added, since faces use the same index for
      // positions and positionColors.
      if (words.size() >= 7 && parseFloats(words, 4, 3, xyzrgb + 3))
        positionColors.emplace_back(xyzrgb[3], xyzrgb[4], xyzrgb[5], 1.0f);
      else
        positionColors.emplace_back(0.0f);
    } else if (key == "vn") {
      float n[3];
      if (!parseFloats(words, 1, 3, n)) return fail(where + "vn needs three numbers");
      normals.push_back(glm::normalize(glm::vec3(n[0], n[1], n[2])));
    } else if (key == "mtllib") {
      readMaterials(file.parent_path() / std::string(trim(text.substr(key.size()))), &materials);
    } else if (key == "usemtl") {
      const std::string name(trim(text.substr(key.size())));
      // A library named further down is not in the table yet, so mtllib has to come before the
      // usemtl that needs it.
      const auto found = materials.find(name);
      if (found == materials.end()) {
        logLine("mesh: [" + where + "unknown material \"" + name + "\", its faces are white");
        material = Material{};
      } else {
        material = found->second;
      }
    } else if (key == "f") {
      if (words.size() < 4) return fail(where + "a face needs at least three corners");
      corners.clear();
      for (size_t i = 1; i < words.size(); ++i) {
        const std::string_view token = words[i];
        const size_t slash = token.find('/');
        Corner corner;
        // With no slash, npos makes substr() take the whole token. Negative indices count back
        // from the vertices read up to this line.
        if (!resolveIndex(token.substr(0, slash), int(positions.size()), &corner.position))
          return fail(where + "face corner \"" + std::string(token) + "\" names no vertex");
        if (slash != std::string_view::npos) {
          const size_t second = token.find('/', slash + 1);
          // In "7//3" the second slash is at 2 and the normal is "3". "7/2" has no second slash
          // and "7/2/" has nothing after it, so both corners keep normal -1 and get the face
          // normal. The texture index is skipped unread.
          if (second != std::string_view::npos && second + 1 < token.size() &&
              !resolveIndex(token.substr(second + 1), int(normals.size()), &corner.normal))
            return fail(where + "face corner \"" + std::string(token) + "\" names no normal");
        }
        corners.push_back(corner);
      }
      // Taken from the first three corners and used for the whole polygon. When they lie on one
      // line there is no direction to normalise, and up is used.
      const glm::vec3 faceNormal = [&] {
        const glm::vec3 n = glm::cross(positions[corners[1].position] - positions[corners[0].position],
                                       positions[corners[2].position] - positions[corners[0].position]);
        const float length = glm::length(n);
        return length > 1e-12f ? n / length : glm::vec3(0, 1, 0);
      }();
      auto vertexOf = [&](const Corner& c) {
        Vertex v;
        v.position = positions[c.position];
        v.normal = c.normal >= 0 ? normals[c.normal] : faceNormal;
        const glm::vec4 given = positionColors[c.position];
        // A vertex colour replaces just the material's colour; the alpha is still the material's.
        v.color = given.a > 0.0f ? glm::vec4(glm::vec3(given), material.alpha)
                                 : glm::vec4(material.diffuse, material.alpha);
        return v;
      };
      // Fans out from the first corner: five corners give 0-1-2, 0-2-3 and 0-3-4.
      for (size_t i = 1; i + 1 < corners.size(); ++i) {
        out.push_back(vertexOf(corners[0]));
        out.push_back(vertexOf(corners[i]));
        out.push_back(vertexOf(corners[i + 1]));
      }
    }
  }
  // The caller's vector is written after this check, so a failed load leaves it as it was.
  if (out.empty()) return fail(file.string() + "] has no faces");
  *vertices = std::move(out);
  return true;
}

}  // namespace rw::render
