#include "platform/render/PostProcessing.h"

#include "platform/render/PostProcessProfile.h"

namespace kc {

void PostProcessing::Describe(Schema<PostProcessing>& s) { s.Field("profile", &PostProcessing::profile); }

const PostProcessSettings* PostProcessing::settings() const { return profile ? &profile->settings : nullptr; }

void Bloom::Describe(Schema<Bloom>& s) {
  s.Field("intensity", &Bloom::intensity);
  s.Field("threshold", &Bloom::threshold);
}

const PostProcessSettings* Bloom::settings() {
  settings_ = PostProcessSettings{};
  settings_.bloom = true;
  settings_.bloomIntensity = intensity;
  settings_.bloomThreshold = threshold;
  return &settings_;
}

KC_COMPONENT(PostProcessing);
KC_COMPONENT(Bloom);

}  // namespace kc
