#pragma once
#include "platform/format.h"
#include "platform/registry.h"

namespace velora::run {

// The run's distance in "Km", rounded up; reset at the start of a fresh run.
class distance : public Component {
public:
  void start() override;
  void update() override;

private:
  NumberText shown_;
};

// The level number with the caption "LevelUp:".
class Levelno : public Component {
public:
  void update() override;

private:
  NumberText shown_;
};

// Shows time.tTime, which nothing writes: the label reads 0.
class time : public Component {
public:
  void update() override;

private:
  NumberText shown_;
};

// A scene holding this starts unpaused.
class timescale : public Component {
public:
  void start() override;
};

} // namespace velora::run
