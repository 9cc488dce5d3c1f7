#pragma once
// The table of every class-level field, by "CLASS.FIELD", for the headless
// runner and the tools. An entry names a field; value() finds it in one
// engine's fields.
#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace velora::state {

struct ClassFields;

struct ClassField {
  using Value = std::variant<float*, bool*, int*>;
  std::string name; // CLASS.FIELD
  Value type;       // a null pointer of the field's type
  std::function<Value(ClassFields&)> at;
  Value value(ClassFields& fields) const { return at(fields); }
};

// In declaration order.
const std::vector<ClassField>& classFieldTable();
const ClassField* findClassField(const std::string& name);

} // namespace velora::state
