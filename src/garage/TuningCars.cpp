/*
 * Binds each list of a car to the name under which its schema field is found, one line per member
 * and in category order after CarName.
 */
#include "garage/TuningCars.h"

namespace kc {

void TuningCars::Describe(Schema<TuningCars>& s) {
  s.Field("CarName", &TuningCars::CarName);
  s.Field("FrontBumpers", &TuningCars::FrontBumpers);
  s.Field("RearBumpers", &TuningCars::RearBumpers);
  s.Field("SideSkirts", &TuningCars::SideSkirts);
  s.Field("Hoods", &TuningCars::Hoods);
  s.Field("Roofs", &TuningCars::Roofs);
  // The schema name repeats the member's lower-case spelling, unlike its neighbours, so a lookup
  // has to use exactly this form.
  s.Field("spoilers", &TuningCars::spoilers);
  s.Field("Wheels", &TuningCars::Wheels);
  s.Field("SteeringWheels", &TuningCars::SteeringWheels);
  s.Field("TrunkThings", &TuningCars::TrunkThings);
  s.Field("BrakeCalipers", &TuningCars::BrakeCalipers);
  s.Field("DashboardAccessories", &TuningCars::DashboardAccessories);
  s.Field("ExhaustFlames", &TuningCars::ExhaustFlames);
  s.Field("LicensePlate", &TuningCars::LicensePlate);
}

}  // namespace kc
