// The paint shop: loading a car's stored paint, showing changes at once, confirming, the
// neon pulse, plate and decal browsing, custom livery files.
#include "appearance/ChangeColor.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

#include "PaintFixture.h"
#include "garage/CarSelector.h"
#include "garage/SaveKeys.h"
#include "platform/kit/LiveryFiles.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/TextMesh.h"

namespace kc::test {

namespace {

// Also the first car index without a material. Cars 0 to 2 exist in the lists, so index 3 or 7
// stands for a car beyond them.
constexpr int kCars = 3;

// A garage with three cars; cars 1 and 2 share one body material, as the scene may.
struct PaintShop {
  World w;
  Entity* main;
  ChangeColor* cc;
  CarSelector* catalogue;
  AudioSource* audio;
  ParticleSystem* particles;
  Entity* paintPanel;
  ColorPicker *bodyPicker, *glassPicker, *wheelPicker, *neonPicker;
  InputField* plateField;
  std::vector<TextMesh*> plateTexts;
  // Indexed by car, like the lists handed to the component. body[1] and body[2] are the same
  // object, so painting car 1 also changes what body[2] reports, while body[0] stays independent.
  std::vector<std::shared_ptr<Material>> body, glass, wheel, neon;
  std::shared_ptr<Material> plateMat;
  std::vector<std::shared_ptr<Texture>> liveries, plates, decals;
  std::shared_ptr<Texture> completeAlpha;
  std::shared_ptr<AudioClip> buttonSound = AudioClip::Silent(0.5f), spraySound = AudioClip::Silent(0.5f);

  // The count of built-in liveries can be raised, because custom liveries are picked by indices
  // from 99 up and one test needs built-in pictures on both sides of that range.
  explicit PaintShop(World::Options o = {}, int liveryCount = 4) : w(std::move(o)) {
    auto shared = Mat("Kitcar/Car Paint", "body12");
    for (int i = 0; i < kCars; ++i) {
      std::string n = std::to_string(i);
      body.push_back(i == 0 ? Mat("Kitcar/Car Paint", "body0") : shared);
      glass.push_back(Mat("Kitcar/Car Glass", ("glass" + n).c_str()));
      wheel.push_back(Mat("Standard", ("wheel" + n).c_str()));
      neon.push_back(Mat("Projector/Light", ("neon" + n).c_str()));
    }
    plateMat = Mat("Standard", "plate");
    // The colours repeat after ten pictures, so tests tell liveries apart by texture pointer and
    // not by colour.
    for (int i = 0; i < liveryCount; ++i)
      liveries.push_back(Pic(Color(0.1f * (i % 10), 0, 0, 1), ("livery" + std::to_string(i) + ".png").c_str()));
    for (int i = 0; i < 3; ++i) {
      plates.push_back(Pic(Color(0, 0.3f * i, 0, 1), ("plate" + std::to_string(i) + ".png").c_str()));
      decals.push_back(Pic(Color(0, 0, 0.3f * i, 1), ("decal" + std::to_string(i) + ".png").c_str()));
    }
    completeAlpha = Pic(Color::Clear(), "alpha.png");

    main = w.CreateEntity("Garage");
    // The catalogue is added before the paint shop on the same object.
    // StartingBeforeTheCatalogueStillTakesTheStoredSelection builds the opposite order.
    catalogue = main->AddComponent<CarSelector>();
    for (int i = 0; i < kCars; ++i) {
      Cars entry;
      entry.name = "Car " + std::to_string(i);
      entry.carObj = w.CreateEntity("Model" + std::to_string(i));
      catalogue->car.push_back(entry);
    }
    audio = main->AddComponent<AudioSource>();
    // Sound and particles must be silent at the start, otherwise a later isPlaying check would
    // pass without the paint shop having started anything.
    audio->playOnAwake = false;
    particles = main->AddComponent<ParticleSystem>();
    particles->playOnAwake = false;
    particles->Stop();
    paintPanel = w.CreateEntity("PaintPanel");
    Entity* ui = w.CreateEntity("PaintCanvas");
    auto picker = [&](const char* name) { return w.CreateEntity(name, ui)->AddComponent<ColorPicker>(); };
    bodyPicker = picker("BodyPicker");
    glassPicker = picker("GlassPicker");
    wheelPicker = picker("WheelPicker");
    neonPicker = picker("NeonPicker");
    plateField = w.CreateEntity("PlateField", ui)->AddComponent<InputField>();
    for (int i = 0; i < kCars; ++i)
      plateTexts.push_back(w.CreateEntity("PlateText" + std::to_string(i))->AddComponent<TextMesh>());

    // PaintParticles and ColorScript are left unset here. One test checks that the particles are
    // then found on the own object, another connects the catalogue itself.
    cc = main->AddComponent<ChangeColor>();
    cc->Mat = body;
    cc->GMat = glass;
    cc->w1Mat = wheel;
    cc->Nmat = neon;
    cc->Livery = liveries;
    cc->PlateMaterial = plateMat;
    cc->Plates = plates;
    cc->Decals = decals;
    cc->CompleteAlpha = completeAlpha;
    for (TextMesh* t : plateTexts) cc->PlateTexts.push_back(t);
    cc->CarColorPicker = bodyPicker;
    cc->WindowsColorPicker = glassPicker;
    cc->WheelColorPicker = wheelPicker;
    cc->NeonColorPicker = neonPicker;
    cc->AuSource = audio;
    cc->ButtonSound = buttonSound;
    cc->SprayLoadSound = spraySound;
    cc->PaintPanel = paintPanel;
    cc->PlateTextText = plateField;
    cc->CarSelectorScript = catalogue;
    auto slider = [&](const char* name, float lo, float hi) {
      auto* s = w.CreateEntity(name, ui)->AddComponent<Slider>();
      s->minValue = lo;
      s->maxValue = hi;
      return s;
    };
    cc->CarGloss = slider("Gloss", 0, 1);
    cc->CarMetal = slider("Metal", 0, 1);
    cc->NeonRslider = slider("NeonR", 0, 1);
    cc->NeonGslider = slider("NeonG", 0, 1);
    cc->NeonBslider = slider("NeonB", 0, 1);
    // The slider ends at 3, but the component takes speeds up to 60, so the slider's range is not
    // the limit of the stored value.
    cc->NeonPulseSlider = slider("NeonPulse", 0, 3);
    cc->GlassRslider = slider("GlassR", 0, 1);
    cc->GlassGslider = slider("GlassG", 0, 1);
    cc->GlassBslider = slider("GlassB", 0, 1);
    // The lowest value is 0.5 while the glass alpha itself may go down to 0. A stored alpha of 0.3
    // is therefore kept in gA but shown on this slider as 0.5.
    cc->GlassAslider = slider("GlassA", 0.5f, 1);
    cc->WheelRslider = slider("WheelR", 0, 1);
    cc->WheelGslider = slider("WheelG", 0, 1);
    cc->WheelBslider = slider("WheelB", 0, 1);
  }

