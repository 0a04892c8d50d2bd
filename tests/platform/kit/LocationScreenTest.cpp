// The location screen over four entries: opening on the stored location, browsing and
// the list, choosing (the key, the event with the map's name), pictures that are missing,
// and stored values outside the list.
#include <gtest/gtest.h>

#include "platform/core/Event.h"
#include "platform/core/World.h"
#include "platform/kit/LocationScreen.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/TestComponent.h"

namespace kc {
namespace {

// What a scene binds to the screen's event: here, it notes the scene name it was given.
class SceneLoaderProbe : public Component {
 public:
  // Scene names in the order they arrived, so a test can check both how often the event was raised
  // and with what.
  std::vector<std::string> loads;
  // The operation is registered under the string "Load", which the binding in Screen names; if the
  // two differ, the event has nothing to call.
  static void Describe(Schema<SceneLoaderProbe>& s) { s.Op("Load", &SceneLoaderProbe::Load); }
  void Load(std::string scene) { loads.push_back(scene); }
};
KC_TEST_COMPONENT(SceneLoaderProbe);

// A world with one fully wired location screen, already past its opening frame, so a test can
// assert on the opened state straight away.
struct Screen {
  World w;
  LocationScreen* screen = nullptr;
  Text* name = nullptr;
  Text* counter = nullptr;
  Image* picture = nullptr;
  std::vector<Text*> labels;
  std::vector<Image*> thumbs;
  SceneLoaderProbe* loader = nullptr;

