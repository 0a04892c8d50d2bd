/*
 * Looks up the entity of the other collider, or null without one.
 */
#include "platform/physics/Collision.h"

#include "platform/physics/Collider.h"

namespace kc {

Entity* Collision::entity() const { return collider ? &collider->entity() : nullptr; }

}  // namespace kc
