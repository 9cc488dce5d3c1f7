/*
 * Connects components to the engine and to the objects of its world. Component's methods pass
 * their calls on to the engine it belongs to. An ObjRef holds an engine and an id, not an object,
 * and looks the object up at each call, so it may outlive what it names. When that lookup finds no
 * object, or the object lacks the part asked for, getters return a neutral value and setters do
 * nothing.
 */
#include "platform/component.h"

#include "platform/engine.h"
#include "platform/log.h"

namespace velora {

// ---------------------------------------------------------------- Component

EngineForComponents& Component::engine() const { return *engine_; }
// engine_ starts null and is used unchecked here, so a component's constructor cannot call these
// accessors.
state::ClassFields& Component::state() const { return engine_->state(); }
float Component::deltaTime() const { return engine_->deltaTime(); }
Input& Component::input() const { return engine_->input(); }
PrefStore& Component::prefs() const { return engine_->prefs(); }
Random& Component::random() const { return engine_->random(); }
bool Component::logWanted() const { return engine_->log().wanted(); }
void Component::writeLog(const std::string& line) const { engine_->log().write(line); }
ObjRef Component::find(const std::string& name) const { return engine_->find(name); }

ObjRef Component::instantiate(const TemplateRef& t, const Vec3& position, const Quat& rotation,
                              const ObjRef& parent) const {
  // An empty template gives an empty ObjRef, not an error. Without a parent, the default ObjRef
  // passes on an empty id.
  if (!t) return {};
  return engine_->instantiate(*t.prefab, position, rotation, parent.id());
}

TemplateRef Component::loadTemplate(const std::string& path) const {
  return {engine_->resolver().prefab(path)};
}

void Component::destroy(const ObjRef& o, float afterSeconds) const { engine_->destroy(o.id(), afterSeconds); }
void Component::startRoutine(Routine r) { engine_->startRoutine(*this, std::move(r)); }

// ---------------------------------------------------------------- ObjRef

namespace {
// name() and tag() return references, so the case without an object needs a string that outlives
// the call.
const std::string kEmpty;
}

// True only while the object exists; an id that was once valid is not enough.
ObjRef::operator bool() const { return get() != nullptr; }
GameObject* ObjRef::get() const { return engine_ ? engine_->world().get(id_) : nullptr; }

// The reference points into the object itself, so a caller that needs the name after the object
// may be gone must copy it.
const std::string& ObjRef::name() const {
  const GameObject* o = get();
  return o ? o->name : kEmpty;
}
const std::string& ObjRef::tag() const {
  const GameObject* o = get();
  return o ? o->tag : kEmpty;
}
void ObjRef::setActive(bool active) const {
  if (GameObject* o = get()) engine_->world().setActive(*o, active);
}
bool ObjRef::activeSelf() const {
  const GameObject* o = get();
  return o && o->activeSelf();
}
bool ObjRef::activeInScene() const { return engine_ && engine_->world().activeInScene(id_); }

// get() comes first because it also covers a null engine_, which the world lookup would
// dereference.
Vec3 ObjRef::position() const { return get() ? engine_->world().position(id_) : Vec3(0.0f); }
void ObjRef::setPosition(const Vec3& p) const {
  if (get()) engine_->world().setPosition(id_, p);
}
Vec3 ObjRef::localPosition() const {
  const GameObject* o = get();
  return o ? o->transform.localPosition() : Vec3(0.0f);
}
void ObjRef::setLocalPosition(const Vec3& p) const {
  if (GameObject* o = get()) engine_->world().setLocalPosition(*o, p);
}
Quat ObjRef::rotation() const { return get() ? engine_->world().rotation(id_) : Quat(1, 0, 0, 0); }
void ObjRef::setRotation(const Quat& q) const {
  if (get()) engine_->world().setRotation(id_, q);
}
Quat ObjRef::localRotation() const {
  const GameObject* o = get();
  return o ? o->transform.localRotation() : Quat(1, 0, 0, 0);
}
void ObjRef::setLocalRotation(const Quat& q) const {
  // Normalized here because products of quaternions drift from unit length; setRotation passes its
  // argument on unchanged.
  if (GameObject* o = get()) engine_->world().setLocalRotation(*o, glm::normalize(q));
}
Vec3 ObjRef::localScale() const {
  const GameObject* o = get();
  return o ? o->transform.localScale() : Vec3(1.0f);
}
void ObjRef::setLocalScale(const Vec3& s) const {
  if (GameObject* o = get()) engine_->world().setLocalScale(*o, s);
}
void ObjRef::translate(const Vec3& v, Space space) const {
  if (!get()) return;
  // Turns the vector from the object's own axes into world axes. If its own +z points along world
  // +x, (0, 0, 2) moves it by (2, 0, 0). Scale plays no part, as only the rotation is applied.
  const Vec3 world = space == Space::Self ? rotation() * v : v;
  setPosition(position() + world);
}
void ObjRef::rotate(const Vec3& euler, Space space) const {
  GameObject* o = get();
  if (!o) return;
  const Quat e = eulerToQuat(euler);
  // Multiplying on the right turns about the object's own axes. The other branch multiplies the
  // world rotation on the left, which turns about the world's axes.
  if (space == Space::Self)
    engine_->world().setLocalRotation(*o, glm::normalize(o->transform.localRotation() * e));
  else
    setRotation(e * rotation());
}
void ObjRef::lookAt(const Vec3& target) const {
  if (!get()) return;
  const Vec3 d = target - position();
  // A target at the object's own place gives no direction, and normalizing would divide by nearly
  // zero, so the rotation stays as it is.
  if (glm::length(d) < 1e-6f) return;
  // Own +z toward the target, own +y as close to world up as it can be.
  const Vec3 f = glm::normalize(d);
  Vec3 up(0, 1, 0);
  // Within about 0.8 degrees of straight up or down, the cross product with world up nearly
  // vanishes, so +z stands in for it.
  if (std::fabs(glm::dot(f, up)) > 0.9999f) up = Vec3(0, 0, 1);
  // The order of the factors keeps the axes right-handed: for f = (0, 0, 1), r is (1, 0, 0) and u
  // is (0, 1, 0), the identity. As columns of the matrix, they are where the object's own x, y and
  // z end up.
  const Vec3 r = glm::normalize(glm::cross(up, f));
  const Vec3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);
  setRotation(glm::quat_cast(m));
}
Vec3 ObjRef::forward() const { return rotation() * Vec3(0, 0, 1); }

