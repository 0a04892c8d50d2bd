/*
 * Swaps the post-processing profile and starts or pauses the sound when a collider tagged as water
 * is entered or left. The two handlers mirror each other, and each reads the option from the store
 * again, so a change made since the last crossing counts.
 */
#include "environment/Underwater.h"

#include "environment/WaterTags.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/PostProcessProfile.h"
#include "platform/render/PostProcessing.h"

namespace kc {

namespace {
constexpr const char* kPostSet = "PostSet";  // 1: post-processing on, 0: off
}

void Underwater::Describe(Schema<Underwater>& s) {
  s.Field("ObjPostProcess", &Underwater::ObjPostProcess);
  s.Field("Filter1", &Underwater::Filter1);
  s.Field("UnderwaterFilter", &Underwater::UnderwaterFilter);
  s.Field("zvuk", &Underwater::zvuk);
  s.Field("PostProcessorIndex", &Underwater::PostProcessorIndex);
}
KC_COMPONENT(Underwater);

void Underwater::OnTriggerEnter(Collider& other) {
  if (!other.entity().CompareTag(water::kWaterTag)) return;
  PostProcessorIndex = Prefs(world()).GetInt(kPostSet, 0);
  // Any other stored value leaves both the picture and the sound unchanged.
  if (PostProcessorIndex != 0 && PostProcessorIndex != 1) return;
  Entity* holder = ObjPostProcess.get();
  PostProcessing* effect = holder ? holder->GetComponent<PostProcessing>() : nullptr;
  if (effect) {
    // With the option at 1 the enabled state is not touched here or on exit, so leaving the water
    // does not switch off an effect the player wants.
    if (PostProcessorIndex == 0) effect->SetEnabled(true);
    effect->profile = UnderwaterFilter;
  }
  // Outside the effect check, so the sound plays even when no effect is found.
  if (AudioSource* s = zvuk.get()) s->Play();
}

void Underwater::OnTriggerExit(Collider& other) {
  if (!other.entity().CompareTag(water::kWaterTag)) return;
  PostProcessorIndex = Prefs(world()).GetInt(kPostSet, 0);
  if (PostProcessorIndex != 0 && PostProcessorIndex != 1) return;
  Entity* holder = ObjPostProcess.get();
  PostProcessing* effect = holder ? holder->GetComponent<PostProcessing>() : nullptr;
  if (effect) {
    if (PostProcessorIndex == 0) effect->SetEnabled(false);
    effect->profile = Filter1;
  }
  if (AudioSource* s = zvuk.get()) s->Pause();
}

}  // namespace kc
