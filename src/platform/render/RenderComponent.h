// Base of the components that add to what the window draws: renderers, cameras, lights,
// projectors, reflection probes. While live (enabled, entity active) a render component
// is on the World's RenderRegistry, and each drawn frame the window asks every live one,
// in the order they became live, to Submit its share of the RenderFrame. A new kind of
// drawn thing derives from this (or from Renderer, for material slots) and overrides
// Submit; neither the window nor the renderer needs to know it.
//
//   void Puddles::Submit(RenderFrame& f, const SubmitContext&) { f.draws.push_back(...); }
#pragma once

#include "platform/core/Component.h"
#include "platform/render/RenderFrame.h"

namespace kc {

class Light;
class Material;
class RenderRegistry;

// What a render component may use while it submits.
struct SubmitContext {
  RenderRegistry& registry;         // the World's shared primitive meshes and default font
  const Material* missingMaterial;  // stands in for a renderer without any material
  const Light* sun;                 // the scene's chosen sun (RenderSettings::sun), or null
};

class RenderComponent : public Component {
 public:
  // Adds this component's items to the frame. Reads the component; changes nothing.
  virtual void Submit(RenderFrame& frame, const SubmitContext& ctx) = 0;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace kc
