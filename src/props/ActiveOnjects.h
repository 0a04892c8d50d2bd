// Two objects that buttons and animation events show and hide one by one.
#pragma once

#include "platform/core/Component.h"

namespace kc {

class ActiveOnjects : public Component {
 public:
  EntityRef Obj0, Obj1;

  static void Describe(Schema<ActiveOnjects>& s);
  void ActiveObj0();
  void ActiveObj1();
  void DeactiveObj0();
  void DeactiveObj1();
};

}  // namespace kc
