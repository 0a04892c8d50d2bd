/*
 * Joins words, names and decimal indices into save keys. The category overloads look up their word
 * in kPartCategories and pass it to the general builders, so SelectedPartKey(12,
 * PartCategory::Hood) gives "12HoodSelected".
 */
#include "garage/SaveKeys.h"

#include <charconv>

namespace kc::keys {

namespace {

void AppendIndex(std::string& out, int index) {
  KC_ASSERT_MSG(index >= 0, "save-key indices are never negative");
  char digits[16];
  auto [end, ec] = std::to_chars(digits, digits + sizeof digits, index);
  (void)ec;  // 16 chars always hold an int
  // to_chars writes no terminating zero, so the end pointer marks where the digits stop.
  out.append(digits, end);
}

}  // namespace

std::string CarKey(int car, CarThenWord word) {
  std::string key;
  // An int takes at most 11 characters, as in "-2147483648", so 12 leaves room for the index
  // without a second allocation.
  key.reserve(12 + word.word.size());
  AppendIndex(key, car);
  key.append(word.word);
  return key;
}

std::string CarKey(WordThenCar word, int car) {
  std::string key;
  key.reserve(12 + word.word.size());
  key.append(word.word);
  AppendIndex(key, car);
  return key;
}

std::string BoughtPartKey(std::string_view carName, BoughtPartWord word, int part) {
  std::string key;
  key.reserve(carName.size() + word.word.size() + 12);
  key.append(carName);
  key.append(word.word);
  AppendIndex(key, part);
  return key;
}

std::string SelectedPartKey(int car, PartCategory category) {
  return CarKey(car, CategoryKeys(category).selected);
}

std::string BoughtPartKey(std::string_view carName, PartCategory category, int part) {
  return BoughtPartKey(carName, CategoryKeys(category).bought, part);
}

}  // namespace kc::keys
