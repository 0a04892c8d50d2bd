/*
 * Keeps a browsed car index, CarSelected, apart from the selection held in the preference store,
 * and redraws the screen from both. Browsing changes only the index, then calls Refresh to redraw
 * and HandOff to pass the index to the other screens. Buying and selecting write to the store
 * first and refresh afterwards, because the redraw reads the balance and the selection back from
 * there. Start must run before the rest, as it takes the catalogue size and loads which cars are
 * bought. Update keeps the balance current and eases the stat bars towards the browsed car.
 */
#include "garage/CarSelector.h"

#include <algorithm>

#include "garage/GarageNotice.h"
#include "garage/MoneyText.h"
#include "garage/PaintShopScreen.h"
#include "garage/SaveKeys.h"
#include "garage/ShowroomToys.h"
#include "garage/StoredValues.h"
#include "garage/TuningController.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/MathUtil.h"
#include "platform/core/World.h"
#include "platform/kit/DecalPainterScreen.h"
#include "platform/kit/PerformanceUpgradeScreen.h"
#include "platform/kit/WheelAlignmentScreen.h"
#include "platform/kit/Workshop.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace kc {

void Cars::Describe(Schema<Cars>& s) {
  s.Field("name", &Cars::name);
  s.Field("carObj", &Cars::carObj);
  s.Field("price", &Cars::price).Unit("money");
  // Start overwrites this flag from the store, so a value set in the scene does not decide whether
  // the car is bought.
  s.Field("Unlocked", &Cars::Unlocked);
  s.Field("Torque", &Cars::Torque);
  s.Field("HorsePower", &Cars::HorsePower);
  s.Field("BrakeTorque", &Cars::BrakeTorque);
}

void CarListEntry::Describe(Schema<CarListEntry>& s) {
  s.Field("car", &CarListEntry::car);
  s.Field("background", &CarListEntry::background);
  s.Field("mark", &CarListEntry::mark);
  s.Field("price", &CarListEntry::price);
}

