// Keeps Mesa's EGL and driver libraries loaded to the end of the process, so
// that LeakSanitizer can name them (lsan.supp lists their one-off allocations).
#include <dlfcn.h>

#include <initializer_list>

namespace {
struct KeepDrivers {
  KeepDrivers() {
    for (const char* lib :
         {"libEGL_mesa.so.0", "libGLX_mesa.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
      dlopen(lib, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
  }
} keep;
} // namespace
