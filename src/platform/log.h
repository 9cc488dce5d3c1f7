#pragma once
// The debug log: plain lines, kept in memory and echoed to a sink.
#include <functional>
#include <string>
#include <vector>

namespace velora {

class DebugLog {
public:
  using Sink = std::function<void(const std::string&)>;
  void setSink(Sink sink) { sink_ = std::move(sink); }
  // Whether written lines are also kept in memory (the runner reads them; a
  // long-running game that only echoes them does not keep them).
  void keepLines(bool keep) { keep_ = keep; }
  void write(const std::string& line);
  // Whether a written line goes anywhere: a line nobody keeps or reads need
  // not be made.
  bool wanted() const { return keep_ || sink_; }
  const std::vector<std::string>& lines() const { return lines_; }
  void clear() { lines_.clear(); }

private:
  std::vector<std::string> lines_;
  Sink sink_;
  bool keep_ = true;
};

} // namespace velora