void CarSelector::Describe(Schema<CarSelector>& s) {
  s.Field("car", &CarSelector::car);
  s.Field("Locked", &CarSelector::Locked);
  s.Field("CarName", &CarSelector::CarName);
  s.Field("CarPrice", &CarSelector::CarPrice);
  s.Field("Buy", &CarSelector::Buy);
  s.Field("Select", &CarSelector::Select);
  s.Field("NotMoney", &CarSelector::NotMoney);
  s.Field("CarTorqueUI", &CarSelector::CarTorqueUI);
  s.Field("CarHpUI", &CarSelector::CarHpUI);
  s.Field("CarBrakeUI", &CarSelector::CarBrakeUI);
  s.Field("CarSelected", &CarSelector::CarSelected);
  s.Field("TotalCar", &CarSelector::TotalCar);
  s.Field("StartMoney", &CarSelector::StartMoney).Unit("money");
  s.Field("Money", &CarSelector::Money).Unit("money");
  s.Field("MoneyText", &CarSelector::MoneyText);
  s.Field("AuSource", &CarSelector::AuSource);
  s.Field("ButtonSound", &CarSelector::ButtonSound);
  s.Field("BuySound", &CarSelector::BuySound);
  s.Field("NotMoneySound", &CarSelector::NotMoneySound);
  s.Field("ColorScript", &CarSelector::ColorScript);
  s.Field("BodyScript", &CarSelector::BodyScript);
  s.Field("PerformanceScript", &CarSelector::PerformanceScript);
  s.Field("DetailsScript", &CarSelector::DetailsScript);
  s.Field("DecalsSystemScript", &CarSelector::DecalsSystemScript);
  s.Field("AutoBuyCar", &CarSelector::AutoBuyCar);
  s.Field("LatencyTime", &CarSelector::LatencyTime).Unit("seconds");
  s.Field("ALLMenu", &CarSelector::ALLMenu);
  s.Field("SedanMenu", &CarSelector::SedanMenu);
  s.Field("CoupeMenu", &CarSelector::CoupeMenu);
  s.Field("CabrioMenu", &CarSelector::CabrioMenu);
  s.Field("CombiMenu", &CarSelector::CombiMenu);
  s.Field("SportMenu", &CarSelector::SportMenu);
  s.Field("HatchbackMenu", &CarSelector::HatchbackMenu);
  s.Field("SuvMenu", &CarSelector::SuvMenu);
  s.Field("ClassicMenu", &CarSelector::ClassicMenu);
  s.Field("JapanMenu", &CarSelector::JapanMenu);
  s.Field("USAMenu", &CarSelector::USAMenu);
  s.Field("ListTabs", &CarSelector::ListTabs);
  s.Field("ListEntries", &CarSelector::ListEntries);
  s.Field("SelectLabel", &CarSelector::SelectLabel);
  s.Field("SelectImage", &CarSelector::SelectImage);
  s.Field("Notice", &CarSelector::Notice);
  s.Field("Toys", &CarSelector::Toys);
  s.Field("ItemColor", &CarSelector::ItemColor);
  s.Field("LitColor", &CarSelector::LitColor);
  s.Field("TabColor", &CarSelector::TabColor);
  s.Field("ActiveTabColor", &CarSelector::ActiveTabColor);
  s.Field("SelectColor", &CarSelector::SelectColor);
  s.Field("SelectedColor", &CarSelector::SelectedColor);
  s.Op("Next", &CarSelector::Next);
  s.Op("Previous", &CarSelector::Previous);
  s.Op("SetCarFromList", &CarSelector::SetCarFromList);
  s.Op("SwitchCarList", &CarSelector::SwitchCarList);
  s.Op("BuyFunc", &CarSelector::BuyFunc);
  s.Op("SelectFunc", &CarSelector::SelectFunc);
  s.Op("BackFunc", &CarSelector::BackFunc);
  s.Op("NotMoneyBack", &CarSelector::NotMoneyBack);
  s.Op("genBut", &CarSelector::genBut);
  s.Op("Refresh", &CarSelector::Refresh);
}
KC_COMPONENT(CarSelector);

namespace {

// A widget reference that resolves to nothing is ignored, here and in the two helpers below, which
// is what makes the screen's parts optional.
void SetText(const Ref<Text>& widget, std::string text) {
  if (Text* t = widget.get()) t->text = std::move(text);
}

void SetShown(const EntityRef& object, bool shown) {
  if (Entity* e = object.get()) e->SetActive(shown);
}


void SetColor(const Ref<Image>& widget, const Color& c) {
  if (Image* i = widget.get()) i->color = c;
}

// A car's name as the notices say it.
std::string Loud(std::string text) {
  // Only the letters a to z change; digits, spaces and the bytes of accented characters pass
  // through as they are.
  for (char& ch : text)
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  return text;
}

}  // namespace

// Gives null for an index outside the catalogue, so callers use it as their range check. The
// pointer leads into the vector itself: writes through it change the catalogue, and it must not be
// kept across a change of the vector's size.
Cars* CarSelector::Entry(int index) {
  if (index < 0 || index >= static_cast<int>(car.size())) return nullptr;
  return &car[static_cast<size_t>(index)];
}

// The bad value stays in the store; only the returned index is corrected. With an empty catalogue
// the result is still 0, which Entry rejects, so callers must go on checking.
int CarSelector::StoredSelection() {
  const int stored = Prefs(world()).GetInt(keys::CarSelected(), 0);
  if (Entry(stored)) return stored;
  world().log().Warning("CarSelector: the stored car " + std::to_string(stored) +
                        " is not in the catalogue of " + std::to_string(car.size()) + " cars; showing car 0");
  return 0;
}

