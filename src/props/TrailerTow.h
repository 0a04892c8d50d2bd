// The HUD's hitch button for the trailers, which are spawned at run time and so cannot
// be named by the scene's buttons: Toggle() releases the trailer the player's car pulls,
// or else hooks on the nearest trailer whose hitch is within its reach of the car's tow
// point. Four times a second it shows `Button` only while there is something to do, and
// sets `Label` to what a press will do ("HITCH" or "RELEASE").
#pragma once

#include "platform/core/Component.h"

namespace kc {

class Text;
class TrailerHitch;

class TrailerTow : public Component {
 public:
  EntityRef Button;  // the button's object
  Ref<Text> Label;

  static void Describe(Schema<TrailerTow>& s);
  void OnEnable() override;
  void Toggle();
  // Shows the button and its label for the car and trailers as they are now.
  void Refresh();

 private:
  Routine Watch();
  TrailerHitch* Towing(Entity& car) const;
  TrailerHitch* NearestInReach(Entity& car) const;
};

}  // namespace kc
