#pragma once
// A virtual X display (Xvfb) for a benchmark that needs a real window where
// there is none: started on a free display number, DISPLAY pointed at it,
// stopped with the object.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

namespace rw::bench {

// A virtual X display for the run, when there is none.
class VirtualDisplay {
 public:
  bool start(std::string* error) {
    for (int number = 90 + int(::getpid() % 50); number < 200; ++number) {
      const std::filesystem::path socket = "/tmp/.X11-unix/X" + std::to_string(number);
      if (std::filesystem::exists(socket) || std::filesystem::exists("/tmp/.X" + std::to_string(number) + "-lock")) continue;
      const std::string name = ":" + std::to_string(number);
      pid_ = ::fork();
      if (pid_ == 0) {
        ::execlp("Xvfb", "Xvfb", name.c_str(), "-screen", "0", "1280x720x24", "-nolisten", "tcp", "-noreset",
                 static_cast<char*>(nullptr));
        std::_Exit(127);
      }
      if (pid_ < 0) break;
      for (int i = 0; i < 100 && !std::filesystem::exists(socket); ++i) {
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
          pid_ = -1;
          *error = "Xvfb exited at once (is it installed? scripts/packages.sh lists it)";
          return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      }
      if (!std::filesystem::exists(socket)) {
        stop();
        *error = "Xvfb did not open display " + name;
        return false;
      }
      setenv("DISPLAY", name.c_str(), 1);
      return true;
    }
    *error = "no free X display number for Xvfb";
    return false;
  }
  void stop() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
  ~VirtualDisplay() { stop(); }

 private:
  pid_t pid_ = -1;
};


}  // namespace rw::bench
