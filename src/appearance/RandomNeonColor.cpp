/*
 * Builds a new projector material at start and gives it a random opaque colour and the configured
 * texture. The material is handed to the projector before it is filled, which works because both
 * pointers share one object. Without a projector nothing is built and a warning is logged.
 */
#include "appearance/RandomNeonColor.h"

#include "platform/core/World.h"

namespace kc {

void RandomNeonColor::Describe(Schema<RandomNeonColor>& s) {
  s.Field("projector", &RandomNeonColor::projector);
  s.Field("shader", &RandomNeonColor::shader);
  s.Field("texture", &RandomNeonColor::texture);
  s.Field("NeonMat", &RandomNeonColor::NeonMat);
  s.Field("color", &RandomNeonColor::color);
}
KC_COMPONENT(RandomNeonColor);

void RandomNeonColor::Start() {
  projector = GetComponent<Projector>();
  Projector* p = projector.get();
  if (!p) {
    world().log().Warning("RandomNeonColor: " + EntityPathOf(&entity()) + " has no projector");
    return;
  }
  NeonMat = std::make_shared<Material>(shader ? std::string_view(shader->name()) : std::string_view("Projector/Light"));
  NeonMat->SetName("Random neon");
  p->material = NeonMat;
  Random& rnd = world().random();
  color.r = rnd.Range(0.0f, 1.0f);
  color.g = rnd.Range(0.0f, 1.0f);
  color.b = rnd.Range(0.0f, 1.0f);
  color.a = 1;
  NeonMat->SetColor("_Color", color);
  // One texture fills both slots, the projected picture and the falloff.
  NeonMat->SetTexture("_ShadowTex", texture);
  NeonMat->SetTexture("_FalloffTex", texture);
}

}  // namespace kc
