/*
 * Builds the crash sentence from the stored record and refreshes it whenever the panel is enabled.
 */
#include "game/play/crash_report.h"

#include <algorithm>
#include <cctype>

#include "game/progress/keys.h"
#include "game/shared/scene_access.h"

namespace rw {

std::string crashLine(const std::string& site, int speedKmh) {
  if (site.empty()) return "";
  std::string lower = site;
  // The unsigned char parameter matters: tolower is undefined for negative char values.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return "Into the " + lower + " at " + std::to_string(std::max(speedKmh, 0)) + " km/h";
}

void CrashReport::onEnable() {
  const std::string told = crashLine(progress::get(progress::kCrashInto), progress::get(progress::kCrashSpeedKmh));
  setText(details, told);
  // An empty sentence means no site was stored, so the whole line hides.
  setActive(line, !told.empty());
}

}  // namespace rw
