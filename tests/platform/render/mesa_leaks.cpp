// Mesa's software driver keeps a few allocations for the life of the process
// and unloads itself when the last GL display goes, so the leak checker would
// report them from an unknown module. The window tests keep the driver loaded
// (test_content.h) and name it here; leaks in the game's own code still fail.

extern "C" const char* __lsan_default_suppressions() {
  return "leak:swrast_dri.so\n"
         "leak:libEGL_mesa.so\n"
         "leak:libGLX_mesa.so\n"
         "leak:libglapi.so\n"
         "leak:libLLVM\n";
}
