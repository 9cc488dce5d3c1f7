/*
 * Resets the class-level fields and finds them by name, both generated from the list in fields.h.
 */
#include "state/registry.h"

#include "state/fields.h"

namespace velora::state {

void resetClassFields() {
// Assigns over the existing instance, so admobA.show_lim returns to 2 and the pointers held by the
// table stay valid.
#define VELORA_RESET_CLASS(cls, ...) cls = {};
  VELORA_CLASS_FIELDS(VELORA_RESET_CLASS)
#undef VELORA_RESET_CLASS
}

const std::vector<ClassField>& classFields() {
  static const std::vector<ClassField> table = [] {
    std::vector<ClassField> t;
#define VELORA_LIST_CLASS(cls, ...)                                                                          \
  cls.forEachField([&t](const char* field, auto& value) {                                                    \
    t.push_back({#cls "." + std::string(field), &value});                                                    \
  });
    VELORA_CLASS_FIELDS(VELORA_LIST_CLASS)
#undef VELORA_LIST_CLASS
    return t;
  }();
  return table;
}

const ClassField* findClassField(const std::string& name) {
  for (const ClassField& f : classFields())
    if (f.name == name) return &f;
  // No exact match was found; callers must test for null.
  return nullptr;
}

} // namespace velora::state
