/*
 * Lets the player try a wheel setting on the garage car and store it on request. The working copy
 * is shown_: a slider goes through Set, which clamps it, poses the car and refreshes the widgets,
 * while Save writes it and Discard replaces it with the stored one. Poses are worked out from the
 * transforms TakeBase recorded before the first change, so repeated moves do not add up. Cars,
 * bases_ and the stored keys all share the car index, and shown_ belongs to the car in
 * CarSelected.
 */
#include "platform/kit/WheelAlignmentScreen.h"

#include <cmath>
#include <cstdio>

#include "platform/core/Entity.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace kc {

void AlignedCar::Describe(Schema<AlignedCar>& s) {
  s.Field("Root", &AlignedCar::Root);
  s.Field("Wheels", &AlignedCar::Wheels);
  s.Field("Limits", &AlignedCar::Limits);
}

void WheelAlignmentScreen::Describe(Schema<WheelAlignmentScreen>& s) {
  DescribeShared(s);
  s.Field("Cars", &WheelAlignmentScreen::Cars);
  s.Field("RideHeightSlider", &WheelAlignmentScreen::RideHeightSlider);
  s.Field("CamberSlider", &WheelAlignmentScreen::CamberSlider);
  s.Field("TrackSlider", &WheelAlignmentScreen::TrackSlider);
  s.Field("WheelSizeSlider", &WheelAlignmentScreen::WheelSizeSlider);
  s.Field("RideHeightText", &WheelAlignmentScreen::RideHeightText);
  s.Field("CamberText", &WheelAlignmentScreen::CamberText);
  s.Field("TrackText", &WheelAlignmentScreen::TrackText);
  s.Field("WheelSizeText", &WheelAlignmentScreen::WheelSizeText);
  s.Op("SetCarSelected", &WheelAlignmentScreen::SetCarSelected);
  s.Op("SetRideHeight", &WheelAlignmentScreen::SetRideHeight);
  s.Op("SetCamber", &WheelAlignmentScreen::SetCamber);
  s.Op("SetTrack", &WheelAlignmentScreen::SetTrack);
  s.Op("SetWheelSize", &WheelAlignmentScreen::SetWheelSize);
  s.Op("Save", &WheelAlignmentScreen::Save);
  s.Op("ResetToStock", &WheelAlignmentScreen::ResetToStock);
  s.Op("Discard", &WheelAlignmentScreen::Discard);
  s.Op("Refresh", &WheelAlignmentScreen::Refresh);
}
KC_COMPONENT(WheelAlignmentScreen);

namespace {

// Prints the plus sign too, so the direction is plain: -0.025 m passed as millimetres with 0
// decimals gives "-25 mm".
std::string Signed(float v, int decimals, const char* unit) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%+.*f %s", decimals, static_cast<double>(v), unit);
  return buf;
}

void Show(const Ref<Text>& t, std::string s) {
  if (Text* x = t.get()) x->text = std::move(s);
}

// The range goes in before the value, so the value meets this car's limits and not those of the
// car before. It is set without notifying because the sliders drive Set, which itself ends in
// Refresh and comes back here.
void Place(const Ref<Slider>& r, float lo, float hi, float v) {
  if (Slider* s = r.get()) {
    s->minValue = lo;
    s->maxValue = hi;
    s->SetValueWithoutNotify(v);
  }
}

}  // namespace

void WheelAlignmentScreen::Start() {
  // Every garage car shows its stored setting from the start.
  for (int i = 0; i < static_cast<int>(Cars.size()); ++i)
    ShowOn(i, LoadAlignment(world(), i, Cars[static_cast<size_t>(i)].Limits));
  // The loop above posed the cars but did not fill shown_; this loads it for the selected one.
  Discard();
  Refresh();
}

const AlignedCar* WheelAlignmentScreen::car() const {
  if (CarSelected < 0 || CarSelected >= static_cast<int>(Cars.size())) return nullptr;
  return &Cars[static_cast<size_t>(CarSelected)];
}

void WheelAlignmentScreen::SetCarSelected(int car) {
  RecordHandedCar(car);
  // The car left behind keeps what is stored for it.
  Discard();
  CarSelected = car;
  // The first call worked on the old index, this one loads the new car's setting into shown_. For
  // an index outside Cars it does nothing, and Refresh then leaves the sliders as they were.
  Discard();
  Say("");
  Refresh();
}

// Records the untouched pose of a car once. The taken flag matters: a second recording would read
// a pose ShowOn had already shifted. The upper bound of the index is the caller's duty, and ShowOn
// checks it first.
void WheelAlignmentScreen::TakeBase(int i) {
  if (i < 0) return;
  if (bases_.size() <= static_cast<size_t>(i)) bases_.resize(static_cast<size_t>(i) + 1);
  Base& b = bases_[static_cast<size_t>(i)];
  if (b.taken) return;
  const AlignedCar& c = Cars[static_cast<size_t>(i)];
  if (Entity* root = c.Root.get()) b.root = root->transform().localPosition();
  for (const EntityRef& w : c.Wheels) {
    Entity* e = w.get();
    // A missing wheel still gets neutral entries, so that index k means the same wheel here and in
    // Wheels.
    b.position.push_back(e ? e->transform().localPosition() : Vec3(0));
    b.rotation.push_back(e ? e->transform().localRotation() : Quat(1, 0, 0, 0));
    b.scale.push_back(e ? e->transform().localScale() : Vec3(1));
  }
  b.taken = true;
}

