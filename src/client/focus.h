#pragma once
// Keyboard and controller reach for the 3D buttons. The arrow keys (the
// controller's D-pad) show a highlight on a pressable object of the scene and
// move it to the nearest one in that direction; Enter (controller A) presses
// the highlighted object as a click would, and lets it go when released.
// While no highlight shows, Enter and controller A are the remote button, as
// Space always is, so the scenes' own remote-button paths keep working; which
// of the two a press is, is decided when it goes down and kept until it goes
// up. The arrows reach the game as arrow keys too; a click or a touch hides
// the highlight.
//
// A scene may keep arrows for itself (KeyboardSettings: the hangar steps its
// jets on Left and Right): those then never move the highlight, and the
// others step through the buttons in reading order. It may also give Space
// (and Enter with nothing highlighted) a button to press in place of the
// remote button: on the controls screen, PLAY, so that Space plays there
// without choosing a control method as the remote button does.
//
// Pressable: active in the scene, an enabled collider, a component that
// handles presses or releases, something drawn (a mesh or a label), and its
// centre on the screen in front of the camera.
#include "client/input_map.h"
#include "platform/engine.h"

namespace velora::render {
class Renderer;
}

namespace velora::client {

class FocusNavigator {
public:
  // Takes one action on a screen of `size` pixels; true when the event it came
  // from goes no further (Enter and controller A).
  bool act(const NavAction& action, Engine& engine, glm::ivec2 size);
  // Before each frame: keeps the highlight on something pressable.
  void update(Engine& engine, glm::ivec2 size, float dt);
  // Enter or controller A held as the remote button in the coming frame
  // (FrameButton: a press between two frames counts); once a frame.
  bool takeRemote() { return remote_.take(); }
  // Focus lost: nothing stays held.
  void releaseAll(Engine& engine);
  void draw(render::Renderer& renderer, const Engine& engine, glm::ivec2 size, bool stereo) const;

  bool shown() const { return shown_; }
  ObjectId focus() const { return focus_; }

private:
  enum class Route { None, Press, Remote };
  void move(Engine& engine, glm::ivec2 size, glm::vec2 direction, const KeyboardSettings& keyboard);
  void confirm(Engine& engine, Route& route, bool down, NavAction::Confirmer by);

  ObjectId focus_;
  bool shown_ = false;
  glm::vec2 lastSeen_{0.0f}; // where the highlighted object was on the screen
  Route enter_ = Route::None, pad_ = Route::None, space_ = Route::None;
  FrameButton remote_;
  float clock_ = 0.0f; // for the highlight's pulse
};

} // namespace velora::client
