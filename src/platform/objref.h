#pragma once
// A handle to an object as components see it. Every operation on an empty or
// destroyed reference, or on a part the object lacks, does nothing and reads
// as a default value: a reference never dangles and never crashes the game.
#include <string>

#include "platform/handle.h"
#include "platform/math.h"

namespace velora {

class Engine;
struct GameObject;
struct Prefab;

class ObjRef {
public:
  ObjRef() = default;
  ObjRef(Engine* engine, ObjectId id) : engine_(engine), id_(id) {}

  explicit operator bool() const;
  ObjectId id() const { return id_; }
  GameObject* get() const;
  friend bool operator==(const ObjRef& a, const ObjRef& b) { return a.id_ == b.id_; }

  const std::string& name() const;
  const std::string& tag() const;
  void setActive(bool active) const;
  bool activeSelf() const;
  bool activeInScene() const;

  Vec3 position() const;
  void setPosition(const Vec3& p) const;
  Vec3 localPosition() const;
  void setLocalPosition(const Vec3& p) const;
  Quat rotation() const;
  void setRotation(const Quat& q) const;
  Quat localRotation() const;
  void setLocalRotation(const Quat& q) const;
  Vec3 eulerAngles() const { return quatToEuler(rotation()); }
  void setEulerAngles(const Vec3& e) const { setRotation(eulerToQuat(e)); }
  Vec3 localEulerAngles() const { return quatToEuler(localRotation()); }
  void setLocalEulerAngles(const Vec3& e) const { setLocalRotation(eulerToQuat(e)); }
  Vec3 localScale() const;
  void setLocalScale(const Vec3& s) const;
  void translate(const Vec3& v, Space space = Space::Self) const;
  void rotate(const Vec3& euler, Space space = Space::Self) const;
  void lookAt(const Vec3& target) const;
  Vec3 forward() const;

  // Renderer.
  void setRendererEnabled(bool on) const;
  bool rendererEnabled() const;
  Color color() const;
  void setColor(const Color& c) const;
  glm::vec2 textureOffset() const;
  void setTextureOffset(const glm::vec2& o) const;
  // Collider.
  void setColliderEnabled(bool on) const;
  bool colliderEnabled() const;
  // 3D or screen text label.
  void setText(const std::string& text) const;
  std::string text() const;
  // Animation controller parameters.
  void setFloat(const std::string& param, float v) const;
  float getFloat(const std::string& param) const;
  void setBool(const std::string& param, bool v) const;
  bool getBool(const std::string& param) const;
  // Sound emitter.
  void addAudio() const;
  void setClip(const std::string& clip) const;
  std::string clip() const;
  void play() const;
  void stop() const;
  // Rigid body.
  void setAngularDrag(float drag) const;
  float angularDrag() const;
  void addForce(const Vec3& f) const;
  void addTorque(const Vec3& t) const;

protected:
  Engine* engine_ = nullptr;
  ObjectId id_;
};

// Field types that the scenes set by an object's name, kept apart so that the
// field table knows what each one names.
struct AnimRef : ObjRef {
  using ObjRef::ObjRef;
};
struct RendererRef : ObjRef {
  using ObjRef::ObjRef;
};

// An object template, set in the scenes by its name.
struct TemplateRef {
  const Prefab* prefab = nullptr;
  explicit operator bool() const { return prefab != nullptr; }
};

// A sound clip, set in the scenes by its name.
struct SoundClip {
  std::string name;
  explicit operator bool() const { return !name.empty(); }
};

} // namespace velora
