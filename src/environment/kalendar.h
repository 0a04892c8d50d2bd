// Seasonal decorations switched by the local date when the scene starts: Decoration1 on
// 1 to 5 November, Decoration2 on 18 to 29 December, Decoration3 on 30 December,
// Decoration4 on 1 to 4 January, and DecorationX on every other day.
#pragma once

#include "platform/core/Component.h"

namespace kc {

class kalendar : public Component {
 public:
  EntityRef DecorationX;  // the default decoration
  EntityRef Decoration1;
  EntityRef Decoration2;
  EntityRef Decoration3;
  EntityRef Decoration4;

  static void Describe(Schema<kalendar>& s);
  void Start() override;
  // Shows the decoration of that day of the month (1..31) and month (1..12).
  void Show(int day, int month);
};

}  // namespace kc
