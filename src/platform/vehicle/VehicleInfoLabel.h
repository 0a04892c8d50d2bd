// The on-screen info label as a model: a message shown for a few seconds of real time.
// The interface draws `text` while `visible`.
#pragma once

#include <string>

#include "platform/core/Component.h"

namespace kc {

class VehicleInfoLabel : public Component {
 public:
  static void Describe(Schema<VehicleInfoLabel>& s);

  std::string text;
  bool visible = false;
  float duration = 2.5f;  // seconds a message stays when no time is given

  void Show(std::string message) { Show(std::move(message), duration); }
  void ShowMessage(std::string message) { Show(std::move(message)); }
  void Show(std::string message, float seconds);
  void Hide();
  float timeLeft() const { return left_; }

  void OnEnable() override;
  void Update() override;

 private:
  float left_ = 0;
};

}  // namespace kc
