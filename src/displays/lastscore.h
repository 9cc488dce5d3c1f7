#pragma once
#include "platform/format.h"
#include "platform/registry.h"

namespace velora::displays {

// Shows the stored best score, and pops up the new-best banner once per scene
// load when the running score passes a stored best above 1: the banner shrinks
// from scale 4 toward 2 over 2 seconds, then hides.
class lastscore : public Component {
public:
  ObjRef highscore; // the banner; may be empty

  void start() override;
  void update() override;

  VELORA_FIELDS(highscore, highscorepopup, tim)

private:
  void banner();

  NumberText shown_;

  bool highscorepopup = false; // the banner is showing
  float tim = 0;               // seconds the banner has shown
};

// Marks the new-best banner's object; it has no behaviour of its own.
class highscorepopup : public Component {};

} // namespace velora::displays
