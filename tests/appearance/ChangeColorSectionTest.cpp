// The paint shop's body and details sections (kept apart from ChangeColorTest.cpp: the
// interface text and the 3D plate text cannot share a file).
#include "appearance/ChangeColor.h"

#include "PaintFixture.h"
#include "platform/ui/Text.h"

namespace kc::test {

TEST(ChangeColor, NextSectionTogglesBodyAndDetails) {
  World w;
  Entity* main = w.CreateEntity("Garage");
  auto* audio = main->AddComponent<AudioSource>();
  audio->playOnAwake = false;
  auto* cc = main->AddComponent<ChangeColor>();
  auto* label = w.CreateEntity("SectionText")->AddComponent<Text>();
  Entity* bodySection = w.CreateEntity("BodySection");
  Entity* details = w.CreateEntity("DetailsSection");
  details->SetActive(false);
  auto click = AudioClip::Silent(0.2f);
  cc->SectionText = label;
  cc->BodySection = bodySection;
  cc->DetailsSection = details;
  cc->AuSource = audio;
  cc->ButtonSound = click;
  w.Frame(0.02f);
  ASSERT_EQ(cc->Section, 1);

  struct Step {
    int section;
    const char* text;
    bool body;
  };
  for (Step s : {Step{2, "Details", false}, Step{1, "Body", true}, Step{2, "Details", false}}) {
    audio->Stop();
    EXPECT_TRUE(w.CallOperation(*cc, "NextSection"));
    EXPECT_EQ(cc->Section, s.section);
    EXPECT_EQ(label->text, s.text);
    EXPECT_EQ(bodySection->activeSelf(), s.body);
    EXPECT_EQ(details->activeSelf(), !s.body);
    EXPECT_EQ(audio->clip, click);
    EXPECT_TRUE(audio->isPlaying());
  }
  // An unusual stored section counts on from there.
  cc->Section = 0;
  cc->NextSection();
  EXPECT_EQ(cc->Section, 1);
  EXPECT_EQ(label->text, "Body");
}

TEST(ChangeColor, SectionsWithoutWidgetsAreSkipped) {
  World w;
  auto* cc = w.CreateEntity("Garage")->AddComponent<ChangeColor>();
  w.Frame(0.02f);
  cc->NextSection();
  EXPECT_EQ(cc->Section, 2);
}

}  // namespace kc::test