  // Starts the garage with `car` as the stored selection: the catalogue shows it and the
  // paint shop takes it from the catalogue.
  void Start(int car = 0) {
    // The selection has to be in the store before the first frame, because that frame is when the
    // catalogue and the paint shop pick it up. A test that wants stored paint loaded must write it
    // before calling Start for the same reason.
    Prefs(w).SetInt(keys::CarSelected(), car);
    w.Frame(0.02f);
  }
  PreferenceStore& store() { return Prefs(w); }
  Color NeonShown(int car) const { return neon[static_cast<size_t>(car)]->color(); }
};

// Everything the paint shop stores for one car.
struct StoredPaint {
  float r, g, b, gloss, metal;
  int livery;
  float gr, gg, gb, ga, w1r, w1g, w1b, nr, ng, nb, pulse;
  int plate;
  std::string plateText;
  int decal;
};

// Reads the store directly, without going through the component. The fallbacks -7 and "?" lie
// outside what the tests store, so a key that was never written shows up as a mismatch instead of
// passing as a default.
StoredPaint ReadStored(PreferenceStore& s, int n) {
  using namespace keys;
  // Keys come in two shapes, and the overload of CarKey decides which. With the car first the key
  // reads like "1RedMat"; with the word first, as for plate, plate text and decal, it reads like
  // "Plate1".
  auto f = [&](CarThenWord w) { return s.GetFloat(CarKey(n, w), -7); };
  return {f(kRedMat), f(kGreenMat), f(kBlueMat), f(kGlossMat), f(kMetalMat), s.GetInt(CarKey(n, kLivery), -7),
          f(kGlassR), f(kGlassG), f(kGlassB), f(kGlassA), f(kWheel1R), f(kWheel1G), f(kWheel1B),
          f(kNeonR), f(kNeonG), f(kNeonB), f(kPulseSpeed), s.GetInt(CarKey(kPlate, n), -7),
          s.GetString(CarKey(kPlateText, n), "?"), s.GetInt(CarKey(kWindShieldDecal, n), -7)};
}

// The live counterpart of ReadStored: the same twenty values in the same order, taken from the
// component's fields. Comparing both with one expected value shows that the fields and the store
// agree.
StoredPaint FieldsOf(const ChangeColor& c) {
  return {c.R, c.G, c.B, c.Glossiness, c.Metallic, c.SelectedLivery, c.gR, c.gG, c.gB, c.gA,
          c.w1R, c.w1G, c.w1B, c.nR, c.nG, c.nB, c.NeonPulseSpeed, c.PlateIndex, c.PlateTextValue, c.DecalsIndex};
}

// Compares member by member so that a failure names the value that differs. Floats may differ by
// rounding, while the indices and the text must match exactly.
void ExpectSame(const StoredPaint& a, const StoredPaint& b) {
  EXPECT_FLOAT_EQ(a.r, b.r);
  EXPECT_FLOAT_EQ(a.g, b.g);
  EXPECT_FLOAT_EQ(a.b, b.b);
  EXPECT_FLOAT_EQ(a.gloss, b.gloss);
  EXPECT_FLOAT_EQ(a.metal, b.metal);
  EXPECT_EQ(a.livery, b.livery);
  EXPECT_FLOAT_EQ(a.gr, b.gr);
  EXPECT_FLOAT_EQ(a.gg, b.gg);
  EXPECT_FLOAT_EQ(a.gb, b.gb);
  EXPECT_FLOAT_EQ(a.ga, b.ga);
  EXPECT_FLOAT_EQ(a.w1r, b.w1r);
  EXPECT_FLOAT_EQ(a.w1g, b.w1g);
  EXPECT_FLOAT_EQ(a.w1b, b.w1b);
  EXPECT_FLOAT_EQ(a.nr, b.nr);
  EXPECT_FLOAT_EQ(a.ng, b.ng);
  EXPECT_FLOAT_EQ(a.nb, b.nb);
  EXPECT_FLOAT_EQ(a.pulse, b.pulse);
  EXPECT_EQ(a.plate, b.plate);
  EXPECT_EQ(a.plateText, b.plateText);
  EXPECT_EQ(a.decal, b.decal);
}

// Two worlds given the same folder share one save, which is how a second run of the game is
// imitated.
World::Options SaveIn(const std::string& dir) {
  World::Options o;
  o.dataDir = dir;
  return o;
}

// A paint job touching every stored value, done through the controls a player uses.
void PaintEverything(PaintShop& p) {
  p.bodyPicker->SetColor({0.8f, 0.1f, 0.2f, 0.4f});
  p.cc->SetGloss(0.3f);
  p.cc->SetMetal(0.6f);
  p.cc->SetLivery(2);
  p.glassPicker->SetColor({0.1f, 0.2f, 0.3f, 0.7f});
  p.wheelPicker->SetColor({0.9f, 0.8f, 0.7f, 1});
  p.neonPicker->SetColor({0.2f, 1, 0.4f, 1});
  p.cc->SetNeonPulseSpeed(1.5f);
  p.cc->PlateNext();
  p.cc->PlateText("ABC 123");
  p.cc->decalNext();
  p.cc->decalNext();
}

// The result of PaintEverything on a car with nothing stored. Apart from the glass alpha, no
// picker alpha appears here. Change both together.
const StoredPaint kPainted{0.8f, 0.1f, 0.2f, 0.3f, 0.6f, 2, 0.1f, 0.2f, 0.3f, 0.7f, 0.9f, 0.8f, 0.7f,
                           0.2f, 1, 0.4f, 1.5f, 1, "ABC 123", 2};

}  // namespace

// ---- load ----------------------------------------------------------------------------------

TEST(ChangeColor, LoadOnAnEmptyStoreGivesTheDefaults) {
  PaintShop p;
  // A value other than 0 is set first, so that the 0 expected after Start proves it was written.
  p.body[0]->SetFloat("_BumpStrength", 0.8f);
  p.body[1]->SetFloat("_BumpStrength", 0.8f);
  p.Start(0);
  // In the order of StoredPaint: black body with gloss 0.95, livery 0, black glass at alpha 0.5,
  // white wheels, black neon without pulse, plate 0 with "KRVT", decal 0.
  ExpectSame(FieldsOf(*p.cc), {0, 0, 0, 0.95f, 0, 0, 0, 0, 0, 0.5f, 1, 1, 1, 0, 0, 0, 0, 0, "KRVT", 0});
  EXPECT_EQ(p.body[0]->color(), Color(0, 0, 0, 1));
  EXPECT_FLOAT_EQ(p.body[0]->GetFloat("_Glossiness"), 0.95f);
  EXPECT_FLOAT_EQ(p.body[0]->GetFloat("_Metallic"), 0);
  EXPECT_EQ(p.body[0]->mainTexture(), p.liveries[0]);
  EXPECT_EQ(p.glass[0]->color(), Color(0, 0, 0, 0.5f));
  EXPECT_EQ(p.wheel[0]->color(), Color::White());
  EXPECT_EQ(p.neon[0]->color(), Color(0, 0, 0, 1));
  EXPECT_FALSE(p.cc->IsPulseAnimation);
  EXPECT_EQ(p.plateMat->mainTexture(), p.plates[0]);
  EXPECT_EQ(p.plateTexts[0]->text, "KRVT");
  EXPECT_EQ(p.plateField->text(), "KRVT");
  // On loading, decal 0 means no decal, so the clear picture is shown and not decals[0].
  EXPECT_EQ(p.glass[0]->GetTexture("_DecalsLayer"), p.completeAlpha);
  EXPECT_FLOAT_EQ(p.cc->CarGloss->value(), 0.95f);
  EXPECT_FLOAT_EQ(p.cc->GlassAslider->value(), 0.5f);
  EXPECT_FLOAT_EQ(p.cc->WheelGslider->value(), 1);
  // Start dries every body material; only car 0's paint is touched.
  EXPECT_FLOAT_EQ(p.body[0]->GetFloat("_BumpStrength"), 0);
  EXPECT_FLOAT_EQ(p.body[1]->GetFloat("_BumpStrength"), 0);
  EXPECT_EQ(p.glass[1]->color(), Color(0, 0, 0, 0.5f));  // the shader's own default, untouched
  EXPECT_EQ(p.wheel[1]->color(), Color::White());
  // Showing defaults must not write them. Otherwise merely looking at a car would make it count as
  // painted.
  EXPECT_TRUE(p.store().GetString(keys::CarKey(keys::kPlateText, 0), "absent") == "absent");  // nothing stored
}

TEST(ChangeColor, StartTakesTheCatalogueCarAndLoadsItsStoredPaint) {
  PaintShop p;
  // The keys are spelled out here instead of built with CarKey, so a change to the key format that
  // would lose players' saves fails this test.
  p.store().SetFloat("2RedMat", 0.25f);
  p.store().SetFloat("2GlassA", 0.9f);
  p.store().SetInt("Plate2", 2);
  p.store().SetString("Plate_Text2", "ZZ 99");
  p.store().SetInt("WindShield_Decal2", 1);
  p.store().SetFloat("0RedMat", 0.75f);  // another car's value is not read
  p.Start(2);
  EXPECT_EQ(p.cc->CarSelected, 2);
  EXPECT_EQ(p.body[2]->color(), Color(0.25f, 0, 0, 1));
  EXPECT_EQ(p.glass[2]->color(), Color(0, 0, 0, 0.9f));
  EXPECT_EQ(p.plateMat->mainTexture(), p.plates[2]);
  EXPECT_EQ(p.plateTexts[2]->text, "ZZ 99");
  // Each car has its own plate text object, and loading writes to the selected car's one. The
  // plate material, by contrast, is one object for all cars.
  EXPECT_EQ(p.plateTexts[0]->text, "");
  EXPECT_EQ(p.plateField->text(), "ZZ 99");
  EXPECT_EQ(p.glass[2]->GetTexture("_DecalsLayer"), p.decals[1]);
  EXPECT_EQ(p.body[0]->color(), Color::White());
}

TEST(ChangeColor, StartingBeforeTheCatalogueStillTakesTheStoredSelection) {
  World w;
  Entity* main = w.CreateEntity("Garage");
  auto body = std::vector{Mat("Kitcar/Car Paint", "b0"), Mat("Kitcar/Car Paint", "b1")};
  // Added first, so the paint shop comes before the catalogue on the object. It must still end up
  // with car 1 and not with index 0. Pickers, sliders and sound are left unset too, and loading
  // has to cope with that.
  auto* cc = main->AddComponent<ChangeColor>();  // first on the object
  cc->Mat = body;
  auto* catalogue = main->AddComponent<CarSelector>();
  catalogue->car.resize(2);
  Prefs(w).SetInt("CarSelected", 1);
  Prefs(w).SetFloat("1BlueMat", 1);
  w.Frame(0.02f);
  EXPECT_EQ(catalogue->CarSelected, 1);
  EXPECT_EQ(cc->CarSelected, 1);
  EXPECT_EQ(body[1]->color(), Color(0, 0, 1, 1));
}

TEST(ChangeColor, TheCataloguesHandOffLoadsTheBrowsedCar) {
  PaintShop p;
  // This reference is what lets the catalogue tell the paint shop about a browsed car. Without it,
  // Next would have nothing to hand the car to.
  p.catalogue->ColorScript = p.cc;
  p.store().SetFloat("1RedMat", 0.5f);
  p.store().SetFloat("2wheel1G", 0.25f);
  p.Start(0);
  EXPECT_EQ(p.cc->CarSelectorScript.get(), p.catalogue);
  p.catalogue->Next();
  EXPECT_EQ(p.cc->CarSelected, 1);
  EXPECT_EQ(p.body[1]->color(), Color(0.5f, 0, 0, 1));
  p.catalogue->Next();
  EXPECT_EQ(p.cc->CarSelected, 2);
  EXPECT_FLOAT_EQ(p.cc->w1G, 0.25f);
  // Green comes from the store, red and blue from the wheel default of 1, so one stored channel
  // does not turn the others black.
  EXPECT_EQ(p.wheel[2]->color(), Color(1, 0.25f, 1, 1));
  // From car 2 this lands on car 0, the stored selection, and not on the neighbouring car 1.
  p.catalogue->BackFunc();
  EXPECT_EQ(p.cc->CarSelected, 0);
}

// ---- apply -----------------------------------------------------------------------------------

TEST(ChangeColor, PickersAndSlidersShowAtOnceOnTheCurrentCarOnly) {
  PaintShop p;
  p.Start(1);
  p.bodyPicker->SetColor({0.5f, 0.25f, 1, 0.2f});
  // The body's alpha is always 1; cars 1 and 2 share the body material.
  EXPECT_EQ(p.body[1]->color(), Color(0.5f, 0.25f, 1, 1));
  EXPECT_EQ(p.body[2]->color(), Color(0.5f, 0.25f, 1, 1));
  EXPECT_EQ(p.cc->Paint, Color(0.5f, 0.25f, 1, 1));
  EXPECT_EQ(p.body[0]->color(), Color::White());
  p.wheelPicker->SetColor({0.1f, 0.2f, 0.3f, 0.5f});
  EXPECT_EQ(p.wheel[1]->color(), Color(0.1f, 0.2f, 0.3f, 1));
  p.neonPicker->SetColor({1, 0.5f, 0, 0.5f});
  EXPECT_EQ(p.neon[1]->color(), Color(1, 0.5f, 0, 1));
  EXPECT_EQ(p.cc->pulseColor(), Color(1, 0.5f, 0, 1));
  // Gloss and metal go to the material of the current car at once, like the colours. Body 0 keeps
  // 0.5, the value it had before, which shows that other materials are left alone.
  p.cc->SetGloss(0.2f);
  p.cc->SetMetal(0.7f);
  EXPECT_FLOAT_EQ(p.body[1]->GetFloat("_Glossiness"), 0.2f);
  EXPECT_FLOAT_EQ(p.body[1]->GetFloat("_Metallic"), 0.7f);
  EXPECT_FLOAT_EQ(p.body[0]->GetFloat("_Glossiness"), 0.5f);
  // The channel setters are display only.
  for (const char* op : {"SetR", "SetGlassA", "SetNeonB", "SetWheelG"}) EXPECT_TRUE(p.w.CallOperation(*p.cc, op, 0.9f));
  EXPECT_EQ(p.body[1]->color(), Color(0.5f, 0.25f, 1, 1));
  EXPECT_FLOAT_EQ(p.cc->gA, 0.5f);
  // Nothing is stored before confirming.
  EXPECT_FALSE(p.store().HasKey("1RedMat"));
  EXPECT_FALSE(p.store().HasKey("1GlossMat"));
}

TEST(ChangeColor, WindowPickerAlphaBelowTheSliderRangeIsShownAndStored) {
  PaintShop p;
  p.Start(0);
  p.glassPicker->SetColor({0.2f, 0.4f, 0.6f, 0.3f});
  EXPECT_FLOAT_EQ(p.cc->gA, 0.3f);
  EXPECT_EQ(p.glass[0]->color(), Color(0.2f, 0.4f, 0.6f, 0.3f));
  p.cc->ConfirmColor();
  EXPECT_FLOAT_EQ(p.store().GetFloat("0GlassA", -1), 0.3f);
  // Going to another car and back forces gA to be read from the store again, so the check below
  // does not just see the value left by the picker.
  p.cc->SetCarSelected(1);
  p.cc->SetCarSelected(0);
  EXPECT_FLOAT_EQ(p.cc->gA, 0.3f);
  EXPECT_FLOAT_EQ(p.glass[0]->color().a, 0.3f);
  EXPECT_FLOAT_EQ(p.cc->GlassAslider->value(), 0.5f);  // the slider can only show its lowest value
}

// ---- confirm ---------------------------------------------------------------------------------

TEST(ChangeColor, ConfirmStoresAllTwentyValuesAndLoadingReproducesThem) {
  PaintShop p;
  p.Start(1);
  PaintEverything(p);
  // First the fields alone are right. The store is checked separately before and after
  // ConfirmColor, because apart from the livery nothing should be written until then.
  ExpectSame(FieldsOf(*p.cc), kPainted);
  EXPECT_FALSE(p.store().HasKey("1RedMat"));
  EXPECT_EQ(p.store().GetInt("1Livery", -1), 2);  // a livery is stored at once
  p.cc->ConfirmColor();
  ExpectSame(ReadStored(p.store(), 1), kPainted);
  EXPECT_EQ(p.audio->clip, p.buttonSound);
  EXPECT_TRUE(p.audio->isPlaying());
  EXPECT_FALSE(p.store().HasKey("0RedMat"));

  // Another car, then back: the stored paint comes back on the fields and the materials.
  p.cc->SetCarSelected(0);
  EXPECT_EQ(p.cc->R, 0);
  // The material is spoiled on purpose. Loading car 0 does not touch body 1, so without this line
  // the old paint would still be there and the check would pass even if loading car 1 painted
  // nothing.
  p.body[1]->SetMainColor(Color::White());
  p.cc->SetCarSelected(1);
  ExpectSame(FieldsOf(*p.cc), kPainted);
  EXPECT_EQ(p.body[1]->color(), Color(0.8f, 0.1f, 0.2f, 1));
  EXPECT_FLOAT_EQ(p.body[1]->GetFloat("_Glossiness"), 0.3f);
  EXPECT_FLOAT_EQ(p.body[1]->GetFloat("_Metallic"), 0.6f);
  EXPECT_EQ(p.body[1]->mainTexture(), p.liveries[2]);
  EXPECT_EQ(p.glass[1]->color(), Color(0.1f, 0.2f, 0.3f, 0.7f));
  EXPECT_EQ(p.wheel[1]->color(), Color(0.9f, 0.8f, 0.7f, 1));
  EXPECT_EQ(p.plateMat->mainTexture(), p.plates[1]);
  EXPECT_EQ(p.plateTexts[1]->text, "ABC 123");
  EXPECT_EQ(p.plateField->text(), "ABC 123");
  EXPECT_EQ(p.glass[1]->GetTexture("_DecalsLayer"), p.decals[2]);
  // The pulse is not stored as a flag of its own. It starts again because the stored speed of 1.5
  // is above 0.
  EXPECT_TRUE(p.cc->IsPulseAnimation);
  EXPECT_FLOAT_EQ(p.cc->NeonPulseSlider->value(), 1.5f);
}

TEST(ChangeColor, ConfirmedPaintComesBackInTheNextRun) {
  // Declared before both shops so that the folder outlives them. The first shop's block must end,
  // after Shutdown, before the second one opens the same save.
  const TempDir save("appearance");
  const std::string& dir = save.path();
  {
    PaintShop p(SaveIn(dir));
    p.Start(1);
    PaintEverything(p);
    p.cc->ConfirmColor();
    p.w.Shutdown();
  }
  // A new world with new materials and textures, so the paint seen below can only have come from
  // the saved files. The pointers are compared with those of next, not of the first shop.
  PaintShop next(SaveIn(dir));
  next.Start(1);
  ExpectSame(FieldsOf(*next.cc), kPainted);
  EXPECT_EQ(next.body[1]->color(), Color(0.8f, 0.1f, 0.2f, 1));
  EXPECT_EQ(next.body[1]->mainTexture(), next.liveries[2]);
  EXPECT_EQ(next.plateTexts[1]->text, "ABC 123");
}

TEST(ChangeColor, LoadingACarDropsUnconfirmedEditsAndFollowsItsPlateText) {
  PaintShop p;
  p.store().SetString("Plate_Text0", "CAR 0");
  p.Start(1);
  p.bodyPicker->SetColor({1, 0, 0, 1});
  p.cc->PlateText("TYPED");
  p.cc->SetCarSelected(0);
  // Loading car 0 paints body 0 and leaves body 1 alone, so the unconfirmed red remains visible
  // there. Car 1 has no stored red, hence the black when it is loaded again.
  EXPECT_EQ(p.body[1]->color(), Color(1, 0, 0, 1));  // the edit stays on the material...
  p.cc->SetCarSelected(1);
  EXPECT_EQ(p.body[1]->color(), Color(0, 0, 0, 1));  // ...until the car is loaded again
  EXPECT_EQ(p.plateTexts[1]->text, "KRVT");
  // Confirming a car never stores the text typed for another one.
  p.cc->SetCarSelected(0);
  // Loading replaces PlateTextValue as well as the text shown. If "TYPED" were left in the field,
  // the ConfirmColor below would write it under car 0's key.
  EXPECT_EQ(p.cc->PlateTextValue, "CAR 0");
  p.cc->ConfirmColor();
  EXPECT_EQ(p.store().GetString("Plate_Text0"), "CAR 0");
}

TEST(ChangeColor, TypingAPlateTextShowsItOnTheCar) {
  PaintShop p;
  // Connects the input field to the component by type and operation name, as a scene does. With
  // dynamic set, the text typed is what reaches PlateText.
  Event::Binding b;
  b.target = p.main;
  b.type = "ChangeColor";
  b.op = "PlateText";
  b.dynamic = true;
  p.plateField->onValueChanged.bindings.push_back(b);
  p.Start(2);
  EXPECT_TRUE(p.plateField->TypeReplacing("KC 2024"));
  EXPECT_EQ(p.cc->PlateTextValue, "KC 2024");
  EXPECT_EQ(p.plateTexts[2]->text, "KC 2024");
  // Loading a car sets the field without typing into it.
  p.cc->SetCarSelected(0);
  EXPECT_EQ(p.plateField->text(), "KRVT");
  EXPECT_EQ(p.plateTexts[2]->text, "KC 2024");
}

// ---- neon pulse ------------------------------------------------------------------------------

TEST(ChangeColor, PulseFadesOutInOneOverSpeedSecondsAndBackIn) {
  PaintShop p;
  p.Start(0);
  p.neonPicker->SetColor({1, 0.5f, 0, 1});
  const float dt = 0.05f;
  p.cc->SetNeonPulseSpeed(0.5f);
  EXPECT_TRUE(p.cc->IsPulseAnimation);
  // The first step runs at once, with this frame's length.
  float prev = p.cc->nintensity();
  EXPECT_LT(prev, 1);
  int frames = 0, darkAt = -1, brightAt = -1;
  // The limit of 200 frames, 10 s of game time, ends the loop if the pulse never turns round.
  // brightAt then stays -1 and the checks below fail.
  while (frames < 200 && brightAt < 0) {
    p.w.Frame(dt);
    ++frames;
    const Color c = p.NeonShown(0);
    // The intensity scales the picked colour: with green at 0.5, half the intensity gives 0.25.
    // Alpha stays 1 throughout.
    EXPECT_NEAR(c.r, p.cc->nintensity(), 1e-5f);
    EXPECT_NEAR(c.g, 0.5f * p.cc->nintensity(), 1e-5f);
    EXPECT_FLOAT_EQ(c.a, 1);
    // The dark point is recorded once, and the bright point is looked for only after it. Otherwise
    // a pulse near full at the start could be taken for one that had come back.
    if (darkAt < 0 && p.cc->nintensity() <= 0) darkAt = frames;
    if (darkAt >= 0 && p.cc->nintensity() >= 1) brightAt = frames;
  }
  // 2 s each way at 0.5 per second, give or take the last frame.
  EXPECT_NEAR(darkAt * dt, 2.0f, dt + 1e-4f);
  EXPECT_NEAR((brightAt - darkAt) * dt, 2.0f, dt + 1e-4f);
  // It keeps going: dark again after another 2 s.
  for (int i = 0; i < 41; ++i) p.w.Frame(dt);
  EXPECT_LT(p.cc->nintensity(), 0.1f);

  // Speed 0 stops it and shows the full colour, for good.
  p.cc->SetNeonPulseSpeed(0);
  EXPECT_FALSE(p.cc->IsPulseAnimation);
  EXPECT_EQ(p.NeonShown(0), Color(1, 0.5f, 0, 1));
  // More frames are run to show that no leftover routine goes on changing the colour after the
  // stop.
  for (int i = 0; i < 10; ++i) p.w.Frame(dt);
  EXPECT_EQ(p.NeonShown(0), Color(1, 0.5f, 0, 1));
  EXPECT_FLOAT_EQ(p.cc->nintensity(), 1);
}

TEST(ChangeColor, OnePulseAtATimeAndItFollowsTheCar) {
  PaintShop p;
  p.store().SetFloat("1PulseSpeed", 1);
  p.store().SetFloat("1neonB", 1);
  p.Start(0);
  p.neonPicker->SetColor({1, 0, 0, 1});
  p.cc->SetNeonPulseSpeed(1);
  const float started = p.cc->nintensity();
  p.cc->SetNeonPulseSpeed(2);  // faster, same routine: no new start from full
  EXPECT_FLOAT_EQ(p.cc->nintensity(), started);
  p.w.Frame(0.1f);
  // 0.1 s at speed 2 is one step of 0.2. If the second SetNeonPulseSpeed had started another
  // routine beside the first, the drop would be larger.
  EXPECT_NEAR(p.cc->nintensity(), started - 0.2f, 1e-5f);  // one step per frame
  p.w.Frame(0.1f);
  EXPECT_NEAR(p.cc->nintensity(), started - 0.4f, 1e-5f);

  // Car 1 pulses from its own stored values; car 0 is left at its full colour.
  p.cc->SetCarSelected(1);
  // A switch can come in the middle of a fade. The old car must get its full colour back, since
  // nothing would brighten it later.
  EXPECT_EQ(p.NeonShown(0), Color(1, 0, 0, 1));
  EXPECT_TRUE(p.cc->IsPulseAnimation);
  p.w.Frame(0.1f);
  EXPECT_EQ(p.NeonShown(0), Color(1, 0, 0, 1));
  EXPECT_LT(p.NeonShown(1).b, 1);
  // Car 1 has blue 1 and speed 1 stored, so its blue equals the intensity directly.
  EXPECT_NEAR(p.NeonShown(1).b, p.cc->nintensity(), 1e-5f);
  // A car without a pulse stops it.
  p.cc->SetCarSelected(2);
  EXPECT_FALSE(p.cc->IsPulseAnimation);
}

TEST(ChangeColor, PulseRestartsAfterThePaintShopWasSwitchedOff) {
  PaintShop p;
  p.Start(0);
  p.cc->SetNeonPulseSpeed(1);
  // Switching the object off ends its routines, so IsPulseAnimation has to be cleared with them.
  // If it stayed true, the next SetNeonPulseSpeed would believe a pulse was running and start
  // none.
  p.main->SetActive(false);  // its routines end
  EXPECT_FALSE(p.cc->IsPulseAnimation);
  p.main->SetActive(true);
  p.cc->SetNeonPulseSpeed(1);
  EXPECT_TRUE(p.cc->IsPulseAnimation);
  const float before = p.cc->nintensity();
  p.w.Frame(0.1f);
  // One step of 0.1 for 0.1 s at speed 1 shows that exactly one routine was started again.
  EXPECT_NEAR(p.cc->nintensity(), before - 0.1f, 1e-5f);
}

// ---- plates, decals, liveries ----------------------------------------------------------------

TEST(ChangeColor, PlateAndDecalBrowsingWrapsAround) {
  PaintShop p;
  p.Start(0);
  // With three plates, going back from 0 gives 2, and going forward from 2 gives 0.
  p.cc->PlatePrevious();
  EXPECT_EQ(p.cc->PlateIndex, 2);
  EXPECT_EQ(p.plateMat->mainTexture(), p.plates[2]);
  p.cc->PlateNext();
  EXPECT_EQ(p.cc->PlateIndex, 0);
  EXPECT_EQ(p.plateMat->mainTexture(), p.plates[0]);
  p.cc->PlateNext();
  EXPECT_EQ(p.plateMat->mainTexture(), p.plates[1]);

  EXPECT_EQ(p.glass[0]->GetTexture("_DecalsLayer"), p.completeAlpha);
  p.cc->decalPrevious();
  EXPECT_EQ(p.cc->DecalsIndex, 2);
  EXPECT_EQ(p.glass[0]->GetTexture("_DecalsLayer"), p.decals[2]);
  p.cc->decalNext();
  EXPECT_EQ(p.cc->DecalsIndex, 0);
  EXPECT_EQ(p.glass[0]->GetTexture("_DecalsLayer"), p.decals[0]);  // browsing shows the list's first
  // Browsing changes the glass of the selected car. Glass 1 has never been given a decal layer,
  // not even the clear one.
  EXPECT_EQ(p.glass[1]->GetTexture("_DecalsLayer"), nullptr);
}

// Stored indices past the paint shop's lists (a damaged save, or lists made shorter) are
// reset to the first entry, in the store too, and said in the log.
TEST(ChangeColor, EmptyListsAndIndicesOutOfRangeAreSafe) {
  PaintShop p;
  // The lists hold three plates, three decals and four liveries, so 7 and -3 miss at either end.
  // Livery 50 is past the built-in pictures and also below the custom range that starts at 99.
  p.store().SetInt("Plate1", 7);
  p.store().SetInt("WindShield_Decal1", -3);
  p.store().SetInt("1Livery", 50);
  p.Start(1);
  EXPECT_EQ(p.plateMat->mainTexture(), p.plates[0]);
  EXPECT_EQ(p.body[1]->mainTexture(), p.liveries[0]);
  for (const char* key : {"Plate1", "WindShield_Decal1", "1Livery"}) {
    // The fallback of -1 makes sure that 0 was really written back and is not just the answer for
    // a missing key.
    EXPECT_EQ(p.store().GetInt(key, -1), 0) << key;
    EXPECT_TRUE(p.w.log().Contains(std::string("save data: \"") + key + "\" was")) << key;
  }
  p.cc->PlateNext();
  EXPECT_EQ(p.cc->PlateIndex, 1);
  p.cc->Plates.clear();
  p.cc->Decals.clear();
  // With an empty list there is no index to wrap to, so browsing must return before it divides by
  // the size or reads an entry. Getting past these four calls is the check.
  p.cc->PlateNext();
  p.cc->PlatePrevious();
  p.cc->decalNext();
  p.cc->decalPrevious();
  // A car beyond the material lists paints nothing but still loads and stores.
  p.cc->SetCarSelected(7);
  p.bodyPicker->SetColor({0.5f, 0.5f, 0.5f, 1});
  p.cc->ConfirmColor();
  EXPECT_FLOAT_EQ(p.store().GetFloat("7RedMat"), 0.5f);
}

// A damaged save: each kind of stored float holds no number, an infinity, a huge or a
// negative value. Loading takes a value that is no number as the key's default and brings
// the rest into the key's range; the material, the fields and the store (repaired on the
// way in, and written by confirming) all hold the clean value.
TEST(ChangeColor, StoredValuesOutsideTheirRangeAreCleanedOnTheWayIn) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Kind {
    const char* key;  // of car 1
    float fallback, min, max;
    // A pointer to the member the key is loaded into, so one loop can compare field and store for
    // each row.
    float ChangeColor::*field;
  };
  // One row for each kind of value with its own default or range. The glass alpha may go down to 0
  // although its slider stops at 0.5, and the pulse speed may go up to 60.
  const Kind kinds[] = {
      {"1RedMat", 0, 0, 1, &ChangeColor::R},          {"1GlossMat", 0.95f, 0, 1, &ChangeColor::Glossiness},
      {"1MetalMat", 0, 0, 1, &ChangeColor::Metallic}, {"1GlassA", 0.5f, 0, 1, &ChangeColor::gA},
      {"1wheel1B", 1, 0, 1, &ChangeColor::w1B},       {"1neonG", 0, 0, 1, &ChangeColor::nG},
      {"1PulseSpeed", 0, 0, 60, &ChangeColor::NeonPulseSpeed},
  };
  const struct {
    float stored;
    const char* name;
  } values[] = {{nan, "nan"}, {inf, "inf"}, {-inf, "-inf"}, {1e38f, "huge"}, {-1e38f, "-huge"}, {-5, "negative"}};
  for (const auto& v : values) {
    SCOPED_TRACE(v.name);
    // A new shop for each value, so repaired keys and log lines from the round before cannot
    // satisfy the checks.
    PaintShop p;
    for (const Kind& k : kinds) p.store().SetFloat(k.key, v.stored);
    p.Start(1);
    for (const Kind& k : kinds) {
      SCOPED_TRACE(k.key);
      // NaN and both infinities give the default, while finite values are clamped. For gloss, an
      // infinity becomes 0.95, 1e38 becomes 1 and -5 becomes 0; for the pulse speed 1e38 becomes
      // 60.
      const float want = std::isnan(v.stored) || std::isinf(v.stored) ? k.fallback : std::clamp(v.stored, k.min, k.max);
      EXPECT_FLOAT_EQ(p.cc->*k.field, want);
      EXPECT_FLOAT_EQ(p.store().GetFloat(k.key, -7), want);  // repaired on the way in
      EXPECT_TRUE(p.w.log().Contains(std::string("save data: \"") + k.key + "\" was"));
    }
    EXPECT_FLOAT_EQ(p.body[1]->GetFloat("_Glossiness"), p.cc->Glossiness);
    EXPECT_TRUE(std::isfinite(p.body[1]->color().r));
    p.cc->ConfirmColor();
    const StoredPaint confirmed = ReadStored(p.store(), 1);
    for (float f : {confirmed.r, confirmed.gloss, confirmed.metal, confirmed.ga, confirmed.w1b, confirmed.ng, confirmed.pulse})
      EXPECT_TRUE(std::isfinite(f));
  }
}

