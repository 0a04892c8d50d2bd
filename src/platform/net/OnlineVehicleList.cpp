/*
 * Reads the JSON list of networked car templates and turns a car index into a resource path. The
 * loader checks the names while it builds the list, so ResourcePath only has to join the folder
 * and the name. Get asks the World's asset cache for the list and gives null when the cache has
 * nothing but a placeholder.
 */
#include "platform/net/OnlineVehicleList.h"

#include <stdexcept>

#include "platform/core/Json.h"
#include "platform/core/World.h"
#include "platform/rooms/Wire.h"

namespace kc {

const OnlineVehicleList* OnlineVehicleList::Get(World& world) {
  auto list = world.assets().Load<OnlineVehicleList>(kPath);
  return list && !list->isPlaceholder() ? list.get() : nullptr;
}

// With the names Hatchback and Coupe, index 1 gives "Online Vehicles/Coupe", while -1 and 2 give
// an empty string.
std::string OnlineVehicleList::ResourcePath(int car) const {
  if (car < 0 || car >= static_cast<int>(vehicles.size())) return {};
  return kResourceFolder + vehicles[static_cast<size_t>(car)];
}

std::shared_ptr<Asset> LoadOnlineVehicleListAsset(World& world, const std::string& path, const std::string&) {
  const Json doc = world.assets().ReadJson(path);
  if (!doc.is_object() || !doc.contains("vehicles") || !doc["vehicles"].is_array())
    throw std::runtime_error("expected {\"vehicles\": [NAME, ...]}");
  auto list = std::make_shared<OnlineVehicleList>();
  // One bad entry throws and rejects the whole list. Skipping it instead would shift the later
  // names to other car indices.
  for (size_t i = 0; i < doc["vehicles"].size(); ++i) {
    const Json& v = doc["vehicles"][i];
    // A name must make a resource path the room server takes (no "..", no "/").
    if (!v.is_string() || v.get<std::string>().empty() ||
        v.get<std::string>().find('/') != std::string::npos ||
        !wire::CleanPath(OnlineVehicleList::kResourceFolder + v.get<std::string>()))
      throw std::runtime_error("entry " + std::to_string(i) + " is not a template name");
    list->vehicles.push_back(v.get<std::string>());
  }
  return list;
}

namespace {
std::shared_ptr<Asset> EmptyVehicleList(World&) { return std::make_shared<OnlineVehicleList>(); }
}  // namespace
KC_ASSET_LOADER(OnlineVehicleList, LoadOnlineVehicleListAsset, EmptyVehicleList);

}  // namespace kc
