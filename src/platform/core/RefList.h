// Lists of components that register with a system: each at most once, removed by identity.
#pragma once

#include <algorithm>
#include <vector>

#include "platform/core/Ref.h"

namespace kc {

template <class T>
void AddOnce(std::vector<Ref<T>>& list, T* item) {
  Ref<T> r(item);
  if (std::find(list.begin(), list.end(), r) == list.end()) list.push_back(r);
}

template <class T>
void RemoveFrom(std::vector<Ref<T>>& list, T* item) {
  Ref<T> r(item);
  list.erase(std::remove(list.begin(), list.end(), r), list.end());
}

}  // namespace kc