  // A negative argument writes no key at all, which is the state of a player who has never chosen
  // a location.
  explicit Screen(int stored = -1) {
    // Stored before the screen is created and before the first frame, because the opening has to
    // find the value already there.
    if (stored >= 0) Prefs(w).SetInt("SpawnSelected", stored);
    Entity* root = w.CreateEntity("LocationScreen");
    screen = root->AddComponent<LocationScreen>();
    screen->MapScene = "FreeRoam";
    const char* names[] = {"Harbour", "Hills", "Bridge", "Lake"};
    for (int i = 0; i < 4; ++i) {
      LocationEntry e;
      e.Name = names[i];
      if (i != 2) e.Picture = Texture::Solid(Color(0.2f * i, 0.5f, 0.3f));  // the bridge has no picture
      screen->Locations.push_back(e);
      labels.push_back(w.CreateEntity("Label", root)->AddComponent<Text>());
      thumbs.push_back(w.CreateEntity("Thumb", root)->AddComponent<Image>());
    }
    // Labels and pictures go in list order: index i in either belongs to Locations[i], and the
    // tests rely on that.
    for (Text* t : labels) screen->EntryLabels.push_back(t);
    for (Image* i : thumbs) screen->EntryPictures.push_back(i);
    name = w.CreateEntity("Name", root)->AddComponent<Text>();
    counter = w.CreateEntity("Counter", root)->AddComponent<Text>();
    picture = w.CreateEntity("Picture", root)->AddComponent<Image>();
    screen->NameLabel = name;
    screen->CounterLabel = counter;
    screen->Picture = picture;
    Entity* loading = w.CreateEntity("Loading");
    loader = loading->AddComponent<SceneLoaderProbe>();
    Event::Binding b;
    b.target = loading;
    b.type = "SceneLoaderProbe";
    b.op = "Load";
    // The binding holds no argument of its own; with dynamic set, Load receives the scene name the
    // event is raised with.
    b.dynamic = true;
    screen->OnChoose.bindings.push_back(b);
    // Runs the opening with the entries, widgets and event all in place; anything a test changes
    // later is seen only through the screen's methods.
    w.Frame(0.02f);
  }
  // The default of -1 tells a key that was never written from a stored location 0.
  int stored() { return Prefs(w).GetInt("SpawnSelected", -1); }
};

TEST(LocationScreen, OpensOnTheStoredLocationAndListsEveryEntry) {
  Screen s(1);
  EXPECT_EQ(s.screen->Selected, 1);
  EXPECT_EQ(s.name->text, "Hills");
  // The counter is one-based: Selected 1 of four entries reads "2 / 4".
  EXPECT_EQ(s.counter->text, "2 / 4");
  EXPECT_EQ(s.picture->sprite, s.screen->Locations[1].Picture);
  EXPECT_TRUE(s.picture->enabled());
  EXPECT_EQ(s.labels[3]->text, "Lake");
  EXPECT_EQ(s.labels[1]->color, s.screen->SelectedEntryColor);
  EXPECT_EQ(s.labels[0]->color, s.screen->EntryColor);
  EXPECT_FALSE(s.thumbs[2]->enabled()) << "no picture: no empty frame";
  EXPECT_TRUE(s.thumbs[3]->enabled());
}

TEST(LocationScreen, BrowsingWrapsAndAPictureLessEntryShowsItsNameAlone) {
  Screen s;
  EXPECT_EQ(s.screen->Selected, 0);
  // Back from entry 0 wraps to 3 (Lake); the three steps forward then go 0, 1, 2 and end on the
  // Bridge.
  s.screen->Previous();
  EXPECT_EQ(s.name->text, "Lake");
  s.screen->Next();
  s.screen->Next();
  s.screen->Next();
  EXPECT_EQ(s.name->text, "Bridge");
  EXPECT_FALSE(s.picture->enabled());
  EXPECT_EQ(s.picture->sprite, nullptr);
  EXPECT_EQ(s.labels[2]->color, s.screen->SelectedEntryColor);
  s.screen->Select(7);  // outside the list: nothing
  EXPECT_EQ(s.screen->Selected, 2);
  EXPECT_EQ(s.stored(), -1) << "browsing stores nothing";
}

TEST(LocationScreen, ChoosingStoresTheSpawnPointThenRaisesTheEventWithTheMapsName) {
  Screen s;
  s.screen->Select(3);
  // Called by name, as a scene's button would, so this also fails if the operation is not
  // registered.
  ASSERT_TRUE(s.w.CallOperation(*s.screen, "Choose"));
  EXPECT_EQ(s.stored(), 3);
  // None of the four entries names a scene, so the event carries MapScene.
  EXPECT_EQ(s.loader->loads, std::vector<std::string>{"FreeRoam"});
  // One tap on a list entry chooses it at once.
  ASSERT_TRUE(s.w.CallOperation(*s.screen, "ChooseLocation", Value(0)));
  EXPECT_EQ(s.stored(), 0);
  EXPECT_EQ(s.loader->loads.size(), 2u);
  // An index below the list raises no event, so the count stays at the two earlier choices.
  s.screen->ChooseLocation(-1);
  EXPECT_EQ(s.loader->loads.size(), 2u);
  s.screen->SetCarSelected(5);
  EXPECT_EQ(s.screen->CarSelected, 5);
}

TEST(LocationScreen, AnEntryOfAnotherSceneLoadsThatSceneAtItsOwnSpawnPointAndIsWhereTheScreenReopens) {
  Screen s;
  LocationEntry night;
  night.Name = "Night City";
  night.Scene = "NightCity";
  night.SpawnPoint = 0;
  // Added after the opening frame as entry 4, and selected without a Refresh.
  s.screen->Locations.push_back(night);
  s.screen->Select(4);
  s.screen->Choose();
  EXPECT_EQ(s.stored(), 0) << "the spawn point in that scene's spawner, not the entry's place in the list";
  // Two keys with different meanings: "LocationSelected" keeps the place in the list, 4, while
  // "SpawnSelected" keeps the spawn point, 0.
  EXPECT_EQ(Prefs(s.w).GetInt("LocationSelected", -1), 4);
  EXPECT_EQ(s.loader->loads, std::vector<std::string>{"NightCity"});
  s.screen->ChooseLocation(1);  // the map's entries still load the map at their own index
  EXPECT_EQ(s.stored(), 1);
  EXPECT_EQ(s.loader->loads.back(), "FreeRoam");

  // Back in the garage the screen opens on the entry chosen last, not on spawn point 0.
  World w2;
  // With both keys present the list place must win; going by the spawn point alone would open on
  // entry 0, Harbour.
  Prefs(w2).SetInt("SpawnSelected", 0);
  Prefs(w2).SetInt("LocationSelected", 4);
  auto* again = w2.CreateEntity("LocationScreen")->AddComponent<LocationScreen>();
  // Filled after the component is added but before the frame that opens it. No labels or pictures
  // are bound here, so opening must also work without them.
  again->Locations = s.screen->Locations;
  w2.Frame(0.02f);
  EXPECT_EQ(again->Selected, 4);
}

TEST(LocationScreen, AStoredLocationOutsideTheListOpensOnTheFirst) {
  // Four entries accept 0 to 3, so 9 falls back to the first and is reported in the log.
  Screen s(9);
  EXPECT_EQ(s.screen->Selected, 0);
  EXPECT_EQ(s.name->text, "Harbour");
  EXPECT_TRUE(s.w.log().Contains(
      "LocationScreen: the stored \"SpawnSelected\" 9 is not one of the 4 locations; showing location 0"));
}

TEST(LocationScreen, WithoutLocationsNothingIsStoredOrLoaded) {
  Screen s;
  // The screen has already opened on Harbour, so Refresh has to blank the old name and counter.
  s.screen->Locations.clear();
  s.screen->Refresh();
  EXPECT_EQ(s.name->text, "");
  EXPECT_EQ(s.counter->text, "");
  // With no entries there is no index to wrap to; browsing must still return normally.
  s.screen->Next();
  s.screen->Choose();
  EXPECT_EQ(s.stored(), -1);
  EXPECT_TRUE(s.loader->loads.empty());
  EXPECT_TRUE(s.w.log().Contains("LocationScreen: there are no locations to choose"));
}

}  // namespace
}  // namespace kc
