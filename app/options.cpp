/*
 * Turns the program's argument list into an Options value and supplies the texts for --help and
 * --version. Parsing is one pass from left to right: flags set a bool, the other options also take
 * the argument after them. The first error ends the pass with a message in the caller's string and
 * no Options at all. Nothing here prints, opens a file or exits, and options are not checked
 * against each other, so acting on the result is the caller's part.
 */
#include "app/options.h"

#include <cstdio>

namespace rw {

#ifndef RIDGEWAY_VERSION
// A build that defines this must give it as a quoted string, since versionText() appends it to a
// std::string.
#define RIDGEWAY_VERSION "unknown"
#endif

std::string versionText() { return std::string("ridgeway ") + RIDGEWAY_VERSION + "\n"; }

// Kept by hand apart from the parser: an option added to parseOptions() needs its line here too,
// and the 1280x720 default repeats Options::size.
std::string usageText() {
  return "Usage: ridgeway [options]\n"
         "\n"
         "Without --script the game opens its window; F11 switches fullscreen. With no display it\n"
         "says so and runs a short demo on SDL's offscreen driver, saving a screenshot of each screen\n"
         "into the user's cache folder (~/.cache/ridgeway/).\n"
         "\n"
         "  --help                 show this list and exit\n"
         "  --version              print the game's version and exit\n"
         "  --headless             run without a window, sound or wall clock (fixed 1/60 s frames): a short\n"
         "                         tour of the game on a fresh, empty progress store, never the player's own\n"
         "                         progress (give --store PATH to tour a saved one)\n"
         "  --script FILE          run a scenario (docs/scenarios.md): drive the game step by step and check\n"
         "                         what it shows; ends with \"N passed, N failed\" and a non-zero exit on any\n"
         "                         fail, or when it has no step or no check. Without --headless it runs in\n"
         "                         the game window, with fixed 1/60 s frames\n"
         "  --store PATH           keep progress in PATH (default: the user's data folder when playing;\n"
         "                         with --headless or --script, a fresh empty store in a temporary folder)\n"
         "  --size WxH             screen size in pixels (default 1280x720)\n"
         "  --log FILE             write the game's log to FILE (default when playing: ridgeway.log in the\n"
         "                         user's data folder; with --headless or --script, no log file)\n"
         "  --content DIR          read scenes, sounds and fonts from DIR (default: the installed content)\n"
         "  --check-content        load every scene, report each problem with its file and object, and exit\n"
         "  --demo-dir DIR         where the demo without a display saves its screenshots\n"
         "  --mute                 play without sound (the audio device is not opened)\n"
         "  --no-vsync             draw as fast as possible instead of once per display refresh\n"
         "  --verbose              also print every line of the game's log on standard error\n"
         "  --quiet                print no warnings, only what the command itself reports\n";
}

// The loop starts at index 0, so args must come without the program's name, which would be refused
// as an unknown option. error is written without a null check and stays untouched on success. When
// an option is repeated, the last value wins.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string* error) {
  Options o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Moves i onto the value, so the loop's own ++i then goes on to the next option. The value is
    // taken as it stands, even with leading dashes: in "--store --mute" the path becomes "--mute"
    // and the sound stays on.
    auto value = [&](const char* what) -> std::optional<std::string> {
      if (i + 1 >= args.size()) {
        *error = a + " needs " + what;
        return std::nullopt;
      }
      return args[++i];
    };
    if (a == "--help" || a == "-h") o.help = true;
    else if (a == "--headless") o.headless = true;
    else if (a == "--check-content") o.checkContent = true;
    else if (a == "--quiet") o.quiet = true;
    else if (a == "--verbose") o.verbose = true;
    else if (a == "--version") o.version = true;
    else if (a == "--mute") o.mute = true;
    else if (a == "--no-vsync") o.noVsync = true;
    else if (a == "--script") {
      auto v = value("a scenario file");
      if (!v) return std::nullopt;
      o.script = *v;
    } else if (a == "--store") {
      auto v = value("a file path");
      if (!v) return std::nullopt;
      o.store = *v;
    } else if (a == "--log") {
      auto v = value("a file path");
      if (!v) return std::nullopt;
      o.logFile = *v;
    } else if (a == "--content") {
      auto v = value("a folder");
      if (!v) return std::nullopt;
      o.contentDir = *v;
    } else if (a == "--demo-dir") {
      auto v = value("a folder");
      if (!v) return std::nullopt;
      o.demoDir = *v;
    } else if (a == "--size") {
      auto v = value("WIDTHxHEIGHT, such as 1280x720");
      if (!v) return std::nullopt;
      int w = 0, h = 0;
      char x = 0, extra = 0;
      // extra is there to catch trailing text: "1280x720" converts three items and passes,
      // "1280x720p" converts four and "1280" only one, so both are refused. Both limits are
      // inclusive.
      if (std::sscanf(v->c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || (x != 'x' && x != 'X') || w < 64 ||
          h < 64 || w > 16384 || h > 16384) {
        *error = "--size wants WIDTHxHEIGHT between 64 and 16384, such as 1280x720, not \"" + *v + "\"";
        return std::nullopt;
      }
      o.size = {w, h};
    } else {
      *error = "unknown option \"" + a + "\" (see --help)";
      return std::nullopt;
    }
  }
  return o;
}

}  // namespace rw
