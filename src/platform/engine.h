#pragma once
// The engine: owns the live objects and runs the frame loop.
//
// Each frame, in order: a scene load requested earlier; starts of components
// not yet started (active objects, scene order); application-pause handlers and
// ad events; fixed physics steps for the scaled time accumulated (physics-step
// handlers, rigid bodies, then trigger-enter contacts to both objects); press
// and release handlers; frame handlers; animation; timed routines; timed
// destroys that are due; end-of-frame destroys; objects instantiated during the
// frame join (their components start next frame).
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/input.h"
#include "platform/player_options.h"
#include "platform/routine.h"
#include "platform/scene.h"
#include "platform/screen.h"
#include "platform/services.h"
#include "platform/world.h"

namespace velora {

struct ComponentDef;
namespace state {
struct ClassFields;
}

// Settings that survive scene loads.
struct GlobalSettings {
  float timeScale = 1.0f;
  float volume = 1.0f;
  bool audioPaused = false;
  bool cursorVisible = true;
  bool sleepNever = false;
  bool quit = false;
  // Whether the player's full-screen option is the game's to offer (not in a
  // browser, which keeps full screen for itself).
  bool fullscreenOffered = true;
};

// How a scene is drawn, for any front-end. Each scene load starts from these
// defaults; components may change them while the scene runs.

struct StepAllowanceUsed : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct Ray {
  Vec3 origin;
  Vec3 direction;
};

class Engine;

// What an engine is made with; none of it changes while the engine lives.
struct EngineDescription {
  const SceneLibrary& scenes;
  Services services;
  // Seconds of scaled time per physics step; a frame throws
  // std::runtime_error when it is not a positive normal float.
  float physicsStep = 0.02f;
  // The physics steps the engine may still take, counted down as it takes
  // them: a frame that needs one more throws StepAllowanceUsed. Engines given
  // the same counter share it (the headless runner's processes of one file
  // do). None: no bound.
  std::uint64_t* physicsSteps = nullptr;
  // More pairs of colliders overlapping than the physics layer tracks
  // (physics::kMaxPairs): reported once and played on with the pairs past the
  // limit unseen, or, when set (the headless runner), a std::runtime_error.
  bool failOnLimits = false;
};

// The engine as its components reach it: scenes, time, the global and render
// settings (read, and changed only through setters, which tell the services),
// the objects, the camera's mapping of the screen, the services and the
// class-level fields. Engine adds what only the program that runs the engine
// does: frames, events from outside, and the lists a front-end draws from.
class EngineForComponents {
public:
  EngineForComponents(const EngineForComponents&) = delete;
  EngineForComponents& operator=(const EngineForComponents&) = delete;

  // Scenes. Loads are applied at the start of the next frame; the last wins.
  void loadScene(const std::string& name);
  void loadScene(int buildIndex);
  const std::string& sceneName() const { return sceneName_; }
  int sceneIndex() const;
  // The scene the next frame will load, or "" when none is asked for.
  const std::string& pendingLoad() const;

  // Time. deltaTime() is the frame time, or the step length inside a physics step.
  float deltaTime() const { return inPhysics_ ? physicsStep_ : frameDt_; }
  double time() const { return scaledTime_; }

  // This engine's class-level fields, made afresh when the engine starts
  // (class-level initialisation) and never shared with another engine.
  state::ClassFields& state() { return *state_; }

  const GlobalSettings& settings() const { return settings_; }
  void setTimeScale(float s) { settings_.timeScale = s; }
  // The master volume and audio pause reach the audio service at once.
  void setVolume(float v);
  void setAudioPaused(bool p);
  // The front-end shows the cursor and keeps the screen awake as these say.
  void setCursorVisible(bool visible) { settings_.cursorVisible = visible; }
  void setSleepNever(bool never) { settings_.sleepNever = never; }
  void offerFullscreen(bool offered) { settings_.fullscreenOffered = offered; }
  // Asks the application to quit. The store is saved now and again at the end
  // of the frame, so that a write made later in the same frame is kept too.
  void quit();
  const RenderSettings& renderSettings() const { return render_; }
  void setRenderSettings(const RenderSettings& look) { render_ = look; }
  // The player's options (player_options.h), which the program that runs the
  // engine starts it with and keeps; like the global settings, untouched by
  // scene loads.
  const PlayerOptions& playerOptions() const { return options_; }
  void setPlayerOptions(const PlayerOptions& options) { options_ = options; }
  // The options screen asks the program for the next key the player presses
  // for `action`; the question stands while `asker` is active in the scene
  // (a frame that begins without it calls it off). Nothing: called off.
  void askForKey(std::optional<KeyAction> action, ObjectId asker = {});
  std::optional<KeyAction> keyAsked() const;

