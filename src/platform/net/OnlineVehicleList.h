// The vehicle package's list of networked car templates, one per car index in the order
// of the garage catalogue: only each template's name is used, as the resource
// "Online Vehicles/<name>" that a peer spawns for its car.
//
// File (assets/settings/OnlineVehicleList.json): {"vehicles": ["Hatchback", "Coupe", ...]}.
// Loaded on first use and kept by the World's asset cache for the rest of its life.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Asset.h"

namespace kc {

class World;

class OnlineVehicleList : public Asset {
 public:
  static constexpr const char* kPath = "settings/OnlineVehicleList.json";
  static constexpr const char* kResourceFolder = "Online Vehicles/";

  std::vector<std::string> vehicles;  // template names by car index

  // The World's list; null (the asset cache logs why) when the resource is missing or broken.
  static const OnlineVehicleList* Get(World& world);
  // "Online Vehicles/<name>" of car index `car`; empty when the list has no such entry.
  std::string ResourcePath(int car) const;
};

std::shared_ptr<Asset> LoadOnlineVehicleListAsset(World& world, const std::string& path,
                                                  const std::string& fullPath);

}  // namespace kc
