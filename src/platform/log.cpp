/*
 * Stores each line if keeping is on, then echoes it.
 */
#include "platform/log.h"

namespace velora {

void DebugLog::write(const std::string& line) {
  if (keep_) lines_.push_back(line);
  if (sink_) sink_(line);
}

} // namespace velora
