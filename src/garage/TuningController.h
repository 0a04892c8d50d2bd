// The garage's body-kit screen. For the car handed over by the catalogue the player steps
// through the 13 part categories and, within one, through the car's variants; each variant
// shows on the garage model as soon as it is browsed. Variant 0 is the standard part and
// free; any other is bought once and then fitted. Fitting stores the category's choice.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "garage/PartSelection.h"
#include "garage/TuningCars.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace kc {

class Text;
class Image;
class Texture;
class AudioSource;
class AudioClip;
class CarSelector;
class GarageNotice;
class TurntableFacing;

class TuningController : public Component {
 public:
  std::vector<TuningCars> TuningCar;  // one entry per catalogue car index
  Ref<CarSelector> CarSelectorScript;
  int TuningCarSelected = 0;
  int CategorySelected = 0;
  // One picture per category in category order; its length is how many categories are browsed.
  std::vector<std::shared_ptr<Texture>> CategoryImage;
  Ref<Image> CategoryImageUI;
  Ref<Image> NextCategoryImageUI;
  Ref<Image> PreviuosCategoryImageUI;
  // The browsed variant of every category; fields FrontBumperSelected...LicensePlateSelected.
  PartSelection parts;
  int Money = 5000;  // replaced from the store at every refresh, itself the default
  Ref<Text> MoneyText;
  Ref<Text> Locked;
  Ref<Text> PartPrice;
  EntityRef Buy;
  EntityRef Fit;
  EntityRef NotMoney;
  Ref<AudioSource> AuSource;
  std::shared_ptr<AudioClip> ButtonSound;
  std::shared_ptr<AudioClip> BuySound;
  std::shared_ptr<AudioClip> NotMoneySound;
  std::vector<std::shared_ptr<AudioClip>> FitSound;  // played in turn on each fit
  bool AutoInstallParts = true;                      // a variant just bought is fitted at once
  EntityRef CameraScript;                            // carries the camera views (AcitveorDeacCall)
  EntityRef CarManager;  // carries the garage car's lights and flames (CarMenuManager)
  // What the screen shows of the browsed part; each is optional.
  Ref<Text> CategoryName;                // the current category's name
  std::vector<std::string> CategoryNames;  // by category
  Ref<Text> PartName;                    // the browsed variant's name
  Ref<Text> PartCount;                   // "n / N": the browsed variant of the category's
  Ref<Text> FitLabel;                    // "FIT", or "FITTED" on the part fitted now
  Ref<GarageNotice> Notice;              // says what a purchase or a fit did
  // The turntable turns the part being changed towards the camera: the yaw per category.
  Ref<TurntableFacing> Turntable;
  std::vector<float> CategoryYaw;

  static void Describe(Schema<TuningController>& s);
  void Start() override;
  void Update() override;

  void SetCarSelected(int car);
  void NextTuningCategory();
  void PreviousTuningCategory();
  void NextTuningPart();
  void PreviousTuningPart();
  void BuyPart();
  void SelectTuningPart();
  void Back();
  void NotMoneyBack();
  // Turns the turntable to the current category's yaw (on arriving in the body shop).
  void FaceCategory();

  // Reads the current car's bought flags and fitted parts from the store and shows them.
  void Load();
  // Shows the selected variant of every category on the garage model, then refreshes.
  void ShowParts();
  void Refresh();

  // The selection field of a category (0..12); null for any other number.
  int* SelectionOf(int category);
  int fitSoundIndex() const { return FSTP_; }

 private:
  TuningCars* CurrentCar();
  int CategoryCount() const;
  int VariantCount(int category);
  void ShowCategory(int category);
  void Camera(const char* op);
  void CarMenu(const char* op);
  void ArriveAtCategory(bool forward);
  // The stored balance on MoneyText (Money, the default, when none is stored).
  void ShowBalance();
  // The browsed variant's name: its own, else "STANDARD" for variant 0 and "VARIANT n".
  std::string VariantName(int category, int index);
  void PlaySound(const std::shared_ptr<AudioClip>& clip);

  int FSTP_ = 0;  // the next fit sound
};

}  // namespace kc
