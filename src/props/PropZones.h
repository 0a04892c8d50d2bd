// What the props' zones and switches share: how a collider that touches a zone is
// recognised (by its root's tag, or by its own object's tag) and showing or hiding the
// objects a field names. A reference that is not set, or whose object is gone, is skipped.
#pragma once

#include <string_view>
#include <vector>

#include "platform/core/Entity.h"
#include "platform/core/Ref.h"
#include "platform/physics/Collider.h"

namespace kc::props {

inline constexpr std::string_view kPlayerTag = "Player";
inline constexpr std::string_view kTrailerTag = "Trailer";

// The top object of the collider's tree carries the tag (the car body, whichever part of
// it touched).
inline bool RootTagged(Collider& c, std::string_view tag) { return c.entity().Root().CompareTag(tag); }
// The collider's own object carries the tag.
inline bool OwnTagged(const Collider& c, std::string_view tag) { return c.entity().CompareTag(tag); }

inline void SetShown(const EntityRef& r, bool shown) {
  if (Entity* e = r.get()) e->SetActive(shown);
}
inline void SetAllShown(const std::vector<EntityRef>& list, bool shown) {
  for (const EntityRef& r : list) SetShown(r, shown);
}

}  // namespace kc::props
