/*
 * Takes custom livery pictures from a Texture to a PNG in the World's save folder and back. A car
 * and a slot give the path; saving writes there, and loading decodes the file or hands out a
 * picture that is still in use. Failures do not throw: a save returns false, a load returns null,
 * and the reason goes to that World's log, where the tests look for it. The console command ends
 * at the same paths. Tests that write files declare their TempDir before the World, so the folder
 * object outlives the World using it.
 */
#include "platform/kit/LiveryFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/Console.h"
#include "platform/core/JsonCodec.h"
#include "platform/core/World.h"
#include "platform/render/Texture.h"
#include "support/TempDir.h"

namespace kc::test {

namespace {
// Only the data folder differs from the defaults. A World made without it has no save folder at
// all, which some tests below rely on.
World::Options In(const std::string& dir) {
  World::Options o;
  o.dataDir = dir;
  return o;
}
}  // namespace

TEST(LiveryFiles, NamesFollowCarThenSlotInTheSaveFolder) {
  World w(In("/save/here"));
  EXPECT_EQ(LiveryFolder(w), "/save/here/Livery/");
  // The file number is the car followed directly by the slot. A slot is a single digit from 0 to
  // 5, so the last digit is always the slot: 120 can only be car 12, slot 0.
  EXPECT_EQ(LiveryPath(w, 3, 2), "/save/here/Livery/Livery_32.png");
  EXPECT_EQ(LiveryPath(w, 12, 0), "/save/here/Livery/Livery_120.png");
  EXPECT_EQ(LiveryPath(w, 0, 5), "/save/here/Livery/Livery_05.png");
  // A negative car or slot, or slot 6, the first beyond the last, gives an empty path and not a
  // wrong file name.
  for (auto [car, slot] : {std::pair{-1, 0}, {0, -1}, {0, 6}}) EXPECT_EQ(LiveryPath(w, car, slot), "");
  World none;
  EXPECT_EQ(LiveryPath(none, 0, 0), "");
}

TEST(LiveryFiles, SaveThenLoadGivesThePictureBack) {
  const TempDir save("livery");
  World w(In(save.path()));
  Texture t(32, 16, Texture::Format::RGBA8, Color(0, 0, 1, 1));
  // One odd pixel away from the corners shows a flipped or swapped picture: in 16 rows, an
  // upside-down copy would have it at y 11.
  t.SetPixel(3, 4, Color::Red());
  ASSERT_TRUE(SaveCustomLivery(w, 3, 2, t));  // creates the folder
  EXPECT_TRUE(std::filesystem::is_regular_file(LiveryPath(w, 3, 2)));
  // No partial file may stay behind beside the finished one.
  EXPECT_FALSE(std::filesystem::exists(LiveryPath(w, 3, 2) + ".part"));
  auto back = LoadCustomLivery(w, 3, 2);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->width(), 32);
  EXPECT_EQ(back->height(), 16);
  EXPECT_EQ(back->GetPixel(3, 4), Color::Red());
  EXPECT_EQ(back->GetPixel(0, 0), Color(0, 0, 1, 1));
  EXPECT_EQ(back->Describe(), "runtime 32x16");
  // Saving again replaces the file.
  ASSERT_TRUE(SaveCustomLivery(w, 3, 2, Texture(8, 8, Texture::Format::RGB8, Color::White())));
  EXPECT_EQ(LoadCustomLivery(w, 3, 2)->width(), 8);
}

// Handing the car from screen to screen loads its livery again and again: the file is
// decoded once and the picture shared while something shows it; a new file is read anew.
// A file above the picture cap comes scaled down, with a log line.
TEST(LiveryFiles, AFileIsDecodedOnceAndSharedUntilItChanges) {
  const TempDir save("livery");
  World w(In(save.path()));
  ASSERT_TRUE(SaveCustomLivery(w, 1, 0, Texture(16, 16, Texture::Format::RGBA8, Color::Red())));
  auto first = LoadCustomLivery(w, 1, 0);
  ASSERT_NE(first, nullptr);
  // Compares the pointers, not the pixels: the second load must return the very same picture.
  EXPECT_EQ(LoadCustomLivery(w, 1, 0), first);
  // Saved while first is still held, so the old picture is alive when the next load comes and must
  // not be handed out for the new file.
  ASSERT_TRUE(SaveCustomLivery(w, 1, 0, Texture(8, 8, Texture::Format::RGBA8, Color(0, 0, 1, 1))));
  auto second = LoadCustomLivery(w, 1, 0);
  ASSERT_NE(second, first);
  EXPECT_EQ(second->GetPixel(0, 0), Color(0, 0, 1, 1));
  // Nothing shows it any more: the next load decodes the file again.
  second.reset();
  first.reset();
  // Only the pixels are checked this time. Both earlier pointers are gone, and a new picture may
  // well land at an old address, so comparing addresses would prove nothing.
  auto third = LoadCustomLivery(w, 1, 0);
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(third->GetPixel(0, 0), Color(0, 0, 1, 1));

  // Ten pixels over the cap: the 4106 in the expected log line is kMaxPictureSide + 10, which
  // makes the cap 4096.
  ASSERT_TRUE(SaveCustomLivery(w, 1, 1, Texture(kMaxPictureSide + 10, 4, Texture::Format::RGB8, Color::White())));
  auto big = LoadCustomLivery(w, 1, 1);
  ASSERT_NE(big, nullptr);
  EXPECT_LE(big->width(), kMaxPictureSide);
  EXPECT_TRUE(w.log().Contains("Custom livery " + LiveryPath(w, 1, 1) + ": scaled down from 4106x4"));
}

