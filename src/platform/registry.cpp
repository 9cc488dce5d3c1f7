/*
 * Finds component types, fields and operations by linear scan: the first of equal names wins, and
 * a miss gives nullptr.
 */
#include "platform/registry.h"

namespace velora {

const FieldInfo* ComponentType::field(const std::string& n) const {
  for (const FieldInfo& f : fields)
    if (f.name == n) return &f;
  return nullptr;
}

const OpInfo* ComponentType::op(const std::string& n) const {
  for (const OpInfo& o : ops)
    if (o.name == n) return &o;
  return nullptr;
}

const ComponentType* ComponentRegistry::find(const std::string& name) const {
  for (const auto& t : types_)
    if (t->name == name) return t.get();
  return nullptr;
}

} // namespace velora
