// On each car template: connects the car's own buttons (its "CarCanvas") and the
// spawner's relays to the car's turn signals, horn, wipers, phone menu and the scene's
// photo mode. The online forms go to the online module's senders beside each prop and
// do nothing on a car that has none.
#pragma once

#include "platform/core/Component.h"

namespace kc {

class CarFinderComponents : public Component {
 public:
  EntityRef PhotoModePanel;  // the scene's "DriveCanvas", found at start
  EntityRef Drone;
  EntityRef TopButtons;
  EntityRef Smerovky;  // the turn signals, with their three-state driver
  EntityRef Horn;      // with the horn
  EntityRef SmartPhoneMenu;
  EntityRef Wipers;  // with the wipers

  static void Describe(Schema<CarFinderComponents>& s);
  void Start() override;

  void ShowPhotoMode();
  void Pause();
  void SmerovkyAnim1();
  void SmerovkyAnim2();
  void SmerovkyAnim3();
  void SmerovkyOff();
  void SmerovkyAnim1Online();
  void SmerovkyAnim2Online();
  void SmerovkyAnim3Online();
  void SmerovkyOffOnline();
  void PlayHorn();
  void StopHorn();
  void PlayHornOnline();
  void StopHornOnline();
  void SmartPhoneMenuActive();
  void WipersActive();
  void WipersActiveOnline();

 private:
  template <class T>
  static T* On(const EntityRef& r);
};

}  // namespace kc
