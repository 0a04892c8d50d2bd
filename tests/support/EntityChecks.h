// Checks on scene objects that many tests make.
#pragma once

#include <cstddef>

namespace kc::test {

// The index of the only object of a list (entities or references to them) that is active
// itself; -1 when none or several are.
template <class List>
int OnlyActiveIndex(const List& list) {
  int shown = -1;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i]->activeSelf()) {
      if (shown != -1) return -1;
      shown = static_cast<int>(i);
    }
  return shown;
}

}  // namespace kc::test
