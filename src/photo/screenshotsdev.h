// The developer's screenshot key: K saves the screen through the engine's screen capture
// as `path` + "screenshot " + a new random identifier (a version-4 UUID) + ".png", at
// `size` times the screen's size. A relative `path` is taken under the data folder, and
// its folder is made when missing.
#pragma once

#include <random>
#include <string>

#include "platform/core/Component.h"

namespace kc {

class screenshotsdev : public Component {
 public:
  std::string path;  // the folder (with its slash) or prefix of the saved files
  int size = 1;      // 1..5 times the screen's size

  static void Describe(Schema<screenshotsdev>& s);
  void Update() override;

 private:
  std::mt19937_64 ids_{std::random_device{}()};
};

}  // namespace kc
