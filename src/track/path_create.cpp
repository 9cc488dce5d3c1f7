/*
 * Lays copies of the first template, one at start and more as frame time gathers.
 */
#include "track/path_create.h"

namespace velora::track {

namespace {
constexpr float kPiece = 0.01f; // seconds per piece; exactly this lays one
}

void path_create::start() {
  create_path = true;
  tim = 0;
  lay();
}

void path_create::update() {
  if (!create_path) return;
  tim = tim + deltaTime();
  if (tim < kPiece) return;
  // The excess is dropped: a 0.05 s frame lays one piece, not five.
  tim = 0;
  lay();
}

void path_create::stop_path() { create_path = false; }

void path_create::lay() const {
  if (path.empty()) return;
  instantiate(path.front(), create_point.position(), create_point.rotation());
}

} // namespace velora::track
