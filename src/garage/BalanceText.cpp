/*
 * Polls the stored balance each frame, so code that changes the money need not notify this
 * display.
 */
#include "garage/BalanceText.h"

#include "garage/MoneyText.h"
#include "garage/StoredValues.h"
#include "platform/ui/Text.h"

namespace kc {

void BalanceText::Describe(Schema<BalanceText>& s) { s.Field("StartMoney", &BalanceText::StartMoney).Unit("money"); }
KC_COMPONENT(BalanceText);

void BalanceText::Update() {
  if (Text* t = GetComponent<Text>()) ShowMoney(t, stored::ReadMoney(world(), StartMoney));
}

}  // namespace kc
