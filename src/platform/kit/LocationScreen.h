// The garage kit's location screen: the spawn points of a driving map, one entry each
// (a name and an optional picture, set in the scene, in the order of the map spawner's
// spawn points). The player browses them or picks one from the list; choosing stores the
// entry's spawn point under "SpawnSelected" (and the entry itself under
// "LocationSelected", where the screen opens next time) and raises OnChoose with the
// entry's scene name, which the scene binds to the loading screen (LoadingScreen.LoadScene).
// An entry may belong to another driving scene than the map: it names its scene and its
// spawn point in that scene's spawner.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/render/Texture.h"

namespace kc {

class Image;
class Text;

struct LocationEntry {
  std::string Name;
  std::shared_ptr<Texture> Picture;  // none: the screen shows the name alone
  std::string Scene;                 // empty: the screen's MapScene
  int SpawnPoint = -1;               // in that scene's spawner; -1: the entry's index

  static void Describe(Schema<LocationEntry>& s);
};

class LocationScreen : public Component {
 public:
  std::vector<LocationEntry> Locations;
  std::string MapScene;                        // the scene the spawn points belong to
  Ref<Text> NameLabel;                         // the selected location's name
  Ref<Image> Picture;                          // its picture; hidden when the entry has none
  Ref<Text> CounterLabel;                      // "2 / 5"
  std::vector<Ref<Text>> EntryLabels;          // the list: one label per entry, in order
  std::vector<Ref<Image>> EntryPictures;       // the list's pictures, in order
  Color EntryColor{1, 1, 1, 1};                // a list label
  Color SelectedEntryColor{1, 0.8f, 0.2f, 1};  // the selected entry's label
  Event OnChoose;                              // after "SpawnSelected" is stored; argument: MapScene
  int Selected = 0;                            // the entry shown
  int CarSelected = 0;                         // car index handed over by the catalogue

  static void Describe(Schema<LocationScreen>& s);
  void Start() override;

  void Next();
  void Previous();
  // Shows entry i (a list button); an index outside the list changes nothing.
  void Select(int i);
  // Stores the shown entry's spawn point under "SpawnSelected" and raises OnChoose with its scene.
  void Choose();
  // Select(i), then Choose(): one tap on a list entry that goes straight to the map.
  void ChooseLocation(int i);
  // The garage catalogue hands over the car being browsed.
  void SetCarSelected(int car);
  // The scene a choice loads: one map's single-player and online scenes share its
  // spawn points, so one screen serves both (the garage's DRIVE and ONLINE buttons).
  void SetMapScene(std::string scene) { MapScene = std::move(scene); }
  // Writes every widget from the fields.
  void Refresh();

 private:
  int count() const { return static_cast<int>(Locations.size()); }
};

}  // namespace kc
