// The owner's paint on every peer's copy of a networked car: the owner reads the paint
// stored for the car's index and sends it once, when its copy starts, as buffered calls
// to all peers ("UpdateBody", "UpdateWheel", "UpdateGlass", "UpdateNeon"), so peers that
// join later get it too. Every peer applies them to its own copy: the renderers' own
// material copies, so another car of the same model keeps its colours. Other peers
// never read their own store for this car, and a call from anyone but the car's owner
// is refused.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture.h"

namespace kc {

class NetworkView;
class Projector;
class Renderer;

class PaintLoaderOnline : public Component {
 public:
  struct Parts {
    Ref<Renderer> PartRend;
    int MatIndex = 0;
    static void Describe(Schema<Parts>& s);
  };
  struct Wheels {
    Ref<Renderer> WheelRend;
    int WheelMatIndex = 0;
    static void Describe(Schema<Wheels>& s);
  };
  struct Glass {
    Ref<Renderer> GlassRend;
    int GlassMatIndex = 0;
    static void Describe(Schema<Glass>& s);
  };

  int CarNumber = 0;      // the car's index: prefix of its paint keys
  Ref<NetworkView> view;  // unset: the view on this object
  std::vector<Parts> BodyParts;
  std::vector<Wheels> WheelsParts;
  std::vector<Glass> GlassParts;
  Ref<Projector> projector;            // the neon underglow, if the car has one
  std::shared_ptr<Shader> NeonShader;  // unset: "Projector/Light"
  std::shared_ptr<Texture> NeonTXT;
  std::shared_ptr<Texture> NeonFallOff;

  static void Describe(Schema<PaintLoaderOnline>& s);
  void Start() override;

  // ---- remote-callable ----
  void UpdateBody(float BR, float BG, float BB, float Gloss, float Metal);
  void UpdateWheel(float WR, float WG, float WB);
  void UpdateGlass(float GlR, float GlG, float GlB, float GlA);
  void UpdateNeon(float neR, float neG, float neB);

 private:
  // The values the owner read from its store.
  float R = 0, G = 0, B = 0, Glossiness = 0, Metallic = 0;
  float wR = 0, wG = 0, wB = 0;
  float gR = 0, gG = 0, gB = 0, gA = 0;
  float nR = 0, nG = 0, nB = 0;
};

}  // namespace kc
