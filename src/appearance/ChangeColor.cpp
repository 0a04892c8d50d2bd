/*
 * Paints one car at a time from a set of plain values (colours, gloss, indices, plate text) that
 * pickers, sliders and buttons change and the preference store keeps per car. Load fills the
 * values for CarSelected, handlers edit them, and Apply cleans them, writes them to that car's
 * materials and starts or stops the neon pulse. Pictures are set apart from Apply, by ShowLivery,
 * ShowPlate and ShowDecal. ConfirmColor stores all the values, while SetLivery stores its choice
 * at once. CarSelected decides which materials and keys are used, so SetCarSelected must finish
 * with the old car before changing it.
 */
#include "appearance/ChangeColor.h"

#include "garage/CarSelector.h"
#include "garage/GarageNotice.h"
#include "garage/SaveKeys.h"
#include "garage/StoredValues.h"
#include "platform/core/MathUtil.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/World.h"
#include "platform/kit/LiveryFiles.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace kc {

void ChangeColor::Describe(Schema<ChangeColor>& s) {
  s.Field("Paint", &ChangeColor::Paint);
  s.Field("Mat", &ChangeColor::Mat);
  s.Field("CarColorPicker", &ChangeColor::CarColorPicker);
  s.Field("R", &ChangeColor::R);
  s.Field("G", &ChangeColor::G);
  s.Field("B", &ChangeColor::B);
  s.Field("Glossiness", &ChangeColor::Glossiness);
  s.Field("Metallic", &ChangeColor::Metallic);
  s.Field("Livery", &ChangeColor::Livery);
  s.Field("SelectedLivery", &ChangeColor::SelectedLivery);
  s.Field("WindowsColorPicker", &ChangeColor::WindowsColorPicker);
  s.Field("Glass", &ChangeColor::Glass);
  s.Field("GMat", &ChangeColor::GMat);
  s.Field("gR", &ChangeColor::gR);
  s.Field("gG", &ChangeColor::gG);
  s.Field("gB", &ChangeColor::gB);
  s.Field("gA", &ChangeColor::gA);
  s.Field("WheelColorPicker", &ChangeColor::WheelColorPicker);
  s.Field("Wheel1", &ChangeColor::Wheel1);
  s.Field("w1Mat", &ChangeColor::w1Mat);
  s.Field("w1R", &ChangeColor::w1R);
  s.Field("w1G", &ChangeColor::w1G);
  s.Field("w1B", &ChangeColor::w1B);
  s.Field("NeonColorPicker", &ChangeColor::NeonColorPicker);
  s.Field("neon", &ChangeColor::neon);
  s.Field("Nmat", &ChangeColor::Nmat);
  s.Field("nR", &ChangeColor::nR);
  s.Field("nG", &ChangeColor::nG);
  s.Field("nB", &ChangeColor::nB);
  s.Field("NeonPulseSpeed", &ChangeColor::NeonPulseSpeed).Unit("intensity per second");
  s.Field("IsPulseAnimation", &ChangeColor::IsPulseAnimation);
  s.Field("PlateMaterial", &ChangeColor::PlateMaterial);
  s.Field("Plates", &ChangeColor::Plates);
  s.Field("PlateIndex", &ChangeColor::PlateIndex);
  DescribePlateTexts(s);
  s.Field("PlateTextValue", &ChangeColor::PlateTextValue);
  s.Field("Decals", &ChangeColor::Decals);
  s.Field("DecalsIndex", &ChangeColor::DecalsIndex);
  s.Field("CompleteAlpha", &ChangeColor::CompleteAlpha);
  s.Field("AuSource", &ChangeColor::AuSource);
  s.Field("ButtonSound", &ChangeColor::ButtonSound);
  s.Field("SprayLoadSound", &ChangeColor::SprayLoadSound);
  s.Field("PaintPanel", &ChangeColor::PaintPanel);
  s.Field("UsePaintParticles", &ChangeColor::UsePaintParticles);
  s.Field("PaintParticles", &ChangeColor::PaintParticles);
  s.Field("SectionText", &ChangeColor::SectionText);
  s.Field("Section", &ChangeColor::Section);
  s.Field("BodySection", &ChangeColor::BodySection);
  s.Field("DetailsSection", &ChangeColor::DetailsSection);
  s.Field("CarGloss", &ChangeColor::CarGloss);
  s.Field("CarMetal", &ChangeColor::CarMetal);
  s.Field("NeonRslider", &ChangeColor::NeonRslider);
  s.Field("NeonGslider", &ChangeColor::NeonGslider);
  s.Field("NeonBslider", &ChangeColor::NeonBslider);
  s.Field("NeonPulseSlider", &ChangeColor::NeonPulseSlider);
  s.Field("GlassRslider", &ChangeColor::GlassRslider);
  s.Field("GlassGslider", &ChangeColor::GlassGslider);
  s.Field("GlassBslider", &ChangeColor::GlassBslider);
  s.Field("GlassAslider", &ChangeColor::GlassAslider);
  s.Field("WheelRslider", &ChangeColor::WheelRslider);
  s.Field("WheelGslider", &ChangeColor::WheelGslider);
  s.Field("WheelBslider", &ChangeColor::WheelBslider);
  s.Field("PlateTextText", &ChangeColor::PlateTextText);
  s.Field("CarSelectorScript", &ChangeColor::CarSelectorScript);
  s.Field("CarSelected", &ChangeColor::CarSelected);
  s.Field("DefaultPaint", &ChangeColor::DefaultPaint);
  s.Field("LiveryButtons", &ChangeColor::LiveryButtons);
  s.Field("PlateName", &ChangeColor::PlateName);
  s.Field("PlateNames", &ChangeColor::PlateNames);
  s.Field("DecalName", &ChangeColor::DecalName);
  s.Field("DecalNames", &ChangeColor::DecalNames);
  s.Field("Notice", &ChangeColor::Notice);
  s.Field("ItemColor", &ChangeColor::ItemColor);
  s.Field("LitColor", &ChangeColor::LitColor);

  s.Op("SetCarSelected", &ChangeColor::SetCarSelected);
  s.Op("ConfirmColor", &ChangeColor::ConfirmColor);
  s.Op("SetGloss", &ChangeColor::SetGloss);
  s.Op("SetMetal", &ChangeColor::SetMetal);
  s.Op("SetNeonPulseSpeed", &ChangeColor::SetNeonPulseSpeed);
  s.Op("SetLivery", &ChangeColor::SetLivery);
  s.Op("PlateNext", &ChangeColor::PlateNext);
  s.Op("PlatePrevious", &ChangeColor::PlatePrevious);
  s.Op("PlateText", &ChangeColor::PlateText);
  s.Op("decalNext", &ChangeColor::decalNext);
  s.Op("decalPrevious", &ChangeColor::decalPrevious);
  s.Op("NextSection", &ChangeColor::NextSection);
  s.Op("PaintStart", &ChangeColor::PaintStart);
  s.Op("PlayPaintParticles", &ChangeColor::PlayPaintParticles);
  s.Op("CleanAllCars", &ChangeColor::CleanAllCars);
  s.Op("OnChangeColor", &ChangeColor::OnChangeColor);
  s.Op("OnChangeColorWheel", &ChangeColor::OnChangeColorWheel);
  s.Op("OnChangeColorWindows", &ChangeColor::OnChangeColorWindows);
  s.Op("OnChangeColorNeon", &ChangeColor::OnChangeColorNeon);
  s.Op("SetR", &ChangeColor::SetR);
  s.Op("SetG", &ChangeColor::SetG);
  s.Op("SetB", &ChangeColor::SetB);
  s.Op("SetGlassR", &ChangeColor::SetGlassR);
  s.Op("SetGlassG", &ChangeColor::SetGlassG);
  s.Op("SetGlassB", &ChangeColor::SetGlassB);
  s.Op("SetGlassA", &ChangeColor::SetGlassA);
  s.Op("SetNeonR", &ChangeColor::SetNeonR);
  s.Op("SetNeonG", &ChangeColor::SetNeonG);
  s.Op("SetNeonB", &ChangeColor::SetNeonB);
  s.Op("SetWheelR", &ChangeColor::SetWheelR);
  s.Op("SetWheelG", &ChangeColor::SetWheelG);
  s.Op("SetWheelB", &ChangeColor::SetWheelB);
}
KC_COMPONENT(ChangeColor);

