#pragma once
#include <cstdint>
#include <functional>

namespace velora {

// A reference to an object: a slot index and the slot's generation. Once the
// object is destroyed its slot's generation moves on and the id reads as empty.
struct ObjectId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0; // 0 is never a live generation
  explicit operator bool() const { return generation != 0; }
  friend bool operator==(ObjectId, ObjectId) = default;
  std::uint64_t key() const { return (static_cast<std::uint64_t>(generation) << 32) | index; }
  static ObjectId fromKey(std::uint64_t k) {
    return {static_cast<std::uint32_t>(k & 0xffffffffu), static_cast<std::uint32_t>(k >> 32)};
  }
};

} // namespace velora
