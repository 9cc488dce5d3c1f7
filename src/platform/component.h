#pragma once
// The base of every component. The engine calls only the handlers that a
// component overrides (it keeps one list per handler).
#include <memory>
#include <string>

#include "platform/format.h"
#include "platform/objref.h"

namespace velora {

struct ComponentType;
class EngineForComponents;
namespace state {
struct ClassFields;
}
class Input;
class PrefStore;
class Random;
class Routine;

class Component {
public:
  virtual ~Component() = default;

  virtual void start() {}
  virtual void update() {}
  virtual void fixedUpdate() {}
  virtual void onPress() {}
  virtual void onRelease() {}
  virtual void onContact(ObjRef /*other*/) {}
  virtual void onAppPause() {}

  ObjRef self() const { return ObjRef(engine_, object_); }
  EngineForComponents& engine() const;
  const ComponentType& type() const { return *type_; }
  bool started() const { return started_; }
  // Runs the routine's first steps now, up to its first wait.
  void startRoutine(Routine r);
  // Expires when the component is destroyed: a callback kept by a platform
  // service (an ad event handler) checks it before touching the component.
  std::weak_ptr<void> lifetime() {
    if (!alive_) alive_ = std::make_shared<char>();
    return alive_;
  }

protected:
  // The class-level fields of this component's engine (state/fields.h).
  state::ClassFields& state() const;
  // The frame time (the step length inside a physics step).
  float deltaTime() const;
  Input& input() const;
  PrefStore& prefs() const;
  Random& random() const;
  // One line to the debug log, made of the parts (numbers in the game's
  // format) only when the log keeps or echoes it.
  template <class... Parts> void log(const Parts&... parts) const {
    if (!logWanted()) return;
    std::string line;
    (appendPart(line, parts), ...);
    writeLog(line);
  }
  ObjRef find(const std::string& name) const;
  ObjRef instantiate(const TemplateRef& t, const Vec3& position, const Quat& rotation,
                     const ObjRef& parent = {}) const;
  // A template by resource path ("coinblast"); the scene's own template of that name comes first.
  TemplateRef loadTemplate(const std::string& path) const;
  void destroy(const ObjRef& o, float afterSeconds = 0.0f) const;

private:
  friend class EngineForComponents;
  bool logWanted() const;
  void writeLog(const std::string& line) const;
  static void appendPart(std::string& line, std::string_view text) { line += text; }
  static void appendPart(std::string& line, float number) { line += formatNumber(number); }

  Engine* engine_ = nullptr;
  ObjectId object_;
  const ComponentType* type_ = nullptr;
  bool started_ = false;
  bool dead_ = false;
  std::shared_ptr<void> alive_;
};

} // namespace velora
