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

// GCC's sanitizer runtime (up to GCC 13) takes a dynamic TLS block of a loaded
// library that happens to start 16 bytes into a page for an old glibc header;
// the leak checker's tracer then crashes on exit, after a passing test,
// depending only on where the heap put things. Options given in ASAN_OPTIONS
// still win.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