// Texts and operations: a stored plate text of a megabyte is cut to the plate field's 8
// characters (whole UTF-8 characters); an operation or the console cannot set a value the
// readers would have to repair.
TEST(ChangeColor, PlateTextAndOperationValuesStayInTheirRange) {
  PaintShop p;
  p.store().SetString("Plate_Text1", std::string(1 << 20, 'W'));
  p.Start(1);
  EXPECT_EQ(p.cc->PlateTextValue, "WWWWWWWW");
  EXPECT_EQ(p.plateTexts[1]->text, "WWWWWWWW");
  EXPECT_EQ(p.store().GetString("Plate_Text1"), "WWWWWWWW");
  p.cc->PlateText("\xC5\xBDILINA-\xC3\xA4\xC3\xB4\xC3\xBA");  // "ŽILINA-äôú": 10 characters, 13 bytes
  // The cut counts characters and not bytes. The eight kept here take ten bytes, and cutting after
  // eight bytes would have dropped the last two characters.
  EXPECT_EQ(p.cc->PlateTextValue, "\xC5\xBDILINA-\xC3\xA4");
  p.cc->PlateText(std::string(1000, '\x80'));  // stray bytes count one character each (found by fuzz_save)
  EXPECT_EQ(p.cc->PlateTextValue.size(), 8u);
  p.cc->SetGloss(1e30f);
  EXPECT_FLOAT_EQ(p.cc->Glossiness, 1);
  p.cc->SetGloss(std::numeric_limits<float>::quiet_NaN());
  EXPECT_FLOAT_EQ(p.cc->Glossiness, 1);  // no number: left as it was
  p.cc->SetMetal(-3);
  EXPECT_FLOAT_EQ(p.cc->Metallic, 0);
  p.cc->SetNeonPulseSpeed(1e9f);
  EXPECT_FLOAT_EQ(p.cc->NeonPulseSpeed, 60);
  // Red 2 comes down to 1 and green -1 up to 0. The infinite blue ends at 0 and not at 1, so it is
  // not treated as just a very large number.
  p.cc->OnChangeColor(Color(2, -1, std::numeric_limits<float>::infinity(), 1));
  EXPECT_EQ(p.body[1]->color(), Color(1, 0, 0, 1));
  p.cc->ConfirmColor();
  // What is stored is the value already brought into range, so the next load has nothing to
  // repair.
  EXPECT_FLOAT_EQ(p.store().GetFloat("1GlossMat"), 1);
  EXPECT_FLOAT_EQ(p.store().GetFloat("1PulseSpeed"), 60);
}

