// A developer's aid: writes a log line for every collider entering or leaving the
// trigger on its entity ("Zone: enter /Car/Body", "Zone: exit /Car/Body").
#pragma once

#include <string>

#include "platform/core/Component.h"

namespace kc {

class TriggerLogger : public Component {
 public:
  static void Describe(Schema<TriggerLogger>& s);
  std::string label;  // empty: the entity's name
  bool logStay = false;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerStay(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

 private:
  void Write(const char* what, Collider& other);
};

}  // namespace kc
