// What the workshop's screens share: the car they work on (handed over by the garage
// catalogue), the balance they show and pay from ("Money", shared with the catalogue and
// the body shop), the not-enough-money panel and sound the body shop uses, a notice line
// that says what was just bought or saved, and one sound source whose clip each sound
// replaces.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace kc {

class Text;

class WorkshopScreen : public Component {
 public:
  int CarSelected = 0;                // the car index the screen works on
  int StartMoney = 50000;             // the balance while the store holds no "Money"
  std::vector<std::string> CarNames;  // by car index, for the title
  Ref<Text> CarNameText;
  Ref<Text> MoneyText;                // the balance followed by " $"
  Ref<Text> Notice;                   // what just happened ("ENGINE level 2 fitted")
  EntityRef NotMoney;                 // the not-enough-money panel
  Ref<AudioSource> AuSource;
  std::shared_ptr<AudioClip> ButtonSound;
  std::shared_ptr<AudioClip> BuySound;
  std::shared_ptr<AudioClip> NotMoneySound;

  template <class T>
  static void DescribeShared(Schema<T>& s) {
    s.Field("CarSelected", &WorkshopScreen::CarSelected);
    s.Field("StartMoney", &WorkshopScreen::StartMoney);
    s.Field("CarNames", &WorkshopScreen::CarNames);
    s.Field("CarNameText", &WorkshopScreen::CarNameText);
    s.Field("MoneyText", &WorkshopScreen::MoneyText);
    s.Field("Notice", &WorkshopScreen::Notice);
    s.Field("NotMoney", &WorkshopScreen::NotMoney);
    s.Field("AuSource", &WorkshopScreen::AuSource);
    s.Field("ButtonSound", &WorkshopScreen::ButtonSound);
    s.Field("BuySound", &WorkshopScreen::BuySound);
    s.Field("NotMoneySound", &WorkshopScreen::NotMoneySound);
    s.Op("NotMoneyBack", &WorkshopScreen::NotMoneyBack);
    s.Op("genBut", &WorkshopScreen::genBut);
  }

  // The close button of the not-enough-money panel, and buttons that only click.
  void NotMoneyBack();
  void genBut();

  // The stored balance ("Money", or StartMoney while there is none). A stored value below
  // zero is logged and stored as 0.
  int Balance();
  std::string noticeText() const;

  static std::string MoneyLabel(int amount) { return std::to_string(amount) + " $"; }

 protected:
  // Takes price from the balance and stores it; without enough money shows the
  // not-enough-money panel, plays its sound, says so and takes nothing.
  bool Pay(int price);
  void Say(const std::string& text);
  void ShowBalanceAndName();
  void PlaySound(const std::shared_ptr<AudioClip>& clip);
  // The catalogue hands the browsed car to the screens it knows; the others (repair) take
  // the last car handed to any workshop screen when they open.
  void RecordHandedCar(int car);
  void FollowHandedCar();
};

}  // namespace kc