TEST(ChangeColor, SetLiveryShowsAndStoresOnlyPicturesThatExist) {
  PaintShop p;
  p.Start(2);
  p.cc->SetLivery(3);
  EXPECT_EQ(p.body[2]->mainTexture(), p.liveries[3]);
  EXPECT_EQ(p.store().GetInt("2Livery", -1), 3);
  // The result says that the operation was found and called, not that the livery was accepted.
  // With four pictures the last valid index is 3, so field, store and material keep it.
  EXPECT_EQ(p.w.CallOperation(*p.cc, "SetLivery", Value(4)), true);  // no such built-in livery
  EXPECT_EQ(p.cc->SelectedLivery, 3);
  EXPECT_EQ(p.store().GetInt("2Livery", -1), 3);
  EXPECT_EQ(p.body[2]->mainTexture(), p.liveries[3]);
  p.cc->SetLivery(100);  // a custom slot without a file
  EXPECT_EQ(p.store().GetInt("2Livery", -1), 3);
}

namespace {
// The width carries the slot number: slot 2 gives a picture 12 wide. A test can then tell from the
// size alone which file was loaded.
std::shared_ptr<Texture> SlotPicture(int slot) {
  return std::make_shared<Texture>(10 + slot, 4, Texture::Format::RGBA8, Color(0, 1, 0, 1));
}
}  // namespace

