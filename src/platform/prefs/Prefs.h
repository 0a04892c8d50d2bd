// The World's preference store, flushed off the frame path: a few seconds after a change,
// on every scene change and when the game quits.
#pragma once

#include "platform/core/World.h"
#include "platform/prefs/PreferenceStore.h"

namespace kc {

class PrefsSystem : public WorldSystem {
 public:
  explicit PrefsSystem(World& world);
  PreferenceStore& store() { return store_; }
  void OnEndFrame() override;
  void OnSceneWillChange() override;
  void OnQuit() override;
  SystemPlace place() const override { return SystemPlace::SaveData; }

 private:
  World& world_;
  PreferenceStore store_;
};

// The store of this World: in its data folder, or in memory when it has none.
PreferenceStore& Prefs(World& world);

}  // namespace kc
