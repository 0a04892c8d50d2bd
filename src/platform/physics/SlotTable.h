// Things owned in numbered slots and named by PhysicsHandles. Removing a thing bumps its
// slot's generation, so every handle to it reads as gone; the slot is then taken by the
// next thing added (the last freed first). A slot whose generation would wrap round is
// retired instead, so two things never have the same handle.
//
// The live things are also listed densely, for iteration: in the order they were added,
// except that removing one moves the last into its place.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/Assert.h"

namespace kc {

template <class T, class Handle>
class SlotTable {
 public:
  using Generation = decltype(Handle{}.generation);

  Handle Add(std::unique_ptr<T> thing) {
    KC_ASSERT(thing);
    uint32_t index;
    if (!free_.empty()) {
      index = free_.back();
      free_.pop_back();
    } else {
      index = static_cast<uint32_t>(slots_.size());
      slots_.emplace_back();
    }
    Slot& s = slots_[index];
    s.dense = static_cast<uint32_t>(live_.size());
    s.thing = std::move(thing);
    live_.push_back(s.thing.get());
    liveSlot_.push_back(index);
    return Handle{index, s.generation};
  }

  // Destroys the thing; a stale or null handle changes nothing.
  void Remove(Handle h) {
    if (!Get(h)) return;
    Slot& s = slots_[h.index];
    uint32_t i = s.dense;
    KC_ASSERT(liveSlot_[i] == h.index);
    live_[i] = live_.back();
    liveSlot_[i] = liveSlot_.back();
    slots_[liveSlot_[i]].dense = i;
    live_.pop_back();
    liveSlot_.pop_back();
    std::unique_ptr<T> dying = std::move(s.thing);
    ++s.generation;
    if (s.generation != 0) free_.push_back(h.index);
  }

  // The thing the handle names, or null when it is gone (or never was).
  T* Get(Handle h) const {
    if (h.generation == 0 || h.index >= slots_.size()) return nullptr;
    const Slot& s = slots_[h.index];
    return s.generation == h.generation ? s.thing.get() : nullptr;
  }

  const std::vector<T*>& live() const { return live_; }
  typename std::vector<T*>::const_iterator begin() const { return live_.begin(); }
  typename std::vector<T*>::const_iterator end() const { return live_.end(); }
  size_t size() const { return live_.size(); }
  bool empty() const { return live_.empty(); }
  // Slots ever made, live, free or retired.
  size_t slotCount() const { return slots_.size(); }

 private:
  struct Slot {
    std::unique_ptr<T> thing;
    Generation generation = 1;
    uint32_t dense = 0;  // its place in live_
  };
  std::vector<Slot> slots_;
  std::vector<uint32_t> free_;
  std::vector<T*> live_;
  std::vector<uint32_t> liveSlot_;
};

}  // namespace kc