TEST(ChangeColor, CustomLiverySlotsReadTheCarsFilesInTheSaveFolder) {
  const TempDir save("appearance");
  const std::string& dir = save.path();
  PaintShop p(SaveIn(dir), 106);  // 106 built-in pictures: 98 and 105 are real indices
  for (int slot = 0; slot < kCustomLiverySlots; ++slot) ASSERT_TRUE(SaveCustomLivery(p.w, 1, slot, *SlotPicture(slot)));
  // This file is 15 wide. If the car number were ignored when choosing the file, index 99 would
  // show it instead of car 1's picture of width 10.
  ASSERT_TRUE(SaveCustomLivery(p.w, 2, 0, *SlotPicture(5)));  // another car's file
  // Indices 99 to 104 are the six custom slots, slot 0 being 99. 98 and 105 lie just outside and
  // must still pick from the built-in list.
  for (int liv : {98, 99, 100, 101, 102, 103, 104, 105}) {
    SCOPED_TRACE(liv);
    p.store().SetInt("1Livery", liv);
    // Cleared before each load, so that the picture from the round before cannot be taken for the
    // new one.
    p.body[1]->SetMainTexture(nullptr);
    p.cc->SetCarSelected(1);
    EXPECT_EQ(p.cc->SelectedLivery, liv);
    auto shown = p.body[1]->mainTexture();
    ASSERT_NE(shown, nullptr);
    if (liv < 99 || liv > 104) {
      EXPECT_EQ(shown, p.liveries[static_cast<size_t>(liv)]);
    } else {
      // For index 101 the slot is 101 - 99 = 2, which gives "runtime 12x4".
      EXPECT_EQ(shown->Describe(), "runtime " + std::to_string(10 + liv - 99) + "x4");
      EXPECT_EQ(shown->GetPixel(0, 0), Color(0, 1, 0, 1));
    }
  }
}

