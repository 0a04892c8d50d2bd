// A 3-D text that shows the local time and date when it starts: "HH:mm dd-MM-yyyy"
// (07:05 24-12-2024). Not updated afterwards.
#pragma once

#include <ctime>

#include "platform/core/Component.h"

namespace kc {

class TextMesh;

class Clock : public Component {
 public:
  Ref<TextMesh> largeText;

  static void Describe(Schema<Clock>& s);
  void Start() override;
  void Show(const std::tm& now);
};

}  // namespace kc
