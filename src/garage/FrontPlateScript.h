// Copies the text of a car's main licence plate to its other plate texts: when it starts,
// whenever it is enabled and, with CheckIT, every 2 seconds while the object is active, so
// a plate text written after the plate started still reaches the other plates.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace kc {

class TextMesh;

class FrontPlateScript : public Component {
 public:
  Ref<TextMesh> CorePlate;                // the main plate
  std::vector<Ref<TextMesh>> FrontPlate;  // copies of it; unset entries are skipped
  bool CheckIT = false;                   // keep copying every 2 seconds

  static void Describe(Schema<FrontPlateScript>& s);
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

  void RefreshPlate();

 private:
  Routine KeepCopying();
  RoutineHandle copying_;
};

}  // namespace kc