namespace {

template <class T>
const T* Item(const std::vector<T>& list, int i) {
  // The sign is tested before the cast, which would turn -1 into a huge unsigned number. With 3
  // entries, index 2 gives a pointer into the list and 3 gives null.
  if (i < 0 || static_cast<size_t>(i) >= list.size()) return nullptr;
  return &list[static_cast<size_t>(i)];
}

}  // namespace

// ---- lifecycle -------------------------------------------------------------------------

void ChangeColor::Start() {
  if (!CarSelectorScript) CarSelectorScript = GetComponent<CarSelector>();
  if (CarSelector* catalogue = CarSelectorScript.get()) {
    CarSelected = catalogue->CarSelected;
    // Started before the catalogue: it is about to show the stored selection.
    if (!catalogue->started()) {
      // A stored number that fits no car falls back to the first: with 5 cars, 4 is kept, while 5
      // or -1 becomes 0.
      const int stored = Prefs(world()).GetInt(keys::CarSelected(), 0);
      CarSelected = stored >= 0 && static_cast<size_t>(stored) < catalogue->car.size() ? stored : 0;
    }
  }

  Apply();
  Load();
  UpdateControls();

  if (UsePaintParticles && !PaintParticles) PaintParticles = GetComponent<ParticleSystem>();

  SubscribePicker(CarColorPicker.get(), &ChangeColor::OnChangeColor);
  SubscribePicker(WheelColorPicker.get(), &ChangeColor::OnChangeColorWheel);
  SubscribePicker(WindowsColorPicker.get(), &ChangeColor::OnChangeColorWindows);
  SubscribePicker(NeonColorPicker.get(), &ChangeColor::OnChangeColorNeon);

  for (const auto& m : Mat)
    if (m) m->SetFloat("_BumpStrength", 0);
}

