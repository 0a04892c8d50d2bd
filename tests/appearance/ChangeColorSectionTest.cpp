// The paint shop's interface: the body and details sections, and what the screen shows of
// the choices (kept apart from ChangeColorTest.cpp: the interface text and the 3D plate
// text cannot share a file).
#include "appearance/ChangeColor.h"

#include "PaintFixture.h"
#include "garage/GarageNotice.h"
#include "garage/SaveKeys.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace kc::test {

// Steps the section round twice over and checks that label, panels and click sound follow each
// step. The fields are filled before the first frame, and the starting section is 1.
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
    // Silences the previous step's click: no frame runs between steps, so a sound still playing
    // would satisfy the isPlaying check without a new start.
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
  // The loop left section 2 with "Details" on the label; from 0 the step leads to 1, so the label
  // must change back to "Body".
  cc->NextSection();
  EXPECT_EQ(cc->Section, 1);
  EXPECT_EQ(label->text, "Body");
}

// With no label, panels or sound assigned, the section number must still advance from 1 to 2.
TEST(ChangeColor, SectionsWithoutWidgetsAreSkipped) {
  World w;
  auto* cc = w.CreateEntity("Garage")->AddComponent<ChangeColor>();
  w.Frame(0.02f);
  cc->NextSection();
  EXPECT_EQ(cc->Section, 2);
}

// Follows one car's choices from the store to the widgets, then switches to a second car with
// nothing stored.
TEST(ChangeColor, TheScreenShowsTheChosenLiveryPlateAndDecalAndSaysWhenItSaved) {
  World w;
  Entity* main = w.CreateEntity("Garage");
  auto* cc = main->AddComponent<ChangeColor>();
  for (int car = 0; car < 2; ++car) cc->Mat.push_back(Mat("Kitcar/Car Paint", car ? "body1" : "body0"));
  std::vector<Image*> buttons;
  for (int i = 0; i < 3; ++i) {
    cc->Livery.push_back(Pic(Color(0.3f * i, 0, 0, 1), "livery.png"));
    buttons.push_back(w.CreateEntity("Livery")->AddComponent<Image>());
    cc->LiveryButtons.push_back(buttons.back());
    cc->Plates.push_back(Pic(Color(0, 0.3f * i, 0, 1), "plate.png"));
    cc->Decals.push_back(Pic(Color(0, 0, 0.3f * i, 1), "decal.png"));
  }
  Text* plate = w.CreateEntity("PlateName")->AddComponent<Text>();
  Text* decal = w.CreateEntity("DecalName")->AddComponent<Text>();
  cc->PlateName = plate;
  cc->DecalName = decal;
  cc->PlateNames = {"EURO", "YELLOW"};  // one name short: the third shows its place only
  cc->DecalNames = {"NONE", "KITCAR", "TURBO"};
  auto* notice = w.CreateEntity("Notice")->AddComponent<GarageNotice>();
  Entity* panel = w.CreateEntity("NoticePanel");
  Text* message = panel->AddComponent<Text>();
  notice->Panel = panel;
  notice->Message = message;
  cc->Notice = notice;
  // Stored before the first frame, so the lit button afterwards shows that the choice was read
  // from the store. Only car 0 gets a value.
  Prefs(w).SetInt(keys::CarKey(0, keys::kLivery), 2);
  w.Frame(0.02f);
  // Index of the single button in LitColor: -1 when none is lit, -2 when several are, so a
  // highlight left behind on an old button fails the comparisons too.
  auto lit = [&] {
    int k = -1;
    for (size_t i = 0; i < buttons.size(); ++i)
      if (buttons[i]->color == cc->LitColor) k = k == -1 ? static_cast<int>(i) : -2;
    return k;
  };
  EXPECT_EQ(lit(), 2);
  // Choices count from 0 but are shown from 1: plate 0 of three reads "1 / 3".
  EXPECT_EQ(plate->text, "EURO   1 / 3");
  EXPECT_EQ(decal->text, "NONE   1 / 3");
  cc->SetLivery(1);
  EXPECT_EQ(lit(), 1);
  cc->PlatePrevious();
  // Stepping back from plate 0 wraps to index 2, which has no entry among the two names.
  EXPECT_EQ(plate->text, "3 / 3");
  cc->decalNext();
  EXPECT_EQ(decal->text, "KITCAR   2 / 3");
  // Changing livery, plate and decal raises no notice; confirming does.
  EXPECT_FALSE(panel->activeSelf());
  cc->ConfirmColor();
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_EQ(message->text, "PAINT SAVED");
  // Another car shows its own choices.
  cc->SetCarSelected(1);
  // Car 0 stands at livery 1 and decal 1 by now; car 1 must show 0 for both, so neither choice
  // carries over.
  EXPECT_EQ(lit(), 0);
  EXPECT_EQ(decal->text, "NONE   1 / 3");
}

}  // namespace kc::test
