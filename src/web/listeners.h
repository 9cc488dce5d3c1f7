#pragma once
// The page's input reaching the client core: html5.h's callbacks on the
// canvas and the window, and a deviceorientation listener of the page's own
// (html5.h turns a browser's "no sensor" into an attitude of zeros), each
// turned into its record and through translate() (html5_input.h) into the
// client. The controllers are polled, before each frame.
#include "client/frame_driver.h"
#include "web/html5_input.h"

namespace velora::web {

class Listeners {
public:
  // Listens from now on.
  explicit Listeners(client::FrameDriver& client);
  ~Listeners();
  Listeners(const Listeners&) = delete;
  Listeners& operator=(const Listeners&) = delete;

  // Looks at the controllers and hands on what changed.
  void pollPads();
  // What the page's own deviceorientation listener reports.
  void orientation(double alpha, double beta, double gamma);

  client::FrameDriver& client;

private:
  PadSnapshot pads_;
};

} // namespace velora::web