void ChangeColor::OnDisable() {
  // Routines end with the component; the flag must not say otherwise.
  IsPulseAnimation = false;
  // With the handle emptied PulseRunning answers false, so the next Apply with a speed above 0
  // starts a new pulse.
  pulse_ = {};
}

// Ties one picker to the member function that takes its colour. A missing picker is skipped, so
// each is optional, and an event value that holds no Color is ignored.
void ChangeColor::SubscribePicker(ColorPicker* picker, void (ChangeColor::*handler)(Color)) {
  if (!picker) return;
  picker->onColorChanged.AddListener(this, [this, handler](const Value& v) {
    if (const Color* c = std::get_if<Color>(&v)) (this->*handler)(*c);
  });
}

// ---- apply, load, controls ---------------------------------------------------------------

Material* ChangeColor::CarMaterial(const std::vector<std::shared_ptr<Material>>& list) const {
  // A car outside the list and an empty entry both end as null, so callers need one check. The
  // lookup is made on each call and so follows CarSelected.
  const auto* m = Item(list, CarSelected);
  return m ? m->get() : nullptr;
}

// The flag is also a described field and could be set with no routine behind it, and a routine may
// end by itself, so the handle and the scheduler are asked too.
bool ChangeColor::PulseRunning() const {
  return IsPulseAnimation && pulse_ && world().routines().IsRunning(pulse_);
}

