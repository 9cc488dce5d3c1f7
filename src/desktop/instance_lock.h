#pragma once
// One game per data directory: two games on one store would each save their
// own copy of the player's data over the other's. The game holds an
// exclusive lock on DIR/velora.lock (flock) while it runs; the system lets go
// of it when the process ends, however it ends.
#include <string>

namespace velora::desktop {

class InstanceLock {
public:
  InstanceLock() = default;
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  // False with `error` when another game holds the lock of `dir`. Where no
  // lock can be made (a read-only directory: nothing can be saved there
  // either), says so in `note` and returns true.
  bool take(const std::string& dir, std::string& error, std::string& note);

  static constexpr const char* kFile = "velora.lock";

private:
  int fd_ = -1;
};

} // namespace velora::desktop
