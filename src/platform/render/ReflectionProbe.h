// An environment reflection source: while enabled, glossy and metal surfaces reflect its
// cube map (or its own colours when it has none). Among several enabled probes the one
// with the highest importance wins; the day and night probes of a scene switch by
// enabling one and disabling the other.
#pragma once

#include <memory>

#include "platform/render/RenderComponent.h"

namespace kc {

class Cubemap;

class ReflectionProbe : public RenderComponent {
 public:
  std::shared_ptr<Cubemap> cubemap;
  Color skyColor{0.45f, 0.6f, 0.85f, 1};
  Color horizonColor{0.75f, 0.8f, 0.85f, 1};
  Color groundColor{0.3f, 0.28f, 0.26f, 1};
  float intensity = 1;
  int importance = 1;

  static void Describe(Schema<ReflectionProbe>& s);
  // Sets the frame's environment reflection unless a probe of higher importance did.
  void Submit(RenderFrame& frame, const SubmitContext& ctx) override;
};

}  // namespace kc