// The common last step of an edit: it brings materials, labels and pulse in line with the values,
// but neither stores anything nor touches textures. CleanValues runs first because the colours
// below are built from its results.
void ChangeColor::Apply() {
  CleanValues();
  Paint = Color(R, G, B, 1);
  Glass = Color(gR, gG, gB, gA);
  Wheel1 = Color(w1R, w1G, w1B, 1);
  neon = Color(nR, nG, nB, 1);

  if (Material* body = CarMaterial(Mat)) {
    body->SetColor("_Color", Paint);
    body->SetFloat("_Glossiness", Glossiness);
    body->SetFloat("_Metallic", Metallic);
  }
  if (Material* glass = CarMaterial(GMat)) glass->SetColor("_Color", Glass);
  if (Material* n = CarMaterial(Nmat)) n->SetColor("_Color", neon);
  if (Material* wheel = CarMaterial(w1Mat)) wheel->SetColor("_Color", Wheel1);

  // NeonPulse scales this colour on each step, so a running pulse takes a new neon colour without
  // a restart.
  pulseColor_ = neon;
  ShowChoices();

  // A pulse already running is left alone, otherwise each edit would throw the fade back to full.
  // The flag copies the handle's state, so it stays false if no routine was started.
  if (NeonPulseSpeed > 0) {
    if (!PulseRunning()) {
      pulse_ = StartRoutine(NeonPulse());
      IsPulseAnimation = static_cast<bool>(pulse_);
    }
  } else {
    // The neon material already has its unscaled colour from above, so ending the pulse here
    // leaves the car at full strength, not at the last faded step.
    nintensity_ = 1;
    if (IsPulseAnimation) {
      StopRoutine(pulse_);
      pulse_ = {};
      IsPulseAnimation = false;
    }
  }
}

// Replaces the held values with those of CarSelected, read key by key with a fallback for a
// missing entry, so no value of the previous car is carried over. Pictures are put on their
// materials on the way; colours follow in the closing Apply.
void ChangeColor::Load() {
  const int n = CarSelected;
  World& w = world();
  auto unit = [&](keys::CarThenWord word, float fallback) {
    return stored::ReadFloat(w, keys::CarKey(n, word), fallback, stored::kUnit);
  };

  // A car never painted wears its own colour; a stored paint wins.
  Color paint = Color::Black();
  if (const Color* d = Item(DefaultPaint, n))
    paint = Color(stored::Clean(d->r, 0, stored::kUnit), stored::Clean(d->g, 0, stored::kUnit),
                  stored::Clean(d->b, 0, stored::kUnit), 1);
  R = unit(keys::kRedMat, paint.r);
  G = unit(keys::kGreenMat, paint.g);
  B = unit(keys::kBlueMat, paint.b);
  Glossiness = unit(keys::kGlossMat, 0.95f);
  Metallic = unit(keys::kMetalMat, 0);

  SelectedLivery = stored::ReadIndex(w, keys::CarKey(n, keys::kLivery), 0, static_cast<int>(Livery.size()),
                                     kFirstCustomLivery, kLastCustomLivery);
  ShowLivery(SelectedLivery);

  gR = unit(keys::kGlassR, 0);
  gG = unit(keys::kGlassG, 0);
  gB = unit(keys::kGlassB, 0);
  gA = unit(keys::kGlassA, 0.5f);

  nR = unit(keys::kNeonR, 0);
  nG = unit(keys::kNeonG, 0);
  nB = unit(keys::kNeonB, 0);
  NeonPulseSpeed = stored::ReadFloat(w, keys::CarKey(n, keys::kPulseSpeed), 0, stored::kPulseSpeed);

  w1R = unit(keys::kWheel1R, 1);
  w1G = unit(keys::kWheel1G, 1);
  w1B = unit(keys::kWheel1B, 1);

  // The plate and decal keys take the word before the car number, unlike those above; ConfirmColor
  // has to use the same order to reach the same entry.
  PlateIndex = stored::ReadIndex(w, keys::CarKey(keys::kPlate, n), 0, static_cast<int>(Plates.size()));
  ShowPlate();

  // The held text follows the loaded car, so confirming this car never stores the text
  // typed for another one.
  PlateTextValue = stored::ReadText(w, keys::CarKey(keys::kPlateText, n), "KRVT", stored::kPlateTextLimit);
  ShowPlateText(PlateTextValue);

  DecalsIndex = stored::ReadIndex(w, keys::CarKey(keys::kWindShieldDecal, n), 0, static_cast<int>(Decals.size()));
  // No decal still needs a picture written: skipping it would leave the glass material with
  // whatever decal it had before.
  if (DecalsIndex == 0) {
    ShowDecal(CompleteAlpha);
  } else if (const auto* d = Item(Decals, DecalsIndex)) {
    ShowDecal(*d);
  } else {
    world().log().Warning("ChangeColor: car " + std::to_string(n) + " has windscreen decal " +
                          std::to_string(DecalsIndex) + ", which the paint shop does not have");
  }

  Apply();
}

