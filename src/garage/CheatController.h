// The hidden cheat console: left Control + Backslash opens and closes it; Return checks
// the code typed into its field.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/ui/InputField.h"

namespace kc {

class CheatController : public Component {
 public:
  EntityRef CheatUI;
  bool Enabled = false;  // the console is open
  std::string Cheat;     // copied from CheatField every frame
  Ref<InputField> CheatField;
  std::string CodeAddMoney = "CoinsRainNow";
  int moneyToAdd = 5000;
  int PlayerMoney = 0;  // balance read at the last use of the money code
  // The balance a player has before anything is stored (the catalogue's start money), so
  // that the money code adds to what the screens show.
  int StartMoney = 0;
  std::string CodeEraseMemory = "WipeEverySaveNowOk";
  std::string SceneToReload = "TuningScene";  // empty: stay in this scene after erasing
  std::string CodeScreenshot = "ShowHiddenUI";
  EntityRef MenuCanvas;
  bool CanvasEnabled = false;

  static void Describe(Schema<CheatController>& s);
  void Update() override;
  // Runs the code in Cheat, as Return does.
  void CheckCode();

 private:
  void SetField(const std::string& text);
  void SetMenuCanvas(bool on);
};

}  // namespace kc
