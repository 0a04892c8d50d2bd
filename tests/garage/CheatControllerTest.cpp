#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>

#include "garage/CheatController.h"
#include "garage/SaveKeys.h"
#include "platform/core/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Text.h"
#include "support/TempDir.h"

namespace kc {
namespace {

// An assets folder holding a one-object "TuningScene", for the erase code's reload.
std::string SceneAssets() {
  static const test::AssetDir dir = [] {
    test::AssetDir d("cheat-assets");
    d.Write("scenes/build.json", R"({"scenes": ["TuningScene"]})");
    d.Write("scenes/TuningScene.json", R"({"entities": [{"name": "FreshGarage"}]})");
    return d;
  }();
  return dir.root();
}

struct Rig {
  std::unique_ptr<World> world;
  World& w;
  Input& in;
  CheatController* cheat;
  Entity* ui;
  InputField* field;
  Entity* menu;

  static std::unique_ptr<World> Make(bool withScenes) {
    World::Options o;
    if (withScenes) o.assetRoot = SceneAssets();
    return std::make_unique<World>(o);
  }
  explicit Rig(bool withScenes = false) : world(Make(withScenes)), w(*world), in(w.System<Input>()) {
    Entity* root = w.CreateEntity("Cheats");
    cheat = root->AddComponent<CheatController>();
    ui = w.CreateEntity("CheatUI", root);
    Entity* f = w.CreateEntity("CheatField", ui);
    field = f->AddComponent<InputField>();
    menu = w.CreateEntity("MenuCanvas");
    menu->SetActive(false);
    cheat->CheatUI = ui;
    cheat->CheatField = field;
    cheat->MenuCanvas = menu;
    w.Frame(0.02f);
  }

