// A short message over the garage's screens ("PAINT SAVED", "KAZE RX BOUGHT"): Show(text)
// puts the text on the panel and shows it for Seconds of real time; a new message replaces
// the one on screen and starts the time again. The component sits on an object that stays
// active and shows and hides its Panel.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace kc {

class Text;

class GarageNotice : public Component {
 public:
  EntityRef Panel;      // shown while a message is up
  Ref<Text> Message;    // the message's text
  float Seconds = 2.5f; // real seconds a message stays

  static void Describe(Schema<GarageNotice>& s);
  void Start() override;
  void Update() override;

  void Show(std::string text);
  void Hide();

  bool showing() const { return left_ > 0; }

 private:
  float left_ = 0;
};

// Shows text on the notice behind a reference; nothing when it is not set.
void ShowNotice(const Ref<GarageNotice>& notice, std::string text);

}  // namespace kc
