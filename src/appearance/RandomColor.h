// A non-player car's random body look: colour, emission, smoothness, metal flake and
// livery on the renderer's own copy of one material slot, drawn anew at every start. A
// copier (Controller false) shows the look of its controller instead.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"

namespace kc {

class RandomColor : public Component {
 public:
  bool Controller = true;
  int MatIndex = 0;
  Ref<Renderer> CarRender;
  Ref<RandomColor> script;
  std::shared_ptr<Material> CarMaterial;
  std::vector<std::shared_ptr<Texture>> LiveryTexture;
  Color color = Color::White();
  float metal = 0, gloss = 0;
  Color EmitColor = Color::Black();
  int LiveryIndex = 0;

  static void Describe(Schema<RandomColor>& s);
  void Start() override;

  // Draws the look once per start; a copier that starts first asks its controller to draw.
  void Draw();
  bool drawn() const { return drawn_; }

 private:
  bool drawn_ = false;
};

}  // namespace kc
