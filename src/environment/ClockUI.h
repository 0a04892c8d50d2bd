// An interface text that shows the weekday and the local time when it starts:
// "dddd  HH:mm  " (the full weekday name, two spaces, 24-hour time, two spaces).
#pragma once

#include <ctime>

#include "platform/core/Component.h"

namespace kc {

class Text;

class ClockUI : public Component {
 public:
  Ref<Text> Text1;

  static void Describe(Schema<ClockUI>& s);
  void Start() override;
  void Show(const std::tm& now);
};

}  // namespace kc
