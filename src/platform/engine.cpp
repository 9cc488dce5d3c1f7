/*
 * Runs the frame loop over live objects and owns the lists it walks: handlers, components yet to
 * start, colliders, bodies, cameras, routines. build() turns definitions into objects and fills
 * those lists; setFields() and join() then make the components ready to start. Most requests made
 * during a frame (scene loads, destroys, instances, presses, contacts) are only queued, and take
 * effect at a fixed point of this frame or the next. That keeps the lists stable while handlers
 * run. kill() is the one way out: it takes the dead off each list before the world frees them.
 */
#include "platform/engine.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/animation.h"
#include "platform/daily_runs.h"
#include "platform/format.h"
#include "platform/layout.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/registry.h"
#include "platform/screen.h"
#include "platform/settings.h"
#include "state/fields.h"

namespace velora {

namespace {
// Slack for sums of rounded frame times, in seconds. Without it a step, a wake-up or a timed
// destroy that falls a hair short of its moment would slip to the next frame.
constexpr double kTimeEpsilon = 1e-6;
constexpr long kMaxStepsPerFrame = 10'000'000;

// The place of the lowest set bit, used as an index into handlers_: 4 gives 2. The mask must not
// be 0, for which the loop would not end.
int bitIndex(unsigned handler) {
  int i = 0;
  while (!(handler & 1u)) {
    handler >>= 1;
    ++i;
  }
  return i;
}
} // namespace

EngineForComponents::EngineForComponents(const EngineDescription& d)
    : scenes_(d.scenes), services_(d.services), physicsStep_(d.physicsStep),
      physicsStepsLeft_(d.physicsSteps), failOnLimits_(d.failOnLimits),
      state_(std::make_unique<state::ClassFields>()), triggers_(std::make_unique<physics::TriggerWorld>()) {}

// Engine is the only class made from this one.
Engine& EngineForComponents::self() { return static_cast<Engine&>(*this); }
const Engine& EngineForComponents::self() const { return static_cast<const Engine&>(*this); }

ObjRef EngineForComponents::ref(ObjectId id) { return ObjRef(&self(), id); }
ObjRef EngineForComponents::find(const std::string& name) { return ref(world_.find(name)); }

// Routines go first, while the components that own them still exist. The objects then go through
// kill(), which calls the audio service, so the services must outlive the engine.
EngineForComponents::~EngineForComponents() {
  routines_.clear();
  std::vector<ObjectId> all = world_.objects();
  kill(all);
}

void EngineForComponents::loadScene(const std::string& name) {
  loadPending_ = true;
  loadName_ = name;
}

// A bad index is reported and changes nothing else: a load asked for earlier still stands.
void EngineForComponents::loadScene(int index) {
  if (index < 0 || index >= static_cast<int>(scenes_.build.size())) {
    report("no scene at build index " + std::to_string(index));
    return;
  }
  loadScene(scenes_.build[static_cast<std::size_t>(index)]);
}

// Returned by reference, so the empty answer needs a string that outlives the call.
const std::string& EngineForComponents::pendingLoad() const {
  static const std::string none;
  return loadPending_ ? loadName_ : none;
}

int EngineForComponents::sceneIndex() const { return scenes_.buildIndex(sceneName_); }

void EngineForComponents::setVolume(float v) {
  settings_.volume = v;
  // The service takes both values at once, so each setter passes the other's current value along.
  audio().setMaster(settings_.volume, settings_.audioPaused);
}

void EngineForComponents::setAudioPaused(bool p) {
  settings_.audioPaused = p;
  audio().setMaster(settings_.volume, settings_.audioPaused);
}

void EngineForComponents::quit() {
  settings_.quit = true;
  quitting_ = true;
  prefs().save();
}

// ---------------------------------------------------------------- the frame

void EngineForComponents::askForKey(std::optional<KeyAction> action, ObjectId asker) {
  keyAsked_ = action;
  keyAsker_ = asker;
}

// Checks the asker at the time of the call, so a question whose asker was switched off in
// mid-frame is hidden before the next frame() clears it.
std::optional<KeyAction> EngineForComponents::keyAsked() const {
  return keyAsked_ && world_.activeInScene(keyAsker_) ? keyAsked_ : std::nullopt;
}

void EngineForComponents::frame(float unscaledDt, const InputState& input) {
  input_.beginFrame(input);
  // Physics, routines and timed destroys run on this scaled time: at a timeScale of 0.5, a frame
  // of 0.04 s counts as 0.02 s. At 0 they stand still, while frame handlers still run.
  frameDt_ = unscaledDt * settings_.timeScale;
  scaledTime_ += frameDt_;
  ++frameCount_;

  // Before runStarts(), so that the new scene's components start in this same frame.
  if (loadPending_) applySceneLoad();
  if (layoutViewport(self()) != laidOutOn_) layOut(laidOut_); // the screen changed
  // A question for a key goes with the object that asked it.
  if (keyAsked_ && !world_.activeInScene(keyAsker_)) keyAsked_.reset();
  joinInstances(); // those made between frames
  runStarts();
  if (appPause_) {
    // Lowered before the handlers run, so a pause that arrives while they do is kept for the next
    // frame.
    appPause_ = false;
    runHandler(kAppPause);
  }
  ads().pump();
  physicsSteps();
  runPresses();
  runHandler(kUpdate);
  stepAnimations(self());
  runRoutines();
  runDestroys();
  // After the destroys, so an instance made and destroyed within one frame is gone before it could
  // start.
  joinInstances();
  if (std::exchange(quitting_, false)) prefs().save();
}

// Ends the joining state: until now the collider code left these objects out and their components
// were in no handler list. An object that died meanwhile is no longer found and is passed over.
void EngineForComponents::joinInstances() {
  for (ObjectId id : joiningObjects_)
    if (GameObject* o = world_.get(id)) o->joining = false;
  joiningObjects_.clear();
  std::vector<Component*> joined;
  joined.swap(joining_);
  join(joined);
}

// A handler needs all three: start has been dealt with, the component is not dead, and its object
// is active in the scene.
bool EngineForComponents::runs(const Component* c) const {
  return c->started_ && !c->dead_ && world_.activeInScene(c->object_);
}

void EngineForComponents::runStarts() {
  // If nothing changed activity since the last settling, the components that could not start then
  // still cannot. With 50 such and 2 newly joined, the pass begins at index 50; after a change it
  // begins at 0.
  std::size_t from = world_.activityChanges() == startsSettledAt_ ? startsSettled_ : 0;
  // A start may activate another object: its components start in this frame
  // too, in a further pass if they come earlier in scene order (no further
  // pass when no start changed what is active: it would start nothing).
  for (bool again = true; again; from = 0) {
    const std::uint64_t changes = world_.activityChanges();
    bool progress = false;
    for (std::size_t i = from; i < unstarted_.size(); ++i) {
      Component* c = unstarted_[i];
      if (c->dead_ || c->started_ || !world_.activeInScene(c->object_)) continue;
      // Set before start() is called, and also for components without a start handler, since
      // runs() needs it before any other handler may be called.
      c->started_ = true;
      progress = true;
      if (c->type_->handlers & kStart) c->start();
    }
    if (progress) std::erase_if(unstarted_, [](Component* c) { return c->started_; });
    again = progress && world_.activityChanges() != changes;
  }
  // Whatever is left belongs to inactive objects. Remember how many there are and at which
  // activity count, for the shortcut at the top.
  startsSettled_ = unstarted_.size();
  startsSettledAt_ = world_.activityChanges();
}

void EngineForComponents::runHandler(unsigned handler) {
  auto& list = handlers_[bitIndex(handler)];
  for (std::size_t i = 0; i < list.size(); ++i) {
    Component* c = list[i];
    // Asked at each component's turn, so one that an earlier handler of this pass switched off is
    // skipped.
    if (!runs(c)) continue;
    switch (handler) {
    case kUpdate:
      c->update();
      break;
    case kFixedUpdate:
      c->fixedUpdate();
      break;
    case kAppPause:
      c->onAppPause();
      break;
    default:
      break;
    }
  }
}

template <class F> void EngineForComponents::forComponents(ObjectId id, unsigned handler, F&& f) {
  GameObject* o = world_.get(id);
  if (!o) return;
  // Handlers cannot add components, so the list is stable while we walk it.
  for (std::size_t i = 0; i < o->components.size(); ++i) {
    Component* c = o->components[i].get();
    if ((c->type_->handlers & handler) && runs(c)) f(*c);
  }
}

// ---------------------------------------------------------------- physics

void EngineForComponents::physicsSteps() {
  // A zero or denormal step would take (next to) nothing off the accumulator.
  if (!std::isnormal(physicsStep_) || physicsStep_ < 0.0f)
    throw std::runtime_error("a physics step of " + formatNumber(physicsStep_) +
                             " s: the step length must be above 0 (a normal 32-bit float)");
  // What the steps do not use carries over: with steps of 0.02 s, a frame of 0.05 s takes two and
  // leaves 0.01 s for the next.
  accumulator_ += frameDt_;
  // Time is never capped, but a frame that would take billions of steps is an
  // input error rather than something to grind through. The bound counts the
  // rounding allowance too, so the loop below runs at most that many times.
  if (accumulator_ + kTimeEpsilon > kMaxStepsPerFrame * static_cast<double>(physicsStep_))
    throw std::runtime_error("a frame of " + formatNumber(frameDt_) + " s would need more than " +
                             std::to_string(kMaxStepsPerFrame) + " physics steps");
  // A frame that would go past the allowance is refused before it starts.
  auto refuse = [&] {
    throw StepAllowanceUsed("a frame of " + formatNumber(frameDt_) +
                            " s needs more physics steps than are left");
  };
  // The 1.0 allows for a remainder that makes no whole step. With 3 steps of 0.02 s left, 0.07 s
  // comes to 3.5 and passes, while 0.1 s comes to 5 and is refused before any step is taken.
  if ((accumulator_ + kTimeEpsilon) / physicsStep_ > static_cast<double>(physicsStepsLeft()) + 1.0) refuse();
  // A step may be taken up to the epsilon early; the accumulator then dips just below zero and the
  // next frame makes it up.
  while (accumulator_ >= physicsStep_ - kTimeEpsilon) {
    // Tested before the count goes down, as the unsigned counter would wrap round below 0.
    if (physicsStepsLeft() == 0) refuse();
    if (physicsStepsLeft_) --*physicsStepsLeft_;
    accumulator_ -= physicsStep_;
    physicsStep1();
  }
}

void EngineForComponents::physicsStep1() {
  // While this is set, deltaTime() gives handlers the step length instead of the frame time.
  inPhysics_ = true;
  runHandler(kFixedUpdate);
  for (ObjectId id : bodies_) {
    GameObject* o = world_.get(id);
    if (!o || !o->rigidbody || !world_.activeInScene(id)) continue;
    // The scale of 1 only fills the pose: position and rotation alone are written back.
    physics::Pose pose{world_.position(id), world_.rotation(id), Vec3(1.0f)};
    physics::integrate(*o->rigidbody, pose, physicsStep_);
    world_.setPosition(id, pose.position);
    world_.setRotation(id, pose.rotation);
  }
  // After the bodies have moved, so that detect() works on the poses of this step and not of the
  // one before.
  syncColliders();
  std::vector<std::pair<ObjectId, ObjectId>>& pairs = contactPairs_;
  pairs.clear();
  const auto& entered = triggers_->detect();
  checkPairLimit();
  for (auto [a, b] : entered) {
    ObjectId ia = ObjectId::fromKey(a), ib = ObjectId::fromKey(b);
    const GameObject *oa = world_.get(ia), *ob = world_.get(ib);
    if (!oa || !ob) continue;
    // The object earlier in scene order comes first: orders (7, 3) become (3, 7). The sort below
    // then compares like with like.
    if (ob->order < oa->order) std::swap(ia, ib);
    pairs.emplace_back(ia, ib);
  }
  // Contacts are delivered by the first object's order, then the second's, whatever order detect()
  // gave them in. The lookups find their objects, since nothing is destroyed between the check
  // above and here.
  std::sort(pairs.begin(), pairs.end(), [&](const auto& x, const auto& y) {
    const auto kx = std::make_pair(world_.get(x.first)->order, world_.get(x.second)->order);
    const auto ky = std::make_pair(world_.get(y.first)->order, world_.get(y.second)->order);
    return kx < ky;
  });
  std::vector<std::pair<Target, Target>> injected;
  // Taken out before delivery, so a contact injected by a handler waits for the next step. Names
  // are resolved one contact at a time, just before each is delivered.
  injected.swap(injectedContacts_);
  for (const auto& [a, b] : injected) deliverContact(resolve(a), resolve(b));
  for (auto [a, b] : pairs) deliverContact(a, b);
  inPhysics_ = false;
}

void EngineForComponents::syncColliders() {
  for (ObjectId id : colliders_) {
    // Needs no null check: kill() takes dead objects out of colliders_ before the world frees
    // them.
    const GameObject* o = world_.get(id);
    if (o->collider->enabled && !o->joining && world_.activeInScene(id)) {
      if (world_.synced(*o)) continue; // in play, where the physics layer has it
      triggers_->update(id.key(), {world_.position(id), world_.rotation(id), world_.lossyScale(id)}, true);
      world_.setSynced(*o, true);
    } else {
      triggers_->takeOut(id.key()); // whatever its pose, it meets nothing
      // With the mark cleared, a collider that comes back into play sends its pose again even if
      // it has not moved.
      world_.setSynced(*o, false);
    }
  }
}

// Speaks once in the engine's life, as no scene load resets the flag. It runs before contacts are
// delivered, so with failOnLimits_ set the step throws before handlers hear an incomplete set.
void EngineForComponents::checkPairLimit() {
  if (pairLimitSeen_ || !triggers_->pairLimitReached()) return;
  pairLimitSeen_ = true;
  const std::string what = "scene \"" + sceneName_ + "\": more than " + std::to_string(physics::kMaxPairs) +
                           " pairs of colliders meet, the most the physics layer tracks";
  if (failOnLimits_) throw std::runtime_error(what);
  report(what + "; contacts of the pairs past it are lost");
}

void EngineForComponents::deliverContact(ObjectId a, ObjectId b) {
  auto live = [&](ObjectId id) {
    const GameObject* o = world_.get(id);
    return o && o->collider && o->collider->enabled && !o->joining && world_.activeInScene(id);
  };
  // Tested at delivery, because the handler of an earlier contact may have disabled a collider or
  // switched an object off. Both sides are tested before either is told, so a collider disabled by
  // the first side's handler does not silence the second.
  if (!live(a) || !live(b)) return;
  forComponents(a, kContact, [&](Component& c) { c.onContact(ref(b)); });
  forComponents(b, kContact, [&](Component& c) { c.onContact(ref(a)); });
}

void EngineForComponents::contact(ObjectId a, ObjectId b) { injectedContacts_.push_back({{a, {}}, {b, {}}}); }
void EngineForComponents::contact(const std::string& a, const std::string& b) {
  injectedContacts_.push_back({{{}, a}, {{}, b}});
}

// ---------------------------------------------------------------- pointer

void EngineForComponents::pressObject(ObjectId id) { injectedPresses_.push_back({id, {}}); }
void EngineForComponents::pressObject(const std::string& name) { injectedPresses_.push_back({{}, name}); }
void EngineForComponents::releasePointer() { injectedRelease_ = true; }

void EngineForComponents::runPresses() {
  std::vector<ObjectId> presses;
  for (const Target& t : injectedPresses_) presses.push_back(resolve(t));
  // Emptied before any handler runs: a press injected from onPress() belongs to the next frame.
  injectedPresses_.clear();
  bool release = std::exchange(injectedRelease_, false);
  if (input_.pointerDown()) {
    // A frame may take no physics step, and objects may have moved since the last one, so the ray
    // needs fresh poses.
    syncColliders();
    const Ray ray = screenRay(input_.pointer());
    auto hit = triggers_->raycast(ray.origin, ray.direction, 1e6f);
    // A miss is kept as an empty id: it clears pressed_ below, so that the release after it
    // reaches nobody.
    presses.push_back(hit ? ObjectId::fromKey(*hit) : ObjectId{});
  }
  if (input_.pointerUp()) release = true;
  for (ObjectId id : presses) {
    const GameObject* o = world_.get(id);
    pressed_ = {};
    if (!o || !o->collider || !o->collider->enabled || !world_.activeInScene(id)) continue;
    pressed_ = id;
    forComponents(id, kPress, [](Component& c) { c.onPress(); });
  }
  // The release goes to the object pressed last, wherever the pointer is by now. A press and a
  // release in one frame are both delivered, in that order.
  if (release && pressed_) {
    const ObjectId id = std::exchange(pressed_, ObjectId{});
    forComponents(id, kRelease, [](Component& c) { c.onRelease(); });
  }
}

// ---------------------------------------------------------------- camera

ObjectId EngineForComponents::mainCamera() const {
  // Cameras stand in the order they were built, so the first active one wins and switching it off
  // hands over to the next.
  for (ObjectId id : cameras_)
    if (world_.activeInScene(id)) return id;
  return {};
}

Vec3 EngineForComponents::screenToWorld(const Vec3& p) const {
  return View(self(), screenViewport(self())).toWorld(glm::vec2(p), p.z);
}

Ray EngineForComponents::screenRay(const glm::vec2& pixel) const {
  // Side by side, a pixel is seen through the eye whose half it lies in.
  Viewport viewport = screenViewport(self());
  glm::vec2 at = pixel;
  float eye = 0.0f;
  if (render_.sideBySide) {
    const float half = std::floor(viewport.size.x / 2.0f);
    const bool right = pixel.x >= half;
    // With an odd width the right half gets the spare pixel: at 801 wide, half is 400, the right
    // view is 401 wide, and pixel 600 becomes 200 in it.
    viewport = {{right ? viewport.size.x - half : half, viewport.size.y}, {}};
    if (right) at.x -= half;
    eye = right ? kEyeOffset : -kEyeOffset;
  }
  const View v(self(), viewport, eye);
  // The direction runs from the eye to the pixel's point at distance 1, made unit length.
  return {v.position(), glm::normalize(v.toWorld(at, 1.0f) - v.position())};
}

// ---------------------------------------------------------------- objects

ObjectId EngineForComponents::build(const ObjectDef& def, ObjectId parent, Built& out) {
  const ObjectId id = world_.create(def.name);
  GameObject& o = *world_.get(id);
  o.tag = def.tag;
  world_.setActive(o, def.active);
  world_.setLocalPosition(o, def.position);
  world_.setLocalRotation(o, eulerToQuat(def.euler));
  world_.setLocalScale(o, def.scale);
  o.front = def.front;
  o.collider = def.collider;
  o.renderer = def.renderer;
  o.text = def.text;
  o.animator = def.animator;
  if (def.audio) o.audio = AudioSource{};
  o.rigidbody = def.rigidbody;
  o.camera = def.camera;
  if (parent) world_.setParent(id, parent);
  // The collider is only registered here; its pose follows in syncColliders(), once the object is
  // placed and in play.
  if (o.collider) {
    triggers_->add(id.key(), o.collider->shape);
    // Components are fixed at build: whether the object hears contacts is too.
    triggers_->setListening(id.key(),
                            std::any_of(def.components.begin(), def.components.end(),
                                        [](const ComponentDef& c) { return c.type->handlers & kContact; }));
    colliders_.push_back(id);
  }
  if (o.rigidbody) bodies_.push_back(id);
  if (o.animator && o.animator->clips) animated_.push_back(id);
  if (o.camera) cameras_.push_back(id);
  if (o.renderer) rendered_.push_back(id);
  if (o.text) labelled_.push_back(id);
  o.layout = def.layout;
  if (o.layout) laidOut_.push_back(id);
  out.objects.push_back(id);
  for (const ComponentDef& cd : def.components) {
    std::unique_ptr<Component> c = cd.type->make();
    c->engine_ = &self();
    c->object_ = id;
    c->type_ = cd.type;
    // Field values wait until the whole tree exists, since they may name objects built later. The
    // raw pointers stay good when ownership moves to the object below.
    out.fields.push_back({c.get(), &cd});
    out.components.push_back(c.get());
    world_.get(id)->components.push_back(std::move(c));
  }
  // Children come after their parent's own components, so all lists are in depth-first scene
  // order.
  for (const ObjectDef& child : def.children) build(child, id, out);
  return id;
}

// The resolver keeps the scope pointer, not a copy, so the list must live as long as the resolver
// is used. The scope lets each of two instances of one template find its own child of a given
// name.
RefResolver EngineForComponents::resolver(const std::vector<ObjectId>* scope) {
  RefResolver r;
  r.engine = &self();
  r.object = [this, scope](const std::string& name) -> ObjectId {
    // The objects just built (a scene, or a template's instance) are found first.
    if (scope)
      for (ObjectId id : *scope)
        if (const GameObject* o = world_.get(id); o && o->name == name) return id;
    return world_.find(name);
  };
  // The current scene's templates hide library resources of the same name. This reads sceneName_,
  // which a scene load must therefore set before it fills in fields.
  r.prefab = [this](const std::string& name) -> const Prefab* {
    if (const SceneDef* s = scenes_.scene(sceneName_))
      if (const Prefab* p = s->findTemplate(name)) return p;
    return scenes_.resource(name);
  };
  return r;
}

void EngineForComponents::setFields(const Built& built) {
  const RefResolver r = resolver(&built.objects);
  for (const PendingFields& f : built.fields)
    for (const auto& [info, value] : f.def->values) info->set(*f.component, value, r);
}

void EngineForComponents::join(const std::vector<Component*>& created) {
  for (Component* c : created) {
    if (c->dead_) continue;
    // Added at the end, so the settled front part of the list that runStarts() skips stays as it
    // was.
    unstarted_.push_back(c);
    // Start has no handler list, as runStarts() works from unstarted_. The others are listed
    // before they have started, and runs() holds them back until then.
    for (int i = 0; i < 7; ++i)
      if (i != bitIndex(kStart) && (c->type_->handlers & (1u << i))) handlers_[i].push_back(c);
  }
}

ObjRef EngineForComponents::instantiate(const Prefab& prefab, const Vec3& position, const Quat& rotation,
                                        ObjectId parent) {
  Built built;
  // A parent that no longer exists counts as none, and the instance becomes a root of the scene.
  const ObjectId id = build(prefab.root, world_.get(parent) ? parent : ObjectId{}, built);
  // Keeps the instance and its children out of contacts until joinInstances() at the end of the
  // frame.
  for (ObjectId made : built.objects) world_.get(made)->joining = true;
  joiningObjects_.insert(joiningObjects_.end(), built.objects.begin(), built.objects.end());
  GameObject& o = *world_.get(id);
  world_.setLocalPosition(o, position);
  world_.setLocalRotation(o, rotation);
  if (o.layout) {
    // The instance keeps to the screen from where it was put.
    auto placed = std::make_shared<Layout>(*o.layout);
    // Changed on a copy, because the layout is shared with the template's definition and later
    // instances would inherit this position.
    placed->landscape.position = position;
    if (placed->portrait) placed->portrait->position = position;
    o.layout = placed;
  }
  layOut(built.objects);
  setFields(built);
  // Fields are already set when the caller gets the object, but its components wait here and start
  // next frame.
  joining_.insert(joining_.end(), built.components.begin(), built.components.end());
  return ref(id);
}

void EngineForComponents::destroy(ObjectId id, float afterSeconds) {
  if (!world_.get(id)) return;
  // A delay counts in scaled time: 0.5 s asked for at time 2 falls due at the end of the first
  // frame that reaches 2.5, and not while timeScale is 0.
  if (afterSeconds <= 0.0f)
    frameDestroys_.push_back(id);
  else
    timedDestroys_.push_back({id, scaledTime_ + afterSeconds});
}

void EngineForComponents::destroyAtFrameEnd(const std::string& name) { namedDestroys_.push_back(name); }

// The mark counts on root objects: a scene load tests it there, and children stay or go with their
// root.
void EngineForComponents::keepAlive(ObjectId id) {
  if (GameObject* o = world_.get(id)) o->keepAlive = true;
}

void EngineForComponents::runDestroys() {
  std::vector<ObjectId>& due = dueDestroys_;
  due.clear();
  std::erase_if(timedDestroys_, [&](const PendingDestroy& d) {
    // Already destroyed some other way, so the entry is dropped.
    if (!world_.get(d.id)) return true;
    if (scaledTime_ < d.due - kTimeEpsilon) return false;
    due.push_back(d.id);
    return true;
  });
  due.insert(due.end(), frameDestroys_.begin(), frameDestroys_.end());
  frameDestroys_.clear();
  // All names are looked up before anything is destroyed, so one name queued twice finds the same
  // object twice, not two objects.
  for (const std::string& n : namedDestroys_) due.push_back(world_.find(n));
  namedDestroys_.clear();
  kill(due);
}

// Works in three steps: mark the objects and their components dead, take them off the engine's
// lists, then let the world free them. The flags gathered on the way tell which lists need
// filtering.
void EngineForComponents::kill(const std::vector<ObjectId>& roots) {
  bool any = false;
  // Only the lists that held something of the dead are filtered.
  unsigned handlers = 0;
  bool components = false, collider = false, body = false, animated = false, camera = false, rendered = false,
       labelled = false, laidOut = false;
  for (ObjectId root : roots)
    for (auto& [id, o] : world_.markDestroyed(root)) {
      any = true;
      for (auto& c : o->components) {
        c->dead_ = true;
        handlers |= c->type_->handlers;
        components = true;
      }
      if (o->collider) triggers_->remove(id.key());
      if (o->audio) audio().stop(id);
      collider |= o->collider.has_value();
      body |= o->rigidbody.has_value();
      animated |= o->animator.has_value();
      camera |= o->camera.has_value();
      rendered |= o->renderer.has_value();
      labelled |= o->text.has_value();
      laidOut |= o->layout != nullptr;
    }
  if (!any) return;
  for (std::size_t i = 0; i < handlers_.size(); ++i)
    if (handlers & (1u << i)) std::erase_if(handlers_[i], [](Component* c) { return c->dead_; });
  if (components) {
    // Counted before the erase: with 5 settled and 2 of them dead, 3 remain. Left at 5, the count
    // would make runStarts() skip two components that were never tried.
    startsSettled_ -= static_cast<std::size_t>(
        std::count_if(unstarted_.begin(), unstarted_.begin() + static_cast<std::ptrdiff_t>(startsSettled_),
                      [](Component* c) { return c->dead_; }));
    std::erase_if(unstarted_, [](Component* c) { return c->dead_; });
    std::erase_if(joining_, [](Component* c) { return c->dead_; });
    std::erase_if(routines_, [](const RoutineSlot& r) { return r.owner->dead_; });
  }
  auto gone = [&](ObjectId id) { return !world_.get(id); };
  if (collider) std::erase_if(colliders_, gone);
  if (body) std::erase_if(bodies_, gone);
  if (animated) std::erase_if(animated_, gone);
  if (camera) std::erase_if(cameras_, gone);
  if (rendered) std::erase_if(rendered_, gone);
  if (labelled) std::erase_if(labelled_, gone);
  if (laidOut) std::erase_if(laidOut_, gone);
  if (pressed_ && gone(pressed_)) pressed_ = {};
  // Must come last: the filters above still read dead_ through pointers to the dead components.
  world_.collect();
}

void EngineForComponents::applySceneLoad() {
  // Cleared first, so an unknown name is reported once, not every frame, and the current scene
  // plays on.
  loadPending_ = false;
  const SceneDef* scene = scenes_.scene(loadName_);
  if (!scene) {
    report("no scene named " + loadName_);
    return;
  }
  std::vector<ObjectId> doomed;
  for (ObjectId id : world_.objects()) {
    const GameObject* o = world_.get(id);
    // Only roots are gathered; markDestroyed() is given each root and their children go with them.
    if (o && !world_.get(o->transform.parent()) && !o->keepAlive) doomed.push_back(id);
  }
  kill(doomed); // queued destroys of these are dropped as they come due; kept objects keep theirs
  sceneName_ = scene->name;
  render_ = scene->render;
  Built built;
  for (const ObjectDef& def : scene->objects) build(def, {}, built);
  layOut(built.objects); // once all are there, the camera too
  setFields(built);
  // Joined at once, not through joining_, so these components start later in this same frame.
  join(built.components);
}

void EngineForComponents::layOut(const std::vector<ObjectId>& ids) {
  // Recorded even when nothing here has a layout; otherwise frame() would see a changed screen and
  // come back every frame.
  laidOutOn_ = layoutViewport(self());
  // Most objects made in play keep to no screen: the views are not worked out for them.
  if (std::none_of(ids.begin(), ids.end(), [&](ObjectId id) {
        const GameObject* o = world_.get(id);
        return o && o->layout;
      }))
    return;
  const View view(self(), laidOutOn_), design(self(), designViewport(self()));
  for (ObjectId id : ids)
    if (const GameObject* o = world_.get(id); o && o->layout)
      placeOnScreen(world_, id, *o->layout, view, design, laidOutOn_.portrait());
}

// ---------------------------------------------------------------- routines

void EngineForComponents::startRoutine(Component& owner, Routine routine) {
  if (routine.done()) return;
  // The routine runs to its first wait inside this call. One that ends there is never stored.
  const float w = routine.resume();
  if (routine.done()) return;
  routines_.push_back({&owner, std::move(routine), scaledTime_ + w, frameCount_});
}

void EngineForComponents::runRoutines() {
  // Walked by index up to the current size, as a resumed routine may start others that are added
  // at the end.
  for (std::size_t i = 0; i < routines_.size(); ++i) {
    RoutineSlot& r = routines_[i];
    if (r.owner->dead_ || r.routine.done()) continue;
    // A routine runs at most once per frame: one started in frame 7 with a wait of 0 is passed
    // over in frame 7 and resumed in frame 8.
    if (r.suspendedFrame >= frameCount_ || scaledTime_ < r.wakeAt - kTimeEpsilon) continue;
    // Moved out of its slot while it runs, as a routine it starts may make the vector reallocate.
    Routine running = std::move(r.routine);
    const float w = running.resume();
    // resume() may have started routines: the vector may have moved.
    RoutineSlot& again = routines_[i];
    again.wakeAt = scaledTime_ + w;
    again.suspendedFrame = frameCount_;
    again.routine = std::move(running);
  }
  std::erase_if(routines_, [](const RoutineSlot& r) { return r.owner->dead_ || r.routine.done(); });
}

// ---------------------------------------------------------------- audio

void EngineForComponents::play(ObjectId id) {
  GameObject* o = world_.get(id);
  if (!o || !o->audio || o->audio->clip.empty()) return;
  o->audio->playing = true;
  audio().play(id, o->name, o->audio->clip, o->audio->loop);
}

void EngineForComponents::stop(ObjectId id) {
  GameObject* o = world_.get(id);
  if (!o || !o->audio) return;
  o->audio->playing = false;
  audio().stop(id);
}

bool EngineForComponents::playing(ObjectId id) const {
  const GameObject* o = world_.get(id);
  // play() raises the flag and stop() lowers it, which says nothing of a clip that ran to its end,
  // so the audio service is asked as well.
  return o && o->audio && o->audio->playing && services_.audio->sounding(id);
}

DailyRuns& EngineForComponents::daily() {
  // One object can serve every engine without a daily run, because its answers are fixed.
  static DailyOff none;
  return services_.daily ? *services_.daily : none;
}

BoardLink& EngineForComponents::board() {
  static DailyOff none;
  return services_.board ? *services_.board : none;
}

const GameSettings& EngineForComponents::gameSettings() const {
  static const GameSettings kDefaults;
  return services_.settings ? *services_.settings : kDefaults;
}

void EngineForComponents::report(const std::string& line) const {
  // Calling an empty std::function would throw, so without a host callback the line is dropped.
  if (services_.diagnostics) services_.diagnostics(line);
}

Component* EngineForComponents::component(ObjectId id, const std::string& type) {
  GameObject* o = world_.get(id);
  if (!o) return nullptr;
  // The first component whose type has exactly this name, started or not. The object keeps
  // ownership, so the pointer is good only until the object is destroyed.
  for (auto& c : o->components)
    if (c->type_->name == type) return c.get();
  return nullptr;
}

} // namespace velora