TEST(ChangeColor, CustomLiveryFileMissingOrBrokenKeepsThePictureAndLoadingGoesOn) {
  // Good is the control case: the same setup with a whole file must show the picture, which proves
  // that the other states fail because of the file and not the setup.
  enum class FileState { NoFolder, NoFile, NotPng, CutShort, Good };
  for (FileState state : {FileState::NoFolder, FileState::NoFile, FileState::NotPng, FileState::CutShort, FileState::Good}) {
    SCOPED_TRACE(static_cast<int>(state));
    const TempDir save("appearance");
    const std::string& dir = save.path();
    PaintShop p(SaveIn(dir));
    const std::string file = LiveryPath(p.w, 3, 2);
    // The file name is the car number followed by the slot number, so car 3 and slot 2 give 32.
    ASSERT_EQ(file, dir + "/Livery/Livery_32.png");
    if (state != FileState::NoFolder) std::filesystem::create_directories(dir + "/Livery");
    if (state == FileState::NotPng) std::ofstream(file) << "hello";
    std::vector<uint8_t> png = SlotPicture(2)->EncodeToPNG();
    // A PNG's signature and header chunk take 33 bytes, so 40 bytes hold a valid beginning and
    // size but no picture data. This gets past a check of the signature alone.
    if (state == FileState::CutShort)
      std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), 40);
    if (state == FileState::Good) std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // Car 3 needs both a material and a catalogue entry, otherwise the stored selection would
    // point past the end. It must be set up before Start.
    p.cc->Mat.push_back(p.body[0]);  // car 3 paints body 0
    p.catalogue->car.push_back(Cars{});
    p.store().SetInt("3Livery", 101);
    p.store().SetFloat("3RedMat", 0.7f);
    p.store().SetFloat("3GlossMat", 0.4f);
    auto before = p.body[0]->mainTexture();
    p.Start(3);
    // Red and gloss belong to the same load as the livery. Finding them on the field and the
    // material shows that a failed picture does not stop the rest.
    EXPECT_FLOAT_EQ(p.cc->R, 0.7f);
    EXPECT_FLOAT_EQ(p.body[0]->GetFloat("_Glossiness"), 0.4f);
    EXPECT_EQ(p.body[0]->color(), Color(0.7f, 0, 0, 1));
    // The index is kept even when the file cannot be read, unlike an index outside the lists,
    // which is reset to 0.
    EXPECT_EQ(p.cc->SelectedLivery, 101);
    if (state == FileState::Good) {
      EXPECT_EQ(p.body[0]->mainTexture()->Describe(), "runtime 12x4");
    } else {
      EXPECT_EQ(p.body[0]->mainTexture(), before);
      bool logged = false;
      for (auto& l : p.w.log().Lines()) logged |= l.text.starts_with("Custom livery not loaded");
      EXPECT_TRUE(logged);
    }
  }
}

