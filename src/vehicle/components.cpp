// Vehicle control and camera: steering, tilt and gyroscope, motion, cameras
// and the control buttons.
#include "components.h"
#include "platform/registry.h"
#include "vehicle/camera.h"
#include "vehicle/controls.h"
#include "vehicle/gyro.h"
#include "vehicle/player.h"
#include "vehicle/rollonpress.h"
#include "vehicle/tilt.h"

namespace velora::vehicle {

// Registers the component types of this module with r. Nothing here finds types by itself, so a
// new component needs both its header included above and its own line below. The class names are
// written unqualified, which works because the function is inside velora::vehicle.
void registerComponents(ComponentRegistry& r) {
  VELORA_REGISTER(r, rollonpress);
  VELORA_REGISTER(r, rollonpress1);
  VELORA_REGISTER(r, tilt);
  VELORA_REGISTER(r, gyrocontrol);
  VELORA_REGISTER(r, gyro);
  VELORA_REGISTER(r, gyrocalibrate);
  VELORA_REGISTER(r, Player);
  VELORA_REGISTER(r, camfollow);
  VELORA_REGISTER(r, camshake);
  VELORA_REGISTER(r, lookat);
  VELORA_REGISTER(r, selectcam);
  VELORA_REGISTER(r, camchoice);
  VELORA_REGISTER(r, playercontrolA);
  VELORA_REGISTER(r, movetowardtouch);
  VELORA_REGISTER(r, mousedown);
  VELORA_REGISTER(r, movewithmouse);
}

} // namespace velora::vehicle