  Input& input() { return input_; }
  const Input& input() const { return input_; }
  ObjRef find(const std::string& name);
  // A template's copy at `position` and `rotation`, in the space of `parent`
  // when one is given (its child), else of the scene.
  ObjRef instantiate(const Prefab& prefab, const Vec3& position, const Quat& rotation, ObjectId parent = {});
  void destroy(ObjectId id, float afterSeconds = 0.0f);
  void keepAlive(ObjectId id);
  // The emitter part of an object starts its clip; recorded by the audio service.
  void play(ObjectId id);
  void stop(ObjectId id);
  bool playing(ObjectId id) const;
  // Components of an object, in order.
  Component* component(ObjectId id, const std::string& type);
  Vec3 screenToWorld(const Vec3& pixelAndDistance) const;

  PrefStore& prefs() { return *services_.prefs; }
  AdBridge& ads() { return *services_.ads; }
  VideoAds& videoAds() { return *services_.video; }
  Ping& ping() { return *services_.ping; }
  DebugLog& log() { return *services_.log; }
  Random& random() { return *services_.random; }
  // The daily run and its board; without them, neither is there.
  DailyRuns& daily();
  BoardLink& board();
  // The game's settings: the program's, or the defaults when it gave none.
  const GameSettings& gameSettings() const;

protected:
  explicit EngineForComponents(const EngineDescription& description);
  ~EngineForComponents();

  // What Engine makes public (see there).
  const SceneLibrary& scenes() const { return scenes_; }
  void frame(float unscaledDt, const InputState& input = {});
  std::uint64_t frameCount() const { return frameCount_; }
  float physicsStep() const { return physicsStep_; }
  std::uint64_t physicsStepsLeft() const { return physicsStepsLeft_ ? *physicsStepsLeft_ : UINT64_MAX; }
  World& world() { return world_; }
  const World& world() const { return world_; }
  const std::vector<ObjectId>& animated() const { return animated_; }
  const std::vector<ObjectId>& rendered() const { return rendered_; }
  const std::vector<ObjectId>& labelled() const { return labelled_; }
  const std::vector<ObjectId>& colliders() const { return colliders_; }
  ObjRef ref(ObjectId id);
  void startRoutine(Component& owner, Routine routine);
  ObjectId mainCamera() const;
  Ray screenRay(const glm::vec2& pixel) const;
  void pressObject(ObjectId id);
  void pressObject(const std::string& name);
  void releasePointer();
  void contact(ObjectId a, ObjectId b);
  void contact(const std::string& a, const std::string& b);
  void destroyAtFrameEnd(const std::string& name);
  void applicationPause() { appPause_ = true; }
  bool applicationPausePending() const { return appPause_; }
  AudioOut& audio() { return *services_.audio; }
  void report(const std::string& line) const;
  RefResolver resolver(const std::vector<ObjectId>* scope = nullptr);

private:
  // An object by id, or by a name looked up when it is needed.
  struct Target {
    ObjectId id;
    std::string name;
  };
  ObjectId resolve(const Target& t) const { return t.name.empty() ? t.id : world_.find(t.name); }
  struct PendingDestroy {
    ObjectId id;
    double due;
  };
  struct RoutineSlot {
    Component* owner;
    Routine routine;
    double wakeAt;
    std::uint64_t suspendedFrame;
  };
  struct PendingFields {
    Component* component;
    const ComponentDef* def;
  };
  // What one scene load or instantiation built, in scene order.
  struct Built {
    std::vector<ObjectId> objects;
    std::vector<Component*> components;
    std::vector<PendingFields> fields;
  };

  void applySceneLoad();
  // Places those of these objects that keep to the screen, on the screen as it is now.
  void layOut(const std::vector<ObjectId>& ids);
  ObjectId build(const ObjectDef& def, ObjectId parent, Built& out);
  void setFields(const Built& built);
  void join(const std::vector<Component*>& created);
  void joinInstances();
  void runStarts();
  void physicsSteps();
  void physicsStep1();
  void syncColliders();
  void deliverContact(ObjectId a, ObjectId b);
  void checkPairLimit();
  void runPresses();
  void runHandler(unsigned handler);
  void runRoutines();
  void runDestroys();
  void kill(const std::vector<ObjectId>& roots);
  bool runs(const Component* c) const;
  template <class F> void forComponents(ObjectId id, unsigned handler, F&& f);

