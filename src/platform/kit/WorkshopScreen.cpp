/*
 * Handles the payments, sounds and selected car of a workshop screen. The balance lives in the
 * preference store and the handed-over car in a World system, so separate screens see the same
 * values. Pay does not touch the money text, so ShowBalanceAndName has to run afterwards for it to
 * follow.
 */
#include "platform/kit/WorkshopScreen.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Entity.h"
#include "platform/core/World.h"
#include "platform/kit/KitKeys.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Text.h"

namespace kc {

namespace {

// The last car the catalogue handed to a workshop screen in this World.
class WorkshopHandOff : public WorldSystem {
 public:
  explicit WorkshopHandOff(World&) {}
  SystemPlace place() const override { return SystemPlace::Workshop; }
  int car = -1;
};

}  // namespace

void WorkshopScreen::RecordHandedCar(int car) { world().System<WorkshopHandOff>().car = car; }

// With nothing handed over yet, the system is absent or its car is still -1, and CarSelected keeps
// its value.
void WorkshopScreen::FollowHandedCar() {
  if (auto* h = world().FindSystem<WorkshopHandOff>())
    if (h->car >= 0) CarSelected = h->car;
}

void WorkshopScreen::NotMoneyBack() { PlaySound(ButtonSound); }
void WorkshopScreen::genBut() { PlaySound(ButtonSound); }

int WorkshopScreen::Balance() {
  PreferenceStore& store = Prefs(world());
  // A missing or non-integer value counts as StartMoney (at least 0) and is not written here; the
  // first successful Pay stores it less the price.
  if (store.TypeOf(kitkeys::kMoney) != PreferenceStore::Type::Int) return std::max(StartMoney, 0);
  const int money = store.GetInt(kitkeys::kMoney, StartMoney);
  if (money >= 0) return money;
  world().log().Warning("Workshop: the stored \"Money\" was " + std::to_string(money) + "; stored as 0");
  store.SetInt(kitkeys::kMoney, 0);
  return 0;
}

bool WorkshopScreen::Pay(int price) {
  const int money = Balance();
  // A negative price is refused, as subtracting it would add money; a price of 0 goes through.
  // With 50000 and a price of 2500, 47500 is stored.
  if (price < 0 || money < price) {
    if (Entity* e = NotMoney.get()) e->SetActive(true);
    PlaySound(NotMoneySound);
    Say("Not enough money: " + MoneyLabel(price) + " needed, " + MoneyLabel(money) + " on the account");
    return false;
  }
  Prefs(world()).SetInt(kitkeys::kMoney, money - price);
  PlaySound(BuySound);
  return true;
}

void WorkshopScreen::Say(const std::string& text) {
  if (Text* t = Notice.get()) t->text = text;
}

std::string WorkshopScreen::noticeText() const {
  const Text* t = Notice.get();
  return t ? t->text : std::string();
}

void WorkshopScreen::ShowBalanceAndName() {
  if (Text* t = MoneyText.get()) t->text = MoneyLabel(Balance());
  if (Text* t = CarNameText.get())
    t->text = CarSelected >= 0 && CarSelected < static_cast<int>(CarNames.size())
                  ? CarNames[static_cast<size_t>(CarSelected)]
                  : std::string();
}

void WorkshopScreen::PlaySound(const std::shared_ptr<AudioClip>& clip) {
  AudioSource* source = AuSource.get();
  if (!source || !clip) return;
  source->clip = clip;
  source->Play();
}

}  // namespace kc
