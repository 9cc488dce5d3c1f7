#include "ads/netcheck.h"

#include "platform/engine.h"
#include "platform/settings.h"

namespace velora::ads {

namespace {
constexpr double kWindow = 5; // seconds the echo is given, always run out in full
constexpr float kPoll = 0.1f;
} // namespace

// The echo runs in the platform; the routine only asks whether it is done.
Routine netcheck::CheckForConnection() {
  Ping& ping = engine().ping();
  ping.start(engine().gameSettings().echoAddress);
  const double startTime = engine().time();
  while (engine().time() < startTime + kWindow) co_await wait(kPoll);
  log(ping.done() ? "Connected!" : "Not Connected!");
}

} // namespace velora::ads