// Shows the values on the sliders without raising their change events, so that displaying a value
// does not come back as an edit. Run it after Load, or the controls show the previous car.
void ChangeColor::UpdateControls() {
  Apply();
  auto show = [](const Ref<Slider>& s, float v) {
    if (Slider* slider = s.get()) slider->SetValueWithoutNotify(v);
  };
  show(CarGloss, Glossiness);
  show(CarMetal, Metallic);
  show(NeonRslider, nR);
  show(NeonGslider, nG);
  show(NeonBslider, nB);
  show(NeonPulseSlider, NeonPulseSpeed);
  show(GlassRslider, gR);
  show(GlassGslider, gG);
  show(GlassBslider, gB);
  show(GlassAslider, gA);
  show(WheelRslider, w1R);
  show(WheelGslider, w1G);
  show(WheelBslider, w1B);
  // The field shows the stored text, not a typed one still waiting for ConfirmColor. Both callers
  // run Load just before, so it matches PlateTextValue.
  if (InputField* field = PlateTextText.get())
    field->SetTextWithoutNotify(
        stored::ReadText(world(), keys::CarKey(keys::kPlateText, CarSelected), "KRVT", stored::kPlateTextLimit));
}

void ChangeColor::ShowChoices() {
  for (int i = 0; i < static_cast<int>(LiveryButtons.size()); ++i)
    if (Image* b = LiveryButtons[static_cast<size_t>(i)].get()) b->color = i == SelectedLivery ? LitColor : ItemColor;
  // Index 2 of 5 with the name Rally gives "Rally   3 / 5", and without a name just "3 / 5". With
  // no pictures to count, the name alone is shown.
  auto name = [](const std::vector<std::string>& names, int index, int count) {
    std::string text = index >= 0 && index < static_cast<int>(names.size()) ? names[static_cast<size_t>(index)]
                                                                           : std::string();
    if (count <= 0) return text;
    return (text.empty() ? std::string() : text + "   ") + std::to_string(index + 1) + " / " + std::to_string(count);
  };
  if (Text* t = PlateName.get()) t->text = name(PlateNames, PlateIndex, static_cast<int>(Plates.size()));
  if (Text* t = DecalName.get()) t->text = name(DecalNames, DecalsIndex, static_cast<int>(Decals.size()));
}

// Changes the material only; SelectedLivery is left to the caller, which lets SetLivery refuse a
// bad index by the result. A car without a body material still gets true when the picture is
// found.
bool ChangeColor::ShowLivery(int liv) {
  Material* body = CarMaterial(Mat);
  // Custom indices are tested first and count from 99, so 101 means slot 2; Livery is not
  // consulted for them even if it is that long.
  if (liv >= kFirstCustomLivery && liv <= kLastCustomLivery) {
    // A missing or broken file keeps the current picture; LoadCustomLivery says why.
    std::shared_ptr<Texture> picture = LoadCustomLivery(world(), CarSelected, liv - kFirstCustomLivery);
    if (!picture) return false;
    if (body) body->SetTexture("_MainTex", std::move(picture));
    return true;
  }
  const auto* picture = Item(Livery, liv);
  if (!picture) {
    world().log().Warning("ChangeColor: car " + std::to_string(CarSelected) + " has livery " + std::to_string(liv) +
                          ", which the paint shop does not have");
    return false;
  }
  if (body) body->SetTexture("_MainTex", *picture);
  return true;
}