// The garage car has no springs: the body is lifted or lowered on the turntable and the
// wheels moved the other way, so the tyres stay on the floor.
void WheelAlignmentScreen::ShowOn(int i, const Alignment& a) {
  if (i < 0 || i >= static_cast<int>(Cars.size())) return;
  TakeBase(i);
  const AlignedCar& c = Cars[static_cast<size_t>(i)];
  const Base& b = bases_[static_cast<size_t>(i)];
  // The wheels are children of the root and move with it. With ride height -0.02, radius 0.33 and
  // size 1.1 the root rises 0.013 and the wheels 0.02 more, together 0.033, which is just what the
  // radius grew, so the tyre still touches the floor.
  const float lift = a.rideHeight + c.Limits.radius * (a.wheelSize - 1);
  if (Entity* root = c.Root.get()) root->transform().SetLocalPosition(b.root + Vec3(0, lift, 0));
  // Wheels added after the base was recorded have no entry and are left alone.
  for (size_t k = 0; k < c.Wheels.size() && k < b.position.size(); ++k) {
    Entity* e = c.Wheels[k].get();
    if (!e) continue;
    const Vec3 p = b.position[k];
    // The sign of x tells left from right, so a positive track moves both sides outwards. A camber
    // of -2 turns a right wheel by +2 degrees about Z and a left one by -2.
    const float side = p.x < 0 ? -1.0f : 1.0f;
    Transform& t = e->transform();
    t.SetLocalPosition(p + Vec3(side * a.track, -a.rideHeight, 0));
    // Leaning in at the top is a turn about +Z on the right and about -Z on the left.
    t.SetLocalRotation(glm::angleAxis(glm::radians(-side * a.camber), Vec3(0, 0, 1)) * b.rotation[k]);
    t.SetLocalScale(b.scale[k] * a.wheelSize);
  }
}

// The item numbers follow the order of AlignItem, since Clamped compares the same number with it.
void WheelAlignmentScreen::Set(int item, float value) {
  const AlignedCar* c = car();
  if (!c) return;
  Alignment a = shown_;
  switch (item) {
    case 0: a.rideHeight = value; break;
    case 1: a.camber = value; break;
    case 2: a.track = value; break;
    default: a.wheelSize = value; break;
  }
  // Passing the item tells Clamped which value the player is moving: while the wheel grows the
  // body gives way, otherwise the wheel does.
  shown_ = Clamped(a, c->Limits, item);
  ShowOn(CarSelected, shown_);
  Say("");
  Refresh();
}

void WheelAlignmentScreen::SetRideHeight(float m) { Set(0, m); }
void WheelAlignmentScreen::SetCamber(float d) { Set(1, d); }
void WheelAlignmentScreen::SetTrack(float m) { Set(2, m); }
void WheelAlignmentScreen::SetWheelSize(float s) { Set(3, s); }

void WheelAlignmentScreen::Save() {
  const AlignedCar* c = car();
  // Falls back to the button sound when no buy sound is set, and plays even if no car is in range.
  PlaySound(BuySound ? BuySound : ButtonSound);
  if (!c) return;
  shown_ = Clamped(shown_, c->Limits);
  StoreAlignment(world(), CarSelected, shown_);
  Say("Wheel alignment saved");
  Refresh();
}

void WheelAlignmentScreen::ResetToStock() {
  PlaySound(ButtonSound);
  const AlignedCar* c = car();
  if (!c) return;
  // Even the stock setting is pulled into this car's limits. Nothing is stored, so Discard still
  // brings the saved setting back.
  shown_ = Clamped(Alignment{}, c->Limits);
  ShowOn(CarSelected, shown_);
  Say("Stock setting (not saved yet)");
  Refresh();
}

void WheelAlignmentScreen::Discard() {
  const AlignedCar* c = car();
  if (!c) return;
  // Loading can also write: a stored setting outside the limits is corrected in the preferences on
  // the way.
  shown_ = LoadAlignment(world(), CarSelected, c->Limits);
  ShowOn(CarSelected, shown_);
}

void WheelAlignmentScreen::Refresh() {
  ShowBalanceAndName();
  const AlignedCar* c = car();
  if (!c) return;
  const AlignmentLimits& L = c->Limits;
  Place(RideHeightSlider, L.minRideHeight, L.maxRideHeight, shown_.rideHeight);
  Place(CamberSlider, L.minCamber, L.maxCamber, shown_.camber);
  Place(TrackSlider, L.minTrack, L.maxTrack, shown_.track);
  Place(WheelSizeSlider, L.minWheelSize, L.maxWheelSize, shown_.wheelSize);
  Show(RideHeightText, Signed(shown_.rideHeight * 1000, 0, "mm"));
  Show(CamberText, Signed(shown_.camber, 1, "deg"));
  Show(TrackText, Signed(shown_.track * 1000, 0, "mm"));
  // Diameter in inches: radius 0.33 at size 1.1 is 0.726 m, shown as "110%  (29 in)".
  const float inches = 2 * L.radius * shown_.wheelSize / 0.0254f;
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.0f%%  (%.0f in)", static_cast<double>(shown_.wheelSize * 100),
                static_cast<double>(inches));
  Show(WheelSizeText, buf);
}

}  // namespace kc
