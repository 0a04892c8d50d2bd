// Money as the garage's screens show it: the digits followed by " $" ("50000 $").
#pragma once

#include <string>

#include "platform/core/Ref.h"

namespace kc {

class Text;

std::string MoneyLabel(int amount);
// Puts the amount on the widget, touching its text only when it changes (the screens
// show the balance every frame).
void ShowMoney(const Ref<Text>& widget, int amount);

}  // namespace kc
