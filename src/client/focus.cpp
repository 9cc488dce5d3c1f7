#include "client/focus.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <tuple>
#include <vector>

#include "platform/on_screen.h"
#include "render/renderer.h"

namespace velora::client {

namespace {

// Where no button lies in line, pixels off the line count this much more than
// pixels along it.
constexpr float kOffLineWeight = 2.0f;
// Two boxes are in one row (column) when they overlap across by this share of
// the thinner one.
constexpr float kInLineShare = 0.25f;
constexpr float kPulsePerSecond = 5.0f;

using Box = ScreenRect;

struct Target {
  ObjectId id;
  Box box;
};

// Drawn: a mesh or a label of its own, or a child's (a button whose face is a
// child).
bool drawn(const World& world, const GameObject& o) {
  if (o.renderer && o.renderer->enabled && !o.renderer->mesh.empty()) return true;
  if (o.text && !o.text->text.empty() && !(o.renderer && !o.renderer->enabled)) return true;
  for (ObjectId child : o.transform.children())
    if (const GameObject* c = world.get(child); c && c->activeSelf() && drawn(world, *c)) return true;
  return false;
}

// A button the highlight may take, drawn and with its centre on the screen.
std::optional<Box> pressableAt(const Engine& engine, ObjectId id, const View& view, glm::vec2 size) {
  const World& world = engine.world();
  if (!pressable(world, id) || !drawn(world, *world.get(id))) return std::nullopt;
  const std::optional<Box> box = colliderRect(world, id, view);
  if (!box) return std::nullopt;
  const glm::vec2 c = box->centre();
  if (c.x < 0 || c.y < 0 || c.x > size.x || c.y > size.y) return std::nullopt;
  return box;
}

// The view of the whole screen, with its safe area.
View screenView(const Engine& engine, glm::ivec2 size) {
  return View(engine, render::drawnViewport(engine, size, false));
}

// Every pressable object, in scene order.
std::vector<Target> pressables(const Engine& engine, glm::ivec2 size) {
  const View view = screenView(engine, size);
  std::vector<Target> out;
  for (ObjectId id : engine.world().objects())
    if (const auto box = pressableAt(engine, id, view, size)) out.push_back({id, *box});
  return out;
}

Key arrowOf(glm::vec2 direction) {
  if (direction.x < 0) return Key::LeftArrow;
  if (direction.x > 0) return Key::RightArrow;
  return direction.y > 0 ? Key::UpArrow : Key::DownArrow;
}

const KeyboardSettings& keyboardOf(const Engine& engine) {
  static const KeyboardSettings defaults;
  const SceneDef* scene = engine.scenes().scene(engine.sceneName());
  return scene ? scene->keyboard : defaults;
}

// The buttons in reading order: rows from the top, each from the left. Two
// buttons are in one row when their boxes overlap in height by a share of
// the lower one.
std::vector<Target> readingOrder(std::vector<Target> targets) {
  std::sort(targets.begin(), targets.end(),
            [](const Target& a, const Target& b) { return a.box.centre().y > b.box.centre().y; });
  auto rowStart = targets.begin();
  for (auto it = targets.begin(); it != targets.end(); ++it) {
    const Box& first = rowStart->box;
    const float overlap = std::min(first.max.y, it->box.max.y) - std::max(first.min.y, it->box.min.y);
    const float lower = std::min(first.max.y - first.min.y, it->box.max.y - it->box.min.y);
    if (overlap > kInLineShare * lower) continue;
    std::sort(rowStart, it,
              [](const Target& a, const Target& b) { return a.box.centre().x < b.box.centre().x; });
    rowStart = it;
  }
  std::sort(rowStart, targets.end(),
            [](const Target& a, const Target& b) { return a.box.centre().x < b.box.centre().x; });
  return targets;
}

} // namespace

bool FocusNavigator::act(const NavAction& a, Engine& engine, glm::ivec2 size) {
  const KeyboardSettings& keyboard = keyboardOf(engine);
  switch (a.kind) {
  case NavAction::Kind::Move:
    // An arrow the scene keeps for itself does only what the scene does.
    if (keyboard.highlights(arrowOf(a.direction))) move(engine, size, a.direction, keyboard);
    return false;
  case NavAction::Kind::Confirm:
    if (!a.repeat) confirm(engine, a.by == NavAction::Confirmer::Keyboard ? enter_ : pad_, a.down, a.by);
    remote_.set(enter_ == Route::Remote || pad_ == Route::Remote);
    return true;
  case NavAction::Kind::Space:
    // Space is the remote button, unless the scene gives it a button.
    if (keyboard.spacePresses.empty() && space_ == Route::None) return false;
    if (!a.repeat) confirm(engine, space_, a.down, a.by);
    return true;
  case NavAction::Kind::PointerUsed:
    shown_ = false;
    return false;
  }
  return false;
}

void FocusNavigator::confirm(Engine& engine, Route& route, bool down, NavAction::Confirmer by) {
  if (!down) {
    if (route == Route::Press) engine.releasePointer();
    route = Route::None;
    return;
  }
  if (route != Route::None) return;
  const std::string& spaceButton = keyboardOf(engine).spacePresses;
  const bool space = &route == &space_;
  if (!space && shown_ && engine.world().alive(focus_)) {
    engine.pressObject(focus_);
    route = Route::Press;
  } else if (by == NavAction::Confirmer::Keyboard && !spaceButton.empty()) {
    engine.pressObject(spaceButton);
    route = Route::Press;
  } else {
    route = Route::Remote;
  }
}

void FocusNavigator::move(Engine& engine, glm::ivec2 size, glm::vec2 direction,
                          const KeyboardSettings& keyboard) {
  const bool spatial = std::all_of(keyboard.highlightArrows.begin(), keyboard.highlightArrows.end(),
                                   [](bool highlights) { return highlights; });
  const std::vector<Target> targets =
      spatial ? pressables(engine, size) : readingOrder(pressables(engine, size));
  if (targets.empty()) {
    shown_ = false;
    return;
  }
  const Target* current = nullptr;
  for (const Target& t : targets)
    if (shown_ && t.id == focus_) current = &t;
  if (!current) {
    // The first arrow shows the highlight on the scene's first button.
    shown_ = true;
    focus_ = targets.front().id;
    lastSeen_ = targets.front().box.centre();
    return;
  }
  if (!spatial) {
    // With some arrows the scene's, the others step through the buttons in
    // reading order, Down and Right forward, round at either end.
    const std::ptrdiff_t n = static_cast<std::ptrdiff_t>(targets.size());
    const std::ptrdiff_t step = direction.x > 0 || direction.y < 0 ? 1 : n - 1;
    const Target& next = targets[static_cast<std::size_t>((current - targets.data() + step) % n)];
    focus_ = next.id;
    lastSeen_ = next.box.centre();
    return;
  }
  // The nearest button ahead whose box is in line with the current one (the
  // next one in its row or column), else the nearest ahead at all.
  const glm::vec2 across(std::fabs(direction.y), std::fabs(direction.x));
  const Target* best = nullptr;
  std::tuple<bool, float, float> bestKey{true, std::numeric_limits<float>::max(), 0.0f};
  for (const Target& t : targets) {
    const glm::vec2 v = t.box.centre() - current->box.centre();
    const float along = glm::dot(v, direction);
    if (t.id == focus_ || along < 1.0f) continue;
    const float offLine = std::fabs(glm::dot(v, across));
    const float overlap =
        glm::dot(glm::min(t.box.max, current->box.max) - glm::max(t.box.min, current->box.min), across);
    const float thinner = std::min(glm::dot(t.box.max - t.box.min, across),
                                   glm::dot(current->box.max - current->box.min, across));
    const bool inLine = overlap > kInLineShare * thinner;
    const std::tuple<bool, float, float> key{!inLine, inLine ? along : along + kOffLineWeight * offLine,
                                             offLine};
    if (key < bestKey) {
      bestKey = key;
      best = &t;
    }
  }
  if (best) {
    focus_ = best->id;
    lastSeen_ = best->box.centre();
  }
}

void FocusNavigator::update(Engine& engine, glm::ivec2 size, float dt) {
  clock_ += dt;
  if (!shown_) return;
  if (!engine.world().alive(focus_)) {
    shown_ = false; // another scene
    return;
  }
  if (const auto box = pressableAt(engine, focus_, screenView(engine, size), size)) {
    lastSeen_ = box->centre();
    return;
  }
  // Hidden or switched off: on to the nearest button from where it was.
  const std::vector<Target> targets = pressables(engine, size);
  shown_ = !targets.empty();
  float nearest = std::numeric_limits<float>::max();
  for (const Target& t : targets) {
    const float d = glm::distance(t.box.centre(), lastSeen_);
    if (d < nearest) {
      nearest = d;
      focus_ = t.id;
    }
  }
}

void FocusNavigator::releaseAll(Engine& engine) {
  if (enter_ == Route::Press || pad_ == Route::Press || space_ == Route::Press) engine.releasePointer();
  enter_ = pad_ = space_ = Route::None;
  remote_ = {};
}

void FocusNavigator::draw(render::Renderer& renderer, const Engine& engine, glm::ivec2 size,
                          bool stereo) const {
  if (!shown_ || !engine.world().alive(focus_)) return;
  const float thick = std::max(2.0f, static_cast<float>(size.y) * 0.005f);
  const glm::vec4 colour(1.0f, 1.0f, 1.0f, 0.75f + 0.25f * std::sin(clock_ * kPulsePerSecond));
  auto frame = [&](glm::ivec2 viewport, glm::ivec2 origin, float eye) {
    const std::optional<Box> box = colliderRect(
        engine.world(), focus_, View(engine, render::drawnViewport(engine, viewport, stereo), eye));
    if (!box) return;
    const glm::vec2 lo = box->min + glm::vec2(origin) - thick * 1.5f;
    const glm::vec2 hi = box->max + glm::vec2(origin) + thick * 1.5f;
    renderer.overlayRect(lo, {hi.x, lo.y + thick}, colour);
    renderer.overlayRect({lo.x, hi.y - thick}, hi, colour);
    renderer.overlayRect({lo.x, lo.y + thick}, {lo.x + thick, hi.y - thick}, colour);
    renderer.overlayRect({hi.x - thick, lo.y + thick}, {hi.x, hi.y - thick}, colour);
  };
  if (!stereo) {
    frame(size, {0, 0}, 0.0f);
    return;
  }
  const int half = size.x / 2;
  frame({half, size.y}, {0, 0}, -kEyeOffset);
  frame({size.x - half, size.y}, {half, 0}, kEyeOffset);
}

} // namespace velora::client