void CarSelector::Start() {
  TotalCar = static_cast<int>(car.size());
  if (const Cars* c = Entry(CarSelected)) {
    SetText(CarName, c->name);
    SetText(CarPrice, MoneyLabel(c->price));
  }
  AuSource = GetComponent<AudioSource>();
  // The list the scene shows first is the one its tab lights.
  const EntityRef* lists[kListCount] = {&ALLMenu,     &SedanMenu, &CoupeMenu,     &CabrioMenu,
                                        &CombiMenu,   &SportMenu, &HatchbackMenu, &SuvMenu,
                                        &ClassicMenu, &JapanMenu, &USAMenu};
  // The first active list wins. If none is active, shownList_ keeps its initial 0, the ALLMenu
  // list.
  for (int i = 0; i < kListCount; ++i)
    if (Entity* e = lists[i]->get(); e && e->activeSelf()) {
      shownList_ = i;
      break;
    }

  CarSelected = StoredSelection();
  // The flags must be loaded before Refresh, which chooses between the buy and select buttons by
  // them. A missing key reads as 0, so a car, the first one included, is locked until a 1 is
  // stored for it.
  PreferenceStore& prefs = Prefs(world());
  for (size_t i = 0; i < car.size(); ++i)
    car[i].Unlocked = prefs.GetInt(keys::CarKey(static_cast<int>(i), keys::kCarUnlocked), 0) == 1;
  Refresh();
}

void CarSelector::Update() {
  ShowBalance();
  const Cars* c = Entry(CarSelected);
  if (!c) return;
  // The share of the remaining distance that the bars cover in this frame. At 60 frames per second
  // it is 3/60 = 0.05, so a bar at 100 heading for 200 moves to 105. The clamp stops a frame
  // longer than a third of a second from overshooting the target.
  const float t = std::clamp(time().deltaTime * 3.0f, 0.0f, 1.0f);
  auto glide = [t](const Ref<Slider>& bar, float target) {
    if (Slider* s = bar.get()) s->SetValue(s->value() + (target - s->value()) * t);
  };
  // The bars show the car as the workshop has upgraded it.
  const UpgradeEffects e = EffectsOf(LoadUpgrades(world(), CarSelected));
  // One torque factor scales both torque and horsepower; the brakes have their own.
  glide(CarTorqueUI, c->Torque * e.torque);
  glide(CarHpUI, c->HorsePower * e.torque);
  glide(CarBrakeUI, c->BrakeTorque * e.brake);
}

void CarSelector::ShowOnlyModel(int index) {
  // The toys are put right while the car that had them is still shown, so that its doors
  // and roof take the switch.
  if (ShowroomToys* toys = Toys.get()) toys->Follow(index);
  // Hiding everything first and showing one afterwards means that the order of the catalogue does
  // not matter. An index outside the catalogue leaves all models hidden.
  for (const Cars& c : car) SetShown(c.carObj, false);
  if (const Cars* c = Entry(index)) SetShown(c->carObj, true);
}

// Rebuilds the display from CarSelected, the Unlocked flags and the store, so it can be called
// after a change to one of them without knowing which. Buy and Select are set as a pair, so just
// one of the two is shown.
void CarSelector::Refresh() {
  ShowOnlyModel(CarSelected);
  if (const Cars* c = Entry(CarSelected)) {
    if (!c->Unlocked) {
      SetText(Locked, "Locked");
      SetText(CarPrice, MoneyLabel(c->price));
      SetShown(Buy, true);
      SetShown(Select, false);
    } else {
      SetText(Locked, "Unlocked");
      SetText(CarPrice, "");
      SetShown(Select, true);
      SetShown(Buy, false);
    }
    SetText(CarName, c->name);
  }
  ShowBalance();
  ShowMarks();
}

void CarSelector::ShowBalance() {
  // Money is only a copy of the stored balance and is overwritten here every frame; a change has
  // to go to the store to last.
  Money = stored::ReadMoney(world(), StartMoney);
  ShowMoney(MoneyText, Money);
}

