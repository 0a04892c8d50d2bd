/*
 * Checks the random look given to traffic cars and their neon. A RandomColor marked as controller
 * draws a look and applies it to its renderer's own material, while one that is not a controller
 * copies the look of the controller it points to. Random draws are tested by their ranges and by
 * how varied many of them are, never by exact values. The material that the cars share must come
 * out unchanged.
 */
#include "appearance/RandomColor.h"

#include <set>

#include "PaintFixture.h"
#include "appearance/RandomNeonColor.h"
#include "platform/render/MeshRenderer.h"

namespace kc::test {

namespace {
// The body paint sits in slot 1 behind the trim, so a component that ignored MatIndex would paint
// the wrong material.
struct TrafficCar {
  World w;
  std::shared_ptr<Material> shared = Mat("Kitcar/Car Paint", "traffic body");
  std::shared_ptr<Material> trim = Mat("Standard", "trim");
  std::vector<std::shared_ptr<Texture>> liveries{Pic(Color::Red(), "l0.png"), Pic(Color::White(), "l1.png"),
                                                 Pic(Color::Black(), "l2.png"), Pic(Color::Clear(), "l3.png")};
  Entity* Body(const std::string& name) {
    Entity* e = w.CreateEntity(name);
    e->AddComponent<MeshRenderer>()->SetSharedMaterials({trim, shared});
    return e;
  }
  // Fields are set after the component is added but before the next frame, in which it starts.
  // With controller false the caller must also set script, or there is nothing to copy.
  RandomColor* Paint(Entity* e, bool controller = true) {
    auto* rc = e->AddComponent<RandomColor>();
    rc->Controller = controller;
    rc->MatIndex = 1;
    rc->LiveryTexture = liveries;
    return rc;
  }
};
}  // namespace

TEST(RandomColor, DrawsWithinItsRangesOnTheRenderersOwnCopy) {
  TrafficCar t;
  std::set<int> liveriesSeen;
  // Starts above the highest possible gloss of 1, so the first draw replaces it.
  float lowestGloss = 2;
  for (int i = 0; i < 200; ++i) {
    Entity* e = t.Body("Traffic");
    RandomColor* rc = t.Paint(e);
    t.w.Frame(0.02f);
    ASSERT_NE(rc->CarMaterial, nullptr);
    EXPECT_NE(rc->CarMaterial, t.shared);  // the shared material stays as it was
    EXPECT_EQ(rc->CarMaterial.get(), e->GetComponent<MeshRenderer>()->sharedMaterial(1));
    // A controller ends up pointing at itself.
    EXPECT_EQ(rc->script.get(), rc);
    EXPECT_GE(rc->gloss, 0.4f);
    EXPECT_LE(rc->gloss, 1);
    lowestGloss = std::min(lowestGloss, rc->gloss);
    // Emission reaches 1.5 in each channel, alpha included, so it can be brighter than an ordinary
    // colour.
    EXPECT_FLOAT_EQ(rc->EmitColor.a, 1.5f);
    for (float ch : {rc->EmitColor.r, rc->EmitColor.g, rc->EmitColor.b}) {
      EXPECT_GE(ch, 0);
      EXPECT_LE(ch, 1.5f);
    }
    EXPECT_FLOAT_EQ(rc->color.a, 1);
    liveriesSeen.insert(rc->LiveryIndex);
    Material& m = *rc->CarMaterial;
    EXPECT_EQ(m.color(), rc->color);
    EXPECT_EQ(m.GetColor("_EmissionColor"), rc->EmitColor);
    EXPECT_FLOAT_EQ(m.GetFloat("_Glossiness"), rc->gloss);
    EXPECT_FLOAT_EQ(m.GetFloat("_Metallic"), rc->metal);
    EXPECT_EQ(m.mainTexture(), t.liveries[static_cast<size_t>(rc->LiveryIndex)]);
    // Removes the car at once, so every round runs its frame with a single car.
    t.w.DestroyImmediate(e);
  }
  // With even draws, the chance that 200 cars miss a given livery is 0.75 to the power 200, about
  // 1e-25. The gloss check below is nearly as sure: a sixth of the range from 0.4 to 1 lies under
  // 0.5.
  EXPECT_EQ(liveriesSeen, (std::set<int>{0, 1, 2, 3}));
  EXPECT_LT(lowestGloss, 0.5f);
  EXPECT_EQ(t.shared->color(), Color::White());
}

TEST(RandomColor, ACopierShowsItsControllersLookWhicheverStartsFirst) {
  // Creation order stands for start order. The copier must get the finished look even if it starts
  // before its controller has drawn one.
  for (bool copierFirst : {false, true}) {
    SCOPED_TRACE(copierFirst);
    TrafficCar t;
    Entity* bodyA = t.Body("BodyA");
    Entity* bodyB = t.Body("BodyB");
    RandomColor *controller, *copier;
    if (copierFirst) {
      copier = t.Paint(bodyB, false);
      controller = t.Paint(bodyA);
    } else {
      controller = t.Paint(bodyA);
      copier = t.Paint(bodyB, false);
    }
    copier->script = controller;
    t.w.Frame(0.02f);
    EXPECT_EQ(copier->color, controller->color);
    EXPECT_EQ(copier->EmitColor, controller->EmitColor);
    EXPECT_FLOAT_EQ(copier->gloss, controller->gloss);
    EXPECT_FLOAT_EQ(copier->metal, controller->metal);
    EXPECT_EQ(copier->LiveryIndex, controller->LiveryIndex);
    EXPECT_EQ(copier->CarMaterial->color(), controller->CarMaterial->color());
    EXPECT_EQ(copier->CarMaterial->mainTexture(), controller->CarMaterial->mainTexture());
    // Without this, two bodies left at their white starting colour would pass the comparisons
    // above.
    EXPECT_NE(controller->color, Color::White());
  }
}

TEST(RandomColor, MissingRendererSlotOrControllerIsSkipped) {
  TrafficCar t;
  auto* noRenderer = t.w.CreateEntity("Bare")->AddComponent<RandomColor>();
  RandomColor* badSlot = t.Paint(t.Body("BadSlot"));
  // The renderer has only slots 0 and 1.
  badSlot->MatIndex = 5;
  RandomColor* orphan = t.Paint(t.Body("Orphan"), false);
  RandomColor* noLiveries = t.Paint(t.Body("Plain"));
  noLiveries->LiveryTexture.clear();
  t.w.Frame(0.02f);
  EXPECT_EQ(noRenderer->CarMaterial, nullptr);
  EXPECT_EQ(badSlot->CarMaterial, nullptr);
  EXPECT_TRUE(t.w.log().Contains("RandomColor: /BadSlot has no renderer material in slot 5"));
  EXPECT_TRUE(t.w.log().Contains("RandomColor: /Orphan copies no controller"));
  // The orphan still gets its own material; it just keeps the starting colour.
  EXPECT_EQ(orphan->CarMaterial->color(), Color::White());
  EXPECT_EQ(noLiveries->CarMaterial->color(), noLiveries->color);
  // With no liveries the colour is still applied and only the texture is left out.
  EXPECT_EQ(noLiveries->CarMaterial->mainTexture(), nullptr);
}

TEST(RandomNeonColor, GivesTheProjectorANewMaterialOfARandomColour) {
  World w;
  auto cookie = Pic(Color::White(), "neon_cookie.png");
  auto original = Mat("Projector/Light", "shared neon");
  std::set<float> reds;
  for (int i = 0; i < 20; ++i) {
    Entity* e = w.CreateEntity("TrafficNeon");
    auto* projector = e->AddComponent<Projector>();
    projector->material = original;
    auto* rn = e->AddComponent<RandomNeonColor>();
    rn->texture = cookie;
    w.Frame(0.02f);
    ASSERT_NE(rn->NeonMat, nullptr);
    EXPECT_EQ(projector->material, rn->NeonMat);
    EXPECT_EQ(rn->projector.get(), projector);
    EXPECT_EQ(rn->NeonMat->shader().name(), "Projector/Light");
    EXPECT_EQ(rn->NeonMat->color(), rn->color);
    EXPECT_FLOAT_EQ(rn->color.a, 1);
    EXPECT_EQ(rn->NeonMat->GetTexture("_ShadowTex"), cookie);
    EXPECT_EQ(rn->NeonMat->GetTexture("_FalloffTex"), cookie);
    reds.insert(rn->color.r);
  }
  // Twenty draws leave room for a few equal reds but fail if the colour is fixed or comes from a
  // short list.
  EXPECT_GT(reds.size(), 15u);
  // Each projector was given a new material, so the one they all began with stays white.
  EXPECT_EQ(original->color(), Color::White());

  Entity* bare = w.CreateEntity("NoProjector");
  auto* rn = bare->AddComponent<RandomNeonColor>();
  w.Frame(0.02f);
  EXPECT_EQ(rn->NeonMat, nullptr);
  EXPECT_TRUE(w.log().Contains("RandomNeonColor: /NoProjector has no projector"));
}

}  // namespace kc::test
