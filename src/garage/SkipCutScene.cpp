/*
 * Ends camera and car moves early by playing the move's own animation state from its end. Each
 * public method names one state, and ToEnd does the jump for the camera or, through CarsToEnd, for
 * every animator in CarAnim. The state names must match those in the animators.
 */
#include "garage/SkipCutScene.h"

namespace kc {

void SkipCutScene::Describe(Schema<SkipCutScene>& s) {
  s.Field("AnimCamera", &SkipCutScene::AnimCamera);
  s.Field("CarAnim", &SkipCutScene::CarAnim);
  s.Op("SkipToBody", &SkipCutScene::SkipToBody);
  s.Op("SkipToShop", &SkipCutScene::SkipToShop);
  s.Op("SkipToPaint", &SkipCutScene::SkipToPaint);
  s.Op("SkipToShop1", &SkipCutScene::SkipToShop1);
  s.Op("SkipCarToBody", &SkipCutScene::SkipCarToBody);
  s.Op("SkipCarFromBody", &SkipCutScene::SkipCarFromBody);
  s.Op("SkipCarToPaint", &SkipCutScene::SkipCarToPaint);
  s.Op("SkipCarFromPaint", &SkipCutScene::SkipCarFromPaint);
}
KC_COMPONENT(SkipCutScene);

void SkipCutScene::ToEnd(Animator* a, const std::string& state) {
  if (!a) return;
  // Normal speed is restored in case the move had been slowed or stopped.
  a->speed = 1;
  // Layer 0, at normalized time 1, which is the end of the state.
  a->Play(state, 0, 1);
}

void SkipCutScene::CarsToEnd(const std::string& state) {
  for (const Ref<Animator>& r : CarAnim) ToEnd(r.get(), state);
}

void SkipCutScene::SkipToBody() { ToEnd(AnimCamera.get(), "CameraToBodyShop"); }
void SkipCutScene::SkipToShop() { ToEnd(AnimCamera.get(), "CameraMoveFromBody"); }
void SkipCutScene::SkipToPaint() { ToEnd(AnimCamera.get(), "CameraMovePaintShop"); }
// Leaves the paint shop, whereas SkipToShop leaves the body shop.
void SkipCutScene::SkipToShop1() { ToEnd(AnimCamera.get(), "CameraMoveFromPaint"); }
void SkipCutScene::SkipCarToBody() { CarsToEnd("CarMoveBodyShop"); }
void SkipCutScene::SkipCarFromBody() { CarsToEnd("CarMoveFromBody"); }
void SkipCutScene::SkipCarToPaint() { CarsToEnd("CarMoveToPaintShop"); }
void SkipCutScene::SkipCarFromPaint() { CarsToEnd("CarMoveFromPaint"); }

}  // namespace kc