void ChangeColor::ShowPlate() {
  const auto* picture = Item(Plates, PlateIndex);
  if (!picture) {
    if (!Plates.empty())
      world().log().Warning("ChangeColor: plate picture " + std::to_string(PlateIndex) +
                            " is not one of the paint shop's");
    return;
  }
  if (PlateMaterial) PlateMaterial->SetTexture("_MainTex", *picture);
}

// The decal is a layer of the glass material beside its _Color, so changing the tint keeps the
// decal and the other way round.
void ChangeColor::ShowDecal(const std::shared_ptr<Texture>& picture) {
  if (Material* glass = CarMaterial(GMat)) glass->SetTexture("_DecalsLayer", picture);
}

void ChangeColor::PlaySound(const std::shared_ptr<AudioClip>& clip) {
  AudioSource* source = AuSource.get();
  if (!source) return;
  source->clip = clip;
  source->Play();
}

// ---- operations --------------------------------------------------------------------------

void ChangeColor::SetCarSelected(int car) {
  // The car left behind keeps its colour at full strength, not wherever the pulse was.
  if (PulseRunning())
    if (Material* n = CarMaterial(Nmat)) n->SetColor("_Color", neon);
  // Must follow the neon reset above: CarMaterial finds materials through CarSelected, so after
  // this line the old car's can no longer be reached.
  CarSelected = car;
  Apply();
  Load();
  UpdateControls();
}

// Writes the values under the keys that Load reads, so a value added to one must be added to the
// other. Plate picture and text are kept per car, although PlateMaterial is shared by all.
void ChangeColor::ConfirmColor() {
  PlaySound(ButtonSound);
  const int n = CarSelected;
  CleanValues();  // nothing out of range is ever stored
  PreferenceStore& store = Prefs(world());
  store.SetFloat(keys::CarKey(n, keys::kRedMat), R);
  store.SetFloat(keys::CarKey(n, keys::kGreenMat), G);
  store.SetFloat(keys::CarKey(n, keys::kBlueMat), B);
  store.SetFloat(keys::CarKey(n, keys::kGlossMat), Glossiness);
  store.SetFloat(keys::CarKey(n, keys::kMetalMat), Metallic);
  store.SetInt(keys::CarKey(n, keys::kLivery), SelectedLivery);
  store.SetFloat(keys::CarKey(n, keys::kGlassR), gR);
  store.SetFloat(keys::CarKey(n, keys::kGlassG), gG);
  store.SetFloat(keys::CarKey(n, keys::kGlassB), gB);
  store.SetFloat(keys::CarKey(n, keys::kGlassA), gA);
  store.SetFloat(keys::CarKey(n, keys::kWheel1R), w1R);
  store.SetFloat(keys::CarKey(n, keys::kWheel1G), w1G);
  store.SetFloat(keys::CarKey(n, keys::kWheel1B), w1B);
  store.SetFloat(keys::CarKey(n, keys::kNeonR), nR);
  store.SetFloat(keys::CarKey(n, keys::kNeonG), nG);
  store.SetFloat(keys::CarKey(n, keys::kNeonB), nB);
  store.SetFloat(keys::CarKey(n, keys::kPulseSpeed), NeonPulseSpeed);
  store.SetInt(keys::CarKey(keys::kPlate, n), PlateIndex);
  store.SetString(keys::CarKey(keys::kPlateText, n), PlateTextValue);
  store.SetInt(keys::CarKey(keys::kWindShieldDecal, n), DecalsIndex);
  Apply();
  ShowNotice(Notice, "PAINT SAVED");
}

// The present value is passed as the fallback, so input that Clean cannot use leaves the gloss as
// it was. SetMetal and SetNeonPulseSpeed work the same way.
void ChangeColor::SetGloss(float v) {
  Glossiness = stored::Clean(v, Glossiness, stored::kUnit);
  Apply();
}

