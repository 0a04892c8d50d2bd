// The garage's paint shop. It paints the car handed over by the catalogue: body colour,
// smoothness and metal flake, livery, window tint, wheel colour, neon underglow with an
// optional pulse, plate picture and text, windscreen decal. It paints the car's shared
// materials, so every model using them (the driving scenes' cars too) changes with them;
// confirming stores the paint of that car.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "garage/PaintShopScreen.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Texture.h"
#include "platform/ui/ColorPicker.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Slider.h"

namespace kc {

// Both define a TextAnchor, so no file includes the two: the 3D plate texts are handled in
// ChangeColorPlateText.cpp, the interface text in ChangeColor.cpp.
class Text;
class TextMesh;
class Image;
class CarSelector;
class GarageNotice;

class ChangeColor : public Component, public PaintShopScreen {
 public:
  // Custom livery indices: slot 0..5 of the car's livery files.
  static constexpr int kFirstCustomLivery = 99;
  static constexpr int kLastCustomLivery = 104;

  // Body.
  Color Paint = Color::Black();
  std::vector<std::shared_ptr<Material>> Mat;  // per car index
  Ref<ColorPicker> CarColorPicker;
  float R = 0, G = 0, B = 0;
  float Glossiness = 0;
  float Metallic = 0;
  std::vector<std::shared_ptr<Texture>> Livery;
  int SelectedLivery = 0;

  // Windows.
  Ref<ColorPicker> WindowsColorPicker;
  Color Glass = Color::Clear();
  std::vector<std::shared_ptr<Material>> GMat;  // per car index; also carries the decal
  float gR = 0, gG = 0, gB = 0;
  float gA = 0;

  // Wheels.
  Ref<ColorPicker> WheelColorPicker;
  Color Wheel1 = Color::Black();
  std::vector<std::shared_ptr<Material>> w1Mat;
  float w1R = 0, w1G = 0, w1B = 0;

  // Neon.
  Ref<ColorPicker> NeonColorPicker;
  Color neon = Color::Black();
  std::vector<std::shared_ptr<Material>> Nmat;
  float nR = 0, nG = 0, nB = 0;
  float NeonPulseSpeed = 0;  // intensity per second; 0 or less: steady
  bool IsPulseAnimation = false;

  // Plate and windscreen.
  std::shared_ptr<Material> PlateMaterial;  // one for all cars
  std::vector<std::shared_ptr<Texture>> Plates;
  int PlateIndex = 0;
  std::vector<Ref<TextMesh>> PlateTexts;  // per car index
  std::string PlateTextValue = "KRVT";
  std::vector<std::shared_ptr<Texture>> Decals;
  int DecalsIndex = 0;  // 0: none
  std::shared_ptr<Texture> CompleteAlpha;

  // Sound, panels and controls.
  Ref<AudioSource> AuSource;
  std::shared_ptr<AudioClip> ButtonSound;
  std::shared_ptr<AudioClip> SprayLoadSound;
  EntityRef PaintPanel;
  bool UsePaintParticles = true;
  Ref<ParticleSystem> PaintParticles;
  Ref<Text> SectionText;
  int Section = 1;  // 1 body, 2 details
  EntityRef BodySection;
  EntityRef DetailsSection;
  Ref<Slider> CarGloss, CarMetal;
  Ref<Slider> NeonRslider, NeonGslider, NeonBslider, NeonPulseSlider;
  Ref<Slider> GlassRslider, GlassGslider, GlassBslider, GlassAslider;
  Ref<Slider> WheelRslider, WheelGslider, WheelBslider;
  Ref<InputField> PlateTextText;
  Ref<CarSelector> CarSelectorScript;  // the catalogue beside this component, found at start
  int CarSelected = 0;
  // The body colour of a car with no stored paint, by car index (none listed: black).
  std::vector<Color> DefaultPaint;
  // What the screen shows of the choices; each is optional.
  std::vector<Ref<Image>> LiveryButtons;  // by livery index; the chosen one is lit
  Ref<Text> PlateName;                    // the plate picture's name and "n / N"
  std::vector<std::string> PlateNames;    // by plate index
  Ref<Text> DecalName;                    // the decal's name and "n / N"
  std::vector<std::string> DecalNames;    // by decal index
  Ref<GarageNotice> Notice;               // says that confirming saved the paint
  Color ItemColor{0.12f, 0.13f, 0.16f, 0.95f};
  Color LitColor{1.0f, 0.54f, 0.11f, 1};

  static void Describe(Schema<ChangeColor>& s);
  void Start() override;
  void OnDisable() override;

  void SetCarSelected(int car) override;
  void ConfirmColor();
  void SetGloss(float v);
  void SetMetal(float v);
  void SetNeonPulseSpeed(float v);
  void SetLivery(int liv);
  void PlateNext();
  void PlatePrevious();
  void PlateText(std::string text);
  void decalNext();
  void decalPrevious();
  void NextSection();
  void PaintStart();
  void PlayPaintParticles();
  void CleanAllCars();
  void OnChangeColor(Color c);
  void OnChangeColorWheel(Color c);
  void OnChangeColorWindows(Color c);
  void OnChangeColorNeon(Color c);
  // The channel sliders only show the values; colours change through the pickers.
  void SetR(float) {}
  void SetG(float) {}
  void SetB(float) {}
  void SetGlassR(float) {}
  void SetGlassG(float) {}
  void SetGlassB(float) {}
  void SetGlassA(float) {}
  void SetNeonR(float) {}
  void SetNeonG(float) {}
  void SetNeonB(float) {}
  void SetWheelR(float) {}
  void SetWheelG(float) {}
  void SetWheelB(float) {}

  // The pulse: fades the neon from full to dark in 1 / speed seconds and back, for ever.
  Routine NeonPulse();

  float nintensity() const { return nintensity_; }
  const Color& pulseColor() const { return pulseColor_; }

 private:
  void Apply();
  void Load();
  void CleanValues();
  void UpdateControls();
  // The chosen livery, plate and decal on the screen.
  void ShowChoices();
  // The current car's material of a per-car list; null when the list has none.
  Material* CarMaterial(const std::vector<std::shared_ptr<Material>>& list) const;
  // Sets the body picture to built-in livery liv or to custom livery slot liv - 99; false
  // (and a log line) when there is no such picture.
  bool ShowLivery(int liv);
  void ShowPlate();
  // The car's 3D plate text shows text.
  void ShowPlateText(const std::string& text);
  static void DescribePlateTexts(Schema<ChangeColor>& s);
  void ShowDecal(const std::shared_ptr<Texture>& picture);
  void PlaySound(const std::shared_ptr<AudioClip>& clip);
  bool PulseRunning() const;
  void SubscribePicker(ColorPicker* picker, void (ChangeColor::*handler)(Color));

  float nintensity_ = 1;
  Color pulseColor_ = Color::Black();
  RoutineHandle pulse_;
};

}  // namespace kc
