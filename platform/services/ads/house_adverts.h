#pragma once
// The house adverts the local networks fill with: the game's own modes,
// vehicles and levels as promotions, read from content/ads/. Their art is
// drawn by the UI painter from the art's name.

#include <filesystem>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

namespace rw::ads {

struct Promotion {
  std::string id;
  std::string title;    // "JUMP LEVELS"
  std::string tagline;  // one line under the title
  std::string action;   // the call-to-action button's text
  std::string art;      // a UI sprite name or one of the painter's scenes ("ramp", "road", ...)
  glm::vec4 colour{0.2f, 0.4f, 0.8f, 1.0f};  // the card's own colour
};

class HouseAdverts {
 public:
  static constexpr const char* kFile = "ads/house_adverts.json";

  // Reads contentDir/ads/house_adverts.json. On a problem the catalogue is
  // empty (every load then has nothing to give) and *error says what and where.
  static HouseAdverts load(const std::filesystem::path& contentDir, std::string* error);
  // From the file's text; `where` names it in errors.
  static HouseAdverts parse(const std::string& json, const std::string& where, std::string* error);

  bool empty() const { return promotions_.empty(); }
  size_t size() const { return promotions_.size(); }
  const Promotion& at(size_t index) const { return promotions_[index % promotions_.size()]; }
  const std::vector<Promotion>& all() const { return promotions_; }

 private:
  std::vector<Promotion> promotions_;
};

}  // namespace rw::ads