// Goes through the failures in the order a load can meet them: no folder, no file, a file that is
// no picture, and a picture that breaks off.
TEST(LiveryFiles, MissingFolderFileOrBrokenPictureGiveNullAndALogLine) {
  const TempDir tmp("livery");
  const std::string& dir = tmp.path();
  World w(In(dir));
  EXPECT_EQ(LoadCustomLivery(w, 1, 0), nullptr);  // no folder yet
  EXPECT_TRUE(w.log().Contains("Custom livery not loaded: no livery folder " + dir + "/Livery/"));
  std::filesystem::create_directories(dir + "/Livery");
  EXPECT_EQ(LoadCustomLivery(w, 1, 0), nullptr);
  EXPECT_TRUE(w.log().Contains("Custom livery not loaded: no file " + dir + "/Livery/Livery_10.png"));
  std::ofstream(dir + "/Livery/Livery_10.png") << "not a picture";
  EXPECT_EQ(LoadCustomLivery(w, 1, 0), nullptr);
  // A PNG cut short after its header is refused too.
  std::vector<uint8_t> png = Texture(64, 64, Texture::Format::RGBA8, Color::Red()).EncodeToPNG();
  // A PNG's signature and header chunk take 33 bytes, so 60 bytes keep the size readable and cut
  // into what follows. The decoder has to notice the missing data by itself.
  std::ofstream(dir + "/Livery/Livery_11.png", std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), 60);
  EXPECT_EQ(LoadCustomLivery(w, 1, 1), nullptr);
  // Counts only lines where the folder comes right after "not loaded: ". The two earlier failures
  // have "no livery folder" or "no file" in that place, so just the two unreadable pictures are
  // left.
  size_t warnings = 0;
  for (auto& l : w.log().Lines())
    if (l.level == LogLevel::Warning && l.text.starts_with("Custom livery not loaded: " + dir)) ++warnings;
  EXPECT_EQ(warnings, 2u);
}

TEST(LiveryFiles, SaveFailuresAreLoggedAndWriteNothing) {
  World none;
  EXPECT_FALSE(SaveCustomLivery(none, 0, 0, Texture(4, 4)));
  EXPECT_TRUE(none.log().Contains("Custom livery of car 0 slot 0 not saved: no save folder"));

  const TempDir tmp("livery");

  const std::string& dir = tmp.path();
  World w(In(dir));
  // Slot 6 is out of range, so there is no path to write to.
  EXPECT_FALSE(SaveCustomLivery(w, 0, 6, Texture(4, 4)));
  EXPECT_FALSE(SaveCustomLivery(w, 0, 0, Texture(0, 0)));  // nothing to encode
  EXPECT_FALSE(std::filesystem::exists(LiveryPath(w, 0, 0)));
  // A file where the folder should be.
  const TempDir blockedSave("livery");
  World blocked(In(blockedSave.path()));
  // A plain file named Livery blocks the folder of that name, so the save cannot create it.
  std::ofstream(blocked.options().dataDir + "/Livery") << "x";
  EXPECT_FALSE(SaveCustomLivery(blocked, 0, 0, Texture(4, 4)));
  // Exactly one line: the failure is reported once, and nothing else was logged in this World.
  EXPECT_EQ(blocked.log().Lines().size(), 1u);
}

TEST(LiveryFiles, ConsoleSavesATestPicture) {
  const TempDir save("livery");
  World w(In(save.path()));
  Console c(w);
  auto ok = Json::parse(c.Execute("livery save 2 4 [1,0,0,1]"));
  ASSERT_TRUE(ok["ok"].get<bool>()) << ok.dump();
  // The answer carries the path of the written file, so a script can find it without knowing the
  // naming rule.
  EXPECT_EQ(ok["value"], LiveryPath(w, 2, 4));
  auto t = LoadCustomLivery(w, 2, 4);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->GetPixel(0, 0), Color::Red());
  EXPECT_EQ(Json::parse(c.Execute("livery path 2 4"))["value"], LiveryPath(w, 2, 4));
  // A slot out of range, a car that is not a number, a path without car and slot, and a colour
  // with a single component.
  for (const char* bad : {"livery save 2 9", "livery save x 1", "livery path", "livery save 1 1 [1]"})
    EXPECT_FALSE(Json::parse(c.Execute(bad))["ok"].get<bool>()) << bad;
}

}  // namespace kc::test
