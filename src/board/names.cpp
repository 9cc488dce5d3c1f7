/*
 * Checks a display name rule by rule and returns the message for the first rule it breaks, or an
 * empty string when it passes.
 */
#include "board/names.h"

namespace velora::board {

std::string nameProblem(const std::string& name) {
  // size() counts bytes, which equals characters here because the loop lets only ASCII through.
  if (name.empty() || name.size() > kMaxNameBytes) return "a name is 1 to 20 characters";
  for (char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' ||
                    c == '-' || c == '_' || c == '.';
    if (!ok) return "a name holds letters, digits, spaces and - _ . only";
  }
  // "a b" passes; "a  b" and " a" do not.
  if (name.front() == ' ' || name.back() == ' ' || name.find("  ") != std::string::npos)
    return "a name has no space at either end and no two in a row";
  return "";
}

} // namespace velora::board
