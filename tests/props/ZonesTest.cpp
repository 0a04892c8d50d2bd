// The zones of the props, as one table: which bodies each one reacts to (the root's tag,
// the collider's own tag, or any body), what it does on entering, on every step inside
// and on leaving. Every zone is driven by the same three bodies: a car touching with an
// untagged wheel, a car touching with its tagged body, and an untagged body.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "PropsFixture.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/physics/Collision.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Button.h"
#include "props/ActiveTow.h"
#include "props/AnimTestKit.h"
#include "props/ExploOnCollision.h"
#include "props/LampsDisableLight.h"
#include "props/NoFlyZone.h"
#include "props/OnPlayerTrubenie.h"
#include "props/Open_Gate.h"
#include "props/PlayerTriggerEnter.h"
#include "props/PlayerTriggerEnterRigid.h"
#include "props/PlayerTriggerStay.h"

namespace kc::test {
namespace {

// Fires() turns each of these into an expectation for the three taggings, so a new value needs a
// case there.
enum class Reacts { ToRootTag, ToOwnTag, ToAnyBody };

// Expected answer of a zone to a body. Both tagged cars satisfy ToRootTag, so only Tagging::None
// fails it, while ToOwnTag needs the touching collider itself to carry the tag: Fires(ToOwnTag,
// RootOnly) is false.
bool Fires(Reacts r, Tagging t) {
  switch (r) {
    case Reacts::ToRootTag:
      return t != Tagging::None;
    case Reacts::ToOwnTag:
      return t == Tagging::Collider;
    case Reacts::ToAnyBody:
      return true;
  }
  // Reached only by a value outside the enum, since each listed case returns.
  return false;
}

// What a zone under test shows of itself.
struct Effect {
  // Some zones also compare two parts of their effect in here, so each call can add a test failure
  // besides giving its answer.
  std::function<bool()> on;    // its effect is showing
  std::function<void()> undo;  // takes the effect back by hand (for the step-by-step zones)
};

struct ZoneCase {
  const char* name;
  Reacts reacts;
  // When true, the test expects nothing on the entering step itself, and expects the effect back
  // after undo() while the car is still inside.
  bool everyStep;    // inside, the effect is made again on every step
  bool leaveUndoes;  // leaving takes the effect back
  std::function<Effect(World&, Entity* zone)> build;
};

// Effect for zones that switch an object on. The object starts inactive, so an active one can only
// come from the zone. Both lambdas keep the raw pointer, so they must not be called once the World
// is gone.
Effect ShownObject(World& w, EntityRef& field) {
  Entity* obj = w.CreateEntity("Shown");
  obj->SetActive(false);
  field = obj;
  return {[obj] { return obj->activeSelf(); }, [obj] { obj->SetActive(false); }};
}

// A test parameter is an index into this table, and its length sets the range of indices, so a new
// row is run without further changes. The name becomes part of the GoogleTest name, so it must be
// unique and use only letters, digits and underscores.
const ZoneCase kZones[] = {
    {"PlayerTriggerEnter", Reacts::ToRootTag, false, true,
     [](World& w, Entity* z) { return ShownObject(w, z->AddComponent<PlayerTriggerEnter>()->obj); }},
    {"PlayerTriggerStay", Reacts::ToRootTag, true, true,
     [](World& w, Entity* z) { return ShownObject(w, z->AddComponent<PlayerTriggerStay>()->obj); }},
    {"OnPlayerTrubenie", Reacts::ToOwnTag, false, true,
     [](World& w, Entity* z) { return ShownObject(w, z->AddComponent<OnPlayerTrubenie>()->obj); }},
    {"ActiveTow", Reacts::ToAnyBody, false, false,
     [](World& w, Entity* z) { return ShownObject(w, z->AddComponent<ActiveTow>()->Trailer); }},
    {"PlayerTriggerEnterRigid", Reacts::ToOwnTag, false, true,
     [](World& w, Entity* z) {
       // The crate stands 30 units to the side of the spot the car enters, and starts kinematic
       // and without gravity, the opposite of what on() looks for.
       Entity* crate = w.CreateEntity("Crate");
       crate->transform().SetPosition({30, 5, 0});
       auto* rb = crate->AddComponent<Rigidbody>();
       rb->isKinematic = true;
       rb->useGravity = false;
       z->AddComponent<PlayerTriggerEnterRigid>()->rig = rb;
       // Both flags must have changed; a body with only one of them switched counts as no effect.
       return Effect{[rb] { return !rb->isKinematic && rb->useGravity; },
                     [rb] { rb->isKinematic = true, rb->useGravity = false; }};
     }},
    {"NoFlyZone", Reacts::ToOwnTag, false, true,
     [](World& w, Entity* z) {
       auto* zone = z->AddComponent<NoFlyZone>();
       Entity* notice = w.CreateEntity("RestrictedFly");
       notice->SetActive(false);
       Entity* heli = w.CreateEntity("HeliButton");
       auto* button = heli->AddComponent<Button>();
       zone->RestrictedFly = notice;
       zone->HeliButton = heli;
       return Effect{[=] {
                       // The notice and the button must switch together: a visible notice with a
                       // usable button, or the reverse, fails at whichever phase asks.
                       EXPECT_EQ(notice->activeSelf(), !button->interactable) << "notice and button together";
                       return notice->activeSelf();
                     },
                     [=] { notice->SetActive(false), button->interactable = true; }};
     }},
    {"Open_Gate", Reacts::ToAnyBody, false, true,
     [](World& w, Entity* z) {
       Entity* gate = w.CreateEntity("Gate");
       // One state and no transitions are enough, because only the "isopen" parameter is read, not
       // the pose of the gate.
       Animator* a = AddAnimator(
           gate,
           ControllerFromJson(Json::parse(
               R"({"parameters": [{"name": "isopen", "type": "bool"}], "states": [{"name": "Shut"}]})")));
       z->AddComponent<Open_Gate>()->animator = a;
       return Effect{[a] { return a->GetBool("isopen"); }, [a] { a->SetBool("isopen", false); }};
     }},
    {"ExploOnCollision", Reacts::ToOwnTag, false, false,
     [](World& w, Entity* z) {
       auto* boom = z->AddComponent<ExploOnCollision>();
       Entity* barrel = w.CreateEntity("Barrel");
       auto* sound = barrel->AddComponent<AudioSource>();
       // Neither sound nor particles may start by themselves, or the check made before the car
       // arrives would already find the effect on.
       sound->playOnAwake = false;
       // Five seconds is long against the two 0.1 s stays, so the sound cannot run out and be
       // taken for an effect that was undone.
       sound->clip = AudioClip::Silent(5.0f, AudioSystem::kOutputRate);
       auto* fx = barrel->AddComponent<ParticleSystem>();
       fx->playOnAwake = false;
       fx->Stop();
       boom->zvuk = sound;
       boom->ExploEffects = fx;
       boom->OBj = barrel;
       return Effect{[=] {
                       EXPECT_EQ(sound->isPlaying(), fx->isPlaying) << "sound and effect together";
                       return sound->isPlaying();
                     },
                     [=] { sound->Stop(), fx->Stop(); }};
     }},
};

// The tuple holds the index into kZones and the way the car is tagged.
class Zones : public ::testing::TestWithParam<std::tuple<int, Tagging>> {};

// Takes one zone and one body through idle, entering, staying, leaving, entering again and undoing
// by hand. PlayerTriggerStay with a RootOnly car reads off on entering, on while staying, off
// after leaving, and on again after undo(). ActiveTow with an untagged body reads on at entry,
// still on after leaving, and off after undo(), because nobody enters anew.
TEST_P(Zones, ReactToTheRightBodiesOnEnterStayAndLeave) {
  const ZoneCase& zc = kZones[std::get<0>(GetParam())];
  const Tagging tagging = std::get<1>(GetParam());
  SCOPED_TRACE(std::string(zc.name) + ", " + TaggingName(tagging));
  World w;
  Effect effect = zc.build(w, Zone(w));
  Mover car(w, tagging);
  RunFor(w, 0.1f);
  // Stops the case here, since an effect that is already on would make the later checks
  // meaningless.
  ASSERT_FALSE(effect.on()) << "nothing before anyone comes";

  const bool fires = Fires(zc.reacts, tagging);
  // Entering is one step; staying is reported from the next one.
  car.MoveTo({0, 0, 0});
  w.Frame(kFrame);
  EXPECT_EQ(effect.on(), fires && !zc.everyStep) << "on entering";
  RunFor(w, 0.1f);
  EXPECT_EQ(effect.on(), fires) << "staying inside";
  car.MoveTo({0, 0, 100});
  w.Frame(kFrame);
  // A zone whose leaving undoes nothing must still show its effect with the car 100 units away.
  EXPECT_EQ(effect.on(), fires && !zc.leaveUndoes) << "after leaving";

  // Back in, with the effect taken back by hand while inside.
  car.MoveTo({0, 0, 0});
  // Two steps: the first reports the entry, the second is the first to report staying, which the
  // everyStep zones need.
  RunFor(w, 2 * kFrame);
  EXPECT_EQ(effect.on(), fires) << "entering again";
  effect.undo();
  RunFor(w, 0.1f);
  // The car has not left, so no new entry can restore the effect; only a zone that acts on every
  // step brings it back.
  EXPECT_EQ(effect.on(), fires && zc.everyStep) << "inside, after the effect was taken back";
}

// Builds names such as ActiveTow_Wheel. The labels are picked by the numeric value of Tagging, so
// their order must match RootOnly, Collider, None in that enum.
std::string ZoneCaseName(const ::testing::TestParamInfo<std::tuple<int, Tagging>>& info) {
  static const char* const kTagging[] = {"Wheel", "TaggedBody", "Untagged"};
  return std::string(kZones[std::get<0>(info.param)].name) + "_" +
         kTagging[static_cast<int>(std::get<1>(info.param))];
}

// Eight zones by three taggings give 24 tests.
INSTANTIATE_TEST_SUITE_P(Props, Zones,
                         ::testing::Combine(::testing::Range(0, static_cast<int>(std::size(kZones))),
                                            ::testing::Values(Tagging::RootOnly, Tagging::Collider,
                                                              Tagging::None)),
                         ZoneCaseName);

// Brackets the 1.5 s lifetime from both sides, looking at 1.4 s and again at 1.6 s after the car
// is moved in.
TEST(ExploOnCollision, TheBarrelGoesAfterItsLifetimeNotBefore) {
  World w;
  auto* boom = Zone(w)->AddComponent<ExploOnCollision>();
  boom->lifetime = 1.5f;
  Entity* barrel = w.CreateEntity("Barrel");
  boom->OBj = barrel;  // no sound and no effect: skipped
  // The raw pointer would dangle once the barrel is destroyed; the reference turns null instead,
  // which is what the checks read.
  EntityRef ref = barrel;
  Mover car(w, Tagging::Collider);
  RunFor(w, 0.1f);
  car.MoveTo({0, 0, 0});
  RunFor(w, 1.4f);
  EXPECT_TRUE(ref.get()) << "1.4 s after the hit";
  RunFor(w, 0.2f);
  EXPECT_FALSE(ref.get()) << "1.6 s after the hit";
}

// Each hitter starts at z = -3 and moves at 20 units a second. In 0.3 s it could cover 6 units, so
// it has time to reach the lamp at the origin.
TEST(LampsDisableLight, OnlyAHitByATaggedObjectPutsTheLampOutForGood) {
  World w;
  Entity* lamp = w.CreateEntity("Lamp");
  lamp->AddComponent<BoxCollider>()->size = {1, 6, 1};
  auto* lamps = lamp->AddComponent<LampsDisableLight>();
  Entity* lights = w.CreateEntity("Lights", lamp);
  lamps->Lights = lights;
  EntityRef lightsRef = lights;

  // An untagged crate hits first, then the car's tagged body.
  for (Tagging t : {Tagging::None, Tagging::Collider}) {
    Mover hitter(w, t);
    hitter.MoveTo({0, 0, -3});
    hitter.body->SetVelocity({0, 0, 20});
    RunFor(w, 0.3f);
    // The lights must survive the untagged crate and be destroyed, not just hidden, by the tagged
    // body. The untagged hit has to come first, as there would be nothing left to spare after the
    // other.
    EXPECT_EQ(lightsRef.get() == nullptr, t == Tagging::Collider) << TaggingName(t);
    // Takes this hitter out of the way before the next one is placed on the same starting spot.
    w.Destroy(hitter.root);
    w.Frame(kFrame);
  }
  // Another hit with the lights gone changes nothing.
  Mover again(w, Tagging::Collider);
  again.MoveTo({0, 0, -3});
  again.body->SetVelocity({0, 0, 20});
  RunFor(w, 0.3f);
  EXPECT_TRUE(lamp->activeSelf());
}

}  // namespace
}  // namespace kc::test
