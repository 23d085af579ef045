#include "platform/engine/store_web_sync.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace rw::storage {

CommitPlace platformCommitPlace() {
#ifdef __EMSCRIPTEN__
  // The page's ridgewaySaveProgress() queues the copy behind one in flight.
  return {false, [] { EM_ASM(if (Module.ridgewaySaveProgress) Module.ridgewaySaveProgress();); }};
#else
  return {};
#endif
}

}  // namespace rw::storage
