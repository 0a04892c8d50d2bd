/*
 * Runs the component for single frames in a bare world and checks that its material ends up with a
 * texture from the list, or keeps its own when list or material is unset.
 */
#include "appearance/AICarRandomizerColor.h"

#include <set>

#include "PaintFixture.h"

namespace kc::test {

TEST(AICarRandomizerColor, PicksEveryPictureOfTheListOverManyStarts) {
  World w;
  std::vector<std::shared_ptr<Texture>> pics{Pic(Color::Red(), "a.png"), Pic(Color::White(), "b.png"),
                                             Pic(Color::Black(), "c.png")};
  std::set<Texture*> seen;
  for (int i = 0; i < 60; ++i) {
    // A fresh material per pass, so the texture read below was set by this pass's component and
    // not an earlier one.
    auto mat = Mat("Standard", "traffic");
    auto* r = w.CreateEntity("Traffic")->AddComponent<AICarRandomizerColor>();
    r->MaterialTexture = pics;
    r->CarMaterial = mat;
    w.Frame(0.02f);
    ASSERT_NE(mat->mainTexture(), nullptr);
    seen.insert(mat->mainTexture().get());
  }
  EXPECT_EQ(seen.size(), 3u);
  for (auto& p : pics) EXPECT_TRUE(seen.count(p.get()));
}

TEST(AICarRandomizerColor, EmptyListOrNoMaterialIsSkipped) {
  World w;
  auto mat = Mat("Standard", "traffic");
  auto before = mat->mainTexture();
  // A has a material but no pictures, B the reverse.
  auto* a = w.CreateEntity("A")->AddComponent<AICarRandomizerColor>();
  a->CarMaterial = mat;
  auto* b = w.CreateEntity("B")->AddComponent<AICarRandomizerColor>();
  b->MaterialTexture = {Pic(Color::Red(), "a.png")};
  w.Frame(0.02f);
  EXPECT_EQ(mat->mainTexture(), before);
}

}  // namespace kc::test
