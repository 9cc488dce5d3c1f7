#pragma once
// The component registry: every component type by its name, how to create it,
// its fields (public and private) and its operations.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/component.h"
#include "platform/fields.h"
#include "platform/reflect.h"
#include "platform/routine.h"

namespace velora {

enum Handler : unsigned {
  kStart = 1u << 0,
  kUpdate = 1u << 1,
  kFixedUpdate = 1u << 2,
  kPress = 1u << 3,
  kRelease = 1u << 4,
  kContact = 1u << 5,
  kAppPause = 1u << 6,
};

struct FieldInfo {
  std::string name;
  FieldKind kind;
  bool array = false;
  std::function<bool(const Json&)> check;
  std::function<void(Component&, const Json&, const RefResolver&)> set;
  std::function<Json(const Component&)> get;
};

struct OpInfo {
  std::string name;
  std::function<void(Component&)> call; // a routine is started as a timed routine
};

struct ComponentType {
  std::string name;
  std::function<std::unique_ptr<Component>()> make;
  std::vector<FieldInfo> fields;
  std::vector<OpInfo> ops;
  unsigned handlers = 0;
  const FieldInfo* field(const std::string& n) const;
  const OpInfo* op(const std::string& n) const;
};

// Handed to the lists that VELORA_FIELDS and VELORA_OPS declare in a component.
template <class T> class Describe {
public:
  using Self = T;
  explicit Describe(ComponentType& type) : type_(type) {}
  template <class V> Describe& operator()(const char* name, V T::*member) {
    using C = FieldCodec<V>;
    FieldInfo f;
    f.name = name;
    f.kind = C::kind;
    f.array = requires { typename V::value_type; }
    &&!std::is_same_v<V, std::string> && !std::is_same_v<V, Vec3> && !std::is_same_v<V, Color>;
    f.check = [](const Json& j) { return C::check(j); };
    f.set = [member](Component& c, const Json& j, const RefResolver& r) {
      C::set(static_cast<T&>(c).*member, j, r);
    };
    f.get = [member](const Component& c) { return C::get(static_cast<const T&>(c).*member); };
    type_.fields.push_back(std::move(f));
    return *this;
  }
  // A field that the component inherits from a base shared by a family of components.
  template <class V, class B, class = std::enable_if_t<std::is_base_of_v<B, T> && !std::is_same_v<B, T>>>
  Describe& operator()(const char* name, V B::*member) {
    return (*this)(name, static_cast<V T::*>(member));
  }
  template <class R> Describe& op(const char* name, R (T::*fn)()) {
    if constexpr (std::is_same_v<R, Routine>)
      type_.ops.push_back({name, [fn](Component& c) { c.startRoutine((static_cast<T&>(c).*fn)()); }});
    else
      type_.ops.push_back({name, [fn](Component& c) { (static_cast<T&>(c).*fn)(); }});
    return *this;
  }

private:
  ComponentType& type_;
};

class ComponentRegistry {
public:
  template <class T> void add(const char* name) {
    auto type = std::make_unique<ComponentType>();
    type->name = name;
    type->make = [] { return std::make_unique<T>(); };
    type->handlers = handlersOf<T>();
    Describe<T> d(*type);
    if constexpr (requires(Describe<T> & x) { T::describeFields(x); }) T::describeFields(d);
    if constexpr (requires(Describe<T> & x) { T::describeOps(x); }) T::describeOps(d);
    types_.push_back(std::move(type));
  }
  const ComponentType* find(const std::string& name) const;
  const std::vector<std::unique_ptr<ComponentType>>& types() const { return types_; }

private:
  template <class T> static unsigned handlersOf() {
    unsigned h = 0;
    if (!std::is_same_v<decltype(&T::start), void (Component::*)()>) h |= kStart;
    if (!std::is_same_v<decltype(&T::update), void (Component::*)()>) h |= kUpdate;
    if (!std::is_same_v<decltype(&T::fixedUpdate), void (Component::*)()>) h |= kFixedUpdate;
    if (!std::is_same_v<decltype(&T::onPress), void (Component::*)()>) h |= kPress;
    if (!std::is_same_v<decltype(&T::onRelease), void (Component::*)()>) h |= kRelease;
    if (!std::is_same_v<decltype(&T::onContact), void (Component::*)(ObjRef)>) h |= kContact;
    if (!std::is_same_v<decltype(&T::onAppPause), void (Component::*)()>) h |= kAppPause;
    return h;
  }
  std::vector<std::unique_ptr<ComponentType>> types_;
};

} // namespace velora

// Inside a component class: its reflected fields, public and private, by
// member name (the field's name in scene files and paths is the member's).
#define VELORA_FIELDS(...)                                                                                   \
  template <class D> static void describeFields(D& d) {                                                      \
    using Self = typename D::Self;                                                                           \
    VELORA_FOR_EACH(VELORA_FIELD_ENTRY, __VA_ARGS__)                                                         \
  }
#define VELORA_FIELD_ENTRY(member) d(#member, &Self::member);

// Inside a component class: the operations a scenario (or an animation event)
// may call by name. A member returning Routine runs as a timed routine.
#define VELORA_OPS(...)                                                                                      \
  template <class D> static void describeOps(D& d) {                                                         \
    using Self = typename D::Self;                                                                           \
    VELORA_FOR_EACH(VELORA_OP_ENTRY, __VA_ARGS__)                                                            \
  }
#define VELORA_OP_ENTRY(member) d.op(#member, &Self::member);

// Registers a component type under its class name, spelt once.
#define VELORA_REGISTER(registry, type) (registry).add<type>(#type)
