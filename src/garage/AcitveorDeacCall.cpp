/*
 * Gives each garage event a method without arguments that switches objects on or off through Show.
 * The two camera views also turn off the animator on this object and hide the main camera, and
 * their Disable methods reverse that. Doors and trunks are moved by the two-state drivers on the
 * listed objects, through SelectAnim and SelectAnima4. Both views share the animator and
 * MainCamera, so one view should be closed before the other is opened.
 */
#include "garage/AcitveorDeacCall.h"

#include "platform/anim/Animator.h"
#include "props/anim.h"
#include "props/anima4.h"

namespace kc {

namespace {

// An empty reference is skipped, so a scene may leave panels unassigned.
void Show(const EntityRef& r, bool on) {
  if (Entity* e = r.get()) e->SetActive(on);
}

// State 1 (open) or 2 (closed) of every object's two-state driver.
void SelectAnim(const std::vector<EntityRef>& list, int state) {
  for (const EntityRef& r : list) {
    Entity* e = r.get();
    anim* d = e ? e->GetComponent<anim>() : nullptr;
    // Objects without the driver are passed over and the rest of the list is still handled. Any
    // state other than 1 counts as closed.
    if (!d) continue;
    if (state == 1)
      d->Anim1();
    else
      d->Anim2();
  }
}

// Same walk as SelectAnim, kept separate because anima4 is another component type.
void SelectAnima4(const std::vector<EntityRef>& list, int state) {
  for (const EntityRef& r : list) {
    Entity* e = r.get();
    anima4* d = e ? e->GetComponent<anima4>() : nullptr;
    if (!d) continue;
    if (state == 1)
      d->Anim1();
    else
      d->Anim2();
  }
}

}  // namespace

void AcitveorDeacCall::Describe(Schema<AcitveorDeacCall>& s) {
  s.Field("BodyShopActive", &AcitveorDeacCall::BodyShopActive);
  s.Field("BodyShopDeactive", &AcitveorDeacCall::BodyShopDeactive);
  s.Field("CarTuningGui", &AcitveorDeacCall::CarTuningGui);
  s.Field("ShopRoomActive", &AcitveorDeacCall::ShopRoomActive);
  s.Field("ShopRoomDeactive", &AcitveorDeacCall::ShopRoomDeactive);
  s.Field("MenuGui", &AcitveorDeacCall::MenuGui);
  s.Field("PaintShopActive", &AcitveorDeacCall::PaintShopActive);
  s.Field("PaintShopDeactive", &AcitveorDeacCall::PaintShopDeactive);
  s.Field("PaintTuningGui", &AcitveorDeacCall::PaintTuningGui);
  s.Field("SkipButtons", &AcitveorDeacCall::SkipButtons);
  s.Field("ServiceGui", &AcitveorDeacCall::ServiceGui);
  s.Field("MainCamera", &AcitveorDeacCall::MainCamera);
  s.Field("InteriorCam", &AcitveorDeacCall::InteriorCam);
  s.Field("ExhaustCam", &AcitveorDeacCall::ExhaustCam);
  s.Field("CarDoors", &AcitveorDeacCall::CarDoors);
  s.Field("CarTrunks", &AcitveorDeacCall::CarTrunks);
  s.Field("CabrioTrunks", &AcitveorDeacCall::CabrioTrunks);
  s.Op("CarTuningGuiActive", &AcitveorDeacCall::CarTuningGuiActive);
  s.Op("MenuGuiAcite", &AcitveorDeacCall::MenuGuiAcite);
  s.Op("PaintGui", &AcitveorDeacCall::PaintGui);
  s.Op("DestroySkip", &AcitveorDeacCall::DestroySkip);
  s.Op("ActiveSkip", &AcitveorDeacCall::ActiveSkip);
  s.Op("CarServiceGui", &AcitveorDeacCall::CarServiceGui);
  s.Op("BodyActive", &AcitveorDeacCall::BodyActive);
  s.Op("BodyDeactive", &AcitveorDeacCall::BodyDeactive);
  s.Op("ShopActive", &AcitveorDeacCall::ShopActive);
  s.Op("ShopDeactive", &AcitveorDeacCall::ShopDeactive);
  s.Op("PaintActive", &AcitveorDeacCall::PaintActive);
  s.Op("PaintDeactive", &AcitveorDeacCall::PaintDeactive);
  s.Op("ActiveInteriorCam", &AcitveorDeacCall::ActiveInteriorCam);
  s.Op("DisableInteriorCam", &AcitveorDeacCall::DisableInteriorCam);
  s.Op("ActiveExhaustCam", &AcitveorDeacCall::ActiveExhaustCam);
  s.Op("DisableExhaustCam", &AcitveorDeacCall::DisableExhaustCam);
  s.Op("OpenTrunk", &AcitveorDeacCall::OpenTrunk);
  s.Op("CloseTrunk", &AcitveorDeacCall::CloseTrunk);
}
KC_COMPONENT(AcitveorDeacCall);

void AcitveorDeacCall::SetOwnAnimator(bool on) {
  // Looks only on this component's own object; without an animator there, the camera views still
  // switch.
  if (auto* a = GetComponent<Animator>()) a->SetEnabled(on);
}

void AcitveorDeacCall::CarTuningGuiActive() { Show(CarTuningGui, true); }
void AcitveorDeacCall::MenuGuiAcite() { Show(MenuGui, true); }
void AcitveorDeacCall::PaintGui() { Show(PaintTuningGui, true); }
// Only deactivates the buttons, so ActiveSkip can bring them back.
void AcitveorDeacCall::DestroySkip() { Show(SkipButtons, false); }
void AcitveorDeacCall::ActiveSkip() { Show(SkipButtons, true); }
void AcitveorDeacCall::CarServiceGui() { Show(ServiceGui, true); }
// Each Active and Deactive pair works on two separate references: BodyActive shows one object and
// BodyDeactive hides another. One call undoes the other only where both fields name the same
// object.
void AcitveorDeacCall::BodyActive() { Show(BodyShopActive, true); }
void AcitveorDeacCall::BodyDeactive() { Show(BodyShopDeactive, false); }
void AcitveorDeacCall::ShopActive() { Show(ShopRoomActive, true); }
void AcitveorDeacCall::ShopDeactive() { Show(ShopRoomDeactive, false); }
void AcitveorDeacCall::PaintActive() { Show(PaintShopActive, true); }
void AcitveorDeacCall::PaintDeactive() { Show(PaintShopDeactive, false); }

// Whatever is switched here must be switched back in DisableInteriorCam, or the garage returns
// with a camera left on or a door left open.
void AcitveorDeacCall::ActiveInteriorCam() {
  SetOwnAnimator(false);
  Show(MainCamera, false);
  for (const EntityRef& r : InteriorCam) Show(r, true);
  SelectAnim(CarDoors, 1);
}

void AcitveorDeacCall::DisableInteriorCam() {
  SetOwnAnimator(true);
  Show(MainCamera, true);
  for (const EntityRef& r : InteriorCam) Show(r, false);
  SelectAnim(CarDoors, 2);
}

// Unlike the interior view, this one moves no doors and does not hide the InteriorCam objects.
void AcitveorDeacCall::ActiveExhaustCam() {
  SetOwnAnimator(false);
  Show(MainCamera, false);
  Show(ExhaustCam, true);
}

void AcitveorDeacCall::DisableExhaustCam() {
  SetOwnAnimator(true);
  Show(MainCamera, true);
  Show(ExhaustCam, false);
}

// Drives both lists, since ordinary and cabrio trunks carry different drivers; an empty list does
// nothing.
void AcitveorDeacCall::OpenTrunk() {
  SelectAnim(CarTrunks, 1);
  SelectAnima4(CabrioTrunks, 1);
}

void AcitveorDeacCall::CloseTrunk() {
  SelectAnim(CarTrunks, 2);
  SelectAnima4(CabrioTrunks, 2);
}

}  // namespace kc