void ChangeColor::SetMetal(float v) {
  Metallic = stored::Clean(v, Metallic, stored::kUnit);
  Apply();
}

void ChangeColor::SetNeonPulseSpeed(float v) {
  NeonPulseSpeed = stored::Clean(v, NeonPulseSpeed, stored::kPulseSpeed);
  Apply();
}

// The values as they may be shown and stored: whatever set them (a picker, the console, a
// field set in the scene), each in its key's range.
void ChangeColor::CleanValues() {
  // Each with the default its key is read with.
  const std::pair<float*, float> unit[] = {{&R, 0},   {&G, 0},   {&B, 0},   {&Glossiness, 0.95f}, {&Metallic, 0},
                                           {&gR, 0},  {&gG, 0},  {&gB, 0},  {&gA, 0.5f},          {&nR, 0},
                                           {&nG, 0},  {&nB, 0},  {&w1R, 1}, {&w1G, 1},            {&w1B, 1}};
  // The pointers lead to the fields themselves, so they are cleaned in place. The fallbacks repeat
  // those in Load and must change with them; only the body colour differs, as Load may take it
  // from DefaultPaint.
  for (const auto& [value, fallback] : unit) *value = stored::Clean(*value, fallback, stored::kUnit);
  NeonPulseSpeed = stored::Clean(NeonPulseSpeed, 0, stored::kPulseSpeed);
  PlateTextValue = stored::CutText(PlateTextValue, stored::kPlateTextLimit);
}

void ChangeColor::SetLivery(int liv) {
  // Only a picture that exists is chosen and stored: a wrong index from a button or the
  // console must not leave the car referring to nothing.
  if (!ShowLivery(liv)) return;
  SelectedLivery = liv;
  Prefs(world()).SetInt(keys::CarKey(CarSelected, keys::kLivery), liv);
  Apply();
}

void ChangeColor::PlateNext() {
  if (Plates.empty()) return;
  PlateIndex = StepIndex(PlateIndex, 1, static_cast<int>(Plates.size()));
  ShowPlate();
  Apply();
}

void ChangeColor::PlatePrevious() {
  if (Plates.empty()) return;
  PlateIndex = StepIndex(PlateIndex, -1, static_cast<int>(Plates.size()));
  ShowPlate();
  Apply();
}

void ChangeColor::PlateText(std::string text) {
  PlateTextValue = stored::CutText(text, stored::kPlateTextLimit);
  ShowPlateText(PlateTextValue);
  Apply();
}

void ChangeColor::decalNext() {
  if (Decals.empty()) return;
  DecalsIndex = StepIndex(DecalsIndex, 1, static_cast<int>(Decals.size()));
  // Read without a range check, so this relies on StepIndex returning a position inside Decals.
  // Load, whose index comes from the store, looks it up through Item.
  ShowDecal(Decals[static_cast<size_t>(DecalsIndex)]);
  Apply();
}

void ChangeColor::decalPrevious() {
  if (Decals.empty()) return;
  DecalsIndex = StepIndex(DecalsIndex, -1, static_cast<int>(Decals.size()));
  ShowDecal(Decals[static_cast<size_t>(DecalsIndex)]);
  Apply();
}

void ChangeColor::NextSection() {
  PlaySound(ButtonSound);
  Section = Section == 2 ? 1 : Section + 1;
  const bool body = Section == 1;
  if (Text* t = SectionText.get()) t->text = body ? "Body" : "Details";
  if (Entity* e = BodySection.get()) e->SetActive(body);
  if (Entity* e = DetailsSection.get()) e->SetActive(!body);
  Apply();
}

// A source found here replaces AuSource for good, so later button sounds also come from it.
void ChangeColor::PaintStart() {
  // The own source when there is one; a source set in the scene is not dropped.
  if (AudioSource* own = GetComponent<AudioSource>()) AuSource = own;
  PlaySound(SprayLoadSound);
}

