// The owner's body-kit parts on every peer's copy of a networked car: the owner reads the
// twelve part choices stored for the car's index (and its plate text), shows them, and
// sends them once as a buffered call to all peers ("UpdateTuning"), which also reaches
// peers that join later. Every peer shows the received variants; a call from anyone but
// the car's owner is refused. The lists are those of TuningLoader without the exhaust
// flames; an empty list means the car has no such category.
#pragma once

#include <string>
#include <vector>

#include "garage/PartSelection.h"
#include "platform/core/Component.h"

namespace kc {

class NetworkView;
class TextMesh;

class TuningLoaderOnline : public Component {
 public:
  int CarNumber = 0;  // the car's index in the garage catalogue
  std::vector<EntityRef> FrontBumpers;
  std::vector<EntityRef> RearBumpers;
  std::vector<EntityRef> SideSkirts;
  std::vector<EntityRef> Hoods;
  std::vector<EntityRef> Roofs;
  std::vector<EntityRef> spoilers;
  std::vector<EntityRef> WheelFR;
  std::vector<EntityRef> WheelRR;
  std::vector<EntityRef> WheelFL;
  std::vector<EntityRef> WheelRL;
  std::vector<EntityRef> SteeringWheels;
  std::vector<EntityRef> TrunkParts;
  std::vector<EntityRef> BrakeCaliperFR;
  std::vector<EntityRef> BrakeCaliperRR;
  std::vector<EntityRef> BrakeCaliperFL;
  std::vector<EntityRef> BrakeCaliperRL;
  std::vector<EntityRef> DashboardAccessories;
  std::vector<EntityRef> LicensePlate;
  bool LoadPlate = true;  // the plate shows PlateTextLoaded
  Ref<TextMesh> PlateText;
  Ref<NetworkView> view;  // taken from this object at start
  // The shown variants (fields FrontBumperSelected ... LicensePlateSelected; the exhaust
  // flame entry is not used).
  PartSelection parts;
  // Read from the store on the owner only; other peers show the configured text.
  std::string PlateTextLoaded = "null";

  static void Describe(Schema<TuningLoaderOnline>& s);
  void Start() override;

  // ---- remote-callable ----
  void UpdateTuning(int FrBump, int ReBump, int SiSk, int Ho, int Ro, int spo, int whe, int StWhe, int TrPrts,
                    int BrCalip, int DshBrd, int Plts);

 private:
  void Apply();
  int Checked(keys::PartCategory category, size_t count);
  void ShowSingle(keys::PartCategory category, const std::vector<EntityRef>& list);
  void ShowCorners(keys::PartCategory category, const std::vector<EntityRef>* corners[4]);
};

}  // namespace kc
