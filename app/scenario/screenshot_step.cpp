// `screenshot FILE`: saves what the window shows now as a PNG. A relative
// FILE lands in the run's screenshot folder (the working folder unless the
// game command names one). Headless runs have no picture: the step is noted
// in the log and passes, so one scenario serves both kinds of run.

#include <filesystem>

#include "app/scenario/game_steps.h"
#include "app/scenario/runner.h"
#include "app/window_host.h"
#include "platform/engine/log.h"

namespace rw::scenario {

void addScreenshotStep(Runner& runner) {
  runner.addCommand("screenshot", [](Runner& r, const std::vector<Token>& a) {
    if (a.size() != 1 || a[0].text.empty()) return StepResult::fail("usage: screenshot FILE.png");
    std::filesystem::path file(a[0].text);
    if (!file.has_extension()) file += ".png";
    if (file.extension() != ".png") return StepResult::fail("screenshots are PNG files, not \"" + a[0].text + "\"");
    if (file.is_relative() && !r.options().screenshotDir.empty()) file = r.options().screenshotDir / file;
    WindowHost* window = r.host().window();
    if (!window) {
      logLine("screenshot: headless run, no picture for " + file.string());
      return StepResult::pass();
    }
    std::string error;
    if (!window->screenshot(file, &error)) return StepResult::fail(error);
    logLine("screenshot: saved " + file.string());
    return StepResult::pass();
  });
}

}  // namespace rw::scenario
