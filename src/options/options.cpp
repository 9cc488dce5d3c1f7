/*
 * Turns presses on option rows into changed player options, while each label is redrawn from the
 * engine's values every frame and so also shows changes made elsewhere. A key binding takes
 * another path: the row only asks the engine for a key.
 */
#include "options/options.h"

#include <algorithm>

#include "menus/feedback.h"
#include "platform/engine.h"
#include "platform/input.h"

namespace velora::options {

namespace {
constexpr const char* kAskingText = "PRESS A KEY";
constexpr float kFill = 0.94f; // of the screen's width that a fitted panel may take
} // namespace

void option::start() {
  if (name == "fullscreen" && !engine().settings().fullscreenOffered) row.setActive(false);
}

void option::update() {
  const PlayerOption* o = findPlayerOption(name);
  if (!o || !label) return;
  const bool asked = o->kind == PlayerOption::Kind::Key && engine().keyAsked() == o->action;
  label.setText(asked ? kAskingText : o->shown(engine().playerOptions()));
}

void option::onPress() {
  const PlayerOption* o = findPlayerOption(name);
  if (!o) return;
  menus::setAlpha(self(), menus::kPressedAlpha);
  if (o->kind == PlayerOption::Kind::Key) {
    // Pressing a row while another action's key is asked for moves the request to this row.
    const bool asked = engine().keyAsked() == o->action;
    engine().askForKey(asked ? std::nullopt : std::optional<KeyAction>(o->action), self().id());
    return;
  }
  // The change is made on a copy and takes effect when handed back. The cast drops any fraction of
  // `step`.
  PlayerOptions changed = engine().playerOptions();
  o->press(changed, static_cast<int>(step));
  engine().setPlayerOptions(changed);
}

void option::onRelease() { menus::setAlpha(self(), menus::kReleasedAlpha); }

void optionspanel::start() {
  const ObjRef parent = under ? under : self();
  for (const TemplateRef& t : {panel, after}) instantiate(t, Vec3(0.0f), Quat(1, 0, 0, 0), parent);
}

void switchpanel::update() {
  if (escape && input().keyDown(Key::Escape)) onPress();
}

void switchpanel::onPress() {
  hide.setActive(false);
  show.setActive(true);
}

// Later frames scale from this stored value, not from the current scale, so the fitting doesn't
// build up.
void fitscreen::start() { full = self().localScale(); }

void fitscreen::update() {
  const float w = static_cast<float>(input().screenWidth()), h = static_cast<float>(input().screenHeight());
  const Vec3 eye = engine().screenToWorld({w * 0.5f, h * 0.5f, 0.0f});
  const Vec3 ahead = engine().screenToWorld({w * 0.5f, h * 0.5f, 1.0f}) - eye;
  const float depth = glm::dot(self().position() - eye, ahead);
  // Behind or level with the eye there is no view size to measure, and a zero size would divide by
  // zero; the scale then stays as it was.
  if (!(depth > 0.0f) || !(width > 0.0f) || !(height > 0.0f)) return;
  const auto span = [&](glm::vec2 from, glm::vec2 to) {
    return glm::length(engine().screenToWorld({to, depth}) - engine().screenToWorld({from, depth}));
  };
  const float across = span({0.0f, h * 0.5f}, {w, h * 0.5f}), tall = span({w * 0.5f, 0.0f}, {w * 0.5f, h});
  // The tightest limit wins: with `most` 1, width 8, height 10 and a view 4 across and 20 tall,
  // the factors are 1, 0.47 and 1.88, so 0.47 is used.
  self().setLocalScale(full * std::min({most, kFill * across / width, kFill * tall / height}));
}

} // namespace velora::options