void ObjRef::setRendererEnabled(bool on) const {
  if (GameObject* o = get(); o && o->renderer) o->renderer->enabled = on;
}
bool ObjRef::rendererEnabled() const {
  const GameObject* o = get();
  return o && o->renderer && o->renderer->enabled;
}
Color ObjRef::color() const {
  const GameObject* o = get();
  return o && o->renderer ? o->renderer->color : Color(1.0f);
}
void ObjRef::setColor(const Color& c) const {
  if (GameObject* o = get(); o && o->renderer) o->renderer->color = c;
}
glm::vec2 ObjRef::textureOffset() const {
  const GameObject* o = get();
  return o && o->renderer ? o->renderer->textureOffset : glm::vec2(0.0f);
}
void ObjRef::setTextureOffset(const glm::vec2& off) const {
  if (GameObject* o = get(); o && o->renderer) o->renderer->textureOffset = off;
}
void ObjRef::setColliderEnabled(bool on) const {
  if (GameObject* o = get(); o && o->collider) o->collider->enabled = on;
}
bool ObjRef::colliderEnabled() const {
  const GameObject* o = get();
  return o && o->collider && o->collider->enabled;
}
void ObjRef::setText(const std::string& t) const {
  if (GameObject* o = get(); o && o->text) o->text->text = t;
}
std::string ObjRef::text() const {
  const GameObject* o = get();
  return o && o->text ? o->text->text : std::string();
}
// Creates the parameter if the animator lacks it, and a clip that names it picks it up on its next
// step. getFloat uses find() so that reading adds nothing.
void ObjRef::setFloat(const std::string& param, float v) const {
  if (GameObject* o = get(); o && o->animator) o->animator->floats[param] = v;
}
float ObjRef::getFloat(const std::string& param) const {
  const GameObject* o = get();
  if (!o || !o->animator) return 0.0f;
  auto it = o->animator->floats.find(param);
  return it == o->animator->floats.end() ? 0.0f : it->second;
}
void ObjRef::setBool(const std::string& param, bool v) const {
  if (GameObject* o = get(); o && o->animator) o->animator->bools[param] = v;
}
// A missing parameter reads as false, the same value a clip's gate takes for it.
bool ObjRef::getBool(const std::string& param) const {
  const GameObject* o = get();
  if (!o || !o->animator) return false;
  auto it = o->animator->bools.find(param);
  return it != o->animator->bools.end() && it->second;
}
// Keeps an existing source, so calling this again does not reset its clip. setClip has no effect
// until a source exists.
void ObjRef::addAudio() const {
  if (GameObject* o = get(); o && !o->audio) o->audio = AudioSource{};
}
void ObjRef::setClip(const std::string& clip) const {
  if (GameObject* o = get(); o && o->audio) o->audio->clip = clip;
}
std::string ObjRef::clip() const {
  const GameObject* o = get();
  return o && o->audio ? o->audio->clip : std::string();
}
// Checks only that the object exists; whether it has an audio source is left to the engine.
void ObjRef::play() const {
  if (get()) engine_->play(id_);
}
void ObjRef::stop() const {
  if (get()) engine_->stop(id_);
}
void ObjRef::setAngularDrag(float drag) const {
  if (GameObject* o = get(); o && o->rigidbody) o->rigidbody->angularDrag = drag;
}
float ObjRef::angularDrag() const {
  const GameObject* o = get();
  return o && o->rigidbody ? o->rigidbody->angularDrag : 0.0f;
}
// Calls add to one pending sum and do not replace each other: two of (0, 1, 0) add (0, 2, 0).
void ObjRef::addForce(const Vec3& f) const {
  if (GameObject* o = get(); o && o->rigidbody) o->rigidbody->pendingForce += f;
}
void ObjRef::addTorque(const Vec3& t) const {
  if (GameObject* o = get(); o && o->rigidbody) o->rigidbody->pendingTorque += t;
}

} // namespace velora