  // The Engine this is.
  Engine& self();
  const Engine& self() const;

  const SceneLibrary& scenes_;
  Services services_;
  const float physicsStep_;
  std::uint64_t* const physicsStepsLeft_;
  const bool failOnLimits_;
  std::unique_ptr<state::ClassFields> state_;
  World world_;
  Input input_;
  GlobalSettings settings_;
  RenderSettings render_;
  PlayerOptions options_;
  std::optional<KeyAction> keyAsked_;
  ObjectId keyAsker_;
  std::unique_ptr<physics::TriggerWorld> triggers_;

  std::string sceneName_;
  bool loadPending_ = false;
  std::string loadName_;

  float frameDt_ = 0.0f;
  double scaledTime_ = 0.0;
  double accumulator_ = 0.0;
  std::uint64_t frameCount_ = 0;
  bool inPhysics_ = false;
  bool pairLimitSeen_ = false;

  std::array<std::vector<Component*>, 7> handlers_;
  std::vector<Component*> unstarted_;
  // The first startsSettled_ of unstarted_ could not start when the world's
  // activity changes were at startsSettledAt_: until the count moves, they
  // cannot, and only those that joined since are looked at.
  std::size_t startsSettled_ = 0;
  std::uint64_t startsSettledAt_ = 0;
  std::vector<Component*> joining_;
  std::vector<ObjectId> joiningObjects_;
  // Objects with a part that the engine steps or looks up, in scene order.
  std::vector<ObjectId> colliders_;
  std::vector<ObjectId> bodies_;
  std::vector<ObjectId> animated_;
  std::vector<ObjectId> cameras_;
  std::vector<ObjectId> rendered_;
  std::vector<ObjectId> labelled_;
  std::vector<ObjectId> laidOut_;
  Viewport laidOutOn_; // the screen they were placed on
  std::vector<RoutineSlot> routines_;
  std::vector<PendingDestroy> timedDestroys_;
  std::vector<ObjectId> frameDestroys_;
  std::vector<std::string> namedDestroys_;
  std::vector<std::pair<Target, Target>> injectedContacts_;
  std::vector<std::pair<ObjectId, ObjectId>> contactPairs_; // of a physics step, kept to spare the allocation
  std::vector<ObjectId> dueDestroys_;                       // of a frame's end, likewise
  std::vector<Target> injectedPresses_;
  bool injectedRelease_ = false;
  ObjectId pressed_;
  bool appPause_ = false;
  bool quitting_ = false;
};

class Engine final : public EngineForComponents {
public:
  explicit Engine(const EngineDescription& description) : EngineForComponents(description) {}

  using EngineForComponents::scenes;
  // One frame of `unscaledDt` seconds, with the input held in it (a key or
  // button goes down on the first frame that holds it); nothing held by default.
  using EngineForComponents::frame;
  using EngineForComponents::frameCount;
  using EngineForComponents::physicsStep;
  // Physics steps left of the description's allowance (UINT64_MAX: no bound).
  using EngineForComponents::physicsStepsLeft;

  using EngineForComponents::world;
  // Objects whose animation controller has clips, in scene order.
  using EngineForComponents::animated;
  // Objects with a renderer part, and objects with a text label, in scene
  // order: what a front-end draws.
  using EngineForComponents::labelled;
  using EngineForComponents::rendered;
  // Objects with a collider, in scene order: what lies in the way.
  using EngineForComponents::colliders;
  using EngineForComponents::ref;
  using EngineForComponents::startRoutine;

  // The main camera: the first live object with a camera, else the origin
  // looking along +z with a field of view of 60.
  using EngineForComponents::mainCamera;
  using EngineForComponents::screenRay;

  // Events from outside (the front-end or the headless runner), applied at
  // their point of the next frame (contacts: the next physics step). An
  // object given by name is looked up when the event is applied.
  using EngineForComponents::contact;
  using EngineForComponents::pressObject;
  using EngineForComponents::releasePointer;
  // Destroys the first live object of that name at the end of the next frame.
  using EngineForComponents::applicationPause;
  using EngineForComponents::destroyAtFrameEnd;
  // An application pause waits for the next frame.
  using EngineForComponents::applicationPausePending;

  using EngineForComponents::audio;
  // One line to the host's diagnostics (not the game's debug log).
  using EngineForComponents::report;
  // Reads and writes component fields: resolves names as a scene file does.
  // Objects in scope (those just built) are found before the rest.
  using EngineForComponents::resolver;
};

} // namespace velora
