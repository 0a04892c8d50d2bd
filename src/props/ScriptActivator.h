// The zone around the trailer spawn point: while a trailer (a collider whose root is
// tagged "Trailer") stands in it, the SpawnTrailers on `script` is disabled; when one
// leaves, it is enabled again.
#pragma once

#include "platform/core/Component.h"

namespace kc {

class ScriptActivator : public Component {
 public:
  EntityRef script;  // carries the SpawnTrailers

  static void Describe(Schema<ScriptActivator>& s);
  void OnTriggerStay(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

 private:
  void SetSpawning(bool on);
};

}  // namespace kc
