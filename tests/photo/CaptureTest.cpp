// Saving pictures: the names the clock gives (the unpadded stamps, coinciding ones too);
// the file in <data folder>/DCIM/Camera with its path on screen and announced; no
// picture ever replaces another (two in one second, equal stamps of different times, a
// file from before, a file that appears while the picture is encoded); writes that fail
// say so on screen and in the log, leave no partial file, and the game goes on.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <regex>

#include "PhotoFixture.h"
#include "photo/CaptureScreenshotMgr.h"
#include "photo/PictureFiles.h"
#include "photo/screenshotsdev.h"
#include "platform/render/Texture.h"
#include "platform/ui/Text.h"
#include "support/TempDir.h"

namespace kc::test {
namespace {

namespace fs = std::filesystem;
using picture::LocalTime;

TEST(PictureNames, StampsArePlainNumbersWithoutPaddingOrSeparators) {
  struct Case {
    LocalTime t;
    const char* name;
  };
  const Case cases[] = {
      {{2024, 8, 5, 9, 7, 3}, "Screenshot_202485973.png"},
      {{2024, 11, 1, 1, 5, 0}, "Screenshot_2024111150.png"},
      {{2024, 1, 11, 1, 5, 0}, "Screenshot_2024111150.png"},  // another day, the same name
      {{2023, 12, 31, 23, 59, 59}, "Screenshot_20231231235959.png"},
      {{2025, 1, 1, 0, 0, 0}, "Screenshot_202511000.png"},
  };
  for (const Case& c : cases) EXPECT_EQ(picture::ScreenshotName(c.t), c.name);

  EXPECT_EQ(picture::NumberedName("Screenshot_1.png", 1), "Screenshot_1.png");
  EXPECT_EQ(picture::NumberedName("Screenshot_1.png", 2), "Screenshot_1_2.png");
  EXPECT_EQ(picture::NumberedName("Screenshot_1.png", 13), "Screenshot_1_13.png");
  EXPECT_EQ(picture::NumberedName("plain", 3), "plain_3");
}

TEST(PictureNames, IdentifiersAreVersionFourUuids) {
  const std::regex form("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
  for (auto [hi, lo] : {std::pair<uint64_t, uint64_t>{0, 0}, {~0ULL, ~0ULL}, {0x0123456789abcdefULL, 42}}) {
    const std::string id = picture::UuidV4(hi, lo);
    EXPECT_TRUE(std::regex_match(id, form)) << id;
  }
  EXPECT_EQ(picture::UuidV4(0x0123456789abcdefULL, 0xfedcba9876543210ULL), "01234567-89ab-4def-bedc-ba9876543210");
}

class Capture : public ::testing::Test {
 protected:
  void SetUp() override {
    World::Options o;
    o.dataDir = data.path();
    world_ = std::make_unique<World>(o);
    Entity* hud = W().CreateEntity("DriveCanvas");
    label = W().CreateEntity("SavedAt", hud)->AddComponent<Text>();
    label->text = "before";
    mgr = hud->AddComponent<CaptureScreenshotMgr>();
    mgr->text1 = label;
    mgr->clock = [this] { return now; };
    W().Frame(kFrame);
  }
  World& W() { return *world_; }
  std::string Folder() const { return data / "DCIM/Camera"; }
  std::string In(const std::string& name) const { return Folder() + "/" + name; }
  // Asks for a capture and lets it finish.
  void Shoot() {
    mgr->CaptureScreenshot();
    W().Frame(kFrame);
    mgr->FinishWrites();
  }
  static std::string Read(const std::string& file) {
    std::ifstream f(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
  }

  TempDir data{"photo-data"};
  std::unique_ptr<World> world_;
  Text* label = nullptr;
  CaptureScreenshotMgr* mgr = nullptr;
  LocalTime now{2024, 8, 5, 9, 7, 3};
};

TEST_F(Capture, SavesTheScreenInTheCameraFolderAndSaysWhere) {
  ASSERT_FALSE(fs::exists(data / "DCIM"));
  mgr->CaptureScreenshot();
  const std::string file = In("Screenshot_202485973.png");
  EXPECT_EQ(mgr->_name, "Screenshot_202485973.png");
  EXPECT_EQ(label->text, "image save address" + file);
  EXPECT_EQ(mgr->pending(), 1);
  W().Frame(kFrame);  // the frame is read at its end
  mgr->FinishWrites();
  EXPECT_EQ(mgr->pending(), 0);
  ASSERT_TRUE(fs::is_regular_file(file));
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(ReadFileBytes(file, bytes));
  Texture png(0, 0);
  ASSERT_TRUE(png.LoadImage(bytes));
  EXPECT_EQ(png.width(), 1280);
  EXPECT_EQ(png.height(), 720);
  EXPECT_EQ(png.format(), Texture::Format::RGB8);
  EXPECT_TRUE(W().log().Contains("media scanner: " + file));
  ASSERT_EQ(mgr->results().size(), 1u);
  EXPECT_TRUE(mgr->results()[0].ok);
  EXPECT_EQ(mgr->results()[0].path, file);
}

TEST_F(Capture, NoPictureReplacesAnother) {
  // A picture from an earlier run under the first name.
  fs::create_directories(Folder());
  { std::ofstream(In("Screenshot_2024111150.png")) << "an older picture"; }
  now = {2024, 11, 1, 1, 5, 0};
  // Two captures in the same second, asked in the same frame.
  mgr->CaptureScreenshot();
  EXPECT_EQ(label->text, "image save address" + In("Screenshot_2024111150_2.png"));
  mgr->CaptureScreenshot();
  EXPECT_EQ(label->text, "image save address" + In("Screenshot_2024111150_3.png"));
  W().Frame(kFrame);
  mgr->FinishWrites();
  // Another day whose stamp is the same.
  now = {2024, 1, 11, 1, 5, 0};
  Shoot();
  EXPECT_EQ(mgr->_name, "Screenshot_2024111150_4.png");
  EXPECT_EQ(Read(In("Screenshot_2024111150.png")), "an older picture");
  for (const char* n : {"Screenshot_2024111150_2.png", "Screenshot_2024111150_3.png", "Screenshot_2024111150_4.png"})
    EXPECT_TRUE(fs::is_regular_file(In(n))) << n;
  EXPECT_EQ(std::distance(fs::directory_iterator(Folder()), fs::directory_iterator{}), 4);

  // A file that takes the name while the picture is being made: the picture goes beside
  // it, and the screen says where it really went.
  now = {2024, 8, 5, 9, 7, 3};
  mgr->CaptureScreenshot();
  { std::ofstream(In("Screenshot_202485973.png")) << "someone else's"; }
  W().Frame(kFrame);
  mgr->FinishWrites();
  EXPECT_EQ(Read(In("Screenshot_202485973.png")), "someone else's");
  EXPECT_EQ(label->text, "image save address" + In("Screenshot_202485973_2.png"));
  EXPECT_EQ(mgr->_name, "Screenshot_202485973_2.png");
  EXPECT_TRUE(fs::is_regular_file(In("Screenshot_202485973_2.png")));
}

TEST_F(Capture, AFolderThatCannotBeMadeSaysSoAndTheGameGoesOn) {
  { std::ofstream(data / "DCIM") << "not a folder"; }
  Shoot();
  EXPECT_EQ(label->text.rfind("image not saved: cannot make the folder " + Folder(), 0), 0u) << label->text;
  bool logged = false;
  for (const LogLine& l : W().log().Lines())
    logged = logged || (l.level == LogLevel::Error && l.text.find("picture not saved") != std::string::npos);
  EXPECT_TRUE(logged);
  EXPECT_FALSE(W().log().Contains("media scanner: "));
  ASSERT_EQ(mgr->results().size(), 1u);
  EXPECT_FALSE(mgr->results()[0].ok);
  // The game goes on; once the folder can be made, the next picture is saved.
  W().Frame(kFrame);
  fs::remove(data / "DCIM");
  Shoot();
  EXPECT_TRUE(fs::is_regular_file(In("Screenshot_202485973.png")));
  EXPECT_EQ(label->text, "image save address" + In("Screenshot_202485973.png"));
}

TEST_F(Capture, AWriteThatStopsHalfWayLeavesNoFile) {
  // Files may not grow past 200 bytes: the write fails in the middle, as on a full disk.
  struct Limit {
    rlimit before{};
    void (*handler)(int) = nullptr;
    Limit() {
      getrlimit(RLIMIT_FSIZE, &before);
      handler = std::signal(SIGXFSZ, SIG_IGN);
      rlimit small = before;
      small.rlim_cur = 200;
      setrlimit(RLIMIT_FSIZE, &small);
    }
    ~Limit() {
      setrlimit(RLIMIT_FSIZE, &before);
      std::signal(SIGXFSZ, handler);
    }
  };
  {
    Limit limit;
    mgr->CaptureScreenshot();
    W().Frame(kFrame);
    mgr->FinishWrites();
  }
  ASSERT_EQ(mgr->results().size(), 1u);
  const picture::WriteResult& r = mgr->results()[0];
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error, "cannot write " + In("Screenshot_202485973.png") + ": File too large");
  EXPECT_EQ(label->text, "image not saved: " + r.error);
  EXPECT_FALSE(fs::exists(In("Screenshot_202485973.png")));
}

TEST_F(Capture, WithoutAStorageRootNothingIsWrittenAndTheTextStays) {
  World bare;  // keeps no data folder
  auto* m = bare.CreateEntity("Mgr")->AddComponent<CaptureScreenshotMgr>();
  m->text1 = bare.CreateEntity("Label")->AddComponent<Text>();
  m->text1->text = "before";
  bare.Frame(kFrame);
  m->CaptureScreenshot();
  bare.Frame(kFrame);
  EXPECT_EQ(m->text1->text, "before");
  EXPECT_EQ(m->pending(), 0);
  EXPECT_TRUE(m->_name.rfind("Screenshot_", 0) == 0) << m->_name;
  EXPECT_TRUE(bare.log().Contains("CaptureScreenshotMgr: no storage root (the game keeps no data folder); " +
                                  m->_name + " is not saved"));
}

TEST_F(Capture, APictureBeingWrittenIsFinishedWhenTheSceneGoes) {
  mgr->CaptureScreenshot();
  W().Frame(kFrame);  // read; now being encoded
  W().DestroyImmediate(&mgr->entity());
  EXPECT_TRUE(fs::is_regular_file(In("Screenshot_202485973.png")));
  EXPECT_TRUE(W().log().Contains("CaptureScreenshotMgr: picture saved to " + In("Screenshot_202485973.png")));
}

TEST_F(Capture, ACaptureStoppedBeforeItsFrameLeavesNothingBehind) {
  mgr->CaptureScreenshot();
  mgr->entity().SetActive(false);  // its routine ends with the object
  W().Frame(kFrame);
  mgr->entity().SetActive(true);
  W().Frame(kFrame);
  EXPECT_EQ(mgr->pending(), 0);
  EXPECT_FALSE(fs::exists(In("Screenshot_202485973.png")));
  EXPECT_EQ(label->text, "image not saved: capture stopped");
  Shoot();  // the name is free again
  EXPECT_EQ(mgr->_name, "Screenshot_202485973.png");
}

TEST(MediaScanner, RefusesAPathWithNoFile) {
  World w;
  auto* m = w.CreateEntity("Mgr")->AddComponent<CaptureScreenshotMgr>();
  m->ScanFile({"/no/such/picture.png", ""});
  EXPECT_TRUE(w.log().Contains("media scanner: not announcing \"/no/such/picture.png\": there is no such file"));
  EXPECT_TRUE(w.log().Contains("media scanner: not announcing \"\": there is no such file"));
}

TEST(DeveloperScreenshots, KWithoutAWindowSaysWhyNothingWasSaved) {
  World w;
  auto* dev = w.CreateEntity("Dev")->AddComponent<screenshotsdev>();
  dev->path = "/tmp/shots/";
  w.Frame(kFrame);
  w.System<Input>().TapKey(KeyCode::K);
  w.Frame(kFrame);
  bool said = false;
  for (const LogLine& l : w.log().Lines())
    said = said || (l.text.rfind("screenshotsdev: /tmp/shots/screenshot ", 0) == 0 &&
                    l.text.find(".png not saved: no window: running headless") != std::string::npos);
  EXPECT_TRUE(said);
}

}  // namespace
}  // namespace kc::test
