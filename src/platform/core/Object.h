// Identity of everything that lives in a World (entities and components), and the
// generation-checked id that lets a reference notice its target is gone.
#pragma once

#include <cstdint>
#include <functional>

namespace kc {

class World;

struct ObjectId {
  uint32_t index = 0;
  uint32_t generation = 0;  // 0 never names a live object
  constexpr bool IsNull() const { return generation == 0; }
  constexpr bool operator==(const ObjectId&) const = default;
};

// Base of Entity and Component. Not copyable: an object has one identity.
class Object {
 public:
  Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() = default;

  World& world() const { return *world_; }
  ObjectId id() const { return id_; }

 private:
  friend class World;
  World* world_ = nullptr;
  ObjectId id_;
};

}  // namespace kc

template <>
struct std::hash<kc::ObjectId> {
  size_t operator()(const kc::ObjectId& id) const noexcept {
    return (static_cast<size_t>(id.index) << 32) ^ id.generation;
  }
};
