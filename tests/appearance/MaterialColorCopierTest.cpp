/*
 * Checks a component that copies one material's main colour to another in its first frame. Two
 * ways of copying nothing are kept apart: an unset material is logged, while a target without a
 * colour property is passed over without that message.
 */
#include "appearance/MaterialColorCopier.h"

#include "PaintFixture.h"

namespace kc::test {

TEST(MaterialColorCopier, CopiesTheMainColourWhenItStarts) {
  World w;
  auto body = Mat("Kitcar/Car Paint", "body");
  auto mirror = Mat("Standard", "mirror");
  body->SetMainColor({0.2f, 0.4f, 0.6f, 1});
  auto* c = w.CreateEntity("Mirror")->AddComponent<MaterialColorCopier>();
  c->sourceMaterial = body;
  c->targetMaterial = mirror;
  EXPECT_EQ(mirror->color(), Color::White());  // nothing before the start
  w.Frame(0.02f);
  EXPECT_EQ(mirror->color(), Color(0.2f, 0.4f, 0.6f, 1));
  EXPECT_FALSE(w.log().Contains("Source or Target material is missing!"));
}

TEST(MaterialColorCopier, MissingMaterialIsLogged) {
  struct Case {
    bool source, target;
  };
  // Each case gets its own world, so the log count of one belongs to that case alone.
  for (Case k : {Case{true, false}, Case{false, true}, Case{false, false}}) {
    World w;
    auto src = Mat("Standard", "src");
    src->SetMainColor(Color::Red());
    auto* c = w.CreateEntity("Part")->AddComponent<MaterialColorCopier>();
    if (k.source) c->sourceMaterial = src;
    if (k.target) c->targetMaterial = Mat("Standard", "dst");
    w.Frame(0.02f);
    EXPECT_EQ(w.log().Count("Source or Target material is missing!"), 1u);
    // Only the case with a target but no source gets here. White is what a new material starts
    // with, so it shows that nothing was written.
    if (k.target) {
      EXPECT_EQ(c->targetMaterial->color(), Color::White());
    }
  }
}

TEST(MaterialColorCopier, NoColourPropertyCopiesNothing) {
  World w;
  auto src = Mat("Standard", "src");
  src->SetMainColor(Color::Red());
  auto sky = Mat("Skybox/Gradient", "sky");  // has no "_Color"
  auto* c = w.CreateEntity("Part")->AddComponent<MaterialColorCopier>();
  // Both materials are set, so only the missing property can stop the copy.
  c->sourceMaterial = src;
  c->targetMaterial = sky;
  w.Frame(0.02f);
  EXPECT_FALSE(sky->HasProperty("_Color"));
  EXPECT_FALSE(w.log().Contains("Source or Target material is missing!"));
}

}  // namespace kc::test
