// Dresses a drivable car template with the body-kit parts the garage stored for its car
// index, and its plate text, when the car starts. The lists are the car's own part
// objects, in the same order as the car's garage lists, so a stored index names the same
// part in both places. An empty list means the car has no such category.
#pragma once

#include <string>
#include <vector>

#include "garage/PartSelection.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace kc {

class TextMesh;

class TuningLoader : public Component {
 public:
  int CarNumber = 0;  // the car's index in the garage catalogue
  std::vector<EntityRef> FrontBumpers;
  std::vector<EntityRef> RearBumpers;
  std::vector<EntityRef> SideSkirts;
  std::vector<EntityRef> Hoods;
  std::vector<EntityRef> Roofs;
  std::vector<EntityRef> spoilers;
  // Wheel variants, one list per corner; the same index is the same variant.
  std::vector<EntityRef> WheelFR;
  std::vector<EntityRef> WheelRR;
  std::vector<EntityRef> WheelFL;
  std::vector<EntityRef> WheelRL;
  std::vector<EntityRef> SteeringWheels;
  bool LoadPlate = true;  // read and show the stored plate text
  Ref<TextMesh> PlateText;
  std::vector<EntityRef> TrunkParts;
  std::vector<EntityRef> BrakeCaliperFR;
  std::vector<EntityRef> BrakeCaliperRR;
  std::vector<EntityRef> BrakeCaliperFL;
  std::vector<EntityRef> BrakeCaliperRL;
  std::vector<EntityRef> DashboardAccessories;
  std::vector<EntityRef> LicensePlate;
  // The loaded selections; fields FrontBumperSelected...SteeringWheelSelected, then
  // PlateTextLoaded, then TrunkThingSelected...LicensePlateSelected.
  PartSelection parts;
  std::string PlateTextLoaded = "null";

  static void Describe(Schema<TuningLoader>& s);
  void Start() override;

  // Shows the given variants. The flame argument is ignored: the flames follow
  // ExhaustFlameSelected.
  void UpdateTuning(int FrBump, int ReBump, int SiSk, int Ho, int Ro, int spo, int whe, int StWhe, int TrPrts,
                    int BrCalip, int DshBrd, int Flms, int Plts);
  // Shows the variants of parts on the car.
  void Apply();
  void FlameOn();
  void FlameOff();

 private:
  // Index to show in a list of that many variants: the category's selection, or the
  // standard part (with a log line) when the list has no such variant.
  int Checked(keys::PartCategory category, size_t count);
  void ShowSingle(keys::PartCategory category, const std::vector<EntityRef>& list);
  void ShowCorners(keys::PartCategory category, const std::vector<EntityRef>* corners[4]);
  void SetFlames(bool on);
};

}  // namespace kc
