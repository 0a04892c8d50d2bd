// The balance on a screen that only shows it (the paint shop's top bar): the stored
// "Money", or StartMoney while nothing is stored, on the Text beside it, every frame.
#pragma once

#include "platform/core/Component.h"

namespace kc {

class BalanceText : public Component {
 public:
  int StartMoney = 50000;  // a new player's balance (the catalogue's start money)

  static void Describe(Schema<BalanceText>& s);
  void Update() override;
};

}  // namespace kc
