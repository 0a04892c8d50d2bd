/*
 * Lets the player browse a list of locations and choose one to drive in. Selected is the state the
 * methods share: Start takes it from the preferences, the browsing methods move it, and each of
 * them ends in Refresh, which rewrites the widgets from the fields. Choose stores the spawn point
 * and the entry, then raises OnChoose with the scene name. Code that changes the fields directly
 * has to call Refresh itself for the widgets to follow.
 */
#include "platform/kit/LocationScreen.h"

#include <string>

#include "platform/prefs/Prefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace kc {

namespace {
// Two keys, because an entry may name a spawn point that differs from its own index: entry 4 with
// SpawnPoint 0 stores 0 here and 4 under the other key.
constexpr const char* kSpawnKey = "SpawnSelected";
constexpr const char* kLocationKey = "LocationSelected";  // the entry chosen last
}  // namespace

void LocationEntry::Describe(Schema<LocationEntry>& s) {
  s.Field("Name", &LocationEntry::Name);
  s.Field("Picture", &LocationEntry::Picture);
  s.Field("Scene", &LocationEntry::Scene);
  s.Field("SpawnPoint", &LocationEntry::SpawnPoint);
}

void LocationScreen::Describe(Schema<LocationScreen>& s) {
  s.Field("Locations", &LocationScreen::Locations);
  s.Field("MapScene", &LocationScreen::MapScene);
  s.Field("NameLabel", &LocationScreen::NameLabel);
  s.Field("Picture", &LocationScreen::Picture);
  s.Field("CounterLabel", &LocationScreen::CounterLabel);
  s.Field("EntryLabels", &LocationScreen::EntryLabels);
  s.Field("EntryPictures", &LocationScreen::EntryPictures);
  s.Field("EntryColor", &LocationScreen::EntryColor);
  s.Field("SelectedEntryColor", &LocationScreen::SelectedEntryColor);
  s.Field("OnChoose", &LocationScreen::OnChoose);
  s.Field("Selected", &LocationScreen::Selected);
  s.Field("CarSelected", &LocationScreen::CarSelected);
  s.Op("Next", &LocationScreen::Next);
  s.Op("Previous", &LocationScreen::Previous);
  s.Op("Select", &LocationScreen::Select);
  s.Op("Choose", &LocationScreen::Choose);
  s.Op("ChooseLocation", &LocationScreen::ChooseLocation);
  s.Op("SetCarSelected", &LocationScreen::SetCarSelected);
  s.Op("SetMapScene", &LocationScreen::SetMapScene);
  s.Op("Refresh", &LocationScreen::Refresh);
}
KC_COMPONENT(LocationScreen);

void LocationScreen::Start() {
  // The screen opens on the location of the last drive (saves from before the entries
  // named their scenes kept only the spawn point, which was the entry).
  PreferenceStore& prefs = Prefs(world());
  const int stored = prefs.HasKey(kLocationKey) ? prefs.GetInt(kLocationKey, 0) : prefs.GetInt(kSpawnKey, 0);
  if (stored >= 0 && stored < count()) {
    Selected = stored;
  } else {
    // A stored 0 can't be told from the default of GetInt, and an empty list has nothing to fall
    // back to, so neither is worth a warning.
    if (count() > 0 && stored != 0)
      world().log().Warning("LocationScreen: the stored \"" +
                            std::string(prefs.HasKey(kLocationKey) ? kLocationKey : kSpawnKey) + "\" " +
                            std::to_string(stored) + " is not one of the " + std::to_string(count()) +
                            " locations; showing location 0");
    Selected = 0;
  }
  Refresh();
}

void LocationScreen::Next() {
  if (count() == 0) return;
  // Wraps at the end: with 5 locations, 4 goes to (4 + 1) % 5 = 0. The check above keeps the
  // modulo from dividing by zero.
  Selected = (Selected + 1) % count();
  Refresh();
}

void LocationScreen::Previous() {
  if (count() == 0) return;
  // The count is added first because % keeps the sign in C++: from 0 of 5 this gives 4, while -1 %
  // 5 would be -1.
  Selected = (Selected + count() - 1) % count();
  Refresh();
}

void LocationScreen::Select(int i) {
  if (i < 0 || i >= count()) return;
  Selected = i;
  Refresh();
}

void LocationScreen::Choose() {
  if (count() == 0) {
    world().log().Warning("LocationScreen: there are no locations to choose");
    return;
  }
  // Selected is an open field that may hold any number, so it is brought into range before it
  // indexes the list.
  if (Selected < 0 || Selected >= count()) Selected = 0;
  const LocationEntry& entry = Locations[static_cast<size_t>(Selected)];
  const std::string scene = entry.Scene.empty() ? MapScene : entry.Scene;
  const int spawn = entry.SpawnPoint >= 0 ? entry.SpawnPoint : Selected;
  // Both keys are set before OnChoose is raised, so a handler that loads the scene finds the new
  // choice in the preferences.
  Prefs(world()).SetInt(kSpawnKey, spawn);
  Prefs(world()).SetInt(kLocationKey, Selected);
  world().log().Info("location " + std::to_string(Selected) + " \"" + entry.Name + "\" chosen for " +
                     (scene.empty() ? std::string("the map") : "\"" + scene + "\""));
  Refresh();
  OnChoose.Invoke(world(), Value(scene));
}

void LocationScreen::ChooseLocation(int i) {
  // Needed although Select checks too: Select ignores a bad index silently, and Choose would then
  // go ahead with the entry shown before.
  if (i < 0 || i >= count()) return;
  Select(i);
  Choose();
}

// No widget here depends on the car, so no Refresh follows; the index is kept as given, without a
// range check.
void LocationScreen::SetCarSelected(int car) { CarSelected = car; }

void LocationScreen::Refresh() {
  const bool any = count() > 0;
  if (any && (Selected < 0 || Selected >= count())) Selected = 0;
  const LocationEntry* shown = any ? &Locations[static_cast<size_t>(Selected)] : nullptr;
  if (Text* t = NameLabel.get()) t->text = shown ? shown->Name : "";
  if (Image* img = Picture.get()) {
    img->sprite = shown ? shown->Picture : nullptr;
    img->SetEnabled(shown && shown->Picture);
  }
  if (Text* t = CounterLabel.get())
    t->text = any ? std::to_string(Selected + 1) + " / " + std::to_string(count()) : "";
  // Runs over the labels, not the locations: with 5 locations and 8 labels, the last 3 are
  // emptied. An unset label is skipped but still takes up its place, so the others stay in step
  // with their entries.
  for (size_t i = 0; i < EntryLabels.size(); ++i) {
    Text* t = EntryLabels[i].get();
    if (!t) continue;
    const bool has = i < Locations.size();
    t->text = has ? Locations[i].Name : "";
    t->color = static_cast<int>(i) == Selected ? SelectedEntryColor : EntryColor;
  }
  for (size_t i = 0; i < EntryPictures.size(); ++i) {
    Image* img = EntryPictures[i].get();
    if (!img) continue;
    // A spare image and an entry without a picture end the same way: no sprite, and the image
    // disabled.
    const bool has = i < Locations.size() && Locations[i].Picture;
    img->sprite = has ? Locations[i].Picture : nullptr;
    img->SetEnabled(has);
  }
}

}  // namespace kc
