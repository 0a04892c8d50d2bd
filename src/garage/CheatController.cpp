/*
 * Handles a console whose open state is Enabled. Each Update applies the key combination, shows or
 * hides the console to match, copies the field's text into Cheat and, on Return, lets CheckCode
 * act on that copy. The codes work through the shared preference store, which is how their effects
 * reach other screens.
 */
#include "garage/CheatController.h"

#include <algorithm>
#include <climits>

#include "garage/SaveKeys.h"
#include "garage/StoredValues.h"
#include "platform/core/SceneManager.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/prefs/Prefs.h"

namespace kc {

void CheatController::Describe(Schema<CheatController>& s) {
  s.Field("CheatUI", &CheatController::CheatUI);
  s.Field("Enabled", &CheatController::Enabled);
  s.Field("Cheat", &CheatController::Cheat);
  s.Field("CheatField", &CheatController::CheatField);
  s.Field("CodeAddMoney", &CheatController::CodeAddMoney);
  s.Field("moneyToAdd", &CheatController::moneyToAdd);
  s.Field("PlayerMoney", &CheatController::PlayerMoney);
  s.Field("StartMoney", &CheatController::StartMoney).Unit("money");
  s.Field("CodeEraseMemory", &CheatController::CodeEraseMemory);
  s.Field("SceneToReload", &CheatController::SceneToReload);
  s.Field("CodeScreenshot", &CheatController::CodeScreenshot);
  s.Field("MenuCanvas", &CheatController::MenuCanvas);
  s.Field("CanvasEnabled", &CheatController::CanvasEnabled);
}
KC_COMPONENT(CheatController);

void CheatController::SetField(const std::string& text) {
  if (InputField* f = CheatField.get()) f->SetText(text);
}

void CheatController::SetMenuCanvas(bool on) {
  if (Entity* e = MenuCanvas.get()) e->SetActive(on);
  CanvasEnabled = on;
}

void CheatController::Update() {
  Input& in = world().System<Input>();
  // Control may be held, but Backslash must go down in this very frame, so holding both toggles
  // the console once.
  const bool combo = in.GetKey(KeyCode::LeftControl) && in.GetKeyDown(KeyCode::Backslash);
  if (combo) Enabled = !Enabled;

  Entity* ui = CheatUI.get();
  if (Enabled) {
    if (ui) ui->SetActive(true);
    // Opened now: the player types straight away.
    if (combo)
      if (InputField* f = CheatField.get()) f->ActivateInputField();
  } else {
    if (ui) ui->SetActive(false);
    SetField("");
  }

  InputField* field = CheatField.get();
  // Copied before Return is checked, so CheckCode sees this frame's text.
  Cheat = field ? field->text() : std::string();

  if (in.GetKeyDown(KeyCode::Return)) CheckCode();

  // The combination also brings back a menu canvas that is off, such as one hidden by
  // CodeScreenshot.
  if (!CanvasEnabled && combo) SetMenuCanvas(true);
}

void CheatController::CheckCode() {
  // Matches are exact, including case, and the first one wins.
  if (Cheat == "GoodTricks :P") {
    SetField("Ok, This Works.");
  } else if (Cheat == CodeAddMoney) {
    PreferenceStore& store = Prefs(world());
    const int m = stored::ReadMoney(world(), std::max(0, StartMoney));
    PlayerMoney = m;
    // Saturates instead of wrapping round to a negative balance.
    const long long sum = static_cast<long long>(m) + moneyToAdd;
    // For example, 2147483000 plus 5000 is stored as 2147483647.
    store.SetInt(keys::Money(), static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX)));
    Enabled = false;
    SetField("");
  } else if (Cheat == CodeEraseMemory) {
    // Clears the whole store, bought cars and upgrades included. Reloading the scene then makes
    // its components start again from the defaults.
    Prefs(world()).DeleteAll();
    Enabled = false;
    SetField("");
    if (!SceneToReload.empty()) world().scenes().LoadScene(SceneToReload);
  } else if (Cheat == CodeScreenshot) {
    SetMenuCanvas(!CanvasEnabled);
  } else {
    SetField("Not Lucky :(");
  }
}

}  // namespace kc
