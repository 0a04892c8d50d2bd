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

  static void Describe(Schema<TuningController>& s);
  void Start() override;

  void SetCarSelected(int car);
  void NextTuningCategory();
  void PreviousTuningCategory();
  void NextTuningPart();
  void PreviousTuningPart();
  void BuyPart();
  void SelectTuningPart();
  void Back();
  void NotMoneyBack();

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
  void PlaySound(const std::shared_ptr<AudioClip>& clip);

  int FSTP_ = 0;  // the next fit sound
};

}  // namespace kc
