/*
 * Expands the class field list once into a table of names, typed null pointers and accessors, and
 * looks names up by linear scan. Entries hold no engine state, so one table serves every
 * ClassFields passed to value().
 */
#include "state/registry.h"

#include <type_traits>
#include <utility>

#include "state/fields.h"

namespace velora::state {

const std::vector<ClassField>& classFieldTable() {
  static const std::vector<ClassField> table = [] {
    std::vector<ClassField> t;
// An entry X needs a type X_class and a ClassFields member X. A field that is not a float, bool or
// int does not fit Value and stops the build.
#define VELORA_LIST_CLASS(cls, ...)                                                                          \
  cls##_class::forEachField([&t](const char* field, auto member) {                                           \
    using T = std::remove_reference_t<decltype(std::declval<cls##_class&>().*member)>;                       \
    t.push_back({#cls "." + std::string(field), static_cast<T*>(nullptr),                                    \
                 [member](ClassFields& s) -> ClassField::Value { return &(s.cls.*member); }});               \
  });
    VELORA_CLASS_FIELDS(VELORA_LIST_CLASS)
#undef VELORA_LIST_CLASS
    return t;
  }();
  return table;
}

const ClassField* findClassField(const std::string& name) {
  for (const ClassField& f : classFieldTable())
    if (f.name == name) return &f;
  return nullptr;
}

} // namespace velora::state