void CarSelector::ShowMarks() {
  for (int i = 0; i < static_cast<int>(ListTabs.size()); ++i)
    SetColor(ListTabs[static_cast<size_t>(i)], i == shownList_ ? ActiveTabColor : TabColor);
  // Read again on each call, so SelectFunc's new value shows as soon as it refreshes.
  const int stored = Prefs(world()).GetInt(keys::CarSelected(), 0);
  for (const CarListEntry& entry : ListEntries) {
    const bool browsed = entry.car == CarSelected;
    SetColor(entry.background, browsed ? LitColor : ItemColor);
    SetShown(entry.mark, browsed);
    const Cars* c = Entry(entry.car);
    // An entry that names no catalogue car still gets its background and mark set, but keeps the
    // price text it had.
    if (!c) continue;
    // The stored selection defaults to 0 when nothing was saved, so the bought flag is tested too:
    // a new player sees the price on car 0, not "SELECTED".
    if (entry.car == stored && c->Unlocked)
      SetText(entry.price, "SELECTED");
    else if (c->Unlocked)
      SetText(entry.price, "OWNED");
    else
      SetText(entry.price, MoneyLabel(c->price));
  }
  const bool isSelection = CarSelected == stored;
  SetText(SelectLabel, isSelection ? "SELECTED" : "SELECT");
  SetColor(SelectImage, isSelection ? SelectedColor : SelectColor);
}

// TotalCar is the catalogue size taken in Start; the check keeps an empty catalogue from being
// stepped through.
void CarSelector::Next() {
  PlaySound(ButtonSound);
  if (TotalCar <= 0) return;
  CarSelected = StepIndex(CarSelected, 1, TotalCar);
  Refresh();
  HandOff();
}

void CarSelector::Previous() {
  PlaySound(ButtonSound);
  if (TotalCar <= 0) return;
  CarSelected = StepIndex(CarSelected, -1, TotalCar);
  Refresh();
  HandOff();
}

// A bad index from a list button leaves the browsed car and the other screens as they were.
void CarSelector::SetCarFromList(int i) {
  if (!Entry(i)) {
    world().log().Warning("CarSelector: the car list names car " + std::to_string(i) +
                          ", which is not in the catalogue");
    return;
  }
  CarSelected = i;
  Refresh();
  HandOff();
}

void CarSelector::SwitchCarList(int index) {
  // The order here gives the list index its meaning, from 0 for ALLMenu to 10 for USAMenu. It must
  // match the array in Start and the order of ListTabs, or the wrong tab lights up.
  const EntityRef* lists[kListCount] = {&ALLMenu,     &SedanMenu, &CoupeMenu,     &CabrioMenu,
                                        &CombiMenu,   &SportMenu, &HatchbackMenu, &SuvMenu,
                                        &ClassicMenu, &JapanMenu, &USAMenu};
  if (index < 0 || index >= kListCount) return;
  for (int i = 0; i < kListCount; ++i) SetShown(*lists[i], i == index);
  shownList_ = index;
  ShowMarks();
}

// Buys the browsed car if the balance allows it, and ends in Refresh on either outcome.
void CarSelector::BuyFunc() {
  Cars* c = Entry(CarSelected);
  if (!c) return;
  // The buy button is hidden for bought cars; a second purchase must not charge again.
  if (c->Unlocked) {
    Refresh();
    return;
  }
  // The tuning screen or the cheat console may have changed the balance since the last refresh.
  Money = stored::ReadMoney(world(), StartMoney);
  // A balance equal to the price is enough: 50000 buys a car at 50000 and leaves 0.
  if (Money < c->price) {
    SetShown(NotMoney, true);
    PlaySound(NotMoneySound);
  } else {
    Money -= c->price;
    PreferenceStore& prefs = Prefs(world());
    // The new balance must be stored before the refresh, which reads Money back from the store and
    // would otherwise undo the deduction on screen.
    prefs.SetInt(keys::Money(), Money);
    // The flag serves the running screen and the key below serves the next start. Both are set
    // before SelectFunc, whose refresh already draws the car as bought.
    c->Unlocked = true;
    prefs.SetInt(keys::CarKey(CarSelected, keys::kCarUnlocked), 1);
    SetShown(Buy, false);
    SetShown(Select, true);
    if (AutoBuyCar) SelectFunc();
    // SelectFunc plays its own sound and shows its own notice, so the purchase's sound and notice
    // come after it to be the last ones set.
    PlaySound(BuySound);
    ShowNotice(Notice, Loud(c->name) + (AutoBuyCar ? " BOUGHT - READY TO DRIVE" : " BOUGHT"));
  }
  Refresh();
}

