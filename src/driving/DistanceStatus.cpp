/*
 * Rebuilds the service panel from the stored values each time it is enabled, and runs the oil
 * change as two timed routines that move the oil slider. Refresh turns the distance since the last
 * service into a slider level and an oil colour, and the dirt value into a number of bars. Drain
 * lowers the slider to 0 and then offers the fill button; Fill raises it to 1 and then stores a
 * service distance of 0. The slider itself holds the progress, so an oil change left halfway is
 * not stored, and the next Refresh works from the old service distance.
 */
#include "driving/DistanceStatus.h"

#include <array>

#include "driving/StoredValues.h"
#include "driving/TravelDistanceAndDirt.h"
#include "garage/SaveKeys.h"
#include "platform/anim/Animator.h"
#include "platform/core/Format.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Material.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "props/TwoStateAnimDriver.h"

namespace kc {

namespace {
constexpr Color kFreshImage = Color::FromBytes(255, 190, 134, 148);
constexpr Color kFreshMaterial = Color::FromBytes(111, 67, 29, 148);
constexpr Color kUsedOil = Color::FromBytes(130, 63, 7, 181);
constexpr Color kOldOil = Color::FromBytes(0, 0, 0, 192);
// A drain from 0.8 takes 80 steps of 0.1 s, about 8 seconds; a fill from empty takes 50 steps of
// 0.2 s, about 10 seconds.
constexpr float kDrainPerStep = 0.01f;
constexpr float kDrainStep = 0.1f;  // seconds
constexpr float kFillPerStep = 0.02f;
constexpr float kFillStep = 0.2f;  // seconds

void Show(const EntityRef& r, bool on) {
  if (Entity* e = r.get()) e->SetActive(on);
}
// Distances stay in the travel measure everywhere else; they are converted only here, on their way
// to the screen.
void SetText(const Ref<Text>& t, float measure, const char* format) {
  if (Text* x = t.get()) x->text = FormatNumber(measure * travel::kDisplayPerMeasure, format);
}
void SetBools(const Ref<Animator>& a, std::initializer_list<std::pair<const char*, bool>> bools) {
  if (Animator* x = a.get())
    for (const auto& [name, on] : bools) x->SetBool(name, on);
}
}  // namespace

void DistanceStatus::Describe(Schema<DistanceStatus>& s) {
  s.Field("CarIndex", &DistanceStatus::CarIndex);
  s.Field("CarTravel", &DistanceStatus::CarTravel).Unit("travel measure");
  s.Field("CarService", &DistanceStatus::CarService).Unit("travel measure");
  s.Field("ServiceInterval", &DistanceStatus::ServiceInterval);
  s.Field("CarHood", &DistanceStatus::CarHood);
  s.Field("Odometer", &DistanceStatus::Odometer);
  s.Field("Interval", &DistanceStatus::Interval);
  s.Field("OdometerInService", &DistanceStatus::OdometerInService);
  s.Field("IntervalInService", &DistanceStatus::IntervalInService);
  s.Field("HoldInBtn", &DistanceStatus::HoldInBtn);
  s.Field("HoldOutBtn", &DistanceStatus::HoldOutBtn);
  s.Field("ButtonDone", &DistanceStatus::ButtonDone);
  s.Field("OilCanvas", &DistanceStatus::OilCanvas);
  s.Field("OilLevel", &DistanceStatus::OilLevel);
  s.Field("NotificationOil", &DistanceStatus::NotificationOil);
  s.Field("AnimOil", &DistanceStatus::AnimOil);
  s.Field("FillAnimOil", &DistanceStatus::FillAnimOil);
  s.Field("NewOil", &DistanceStatus::NewOil);
  s.Field("OilImageColor", &DistanceStatus::OilImageColor);
  s.Field("OilMaterial", &DistanceStatus::OilMaterial);
  s.Field("CarDirtMaterial", &DistanceStatus::CarDirtMaterial);
  s.Field("DirtValue", &DistanceStatus::DirtValue);
  s.Field("CarDirtStatus", &DistanceStatus::CarDirtStatus);
  s.Field("Indicator0", &DistanceStatus::Indicator0);
  s.Field("Indicator1", &DistanceStatus::Indicator1);
  s.Field("Indicator2", &DistanceStatus::Indicator2);
  s.Field("Indicator3", &DistanceStatus::Indicator3);
  s.Field("Indicator4", &DistanceStatus::Indicator4);
  s.Field("DirtNotification", &DistanceStatus::DirtNotification);
  s.Op("DrainOil", &DistanceStatus::DrainOil);
  s.Op("FillOil", &DistanceStatus::FillOil);
  s.Op("StopDrainAnimation", &DistanceStatus::StopDrainAnimation);
  s.Op("EnableDrainBtn", &DistanceStatus::EnableDrainBtn);
  s.Op("DisableDrainBtn", &DistanceStatus::DisableDrainBtn);
}
KC_COMPONENT(DistanceStatus);

void DistanceStatus::OnEnable() { Refresh(); }

// E: the panel from the store.
void DistanceStatus::Refresh() {
  // The service panel reads the dirt option with 0 as its default, unlike the car.
  CarDirtStatus = Prefs(world()).GetInt(keys::CarDirtSet(), 0);
  // Only 1 and 0 are handled: 1 loads this car's stored dirt and blends the material to match, 0
  // counts the car as clean without touching the material. With another value DirtValue stays as
  // it was.
  if (CarDirtStatus == 1) {
    DirtValue = StoredDirt(world(), keys::CarKey(CarIndex, keys::kCarIndexDirt), 1e30f);
    if (CarDirtMaterial) CarDirtMaterial->SetFloat("_Blend", DirtValue);
  } else if (CarDirtStatus == 0) {
    DirtValue = 0;
  }
  // Both distances are stored per car, so CarIndex must be set before the panel is enabled.
  CarTravel = StoredDistance(world(), keys::CarKey(CarIndex, keys::kCarTraveledDistance));
  CarService = StoredDistance(world(), keys::CarKey(CarIndex, keys::kCarServicedDistance));
  SetText(Odometer, CarTravel, travel::kOdometerFormat);
  SetText(OdometerInService, CarTravel, travel::kOdometerFormat);
  SetText(Interval, CarService, travel::kIntervalFormat);
  SetText(IntervalInService, CarService, travel::kIntervalFormat);

  // Oil: the tests run in this order and a later one wins.
  auto level = [&](float v) {
    if (Slider* s = OilLevel.get()) s->SetValue(v);
  };
  // The bounds are inclusive, so a distance of exactly kOilWarning passes two tests: the first
  // sets 0.8 and the used colour, the next replaces them with 0.6 and the old colour. A distance
  // that passes no test leaves the slider and colours as they are.
  if (CarService <= travel::kOilClean) {
    level(1);
    SetOilColor(kFreshImage, kFreshMaterial);
  }
  if (CarService >= travel::kOilFreshUntil && CarService <= travel::kOilWarning) {
    level(0.8f);
    SetOilColor(kUsedOil, kUsedOil);
  }
  if (CarService >= travel::kOilWarning && CarService <= travel::kCheckEngine) {
    level(0.6f);
    SetOilColor(kOldOil, kOldOil);
  }
  if (CarService >= travel::kCheckEngine) {
    level(0.3f);
    SetOilColor(kOldOil, kOldOil);
  }
  // The level is read back from the slider, so this also holds for a slider that was already full.
  // Full oil leaves nothing to fill or confirm.
  if (Slider* s = OilLevel.get(); s && s->value() == 1.0f) {
    Show(HoldInBtn, false);
    Show(NotificationOil, false);
    Show(ButtonDone, false);
  }

  // Cleanliness: five bars when clean, none (and the notification) when fully dirty.
  const std::array<const EntityRef*, 5> bars{&Indicator0, &Indicator1, &Indicator2, &Indicator3, &Indicator4};
  // Stays -1 for a value above 1, and the bars are then left alone. For example, 0.5 gives 3, so
  // Indicator0 to Indicator2 are on and the last two off, while 0.995 gives 0 and brings up the
  // notification.
  int shown = -1;
  if (DirtValue <= 0.2f)
    shown = 5;
  else if (DirtValue <= 0.4f)
    shown = 4;
  else if (DirtValue <= 0.6f)
    shown = 3;
  else if (DirtValue <= 0.8f)
    shown = 2;
  else if (DirtValue <= 0.99f)
    shown = 1;
  else if (DirtValue <= 1.0f)
    shown = 0;
  if (shown >= 0)
    for (int i = 0; i < 5; ++i) Show(*bars[static_cast<size_t>(i)], i < shown);
  if (shown == 0) Show(DirtNotification, true);

  // Hides a bottle left visible by an oil change that was broken off between draining and filling.
  Show(NewOil, false);
}

// The two colours are separate because fresh oil uses one tint for the image and another for the
// material.
void DistanceStatus::SetOilColor(const Color& image, const Color& material) {
  if (Image* i = OilImageColor.get()) i->color = image;
  if (OilMaterial) OilMaterial->SetColor("_Color", material);
}

// State 1 plays the driver's first animation and any other value its second; a hood without the
// driver is skipped.
void DistanceStatus::SetHood(int state) {
  if (Entity* h = CarHood.get())
    if (auto* d = h->GetComponent<TwoStateAnimDriver>()) state == 1 ? d->Anim1() : d->Anim2();
}

// F: the oil change. One drain and one fill routine at a time; they end with the panel.
// Filling stops the drain (and draining the fill): a drain left running would take out
// every drop the fill puts in, and the oil change could never be finished.
void DistanceStatus::DrainOil() {
  StopRoutine(fill_);
  // Its own routine is stopped as well, so a second press restarts the drain instead of running
  // two that would empty the slider twice as fast.
  StopRoutine(drain_);
  drain_ = StartRoutine(Drain());
  SetBools(AnimOil, {{"tecie", true}, {"netecie", false}});
}

// Never returns by itself: it runs until it is stopped from outside, and once the slider is empty
// each further step sets the same end state again.
Routine DistanceStatus::Drain() {
  for (;;) {
    if (Slider* s = OilLevel.get()) {
      s->SetValue(s->value() - kDrainPerStep);
      // The exact comparison relies on the slider holding its value at its lower limit of 0, since
      // repeated steps of 0.01 need not add up exactly.
      if (s->value() == 0.0f) {
        Show(HoldOutBtn, false);
        Show(HoldInBtn, true);
        SetBools(AnimOil, {{"koniec", true}, {"tecie", false}});
        Show(NewOil, true);
      }
    }
    co_await WaitSeconds(kDrainStep);
    // Comes after the wait, so the hood is told to open one step, 0.1 s, after the drain starts.
    SetHood(1);
  }
}

void DistanceStatus::FillOil() {
  StopRoutine(drain_);
  StopRoutine(fill_);
  fill_ = StartRoutine(Fill());
  SetBools(FillAnimOil, {{"tecie", true}, {"netecie", false}});
}

// Built like Drain, with an endless loop ended from outside. The fresh colour is set on every
// step, so the oil changes colour with the first one.
Routine DistanceStatus::Fill() {
  for (;;) {
    if (Slider* s = OilLevel.get()) {
      s->SetValue(s->value() + kFillPerStep);
      SetOilColor(kFreshImage, kFreshImage);
      // As in Drain, the test needs the slider to stop at exactly its limit, here 1. Everything in
      // this block may run again on later steps, so it must stay harmless when repeated.
      if (s->value() == 1.0f) {
        Show(NewOil, false);
        SetHood(2);
        Show(HoldInBtn, false);
        Show(NotificationOil, true);
        Show(ButtonDone, true);
        SetBools(FillAnimOil, {{"koniec", true}, {"tecie", false}});
        // The field and the store are reset together, so the next Refresh finds a distance of 0
        // and shows full, fresh oil. Interval is not rewritten here and follows at that Refresh.
        CarService = 0;
        Prefs(world()).SetFloat(keys::CarKey(CarIndex, keys::kCarServicedDistance), 0.0f);
        SetText(IntervalInService, 0, travel::kIntervalFormat);
      }
    }
    co_await WaitSeconds(kFillStep);
  }
}

// Switches only the flags of the two animators; the slider and the routines are not touched.
void DistanceStatus::StopDrainAnimation() {
  SetBools(AnimOil, {{"tecie", false}, {"netecie", true}});
  SetBools(FillAnimOil, {{"tecie", false}, {"netecie", true}});
}

void DistanceStatus::EnableDrainBtn() { Show(OilCanvas, true); }
void DistanceStatus::DisableDrainBtn() { Show(OilCanvas, false); }

}  // namespace kc
