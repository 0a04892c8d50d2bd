// Names of the things a PhysicsScene holds (bodies, colliders, joints): the number of a
// slot and the generation of that slot when the thing was made, as the World names its
// entities. A handle to a thing that was destroyed reads as gone, also once its slot
// holds a newer thing; the null handle names nothing.
#pragma once

#include <cstdint>

namespace kc {

template <class Tag, class Generation = uint32_t>
struct PhysicsHandle {
  uint32_t index = 0;
  Generation generation = 0;  // 0 never names a thing
  constexpr bool IsNull() const { return generation == 0; }
  constexpr explicit operator bool() const { return generation != 0; }
  constexpr bool operator==(const PhysicsHandle&) const = default;
};

struct BodyTag;
struct ColliderTag;
struct JointTag;
using BodyHandle = PhysicsHandle<BodyTag>;
using ColliderHandle = PhysicsHandle<ColliderTag>;
using JointHandle = PhysicsHandle<JointTag>;

}  // namespace kc
