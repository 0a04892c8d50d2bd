/*
 * Checks that ActiveOb and DeactiveOb set the active state of the entities in Objects and leave
 * the siren and the neon as they were.
 */
#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "props/ActiveComponent.h"

namespace kc {
namespace {

TEST(ActiveComponent, SwitchesItsObjectsButNotTheSirenOrTheNeon) {
  World w;
  Entity* root = w.CreateEntity("Car");
  auto* c = root->AddComponent<ActiveComponent>();
  Entity* a = w.CreateEntity("A", root);
  Entity* b = w.CreateEntity("B", root);
  b->SetActive(false);
  Entity* siren = w.CreateEntity("Siren", root);
  Entity* neon = w.CreateEntity("Neon", root);
  // Siren starts on and neon off, so a stray write by either operation would show.
  neon->SetActive(false);
  // The empty entry comes before b, so b switches only if the component passes over the gap.
  c->Objects = {a, EntityRef(), b};
  c->PoliceSiren = siren;
  c->Neon = neon;
  w.Frame(0.02f);

  ASSERT_TRUE(w.CallOperation(*c, "DeactiveOb"));
  EXPECT_FALSE(a->activeSelf());
  EXPECT_FALSE(b->activeSelf());
  EXPECT_TRUE(siren->activeSelf());
  ASSERT_TRUE(w.CallOperation(*c, "ActiveOb"));
  EXPECT_TRUE(a->activeSelf());
  EXPECT_TRUE(b->activeSelf());
  EXPECT_TRUE(siren->activeSelf());
  EXPECT_FALSE(neon->activeSelf());

  c->Objects.clear();
  c->ActiveOb();  // an empty list does nothing
}

}  // namespace
}  // namespace kc