void CarSelector::SelectFunc() {
  PlaySound(ButtonSound);
  // Stored before the refresh so that the marks and the select button compare against the new
  // selection. The browsed index does not change, so there is no hand-off.
  Prefs(world()).SetInt(keys::CarSelected(), CarSelected);
  ShowOnlyModel(CarSelected);
  Refresh();
  if (const Cars* c = Entry(CarSelected)) ShowNotice(Notice, Loud(c->name) + " SELECTED FOR THE ROAD");
}

// Drops the browsed car in favour of the stored selection. The index may change here, so the other
// screens are told as well.
void CarSelector::BackFunc() {
  PlaySound(ButtonSound);
  CarSelected = StoredSelection();
  ShowOnlyModel(CarSelected);
  Refresh();
  HandOff();
}

void CarSelector::NotMoneyBack() { PlaySound(ButtonSound); }

void CarSelector::genBut() { PlaySound(ButtonSound); }

// Exactly 0 runs all the steps within this call; other values start a routine, and the screens
// learn of the car later.
void CarSelector::HandOff() {
  if (LatencyTime == 0)
    HandOffNow();
  else
    StartRoutine(HandOffSlowly());
}

void CarSelector::HandOffNow() {
  for (int step = 0; step < kHandOffSteps; ++step) HandOffStep(step);
}

// Spread over four pauses so that one browse does not reload every screen in one frame.
// Each step hands on the car browsed at that moment; overlapping runs are harmless.
Routine CarSelector::HandOffSlowly() {
  for (int step = 0; step < kHandOffSteps; ++step) {
    // The pause comes before the step, so with 0.1 seconds the four steps run after about 0.1,
    // 0.2, 0.3 and 0.4 seconds.
    co_await WaitSeconds(LatencyTime);
    HandOffStep(step);
  }
}

// A screen that is not set up is skipped without holding up the others. A new step also needs
// kHandOffSteps raised, since both loops count up to it.
void CarSelector::HandOffStep(int step) {
  switch (step) {
    case 0:
      if (WheelAlignmentScreen* s = DetailsScript.get()) s->SetCarSelected(CarSelected);
      break;
    case 1:
      HandToPaintShop();
      break;
    case 2:
      if (TuningController* s = BodyScript.get()) s->SetCarSelected(CarSelected);
      break;
    default:
      if (PerformanceUpgradeScreen* s = PerformanceScript.get()) s->SetCarSelected(CarSelected);
      if (DecalPainterScreen* s = DecalsSystemScript.get()) s->SetCarSelected(CarSelected);
      break;
  }
}

void CarSelector::HandToPaintShop() {
  // ColorScript is a plain Component reference, so the paint shop has to be obtained from it
  // first; a null result means there is nothing to tell.
  if (PaintShopScreen* paint = PaintShopScreen::Of(ColorScript.get())) paint->SetCarSelected(CarSelected);
}

// All sounds share one source, so a new sound replaces the clip of the one before.
void CarSelector::PlaySound(const std::shared_ptr<AudioClip>& clip) {
  AudioSource* source = AuSource.get();
  if (!source) return;
  source->clip = clip;
  source->Play();
}

}  // namespace kc
