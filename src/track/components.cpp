// Track and obstacles: spawners, cube rows, paths, randomisers, contact
// handlers and lifetimes.
#include "components.h"
#include "platform/registry.h"
#include "track/createblocks.h"
#include "track/createcube.h"
#include "track/hits.h"
#include "track/lifetimes.h"
#include "track/path_create.h"
#include "track/randomisers.h"

namespace velora::track {

// A new track component needs a line here as well as its include, which only declares the type and
// leaves r unchanged.
void registerComponents(ComponentRegistry& r) {
  VELORA_REGISTER(r, createblocks);
  // Not a variant setting of createblocks but a separate spawner: it follows the obstim window and
  // does not test gamerun.
  VELORA_REGISTER(r, createblocks1);
  VELORA_REGISTER(r, createcube);
  VELORA_REGISTER(r, createcubecontrol);
  VELORA_REGISTER(r, path_create);
  VELORA_REGISTER(r, random_pos);
  VELORA_REGISTER(r, ranscal);
  VELORA_REGISTER(r, selectobstacle);
  // Of the three similar names, this one sets the energy to zero on a hit, while the other two
  // take 0.1.
  VELORA_REGISTER(r, cubeedestroy);
  VELORA_REGISTER(r, cubeedestroy_gyro);
  VELORA_REGISTER(r, cubeedestroy1);
  VELORA_REGISTER(r, destrowa);
  VELORA_REGISTER(r, destroyplayer);
  VELORA_REGISTER(r, playerhit);
  VELORA_REGISTER(r, destroyonwall);
  VELORA_REGISTER(r, destroyonwall1);
  VELORA_REGISTER(r, destroywall1);
  VELORA_REGISTER(r, resetblock);
  VELORA_REGISTER(r, auto_destroy);
  VELORA_REGISTER(r, destroytim);
}

} // namespace velora::track