TEST(ChangeColor, SetLiveryTakesASavedCustomLivery) {
  const TempDir save("appearance");
  const std::string& dir = save.path();
  PaintShop p(SaveIn(dir));
  p.Start(0);
  // Saved after Start, so the file has to be read when SetLivery is called. Slot 4 is index 99 + 4
  // = 103, and its picture is 14 wide.
  ASSERT_TRUE(SaveCustomLivery(p.w, 0, 4, *SlotPicture(4)));
  p.cc->SetLivery(103);
  EXPECT_EQ(p.cc->SelectedLivery, 103);
  EXPECT_EQ(p.store().GetInt("0Livery"), 103);
  EXPECT_EQ(p.body[0]->mainTexture()->Describe(), "runtime 14x4");
}

// ---- sound, particles, cleaning --------------------------------------------------------------

TEST(ChangeColor, SprayKeepsASceneSourceWhenTheObjectHasNone) {
  World w;
  auto* cc = w.CreateEntity("Garage")->AddComponent<ChangeColor>();
  auto* speaker = w.CreateEntity("Speaker")->AddComponent<AudioSource>();
  speaker->playOnAwake = false;
  // The source sits on another object. PaintStart looks for one on its own object, and finding
  // none there must not replace this reference with null.
  cc->AuSource = speaker;
  cc->SprayLoadSound = AudioClip::Silent(0.3f);
  w.Frame(0.02f);
  cc->PaintStart();
  EXPECT_EQ(cc->AuSource.get(), speaker);
  EXPECT_EQ(speaker->clip, cc->SprayLoadSound);
  EXPECT_TRUE(speaker->isPlaying());
}

