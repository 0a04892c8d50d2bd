/*
 * Lets the player browse, buy and fit body parts, with the browsed choice kept in memory apart
 * from the fitted choice in the store. Stepping changes an entry of parts, ShowParts puts it on
 * the model, and Refresh rebuilds the labels and buttons from that entry, the bought flags and the
 * store. BuyPart and SelectTuningPart write the player's decisions back; Load reads them again and
 * so drops whatever was only browsed. TuningCarSelected has to be set before Load, because the
 * lists and the store keys depend on it.
 */
#include "garage/TuningController.h"

#include "garage/CarSelector.h"
#include "garage/GarageNotice.h"
#include "garage/MoneyText.h"
#include "garage/TurntableFacing.h"
#include "garage/SaveKeys.h"
#include "garage/StoredValues.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/MathUtil.h"
#include "platform/core/World.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/render/Texture.h"

namespace kc {

using keys::PartCategory;

void TuningController::Describe(Schema<TuningController>& s) {
  s.Field("TuningCar", &TuningController::TuningCar);
  s.Field("CarSelectorScript", &TuningController::CarSelectorScript);
  s.Field("TuningCarSelected", &TuningController::TuningCarSelected);
  s.Field("CategorySelected", &TuningController::CategorySelected);
  s.Field("CategoryImage", &TuningController::CategoryImage);
  s.Field("CategoryImageUI", &TuningController::CategoryImageUI);
  s.Field("NextCategoryImageUI", &TuningController::NextCategoryImageUI);
  s.Field("PreviuosCategoryImageUI", &TuningController::PreviuosCategoryImageUI);
  PartSelection::DescribeFields(s, &TuningController::parts, PartCategory::FrontBumper, PartCategory::LicensePlate);
  s.Field("Money", &TuningController::Money).Unit("money");
  s.Field("MoneyText", &TuningController::MoneyText);
  s.Field("Locked", &TuningController::Locked);
  s.Field("PartPrice", &TuningController::PartPrice);
  s.Field("Buy", &TuningController::Buy);
  s.Field("Fit", &TuningController::Fit);
  s.Field("NotMoney", &TuningController::NotMoney);
  s.Field("AuSource", &TuningController::AuSource);
  s.Field("ButtonSound", &TuningController::ButtonSound);
  s.Field("BuySound", &TuningController::BuySound);
  s.Field("NotMoneySound", &TuningController::NotMoneySound);
  s.Field("FitSound", &TuningController::FitSound);
  s.Field("AutoInstallParts", &TuningController::AutoInstallParts);
  s.Field("CameraScript", &TuningController::CameraScript);
  s.Field("CarManager", &TuningController::CarManager);
  s.Field("CategoryName", &TuningController::CategoryName);
  s.Field("CategoryNames", &TuningController::CategoryNames);
  s.Field("PartName", &TuningController::PartName);
  s.Field("PartCount", &TuningController::PartCount);
  s.Field("FitLabel", &TuningController::FitLabel);
  s.Field("Notice", &TuningController::Notice);
  s.Field("Turntable", &TuningController::Turntable);
  s.Field("CategoryYaw", &TuningController::CategoryYaw);
  s.Op("SetCarSelected", &TuningController::SetCarSelected);
  s.Op("NextTuningCategory", &TuningController::NextTuningCategory);
  s.Op("PreviousTuningCategory", &TuningController::PreviousTuningCategory);
  s.Op("NextTuningPart", &TuningController::NextTuningPart);
  s.Op("PreviousTuningPart", &TuningController::PreviousTuningPart);
  s.Op("BuyPart", &TuningController::BuyPart);
  s.Op("SelectTuningPart", &TuningController::SelectTuningPart);
  s.Op("Back", &TuningController::Back);
  s.Op("NotMoneyBack", &TuningController::NotMoneyBack);
  s.Op("FaceCategory", &TuningController::FaceCategory);
  s.Op("Load", &TuningController::Load);
  s.Op("Refresh", &TuningController::Refresh);
}
KC_COMPONENT(TuningController);

namespace {

// A reference that resolves to nothing is skipped, here and in the two helpers below, so callers
// can set optional widgets without checking them.
void SetText(const Ref<Text>& widget, std::string text) {
  if (Text* t = widget.get()) t->text = std::move(text);
}

void SetShown(const EntityRef& object, bool shown) {
  if (Entity* e = object.get()) e->SetActive(shown);
}

void SetPicture(const Ref<Image>& widget, const std::shared_ptr<Texture>& picture) {
  if (Image* i = widget.get()) i->sprite = picture;
}


// The first component on the object that offers the operation.
Component* WithOperation(const EntityRef& object, const char* op) {
  Entity* e = object.get();
  if (!e) return nullptr;
  // Components already queued for destruction are passed over, so an operation does not land on
  // one that is about to go.
  for (const auto& c : e->components())
    if (!c->destroyQueued() && c->type() && c->type()->FindOp(op)) return c.get();
  return nullptr;
}

}  // namespace

// The pointer leads into parts itself, so writing through it changes the browsed variant directly.
// The range check comes before the cast, which keeps numbers outside the categories from becoming
// a PartCategory.
int* TuningController::SelectionOf(int category) {
  if (category < 0 || category >= keys::kPartCategoryCount) return nullptr;
  return &parts[static_cast<PartCategory>(category)];
}

// Null stands for a car without part lists, and callers test for it. The pointer is into the
// TuningCar vector, so it must not be kept across a change of that vector's size.
TuningCars* TuningController::CurrentCar() {
  if (TuningCarSelected < 0 || TuningCarSelected >= static_cast<int>(TuningCar.size())) return nullptr;
  return &TuningCar[static_cast<size_t>(TuningCarSelected)];
}

// With 5 pictures only categories 0 to 4 can be reached. No pictures, or more than there are
// categories, gives the full category count, so the result is never zero and stays valid for
// SelectionOf.
int TuningController::CategoryCount() const {
  const int n = static_cast<int>(CategoryImage.size());
  return n <= 0 || n > keys::kPartCategoryCount ? keys::kPartCategoryCount : n;
}

// The answer is 0 for a missing car, an unknown category and an empty list alike, because in the
// first two cases the lambda never runs.
int TuningController::VariantCount(int category) {
  int n = 0;
  if (TuningCars* car = CurrentCar())
    car->VisitCategory(category, [&](auto& list) { n = static_cast<int>(list.size()); });
  return n;
}

void TuningController::Start() {
  // A catalogue on this same object takes precedence over the one assigned in the scene, which
  // remains in use when there is none here.
  if (CarSelector* catalogue = GetComponent<CarSelector>()) CarSelectorScript = catalogue;
  if (CarSelector* catalogue = CarSelectorScript.get()) {
    // A catalogue that has not started yet still holds its scene value; it will show the
    // stored selection (car 0 when that names no car of it), so take that.
    int car = catalogue->CarSelected;
    if (!catalogue->started()) {
      car = Prefs(world()).GetInt(keys::CarSelected(), 0);
      if (car < 0 || car >= static_cast<int>(catalogue->car.size())) car = 0;
    }
    // Load reads this index, so it has to be settled first.
    TuningCarSelected = car;
  }
  AuSource = GetComponent<AudioSource>();
  Load();
  ShowParts();
}

// Reads the balance again on every update, so money changed by another screen appears without a
// call to Refresh.
void TuningController::Update() { ShowBalance(); }

void TuningController::ShowBalance() {
  Money = stored::ReadMoney(world(), Money);
  ShowMoney(MoneyText, Money);
}

std::string TuningController::VariantName(int category, int index) {
  std::string name;
  if (TuningCars* car = CurrentCar())
    car->VisitCategory(category, [&](auto& list) {
      // An index outside the list leaves the name empty and falls through to the generated one; an
      // unnamed variant 3 becomes "VARIANT 3".
      if (index >= 0 && index < static_cast<int>(list.size())) name = list[static_cast<size_t>(index)].Name;
    });
  if (!name.empty()) return name;
  return index == 0 ? "STANDARD" : "VARIANT " + std::to_string(index);
}

void TuningController::Load() {
  TuningCars* car = CurrentCar();
  if (!car) {
    world().log().Warning("TuningController: there are no part lists for car " +
                          std::to_string(TuningCarSelected) + " (" + std::to_string(TuningCar.size()) +
                          " cars are listed)");
    // Still needed without lists: Refresh then blanks the part labels and hides Buy and Fit
    // instead of leaving those of the previous car.
    ShowParts();
    return;
  }
  PreferenceStore& prefs = Prefs(world());
  // Replaces the browsed choices with the stored ones, and must precede the loop, which checks
  // them against the list lengths.
  parts.Load(prefs, TuningCarSelected);
  for (int category = 0; category < keys::kPartCategoryCount; ++category) {
    const auto cat = static_cast<PartCategory>(category);
    int count = 0;
    car->VisitCategory(category, [&](auto& list) {
      count = static_cast<int>(list.size());
      // Each flag is overwritten from the store, so a value set in the scene does not survive.
      // Only a stored 1 counts as bought; a missing key reads as 0.
      for (int i = 0; i < count; ++i)
        list[static_cast<size_t>(i)].unlocked =
            prefs.GetInt(keys::BoughtPartKey(car->CarName, cat, i), 0) == 1;
    });
    int& selected = parts[cat];
    // Index 0 passes even when the list is empty, so a category without parts logs no warning.
    // With 4 variants a stored 6 is shown as 0, while the store keeps its 6.
    if (selected < 0 || (selected >= count && selected != 0)) {
      world().log().Warning("TuningController: car " + std::to_string(TuningCarSelected) + " has no " +
                            std::string(keys::CategoryKeys(cat).selected.word) + " variant " +
                            std::to_string(selected) + "; showing the standard part");
      selected = 0;
    }
  }
  ShowParts();
}

void TuningController::ShowCategory(int category) {
  TuningCars* car = CurrentCar();
  const int* selected = SelectionOf(category);
  if (!car || !selected) return;
  car->VisitCategory(category, [&](auto& list) {
    auto hide = [](const EntityRef& o) { SetShown(o, false); };
    auto show = [](const EntityRef& o) { SetShown(o, true); };
    // Everything is hidden before the chosen variant is shown; in the other order, an object used
    // by two variants could be switched off again. A selection outside the list leaves the whole
    // category hidden.
    for (const auto& variant : list) variant.ForEachObject(hide);
    if (*selected >= 0 && *selected < static_cast<int>(list.size()))
      list[static_cast<size_t>(*selected)].ForEachObject(show);
  });
}

void TuningController::ShowParts() {
  // Goes through all categories, not just the CategoryCount ones that can be browsed, since the
  // model also wears parts from the rest.
  for (int category = 0; category < keys::kPartCategoryCount; ++category) ShowCategory(category);
  Refresh();
}

// Brings the screen in line with the current state but leaves the part objects alone; a changed
// selection needs ShowParts, which ends here.
void TuningController::Refresh() {
  ShowBalance();

  const int pictures = static_cast<int>(CategoryImage.size());
  // Neighbours are taken within the picture list, so at category 4 of 13 the side pictures are 5
  // and 3. A category without a picture leaves all three as they were.
  if (pictures > 0 && CategorySelected >= 0 && CategorySelected < pictures) {
    const int next = StepIndex(CategorySelected, 1, pictures);
    const int previous = StepIndex(CategorySelected, -1, pictures);
    SetPicture(CategoryImageUI, CategoryImage[static_cast<size_t>(CategorySelected)]);
    SetPicture(NextCategoryImageUI, CategoryImage[static_cast<size_t>(next)]);
    SetPicture(PreviuosCategoryImageUI, CategoryImage[static_cast<size_t>(previous)]);
  }

  // Sent on every refresh while the calipers are selected, so stepping through variants or buying
  // one repeats it, in addition to the call in ArriveAtCategory.
  if (CategorySelected == static_cast<int>(PartCategory::BrakeCaliper)) Camera("CloseTrunk");

  TuningCars* car = CurrentCar();
  const int* selected = SelectionOf(CategorySelected);
  // These carry the result out of the lambda, which is instantiated for differing variant types
  // and so cannot hand back a variant. If found stays false, there is no variant to describe.
  bool found = false;
  bool bought = false;
  int price = 0;
  if (car && selected) {
    car->VisitCategory(CategorySelected, [&](auto& list) {
      if (*selected < 0 || *selected >= static_cast<int>(list.size())) return;
      const auto& variant = list[static_cast<size_t>(*selected)];
      found = true;
      // The standard part counts as bought whatever its flag says, so it never gets a price or a
      // Buy button.
      bought = *selected == 0 || variant.unlocked;
      price = variant.Price;
    });
  }
  if (CategorySelected >= 0 && CategorySelected < static_cast<int>(CategoryNames.size()))
    SetText(CategoryName, CategoryNames[static_cast<size_t>(CategorySelected)]);
  const int count = VariantCount(CategorySelected);
  if (found) {
    SetText(PartName, VariantName(CategorySelected, *selected));
    // Players count from one: index 2 in a list of 5 reads "3 / 5".
    SetText(PartCount, std::to_string(*selected + 1) + " / " + std::to_string(count));
    // Taken from the store because parts holds the browsed variant, not the fitted one. The
    // default 0 makes the standard part count as fitted on a car that was never changed.
    const int fitted = Prefs(world()).GetInt(
        keys::CarKey(TuningCarSelected, keys::CategoryKeys(static_cast<PartCategory>(CategorySelected)).selected), 0);
    SetText(FitLabel, fitted == *selected ? "FITTED" : "FIT");
  } else {
    SetText(PartName, "");
    SetText(PartCount, "");
  }
  if (!found) {
    // Nothing to buy or fit here (no lists for this car or category).
    SetText(PartPrice, "");
    SetShown(Buy, false);
    SetShown(Fit, false);
  } else if (!bought) {
    // Buy and Fit are never shown together. SelectTuningPart relies on this, as it stores the
    // browsed variant without looking at its flag.
    SetText(Locked, "Locked");
    SetText(PartPrice, MoneyLabel(price));
    SetShown(Buy, true);
    SetShown(Fit, false);
  } else {
    SetText(Locked, "Unlocked");
    SetText(PartPrice, "");
    SetShown(Fit, true);
    SetShown(Buy, false);
  }
}

void TuningController::SetCarSelected(int car) {
  TuningCarSelected = car;
  // Load returns early for a car without lists, and the previous car's choices would then remain,
  // so they are cleared first.
  parts.Clear();
  Load();
}

void TuningController::NextTuningCategory() {
  PlaySound(ButtonSound);
  // The new category must be in place before the calls below, because all three read
  // CategorySelected.
  CategorySelected = StepIndex(CategorySelected, 1, CategoryCount());
  Refresh();
  ArriveAtCategory(true);
  FaceCategory();
}

void TuningController::PreviousTuningCategory() {
  PlaySound(ButtonSound);
  CategorySelected = StepIndex(CategorySelected, -1, CategoryCount());
  Refresh();
  ArriveAtCategory(false);
  FaceCategory();
}

void TuningController::FaceCategory() {
  TurntableFacing* t = Turntable.get();
  // A category without a yaw of its own leaves the turntable facing where it was.
  if (!t || CategorySelected < 0 || CategorySelected >= static_cast<int>(CategoryYaw.size())) return;
  t->Face(CategoryYaw[static_cast<size_t>(CategorySelected)]);
}

// The camera and the car's lights follow the category: interior for the steering wheel
// and dashboard, the open trunk for trunk items, the exhaust with flames for the flames.
void TuningController::ArriveAtCategory(bool forward) {
  // Each case undoes what a neighbouring category switched on and then sets up its own view.
  // Categories 1 to 5 need neither and fall to the default.
  switch (CategorySelected) {
    case 0:
      Camera("DisableExhaustCam");
      CarMenu("CarLightsOff");
      CarMenu("HideFlames");
      break;
    case 6:
      // Matters when stepping back from the steering wheel, which had switched to the interior
      // view.
      Camera("DisableInteriorCam");
      break;
    case 7:
      Camera("ActiveInteriorCam");
      // Categories 7 and 9 both close the trunk because category 8, between them, opens it.
      Camera("CloseTrunk");
      break;
    case 8:
      Camera("DisableInteriorCam");
      Camera("OpenTrunk");
      break;
    case 9:
      Camera("CloseTrunk");
      Camera("DisableInteriorCam");
      break;
    case 10:
      // Stepping back from the flames leaves the exhaust view, the lights and the flames on, so
      // they end here before the interior view begins.
      Camera("DisableExhaustCam");
      Camera("ActiveInteriorCam");
      CarMenu("CarLightsOff");
      CarMenu("HideFlames");
      break;
    case 11:
      // Only a forward step comes from the dashboard and has an interior view to leave, and it
      // does so before the exhaust view starts.
      if (forward) Camera("DisableInteriorCam");
      CarMenu("CarLightOn");
      if (forward) Camera("ActiveExhaustCam");
      CarMenu("ShowFlames");
      if (!forward) Camera("ActiveExhaustCam");
      break;
    case 12:
      // A forward step comes from the flames category, whose view, lights and flames have to end
      // here.
      if (forward) {
        Camera("DisableExhaustCam");
        CarMenu("CarLightsOff");
        CarMenu("HideFlames");
      }
      break;
    default:
      break;
  }
}

void TuningController::NextTuningPart() {
  PlaySound(ButtonSound);
  int* selected = SelectionOf(CategorySelected);
  // An empty list stops the step before StepIndex is given a count of 0; the click has sounded by
  // then.
  const int count = VariantCount(CategorySelected);
  if (!selected || count <= 0) return;
  *selected = StepIndex(*selected, 1, count);
  // Only the preview changes: nothing is stored, so a locked variant can be looked at on the car
  // before it is paid for.
  ShowParts();
}

void TuningController::PreviousTuningPart() {
  PlaySound(ButtonSound);
  int* selected = SelectionOf(CategorySelected);
  const int count = VariantCount(CategorySelected);
  if (!selected || count <= 0) return;
  *selected = StepIndex(*selected, -1, count);
  ShowParts();
}

void TuningController::BuyPart() {
  TuningCars* car = CurrentCar();
  const int* selected = SelectionOf(CategorySelected);
  if (!car || !selected) return;
  const int index = *selected;
  // A return inside the lambda leaves only the lambda, so this flag tells the code after it
  // whether the purchase went through.
  bool bought = false;
  car->VisitCategory(CategorySelected, [&](auto& list) {
    if (index <= 0 || index >= static_cast<int>(list.size())) return;  // the standard part is free
    auto& variant = list[static_cast<size_t>(index)];
    if (variant.unlocked) return;  // bought already: never charge twice
    // The catalogue or the cheat console may have changed the balance since the last refresh.
    PreferenceStore& prefs = Prefs(world());
    Money = stored::ReadMoney(world(), Money);
    // A balance equal to the price is enough: 1200 for a part costing 1200 leaves 0. When it falls
    // short, neither the balance nor the flag is touched.
    if (Money < variant.Price) {
      SetShown(NotMoney, true);
      PlaySound(NotMoneySound);
      return;
    }
    Money -= variant.Price;
    prefs.SetInt(keys::Money(), Money);
    // The flag in memory changes together with the stored one, so the Refresh below already sees
    // the part as bought without another Load.
    variant.unlocked = true;
    prefs.SetInt(keys::BoughtPartKey(car->CarName, static_cast<PartCategory>(CategorySelected), index), 1);
    SetShown(Buy, false);
    SetShown(Fit, true);
    PlaySound(BuySound);
    ShowNotice(Notice, VariantName(CategorySelected, index) + " BOUGHT");
    bought = true;
  });
  Refresh();
  // Buying does not move the selection, so the variant fitted here is the one just paid for.
  if (bought && AutoInstallParts) SelectTuningPart();
}

void TuningController::SelectTuningPart() {
  if (!FitSound.empty()) {
    const int clips = static_cast<int>(FitSound.size());
    if (FSTP_ < 0 || FSTP_ >= clips) FSTP_ = 0;  // the list was changed since
    PlaySound(FitSound[static_cast<size_t>(FSTP_)]);
    // With three clips, successive calls play 0, 1 and 2. The position moves on even if no part
    // can be fitted below.
    FSTP_ = StepIndex(FSTP_, 1, clips);
  }
  const int* selected = SelectionOf(CategorySelected);
  if (CurrentCar() && selected) {
    // Stores this one category only. Variants browsed in other categories remain previews until
    // they are fitted themselves or Load replaces them.
    parts.Store(Prefs(world()), TuningCarSelected, static_cast<PartCategory>(CategorySelected));
    ShowNotice(Notice, VariantName(CategorySelected, *selected) + " FITTED");
  }
  // Has to follow the store, because FitLabel compares the selection with the stored value and now
  // turns to "FITTED".
  Refresh();
}

void TuningController::Back() {
  PlaySound(ButtonSound);
  // Rereading the store drops every variant that was browsed but not fitted, and puts the fitted
  // ones back on the model.
  Load();
  auto show = [](const EntityRef& o) { SetShown(o, true); };
  if (TuningCars* car = CurrentCar()) {
    // This pass shows without hiding. An object of one category's fitted variant that a later
    // category's hiding switched off during Load is therefore visible again.
    for (int category = 0; category < keys::kPartCategoryCount; ++category) {
      // The loop stays within the valid categories, so SelectionOf cannot return null here.
      const int selected = *SelectionOf(category);
      car->VisitCategory(category, [&](auto& list) {
        if (selected >= 0 && selected < static_cast<int>(list.size()))
          list[static_cast<size_t>(selected)].ForEachObject(show);
      });
    }
  }
  Refresh();
}

// Gives only the click; hiding the NotMoney object is not done by this class.
void TuningController::NotMoneyBack() { PlaySound(ButtonSound); }

// The operation is looked up by name, so this class needs no knowledge of the component's type. If
// the object or the operation is missing, the call is dropped silently.
void TuningController::Camera(const char* op) {
  if (Component* c = WithOperation(CameraScript, op)) world().CallOperation(*c, op);
}

void TuningController::CarMenu(const char* op) {
  if (Component* c = WithOperation(CarManager, op)) world().CallOperation(*c, op);
}

void TuningController::PlaySound(const std::shared_ptr<AudioClip>& clip) {
  AudioSource* source = AuSource.get();
  if (!source) return;
  // All sounds of the screen share this one source, so each call replaces the clip set before.
  source->clip = clip;
  source->Play();
}

}  // namespace kc