  // Left Control held, Backslash pressed, then both let go.
  void Combo() {
    in.InjectKey(KeyCode::LeftControl, true);
    in.TapKey(KeyCode::Backslash);
    w.Frame(0.02f);
    in.InjectKey(KeyCode::LeftControl, false);
    w.Frame(0.02f);
  }
  // Types into the open console and presses Return.
  void Enter(const std::string& code) {
    ASSERT_TRUE(field->TypeReplacing(code)) << "the console is not open";
    in.TapKey(KeyCode::Return);
    w.Frame(0.02f);
    w.Frame(0.02f);
  }
  PreferenceStore& store() { return Prefs(w); }
};

TEST(CheatController, ComboOpensTheConsoleAndFirstShowsTheMenuCanvas) {
  Rig r;
  EXPECT_FALSE(r.ui->activeSelf());  // starts closed
  r.Combo();
  EXPECT_TRUE(r.cheat->Enabled);
  EXPECT_TRUE(r.ui->activeSelf());
  EXPECT_TRUE(r.field->isFocused());  // ready to type
  EXPECT_TRUE(r.menu->activeSelf());
  EXPECT_TRUE(r.cheat->CanvasEnabled);

  ASSERT_TRUE(r.field->TypeReplacing("half typed"));
  r.w.Frame(0.02f);
  EXPECT_EQ(r.cheat->Cheat, "half typed");
  r.Combo();
  EXPECT_FALSE(r.cheat->Enabled);
  EXPECT_FALSE(r.ui->activeSelf());
  EXPECT_EQ(r.field->text(), "");
  EXPECT_EQ(r.cheat->Cheat, "");
  EXPECT_TRUE(r.menu->activeSelf());  // the canvas stays

  // Once the screenshot code hid the canvas, the next combo (here: closing) shows it again.
  r.Combo();
  r.Enter("ShowHiddenUI");
  EXPECT_FALSE(r.menu->activeSelf());
  r.Combo();
  EXPECT_FALSE(r.cheat->Enabled);
  EXPECT_TRUE(r.menu->activeSelf());
  EXPECT_TRUE(r.cheat->CanvasEnabled);

  // Hidden by other means, the console does not know: the combo leaves it hidden.
  r.menu->SetActive(false);
  r.Combo();
  EXPECT_TRUE(r.cheat->Enabled);
  EXPECT_FALSE(r.menu->activeSelf());
}

TEST(CheatController, OnlyTheExactComboToggles) {
  Rig r;
  r.in.TapKey(KeyCode::Backslash);  // no Control
  r.w.Frame(0.02f);
  r.in.InjectKey(KeyCode::RightControl, true);  // the other Control
  r.in.TapKey(KeyCode::Backslash);
  r.w.Frame(0.02f);
  r.in.InjectKey(KeyCode::RightControl, false);
  r.in.InjectKey(KeyCode::LeftControl, true);  // Control alone, held for frames
  for (int i = 0; i < 5; ++i) r.w.Frame(0.02f);
  EXPECT_FALSE(r.cheat->Enabled);
  EXPECT_FALSE(r.menu->activeSelf());
  r.in.TapKey(KeyCode::Backslash);  // Backslash while Control is still held
  for (int i = 0; i < 5; ++i) r.w.Frame(0.02f);
  EXPECT_TRUE(r.cheat->Enabled);  // toggled once, not every frame
}

TEST(CheatController, CodesAndTheirAnswers) {
  struct Case {
    const char* typed;
    const char* fieldAfter;
    bool stillOpen;
  };
  const std::vector<Case> cases = {
      {"GoodTricks :P", "Ok, This Works.", true},
      {"goodtricks :p", "Not Lucky :(", true},
      {"coinsrainnow", "Not Lucky :(", true},  // codes are case-sensitive
      {"CoinsRainNow ", "Not Lucky :(", true},
      {"", "Not Lucky :(", true},
      {"CoinsRainNow", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Rig r;
    r.store().SetInt(keys::Money(), 1000);
    r.Combo();
    r.Enter(c.typed);
    EXPECT_EQ(r.field->text(), c.fieldAfter);
    EXPECT_EQ(r.cheat->Enabled, c.stillOpen);
    EXPECT_EQ(r.ui->activeSelf(), c.stillOpen);
    EXPECT_EQ(r.store().GetInt(keys::Money(), -1), c.stillOpen ? 1000 : 6000);
  }
}

TEST(CheatController, MoneyCodeAddsToTheStoredBalance) {
  Rig r;
  r.store().SetInt(keys::Money(), 1000);
  r.Combo();
  r.Enter("CoinsRainNow");
  EXPECT_EQ(r.store().GetInt(keys::Money(), 0), 6000);
  EXPECT_EQ(r.cheat->PlayerMoney, 1000);
  r.Combo();
  r.Enter("CoinsRainNow");
  EXPECT_EQ(r.store().GetInt(keys::Money(), 0), 11000);
  EXPECT_EQ(r.cheat->PlayerMoney, 6000);

  Rig empty;  // nothing stored and no start money set: counts from 0
  empty.Combo();
  empty.Enter("CoinsRainNow");
  EXPECT_EQ(empty.store().GetInt(keys::Money(), 0), 5000);
  EXPECT_EQ(empty.cheat->PlayerMoney, 0);

  // A new player's balance is the start money the screens show; the code adds to that,
  // never taking the balance down from 50000 to 5000.
  Rig fresh;
  fresh.cheat->StartMoney = 50000;
  fresh.Combo();
  fresh.Enter("CoinsRainNow");
  EXPECT_EQ(fresh.store().GetInt(keys::Money(), 0), 55000);
  EXPECT_EQ(fresh.cheat->PlayerMoney, 50000);
  fresh.store().SetInt(keys::Money(), 0);  // a stored balance wins over the start money
  fresh.Combo();
  fresh.Enter("CoinsRainNow");
  EXPECT_EQ(fresh.store().GetInt(keys::Money(), 0), 5000);

  Rig rich;  // a balance near the top stays at the largest amount instead of going negative
  rich.cheat->CodeAddMoney = "more";
  rich.cheat->moneyToAdd = 1000000;
  rich.store().SetInt(keys::Money(), INT_MAX - 10);
  rich.Combo();
  rich.Enter("more");
  EXPECT_EQ(rich.store().GetInt(keys::Money(), 0), INT_MAX);
}

TEST(CheatController, EraseCodeDeletesEverythingAndReloadsTheGarage) {
  Rig r(true);
  r.store().SetInt(keys::Money(), 77);
  r.store().SetInt(keys::CarKey(3, keys::kCarUnlocked), 1);
  r.store().SetString(keys::CarKey(keys::kPlateText, 3), "ABC");
  r.Combo();
  ASSERT_TRUE(r.field->TypeReplacing("WipeEverySaveNowOk"));
  r.in.TapKey(KeyCode::Return);
  r.w.Frame(0.02f);  // the load happens at the end of this frame
  EXPECT_FALSE(r.store().HasKey(keys::Money()));
  EXPECT_FALSE(r.store().HasKey(keys::CarKey(3, keys::kCarUnlocked)));
  EXPECT_FALSE(r.store().HasKey(keys::CarKey(keys::kPlateText, 3)));
  ASSERT_NE(r.w.scenes().activeScene(), nullptr);
  EXPECT_EQ(r.w.scenes().activeScene()->name(), "TuningScene");
  EXPECT_NE(r.w.Find("FreshGarage"), nullptr);
  EXPECT_EQ(r.w.FindIncludingInactive("Cheats"), nullptr);
}

TEST(CheatController, EraseWithoutSceneStaysHere) {
  Rig r;
  r.cheat->SceneToReload = "";
  r.store().SetInt(keys::Money(), 77);
  r.Combo();
  r.Enter("WipeEverySaveNowOk");
  EXPECT_FALSE(r.store().HasKey(keys::Money()));
  EXPECT_FALSE(r.cheat->Enabled);
  EXPECT_EQ(r.field->text(), "");
  EXPECT_FALSE(r.w.scenes().loadPending());
  EXPECT_NE(r.w.Find("Cheats"), nullptr);
}

TEST(CheatController, ScreenshotCodeTogglesTheMenuCanvasEachTime) {
  Rig r;
  r.Combo();  // shows the canvas the first time
  ASSERT_TRUE(r.menu->activeSelf());
  r.Enter("ShowHiddenUI");
  EXPECT_FALSE(r.menu->activeSelf());
  EXPECT_FALSE(r.cheat->CanvasEnabled);
  EXPECT_TRUE(r.cheat->Enabled);  // the console stays open
  r.Enter("ShowHiddenUI");
  EXPECT_TRUE(r.menu->activeSelf());
  EXPECT_TRUE(r.cheat->CanvasEnabled);
  r.Enter("ShowHiddenUI");
  EXPECT_FALSE(r.menu->activeSelf());
}

// The codes are designer fields.
TEST(CheatController, CodesComeFromTheFields) {
  Rig r;
  r.cheat->CodeAddMoney = "cash";
  r.cheat->moneyToAdd = 250;
  r.Combo();
  r.Enter("CoinsRainNow");
  EXPECT_EQ(r.field->text(), "Not Lucky :(");
  r.Enter("cash");
  EXPECT_EQ(r.store().GetInt(keys::Money(), 0), 250);
}

// Return pressed while the console is closed changes nothing that lasts.
TEST(CheatController, ReturnWhileClosedDoesNothing) {
  Rig r;
  r.store().SetInt(keys::Money(), 10);
  r.field->SetText("CoinsRainNow");  // set from code while closed: emptied before any check
  r.in.TapKey(KeyCode::Return);
  r.w.Frame(0.02f);
  r.w.Frame(0.02f);
  EXPECT_EQ(r.store().GetInt(keys::Money(), 0), 10);
  EXPECT_EQ(r.field->text(), "");
  EXPECT_FALSE(r.ui->activeSelf());
}

TEST(CheatController, MissingWidgetsAreHarmless) {
  World w;
  auto* c = w.CreateEntity("Bare")->AddComponent<CheatController>();
  Input& in = w.System<Input>();
  in.InjectKey(KeyCode::LeftControl, true);
  in.TapKey(KeyCode::Backslash);
  w.Frame(0.02f);
  EXPECT_TRUE(c->Enabled);
  EXPECT_TRUE(c->CanvasEnabled);
  in.TapKey(KeyCode::Return);
  w.Frame(0.02f);
}

}  // namespace
}  // namespace kc