TEST(ChangeColor, SprayStartsWithTheOwnSoundSource) {
  PaintShop p;
  p.cc->AuSource = nullptr;
  p.Start(0);
  // The own object does have a source, but it is not taken up until PaintStart runs. Confirming
  // before that must work without sound.
  p.cc->ConfirmColor();  // no source yet: silent, no harm
  EXPECT_FALSE(p.audio->isPlaying());
  p.cc->PaintStart();
  EXPECT_EQ(p.cc->AuSource.get(), p.audio);
  EXPECT_EQ(p.audio->clip, p.spraySound);
  EXPECT_TRUE(p.audio->isPlaying());
}

TEST(ChangeColor, SprayParticlesOnlyWhileThePaintPanelIsOpen) {
  PaintShop p;
  p.Start(0);
  p.bodyPicker->SetColor({0.1f, 0.9f, 0.3f, 0.5f});
  // Both conditions are tried one at a time: first the panel is closed, then it is open with
  // UsePaintParticles off. The particles start when both allow it.
  p.paintPanel->SetActive(false);
  p.cc->PlayPaintParticles();
  EXPECT_FALSE(p.particles->isPlaying);
  p.paintPanel->SetActive(true);
  p.cc->UsePaintParticles = false;
  p.cc->PlayPaintParticles();
  EXPECT_FALSE(p.particles->isPlaying);
  p.cc->UsePaintParticles = true;
  p.cc->PlayPaintParticles();
  EXPECT_TRUE(p.particles->isPlaying);
  // The spray takes the body paint, so the picker's alpha of 0.5 has become 1 here too.
  EXPECT_EQ(p.particles->startColor, Color(0.1f, 0.9f, 0.3f, 1));
}

TEST(ChangeColor, ParticlesAreTakenFromTheOwnObjectWhenUnset) {
  PaintShop p;
  // Still unset because no frame has run. The lookup happens at the start, and the second shop
  // shows that it is skipped when particles are switched off by then.
  EXPECT_FALSE(p.cc->PaintParticles);
  p.Start(0);
  EXPECT_EQ(p.cc->PaintParticles.get(), p.particles);
  PaintShop q;
  q.cc->UsePaintParticles = false;
  q.Start(0);
  EXPECT_FALSE(q.cc->PaintParticles);
}

TEST(ChangeColor, CleanAllCarsRemovesTheDirtOfEveryBody) {
  PaintShop p;
  p.Start(0);
  // Each body is made dirty, not just the selected car's, since cleaning must reach the other cars
  // as well.
  for (auto& m : p.body) m->SetFloat("_Blend", 0.9f);
  p.cc->CleanAllCars();
  for (auto& m : p.body) EXPECT_FLOAT_EQ(m->GetFloat("_Blend"), 0);
}

TEST(ChangeColor, ACarNeverPaintedWearsItsOwnColourAndAStoredPaintWins) {
  PaintShop p;
  // Two entries for three cars, so car 2 has no default paint. Green 5 and the NaN blue of car 1
  // are there to be brought into range, to 1 and 0.
  p.cc->DefaultPaint = {Color(0.9f, 0.7f, 0.1f, 1), Color(0.2f, 5, NAN, 1)};
  p.store().SetFloat(keys::CarKey(1, keys::kRedMat), 0.6f);  // only red stored: it wins, the rest default
  p.Start(0);
  EXPECT_EQ(p.body[0]->color(), Color(0.9f, 0.7f, 0.1f, 1));
  p.cc->SetCarSelected(1);  // a default out of range is brought into it
  // Each channel is decided separately: red 0.6 comes from the store and not the default's 0.2,
  // while green and blue come from the cleaned default.
  ExpectColorNear(p.body[1]->color(), Color(0.6f, 1, 0, 1));
  p.cc->SetCarSelected(2);  // no default listed: black, as before
  EXPECT_EQ(p.body[2]->color(), Color(0, 0, 0, 1));
  // Confirming stores the colour shown, so the car keeps it in the next run.
  p.cc->SetCarSelected(0);
  p.cc->ConfirmColor();
  // The fallback of -1 shows that 0.7 was really written. From now on car 0 has a stored paint,
  // which wins over DefaultPaint even if that list is changed later.
  EXPECT_FLOAT_EQ(p.store().GetFloat(keys::CarKey(0, keys::kGreenMat), -1), 0.7f);
}

}  // namespace kc::test