// The panel test uses the whole hierarchy, so a panel hidden through its parent also keeps the
// spray from playing. The colour is set before Play so that new particles take the current paint.
void ChangeColor::PlayPaintParticles() {
  ParticleSystem* particles = PaintParticles.get();
  Entity* panel = PaintPanel.get();
  if (!UsePaintParticles || !particles || !panel || !panel->ActiveInHierarchy()) return;
  particles->startColor = Paint;
  particles->Play();
}

void ChangeColor::CleanAllCars() {
  for (const auto& m : Mat)
    if (m) m->SetFloat("_Blend", 0);
}

namespace {

// A picked colour as a paint: each channel 0..1.
Color Paintable(Color c) {
  return Color(stored::Clean(c.r, 0, stored::kUnit), stored::Clean(c.g, 0, stored::kUnit),
               stored::Clean(c.b, 0, stored::kUnit), stored::Clean(c.a, 1, stored::kUnit));
}

}  // namespace

// Apply has the last word on the body colour and fixes its alpha at 1: a pick of (1, 0, 0, 0.3)
// ends as (1, 0, 0, 1). The wheel and neon handlers drop the alpha in the same way.
void ChangeColor::OnChangeColor(Color picked) {
  const Color c = Paintable(picked);
  if (Material* body = CarMaterial(Mat)) body->SetColor("_Color", c);
  R = c.r;
  G = c.g;
  B = c.b;
  Apply();
}

void ChangeColor::OnChangeColorWheel(Color picked) {
  const Color c = Paintable(picked);
  if (Material* wheel = CarMaterial(w1Mat)) wheel->SetColor("_Color", c);
  w1R = c.r;
  w1G = c.g;
  w1B = c.b;
  Apply();
}

void ChangeColor::OnChangeColorWindows(Color picked) {
  const Color c = Paintable(picked);
  if (Material* glass = CarMaterial(GMat)) glass->SetColor("_Color", c);
  gR = c.r;
  gG = c.g;
  gB = c.b;
  gA = c.a;  // the picker's alpha is the tint opacity, even below the slider's range
  Apply();
}

void ChangeColor::OnChangeColorNeon(Color picked) {
  const Color c = Paintable(picked);
  if (Material* n = CarMaterial(Nmat)) n->SetColor("_Color", c);
  nR = c.r;
  nG = c.g;
  nB = c.b;
  Apply();
}

// ---- the neon pulse ----------------------------------------------------------------------

Routine ChangeColor::NeonPulse() {
  // Looks the material up at each step, so the pulse moves to the new car when CarSelected
  // changes. At intensity 0.5 a pulse colour of (0.8, 0, 0.4) is painted as (0.4, 0, 0.2).
  auto paint = [this] {
    if (Material* n = CarMaterial(Nmat))
      n->SetColor("_Color", Color(nintensity_ * pulseColor_.r, nintensity_ * pulseColor_.g,
                                  nintensity_ * pulseColor_.b, 1));
  };
  // The speed is read again in each condition, so it can change in mid fade, and a speed of 0 ends
  // the inner loops and the routine instead of leaving it waiting for an intensity that no longer
  // moves.
  while (NeonPulseSpeed > 0) {
    nintensity_ = 1;
    while (nintensity_ > 0 && NeonPulseSpeed > 0) {
      // Scaling by the frame time makes the fade independent of the frame rate: at speed 0.5 and
      // frames of 0.02 s a step is 0.01, so full to dark takes about 100 frames, or 2 seconds.
      nintensity_ -= time().deltaTime * NeonPulseSpeed;
      paint();
      co_await NextFrame();
    }
    // The last step may overshoot, so the rise starts from exactly 0, as the fall starts from
    // exactly 1.
    nintensity_ = 0;
    while (nintensity_ < 1 && NeonPulseSpeed > 0) {
      nintensity_ += time().deltaTime * NeonPulseSpeed;
      paint();
      co_await NextFrame();
    }
  }
}

}  // namespace kc
