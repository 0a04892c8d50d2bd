// The World's preference store: a frame's changes are handed to the writer thread at the
// frame's end (one transaction) and are on disk by the end of the next frame; scene
// changes and quitting flush too.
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
