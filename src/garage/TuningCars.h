// The body-kit catalogue of one car, as the tuning screen sees it: for each of the 13
// part categories a list of variants, index 0 the car's standard part. A variant owns the
// scene object(s) that show it (four corner objects for wheels and brake calipers), its
// price and whether the player has bought it.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Schema.h"

namespace kc {

namespace part_fields {
inline constexpr char kFrontBumper[] = "FrontBumper";
inline constexpr char kRearBumper[] = "RearBumper";
inline constexpr char kSideSkirt[] = "SideSkirt";
inline constexpr char kHood[] = "Hood";
inline constexpr char kRoof[] = "Roof";
inline constexpr char kSpoiler[] = "Spoiler";
inline constexpr char kWheelFR[] = "WheelFR";
inline constexpr char kWheelRR[] = "WheelRR";
inline constexpr char kWheelFL[] = "WheelFL";
inline constexpr char kWheelRL[] = "WheelRL";
inline constexpr char kSteeringWheel[] = "SteeringWheel";
inline constexpr char kTrunkThing[] = "TrunkThing";
inline constexpr char kBrakeCaliperFR[] = "BrakeCaliperFR";
inline constexpr char kBrakeCaliperRR[] = "BrakeCaliperRR";
inline constexpr char kBrakeCaliperFL[] = "BrakeCaliperFL";
inline constexpr char kBrakeCaliperRL[] = "BrakeCaliperRL";
inline constexpr char kDashboard[] = "Dashboard";
inline constexpr char kFlames[] = "Flames";
inline constexpr char kPlate[] = "Plate";
}  // namespace part_fields

// A variant shown by one object; the object's field carries the category's own name.
template <const char* ObjectField>
struct SinglePartVariant {
  EntityRef object;
  int Price = 0;  // money units
  bool unlocked = false;
  std::string Name;  // what the body shop calls it ("CARBON"); empty: not named

  template <class F>
  void ForEachObject(F&& f) const {
    f(object);
  }
  static void Describe(Schema<SinglePartVariant>& s) {
    s.Field(ObjectField, &SinglePartVariant::object);
    s.Field("Price", &SinglePartVariant::Price);
    s.Field("unlocked", &SinglePartVariant::unlocked);
    s.Field("Name", &SinglePartVariant::Name);
  }
};

// A variant shown by one object per corner: front right, rear right, front left, rear left.
template <const char* FR, const char* RR, const char* FL, const char* RL>
struct CornerPartVariant {
  EntityRef frontRight;
  EntityRef rearRight;
  EntityRef frontLeft;
  EntityRef rearLeft;
  int Price = 0;  // money units
  bool unlocked = false;
  std::string Name;  // what the body shop calls it; empty: not named

  template <class F>
  void ForEachObject(F&& f) const {
    f(frontRight);
    f(rearRight);
    f(frontLeft);
    f(rearLeft);
  }
  static void Describe(Schema<CornerPartVariant>& s) {
    s.Field(FR, &CornerPartVariant::frontRight);
    s.Field(RR, &CornerPartVariant::rearRight);
    s.Field(FL, &CornerPartVariant::frontLeft);
    s.Field(RL, &CornerPartVariant::rearLeft);
    s.Field("Price", &CornerPartVariant::Price);
    s.Field("unlocked", &CornerPartVariant::unlocked);
    s.Field("Name", &CornerPartVariant::Name);
  }
};

using FrontBumperParts = SinglePartVariant<part_fields::kFrontBumper>;
using RearBumperParts = SinglePartVariant<part_fields::kRearBumper>;
using SideSkirtParts = SinglePartVariant<part_fields::kSideSkirt>;
using HoodsParts = SinglePartVariant<part_fields::kHood>;
using RoofsParts = SinglePartVariant<part_fields::kRoof>;
using SpoilersParts = SinglePartVariant<part_fields::kSpoiler>;
using WheelsParts = CornerPartVariant<part_fields::kWheelFR, part_fields::kWheelRR, part_fields::kWheelFL,
                                      part_fields::kWheelRL>;
using SteeringWheelParts = SinglePartVariant<part_fields::kSteeringWheel>;
using TrunkParts = SinglePartVariant<part_fields::kTrunkThing>;
using BrakeParts = CornerPartVariant<part_fields::kBrakeCaliperFR, part_fields::kBrakeCaliperRR,
                                     part_fields::kBrakeCaliperFL, part_fields::kBrakeCaliperRL>;
using DashboardAcc = SinglePartVariant<part_fields::kDashboard>;
using ExhaustFlameParts = SinglePartVariant<part_fields::kFlames>;
using LicensePlates = SinglePartVariant<part_fields::kPlate>;

// One car's part lists, in category order (0 front bumper ... 12 licence plate).
struct TuningCars {
  std::string CarName;  // names the bought-part keys; cars sharing it share their purchases
  std::vector<FrontBumperParts> FrontBumpers;
  std::vector<RearBumperParts> RearBumpers;
  std::vector<SideSkirtParts> SideSkirts;
  std::vector<HoodsParts> Hoods;
  std::vector<RoofsParts> Roofs;
  std::vector<SpoilersParts> spoilers;
  std::vector<WheelsParts> Wheels;
  std::vector<SteeringWheelParts> SteeringWheels;
  std::vector<TrunkParts> TrunkThings;
  std::vector<BrakeParts> BrakeCalipers;
  std::vector<DashboardAcc> DashboardAccessories;
  std::vector<ExhaustFlameParts> ExhaustFlames;
  std::vector<LicensePlates> LicensePlate;

  static void Describe(Schema<TuningCars>& s);

  // Calls f with the variant list of a category (0..12); returns false for any other.
  template <class F>
  bool VisitCategory(int category, F&& f);
};

template <class F>
bool TuningCars::VisitCategory(int category, F&& f) {
  // clang-format off
  switch (category) {
    case 0: f(FrontBumpers); return true;
    case 1: f(RearBumpers); return true;
    case 2: f(SideSkirts); return true;
    case 3: f(Hoods); return true;
    case 4: f(Roofs); return true;
    case 5: f(spoilers); return true;
    case 6: f(Wheels); return true;
    case 7: f(SteeringWheels); return true;
    case 8: f(TrunkThings); return true;
    case 9: f(BrakeCalipers); return true;
    case 10: f(DashboardAccessories); return true;
    case 11: f(ExhaustFlames); return true;
    case 12: f(LicensePlate); return true;
    default: return false;
  }
  // clang-format on
}

}  // namespace kc
