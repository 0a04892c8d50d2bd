// On each car: the shadow option ("CarShadowSet") when the car starts. On: the body meshes
// cast shadows and the wheels' shadow proxies cast theirs (drawing nothing themselves);
// off: neither casts and the proxies are switched off.
#pragma once

#include <vector>

#include "platform/core/Component.h"

namespace kc {

class MeshShadowEnable : public Component {
 public:
  int CarShadowStatus = 1;
  std::vector<EntityRef> CarMesh;    // body meshes (and their children)
  std::vector<EntityRef> WheelMesh;  // the wheels' shadow-only proxies

  static void Describe(Schema<MeshShadowEnable>& s);
  void Start() override;
};

// On a camera: the post-processing option ("PostSet") when it starts.
class PostProccesEnabler : public Component {
 public:
  int PostProcessorIndex = 0;
  EntityRef PostProcessorCamera;

  static void Describe(Schema<PostProccesEnabler>& s);
  void Start() override;
};

// On a camera with a bloom effect: the garage kit's "Bloom" option, every frame (0 off,
// 1 on, any other value leaves the effect as it is).
class Bloom;
class CameraLoadOptions : public Component {
 public:
  Ref<kc::Bloom> Bloom;

  static void Describe(Schema<CameraLoadOptions>& s);
  void Update() override;
};

}  // namespace kc
