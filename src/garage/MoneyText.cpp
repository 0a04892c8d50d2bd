/*
 * Builds the money label and compares it with the widget's text before writing; negative amounts
 * keep their minus sign.
 */
#include "garage/MoneyText.h"

#include "platform/ui/Text.h"

namespace kc {

std::string MoneyLabel(int amount) { return std::to_string(amount) + " $"; }

void ShowMoney(const Ref<Text>& widget, int amount) {
  Text* t = widget.get();
  if (!t) return;
  std::string label = MoneyLabel(amount);
  if (t->text != label) t->text = std::move(label);
}

}  // namespace kc
