/*
 * Asks the host for the day's flight when the scene starts, then looks at the latest outcome each
 * frame until the flight it asked for has ended. A restart asks for a new flight and goes on
 * waiting; the other endings set `shown`, after which update() does nothing more.
 */
#include "daily/dailyrun.h"

#include <cmath>

#include "menus/feedback.h"
#include "platform/daily_runs.h"
#include "platform/engine.h"
#include "platform/format.h"
#include "state/fields.h"

namespace velora::daily {

void dailyrun::start() {
  results.setActive(false);
  waiting.setActive(true);
  const std::string today = engine().daily().today();
  datelabel.setText(today);
  flight = engine().daily().fly(today);
  shown = false;
}

void dailyrun::update() {
  using Ending = DailyFlightOutcome::Ending;
  const DailyFlightOutcome& o = engine().daily().last();
  // An outcome left from another flight carries another number and is passed over.
  if (shown || o.number != flight) return;
  switch (o.ending) {
  case Ending::None:
  case Ending::Flying:
    return;
  case Ending::Restarted:
    // Flies the outcome's own date, not today's, so a restart after midnight stays on the same
    // day.
    flight = engine().daily().fly(o.date);
    return;
  case Ending::Left:
    shown = true;
    engine().loadScene(o.leftFor.empty() ? lev : o.leftFor);
    return;
  case Ending::Flown:
    break;
  }
  shown = true;
  waiting.setActive(false);
  results.setActive(true);
  scorelabel.setText(formatNumber(std::ceil(o.score)));
  distancelabel.setText(formatNumber(std::ceil(o.distance)) + "Km");
  coinslabel.setText(formatNumber(o.coins));
}

void dailysubmit::onPress() {
  menus::setAlpha(self(), menus::kPressedAlpha);
  state().dailysubmit.asked = true;
}

void dailysubmit::onRelease() { menus::setAlpha(self(), menus::kReleasedAlpha); }

} // namespace velora::daily
