/*
 * Gives a car's body material a random look and lets several renderers share one look. Start takes
 * the renderer's own material copy, then draws the values as a controller or copies them from the
 * component in script, and finally writes them to the material. The drawn_ flag makes the starting
 * order of controller and copiers irrelevant.
 */
#include "appearance/RandomColor.h"

#include "platform/core/World.h"

namespace kc {

void RandomColor::Describe(Schema<RandomColor>& s) {
  s.Field("Controller", &RandomColor::Controller);
  s.Field("MatIndex", &RandomColor::MatIndex);
  s.Field("CarRender", &RandomColor::CarRender);
  s.Field("script", &RandomColor::script);
  s.Field("CarMaterial", &RandomColor::CarMaterial);
  s.Field("LiveryTexture", &RandomColor::LiveryTexture);
  s.Field("color", &RandomColor::color);
  s.Field("metal", &RandomColor::metal);
  s.Field("gloss", &RandomColor::gloss);
  s.Field("EmitColor", &RandomColor::EmitColor);
  s.Field("LiveryIndex", &RandomColor::LiveryIndex);
}
KC_COMPONENT(RandomColor);

void RandomColor::Draw() {
  if (drawn_) return;
  drawn_ = true;
  Random& rnd = world().random();
  color.r = rnd.Range(0.0f, 1.0f);
  color.g = rnd.Range(0.0f, 1.0f);
  color.b = rnd.Range(0.0f, 1.0f);
  color.a = 1;
  metal = rnd.Range(0.0f, 1.0f);
  gloss = rnd.Range(0.4f, 1.0f);
  // The factor spreads each emission channel over 0 to 1.5, so a draw of 0.8 gives 1.2, brighter
  // than a plain colour channel can be.
  EmitColor.r = rnd.Range(0.0f, 1.0f) * 1.5f;
  EmitColor.g = rnd.Range(0.0f, 1.0f) * 1.5f;
  EmitColor.b = rnd.Range(0.0f, 1.0f) * 1.5f;
  EmitColor.a = 1.5f;
  LiveryIndex = rnd.Range(0, static_cast<int>(LiveryTexture.size()));
}

void RandomColor::Start() {
  CarRender = GetComponent<Renderer>();
  Renderer* renderer = CarRender.get();
  if (renderer && MatIndex >= 0 && MatIndex < renderer->materialCount() && renderer->sharedMaterial(MatIndex)) {
    renderer->material(MatIndex);  // makes the renderer's own copies
    // Fetched after the call above, so that this is the renderer's own copy and not the material
    // it shared before.
    CarMaterial = renderer->sharedMaterials()[static_cast<size_t>(MatIndex)];
  } else {
    // Start goes on without a material, because a controller must still draw the look its copiers
    // ask for.
    CarMaterial = nullptr;
    world().log().Warning("RandomColor: " + EntityPathOf(&entity()) + " has no renderer material in slot " +
                          std::to_string(MatIndex));
  }

  if (Controller) {
    script = this;
    Draw();
  } else {
    RandomColor* source = script.get();
    // A copier that names itself has no other look to take, so it is treated like one without a
    // controller.
    if (!source || source == this) {
      world().log().Warning("RandomColor: " + EntityPathOf(&entity()) + " copies no controller");
      return;
    }
    // The controller may start after this copier; it draws its look once either way.
    source->Draw();
    color = source->color;
    metal = source->metal;
    gloss = source->gloss;
    EmitColor = source->EmitColor;
    LiveryIndex = source->LiveryIndex;
  }

  if (!CarMaterial) return;
  CarMaterial->SetColor("_Color", color);
  CarMaterial->SetColor("_EmissionColor", EmitColor);
  CarMaterial->SetFloat("_Glossiness", gloss);
  CarMaterial->SetFloat("_Metallic", metal);
  // The index may come from a controller with a longer list, so it is checked against this
  // component's own textures; with an empty list the main texture stays as it was.
  if (LiveryIndex >= 0 && static_cast<size_t>(LiveryIndex) < LiveryTexture.size())
    CarMaterial->SetTexture("_MainTex", LiveryTexture[static_cast<size_t>(LiveryIndex)]);
}

}  // namespace kc
