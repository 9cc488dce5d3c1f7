// Opens the game's window and GL context on the X server, leaks a block of its
// own and closes them again. Under LeakSanitizer with the X11 suppressions the
// block must still be reported: the suppressions hide the system's libraries,
// not us.
#include <string>

#include "desktop/window.h"

namespace {
int* volatile block;
[[gnu::noinline]] void leakABlock() {
  block = new int[16]{1};
  block = nullptr;
}
} // namespace

int main() {
  std::string error;
  {
    velora::desktop::Window window;
    velora::desktop::WindowOptions options;
    options.size = {320, 180};
    options.offscreen = false;
    if (!window.open(options, error)) return 1;
    leakABlock();
    window.swap();
  }
  return 0;
}
