// The local date and time every frame, in the device's standard forms: `Complete` the
// full date with the short time ("f"), `Date` the short date ("d"), `Hour` the short time
// ("t"); `Stamp` shows `Complete`.
#pragma once

#include <ctime>
#include <string>

#include "platform/core/Component.h"

namespace kc {

class Text;

class DateHour : public Component {
 public:
  std::string Date;
  std::string Hour;
  std::string Complete;
  Ref<Text> Stamp;

  static void Describe(Schema<DateHour>& s);
  void Update() override;
  void Show(const std::tm& now);
};

}  // namespace kc
