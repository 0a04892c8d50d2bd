// Whether a networked object belongs to this peer: the online module implements it on
// its network view, and driving components that behave differently on the local
// player's own car find it on the object or its nearest ancestor that has one.
#pragma once

namespace kc {

class NetworkOwnership {
 public:
  virtual ~NetworkOwnership() = default;
  virtual bool IsMine() const = 0;
};

}  // namespace kc
