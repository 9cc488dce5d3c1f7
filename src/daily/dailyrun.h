#pragma once
#include "platform/registry.h"

namespace velora::daily {

// The daily run's own scene: on start it asks for the day's flight, which the
// host flies on an engine of its own while this scene waits (`waiting` shows).
// When the flight is over the run's result shows (`results`: the date, the
// score and distance rounded up, the coins). A flight restarted from its pause
// overlay is flown again from the start; one that left the play scene goes on
// to the scene it went for, or to `lev` when it could not be flown at all.
class dailyrun : public Component {
public:
  ObjRef waiting;
  ObjRef results;
  ObjRef datelabel;
  ObjRef scorelabel;
  ObjRef distancelabel;
  ObjRef coinslabel;
  std::string lev;

  void start() override;
  void update() override;

  VELORA_FIELDS(waiting, results, datelabel, scorelabel, distancelabel, coinslabel, lev, flight, shown)

private:
  int flight = 0;     // the number of the flight asked for
  bool shown = false; // its end has been seen
};

// The SUBMIT button: a press asks the board's screen to submit the run
// (dailysubmit.asked), with the usual press feedback.
class dailysubmit : public Component {
public:
  void onPress() override;
  void onRelease() override;
};

} // namespace velora::daily
