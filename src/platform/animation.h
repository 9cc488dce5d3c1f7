#pragma once
// Animation controllers: named float and bool parameters, and the optional
// clips of a scene's "animator" object that turn them into motion (the format
// is in docs/ANIMATION.md). Stepping runs in the engine, so the headless runner
// sees the same motion as the game.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/object.h"

namespace velora {

class Engine;
class ComponentRegistry;

struct AnimationClip {
  struct Pose {
    std::optional<Vec3> position, euler, scale;
    std::optional<Color> color;
  };
  struct Key {
    float at = 0.0f;
    std::optional<Vec3> offset, turn, scale;
    std::optional<Color> color;
  };
  struct Event {
    float at = 0.0f;
    std::string type, op;
  };

  std::string name;
  std::vector<std::string> target; // child names from the controller's object down
  std::string rate;                // float parameter that scales the clip's speed
  float speed = 1.0f;
  std::string when; // bool parameter that gates the clip
  bool whenNot = false;
  // Motion per second of clip time.
  std::optional<Vec3> move, rotate, grow;
  std::optional<glm::vec2> scroll;
  // A pose that the gate blends in (on) and out (off) over `blend` seconds.
  std::optional<Pose> on, off;
  float blend = 0.0f;
  // A timeline of keys and events, `length` seconds long.
  std::vector<Key> keys;
  std::vector<Event> events;
  float length = 0.0f;
  bool loop = true;
  // Decoration: while the player reduces motion it is as if its gate were
  // closed.
  bool decor = false;
};

struct AnimationClipSet {
  std::map<std::string, float> floats;
  std::map<std::string, bool> bools;
  std::vector<AnimationClip> clips;
};

// Checks an "animator" value (true, or an object with clips) and parses it.
// Throws SceneError naming the place under `where`. With a registry, clip
// events must name an operation that a component type of it offers.
AnimationClipSet parseAnimator(const nlohmann::json& description, const std::string& where,
                               const ComponentRegistry* registry = nullptr);
inline void validateAnimator(const nlohmann::json& description, const std::string& where,
                             const ComponentRegistry* registry = nullptr) {
  parseAnimator(description, where, registry);
}

// Builds an object's controller from its scene description (true, or an object).
Animator makeAnimator(const nlohmann::json& description);
// Advances every clip of every active controller by the frame time.
void stepAnimations(Engine& engine);
// Whether the animator's clip of that name is on its timeline: started, and
// not rewound by its gate since.
bool clipRunning(const Animator& animator, const std::string& clip);

} // namespace velora
