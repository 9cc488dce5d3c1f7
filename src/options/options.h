#pragma once
// The options screen's parts: a button for each of the player's options
// (platform/player_options.h), the panel of them copied into a scene, the
// switch between the pause overlay's buttons and that panel, and a panel
// that keeps within the width of the screen.
#include "platform/registry.h"

namespace velora::options {

// A button for the player's option `name`: a press moves a volume by `step`
// percent, turns a flag over, or asks for the key of a binding (the next key
// pressed; a second press calls it off). `label` shows the option's value
// ("80%", "ON", "J", or "PRESS A KEY" while one is asked for). Where the
// platform keeps full screen for itself, the full-screen option's `row` is
// hidden.
class option : public Component {
public:
  std::string name;
  float step = 0;
  ObjRef label;
  ObjRef row;

  void start() override;
  void update() override;
  void onPress() override;
  void onRelease() override;

  VELORA_FIELDS(name, step, label, row)
};

// Copies the template `panel` (the options' rows), then `after` (what the
// place adds below them: its BACK), into the scene as children of `under`
// (default: its own object), when it starts. In that order the rows come
// first, where the first arrow key's highlight lands.
class optionspanel : public Component {
public:
  TemplateRef panel;
  TemplateRef after;
  ObjRef under;

  void start() override;

  VELORA_FIELDS(panel, after, under)
};

// A press shows `show` and hides `hide`; with `escape`, so does Escape going
// down (while its own object is active).
class switchpanel : public Component {
public:
  ObjRef show;
  ObjRef hide;
  bool escape = false;

  void update() override;
  void onPress() override;

  VELORA_FIELDS(show, hide, escape)
};

// Sizes its object to the screen where it stands: `width` by `height` units
// at its scale in the scene take at most 94% of the view's width and height,
// and it grows to at most `most` times that scale (a phone held upright sees
// more above and below, and the panel grows to its width).
class fitscreen : public Component {
public:
  float width = 1;
  float height = 1;
  float most = 1;

  void start() override;
  void update() override;

  VELORA_FIELDS(width, height, most, full)

private:
  Vec3 full{1.0f}; // the scale it was given
};

} // namespace velora::options
