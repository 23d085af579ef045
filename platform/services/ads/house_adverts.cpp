/*
 * Reads the house adverts' JSON into a catalogue, all or nothing. load() takes in the whole file
 * as text and hands it to parse(), which checks the promotions in order and stops at the first bad
 * one with an empty catalogue and an error giving the file and index. On success *error is left as
 * it was, so the string tells of a failure only if it was empty beforehand.
 */
#include "platform/services/ads/house_adverts.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace rw::ads {

namespace {

// "#RRGGBB" as a colour; false when it is not one.
bool parseColour(const std::string& text, glm::vec4& out) {
  // The length is settled here, so the loop below can read six digits without a bounds check.
  // `out` is written only after all six have passed.
  if (text.size() != 7 || text[0] != '#') return false;
  unsigned value = 0;
  for (size_t i = 1; i < 7; ++i) {
    const char c = text[i];
    unsigned digit;
    if (c >= '0' && c <= '9') digit = static_cast<unsigned>(c - '0');
    else if (c >= 'a' && c <= 'f') digit = static_cast<unsigned>(c - 'a' + 10);
    else if (c >= 'A' && c <= 'F') digit = static_cast<unsigned>(c - 'A' + 10);
    else return false;
    value = value * 16 + digit;
  }
  // For "#2A7BDE" the bytes are 42, 123 and 222, giving about 0.165, 0.482 and 0.871, with alpha
  // fixed at 1.
  out = {((value >> 16) & 0xff) / 255.0f, ((value >> 8) & 0xff) / 255.0f, (value & 0xff) / 255.0f, 1.0f};
  return true;
}

}  // namespace

HouseAdverts HouseAdverts::load(const std::filesystem::path& contentDir, std::string* error) {
  const std::filesystem::path file = contentDir / kFile;
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    *error = "ads: [" + file.string() + "] cannot be read; the local advert networks have nothing to show";
    return {};
  }
  std::stringstream text;
  text << in.rdbuf();
  return parse(text.str(), file.string(), error);
}

HouseAdverts HouseAdverts::parse(const std::string& json, const std::string& where, std::string* error) {
  HouseAdverts out;
  // The false turns exceptions off: malformed text comes back as a discarded value, which has to
  // be tested before the document is used.
  const nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
  if (doc.is_discarded() || !doc.is_object() || !doc.contains("promotions") || !doc["promotions"].is_array()) {
    *error = "ads: [" + where + "] is not an object with a \"promotions\" array";
    return {};
  }
  const auto& list = doc["promotions"];
  for (size_t i = 0; i < list.size(); ++i) {
    const auto& p = list[i];
    const std::string at = "ads: [" + where + "] promotions[" + std::to_string(i) + "]";
    if (!p.is_object()) {
      *error = at + " is not an object";
      return {};
    }
    Promotion promo;
    for (auto [key, field] : {std::pair{"id", &promo.id}, std::pair{"title", &promo.title},
                              std::pair{"tagline", &promo.tagline}, std::pair{"action", &promo.action},
                              std::pair{"art", &promo.art}}) {
      if (!p.contains(key) || !p[key].is_string() || p[key].get<std::string>().empty()) {
        *error = at + ": \"" + key + "\" must be a non-empty string";
        // Returns a fresh catalogue and not `out`, so promotions already gathered from earlier
        // entries are dropped too.
        return {};
      }
      *field = p[key].get<std::string>();
    }
    if (!p.contains("colour") || !p["colour"].is_string() || !parseColour(p["colour"].get<std::string>(), promo.colour)) {
      *error = at + ": \"colour\" must be a colour like \"#2A7BDE\"";
      return {};
    }
    out.promotions_.push_back(std::move(promo));
  }
  // An empty array goes through the loop without an error, so it is reported here.
  if (out.promotions_.empty()) *error = "ads: [" + where + "] has no promotions";
  return out;
}

}  // namespace rw::ads
