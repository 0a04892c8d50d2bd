// The loading screen: shows its panel, waits 9.5 s of game time with an empty bar, then
// loads the scene in the background, filling the bar with the load's progress each
// frame; the new scene replaces this one when it is built. A load that fails (the log
// says why) hides the panel again and leaves the player where they were.
#pragma once

#include <memory>
#include <string>

#include "platform/core/Component.h"

namespace kc {

class Image;
struct AsyncLoad;

class LoadingScreen : public Component {
 public:
  EntityRef LoadingScreenUI;
  Ref<Image> LoadingBar;  // filled image, 0..1

  static void Describe(Schema<LoadingScreen>& s);
  Routine LoadScene(std::string SceneName);

  // The running load (null before it begins).
  const std::shared_ptr<AsyncLoad>& async() const { return async_; }

 private:
  std::shared_ptr<AsyncLoad> async_;
};

}  // namespace kc
