#pragma once
// The table of every class-level field, by "CLASS.FIELD", for the headless
// runner and the tools.
#include <string>
#include <variant>
#include <vector>

namespace velora::state {

struct ClassField {
  std::string name; // CLASS.FIELD
  std::variant<float*, bool*, int*> value;
};

const std::vector<ClassField>& classFields();
const ClassField* findClassField(const std::string& name);

} // namespace velora::state
