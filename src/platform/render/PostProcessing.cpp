/*
 * Passes a camera's picture to Graphics::PostProcess, with the values of a shared profile or with
 * a set built from two fields on each call.
 */
#include "platform/render/PostProcessing.h"

#include "platform/render/Graphics.h"
#include "platform/render/PostProcessProfile.h"

namespace kc {

void PostProcessing::Describe(Schema<PostProcessing>& s) { s.Field("profile", &PostProcessing::profile); }

const PostProcessSettings* PostProcessing::settings() const { return profile ? &profile->settings : nullptr; }

void PostProcessing::OnRenderImage(RenderTexture& src, RenderTexture& dst) {
  // Without a profile nothing is drawn, so dst stays unwritten and the effect chain carries src
  // on.
  if (const PostProcessSettings* s = settings()) Graphics::PostProcess(*s, src, dst);
}

void Bloom::Describe(Schema<Bloom>& s) {
  s.Field("intensity", &Bloom::intensity);
  s.Field("threshold", &Bloom::threshold);
}

// Everything not set here keeps its default, which leaves the picture unchanged.
PostProcessSettings Bloom::settings() const {
  PostProcessSettings s;
  s.bloom = true;
  s.bloomIntensity = intensity;
  s.bloomThreshold = threshold;
  return s;
}

void Bloom::OnRenderImage(RenderTexture& src, RenderTexture& dst) { Graphics::PostProcess(settings(), src, dst); }

KC_COMPONENT(PostProcessing);
KC_COMPONENT(Bloom);

}  // namespace kc
