// The decal painter's canvas: where a sticker lands for each placement (a table against
// pixels), the brush and eraser, undo, and the painter's save into a slot as the file the
// paint shop reads.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/World.h"
#include "platform/kit/DecalPainterScreen.h"
#include "platform/kit/LiveryCanvas.h"
#include "platform/kit/LiveryFiles.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"
#include "support/TempDir.h"

namespace kc::test {
namespace {

const Color kRed(1, 0, 0, 1), kBlue(0, 0, 1, 1);
// What a canvas pixel holds: bare (the paint shows), or a colour of its own (alpha 0).
const Color kBare(1, 1, 1, 1);
Color Own(Color c) { return Color(c.r, c.g, c.b, 0); }

// 8 x 4: the left half red, the right half blue, so where each half lands shows the turn
// and the mirror.
Texture TwoTone() {
  Texture t(8, 4, Texture::Format::RGBA8, kRed);
  for (int y = 0; y < 4; ++y)
    for (int x = 4; x < 8; ++x) t.SetPixel(x, y, kBlue);
  return t;
}

void ExpectPixel(const LiveryCanvas& c, int x, int y, Color want) {
  const Color got = c.Pixel(x, y);
  EXPECT_NEAR(got.r, want.r, 0.01f) << x << "," << y;
  EXPECT_NEAR(got.g, want.g, 0.01f) << x << "," << y;
  EXPECT_NEAR(got.b, want.b, 0.01f) << x << "," << y;
  EXPECT_NEAR(got.a, want.a, 0.01f) << x << "," << y;
}

World::Options In(const std::string& dir) {
  World::Options o;
  o.dataDir = dir;
  return o;
}

}  // namespace

TEST(DecalCanvas, AStickerLandsWherePlacedTurnedScaledAndMirrored) {
  const Texture sticker = TwoTone();
  struct Probe {
    int x, y;
    Color c;
  };
  const struct {
    const char* what;
    StampPlacement p;
    std::vector<Probe> probes;
  } cases[] = {
      {"as drawn", {{32, 32}, 1, 0, false, false},
       {{28, 30, Own(kRed)}, {31, 33, Own(kRed)}, {32, 30, Own(kBlue)}, {35, 33, Own(kBlue)}, {27, 31, kBare},
        {36, 31, kBare}, {31, 29, kBare}, {31, 34, kBare}}},
      {"mirrored", {{32, 32}, 1, 0, true, false}, {{28, 31, Own(kBlue)}, {35, 31, Own(kRed)}}},
      {"twice the size", {{32, 32}, 2, 0, false, false},
       {{24, 28, Own(kRed)}, {39, 35, Own(kBlue)}, {23, 31, kBare}, {40, 31, kBare}, {31, 27, kBare}}},
      // A quarter turn clockwise: the left half goes up, the right half down.
      {"turned 90", {{32, 32}, 1, 90, false, false},
       {{31, 28, Own(kRed)}, {32, 31, Own(kRed)}, {31, 32, Own(kBlue)}, {32, 35, Own(kBlue)}, {29, 32, kBare},
        {34, 32, kBare}}},
      {"turned -90", {{32, 32}, 1, -90, false, false}, {{31, 28, Own(kBlue)}, {32, 35, Own(kRed)}}},
      {"half round", {{32, 32}, 1, 180, false, false}, {{28, 31, Own(kBlue)}, {35, 31, Own(kRed)}}},
      {"mirrored and turned 90", {{32, 32}, 1, 90, true, false}, {{31, 28, Own(kBlue)}, {32, 35, Own(kRed)}}},
      {"at an edge: cut, not wrapped", {{2, 10}, 1, 0, false, false},
       {{0, 9, Own(kRed)}, {5, 9, Own(kBlue)}, {63, 9, kBare}}},
      {"outside the canvas", {{-40, 10}, 1, 0, false, false}, {{0, 9, kBare}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LiveryCanvas canvas(64);
    canvas.Stamp(sticker, c.p, Color::White());
    for (const Probe& p : c.probes) ExpectPixel(canvas, p.x, p.y, p.c);
  }
}

TEST(DecalCanvas, TheTintColoursTheStickersWhiteAndLeavesItsDarkParts) {
  Texture t(4, 2, Texture::Format::RGBA8, Color::White());
  t.SetPixel(0, 0, Color(0, 0, 0, 1));
  t.SetPixel(3, 1, Color(1, 1, 1, 0));  // transparent: the canvas stays as it was
  LiveryCanvas canvas(16);
  canvas.Stamp(t, {{8, 8}, 1, 0, false, false}, Color(0, 1, 0, 1));
  ExpectPixel(canvas, 6, 7, Own(Color(0, 0, 0, 1)));
  ExpectPixel(canvas, 7, 7, Own(Color(0, 1, 0, 1)));
  ExpectPixel(canvas, 9, 8, kBare);
}

// The other flank is the same place along the car, mirrored across the roof line: a
// flame still points to the nose there, a number is turned half round so it reads.
TEST(DecalCanvas, TheOtherFlankMirrorsAPointerAndTurnsAReadableSticker) {
  const Texture sticker = TwoTone();
  const StampPlacement p{{20, 10}, 1, 0, false, false};
  LiveryCanvas pointing(64), reading(64);
  pointing.Stamp(sticker, OtherSide(p, 64, false), Color::White());
  reading.Stamp(sticker, OtherSide(p, 64, true), Color::White());
  ExpectPixel(pointing, 16, 54, Own(kRed));  // red still towards the tail (left)
  ExpectPixel(pointing, 23, 54, Own(kBlue));
  ExpectPixel(reading, 16, 54, Own(kBlue));  // turned: red now on the right
  ExpectPixel(reading, 23, 54, Own(kRed));
  ExpectPixel(pointing, 20, 9, kBare);
}

TEST(DecalCanvas, TheBrushPaintsARoundDabTheEraserTakesItOffAndUndoPutsItBack) {
  LiveryCanvas canvas(64);
  canvas.Begin();
  canvas.Dab({20.5f, 20.5f}, 6, kRed, false);
  canvas.End();
  ExpectPixel(canvas, 20, 20, Own(kRed));
  ExpectPixel(canvas, 24, 20, Own(kRed));
  ExpectPixel(canvas, 27, 20, kBare);  // beyond the radius
  ExpectPixel(canvas, 25, 25, kBare);  // outside the circle, inside its box
  // A line leaves no gaps.
  canvas.Begin();
  canvas.Line({5, 50}, {60, 50}, 2, kBlue, false);
  canvas.End();
  for (int x = 6; x < 59; ++x) ExpectPixel(canvas, x, 49, Own(kBlue));
  canvas.Begin();
  canvas.Dab({20.5f, 20.5f}, 3, kRed, true);
  canvas.End();
  ExpectPixel(canvas, 20, 20, kBare);
  ExpectPixel(canvas, 24, 20, Own(kRed));
  EXPECT_EQ(canvas.undoSteps(), 3);
  ASSERT_TRUE(canvas.Undo());  // the eraser
  ExpectPixel(canvas, 20, 20, Own(kRed));
  ASSERT_TRUE(canvas.Undo());  // the line
  ExpectPixel(canvas, 30, 49, kBare);
  ASSERT_TRUE(canvas.Undo());  // the dab
  ExpectPixel(canvas, 20, 20, kBare);
  EXPECT_FALSE(canvas.Undo());
}

TEST(DecalCanvas, UndoKeepsAtMostItsStepsAndBrokenInputPaintsNothing) {
  LiveryCanvas canvas(32);
  for (int i = 0; i < LiveryCanvas::kMaxUndoSteps + 5; ++i) {
    canvas.Begin();
    canvas.Dab({16, 16}, 2, Color(i / 40.0f, 0, 0, 1), false);
    canvas.End();
  }
  EXPECT_EQ(canvas.undoSteps(), LiveryCanvas::kMaxUndoSteps);
  LiveryCanvas clean(32);
  clean.Dab({NAN, 3}, 4, kRed, false);
  clean.Line({0, 0}, {INFINITY, 0}, 4, kRed, false);
  clean.Stamp(TwoTone(), {{16, 16}, NAN, 0, false, false}, Color::White());
  clean.Stamp(Texture(1, 1), {{16, 16}, 1e9f, 0, false, false}, Color::White());
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) ASSERT_EQ(clean.Pixel(x, y), kBare) << x << "," << y;
}

// The painter on a car: it wears the canvas while the screen is open; a sticker placed
// with the pad lands on both flanks; SAVE writes the slot's file, 8-bit RGBA of the paint
// shop's size, and closing gives the car its own livery back.
TEST(DecalPainter, PaintsStampsAndSavesASlotThePaintShopCanRead) {
  const TempDir save("decals");
  World w(In(save.path()));
  auto body = std::make_shared<Material>("Kitcar/Car Paint");
  auto own = std::make_shared<Texture>(4, 4, Texture::Format::RGB8, Color::White());
  body->SetTexture("_MainTex", own);
  auto* p = w.CreateEntity("Painter")->AddComponent<DecalPainterScreen>();
  p->BodyMaterials = {body, body};
  p->CanvasSize = 128;
  p->Stickers = {DecalSticker{"TWO", std::make_shared<Texture>(TwoTone()), false}};
  w.Frame(0.02f);
  p->SetCarSelected(1);
  p->Open();
  EXPECT_EQ(body->GetTexture("_MainTex"), p->canvas()->picture());
  p->SetColor(Color(0, 1, 0, 1));
  p->SetTool(static_cast<int>(DecalTool::Brush));
  p->SetBrushSize(4);
  p->PressAt({0.25f, 0.25f});
  p->DragTo({0.5f, 0.25f});
  p->Release();
  // The upper half of the picture is the left flank seen from the left: turned on the
  // canvas, so the stroke runs from x 96 to 64 on row 32.
  EXPECT_EQ(p->CanvasPoint({0.25f, 0.25f}), Vec2(96, 32));
  EXPECT_EQ(p->CanvasPoint({0.25f, 0.75f}), Vec2(32, 96));
  ExpectPixel(*p->canvas(), 80, 32, Own(Color(0, 1, 0, 1)));
  ExpectPixel(*p->canvas(), 80, 96, Own(Color(0, 1, 0, 1)));  // both flanks
  ExpectPixel(*p->canvas(), 48, 32, kBare);
  p->SelectSticker(0);
  p->SetColor(Color::White());
  p->PressAt({0.75f, 0.5f});
  p->Release();
  p->SetStickerScale(2);  // the stamp just placed follows
  ExpectPixel(*p->canvas(), 90, 64, Own(kRed));
  ExpectPixel(*p->canvas(), 103, 64, Own(kBlue));
  p->SelectSlot(2);
  p->Save();
  EXPECT_TRUE(p->saving());
  p->FinishSave();
  const std::string file = LiveryPath(w, 1, 2);
  ASSERT_TRUE(std::filesystem::is_regular_file(file));
  auto back = LoadCustomLivery(w, 1, 2);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->width(), 128);
  EXPECT_EQ(back->format(), Texture::Format::RGBA8);
  EXPECT_EQ(back->GetPixel(80, 32), p->canvas()->Pixel(80, 32));
  EXPECT_EQ(back->GetPixel(90, 64), p->canvas()->Pixel(90, 64));
  p->Close();
  EXPECT_EQ(body->GetTexture("_MainTex"), own);
  // Undo takes the sticker off, then the stroke.
  p->Undo();
  ExpectPixel(*p->canvas(), 90, 64, kBare);
  p->Undo();
  ExpectPixel(*p->canvas(), 80, 32, kBare);
  // Loading the slot brings the saved picture back to paint on.
  p->LoadSlot();
  ExpectPixel(*p->canvas(), 90, 64, Own(kRed));
}

// A sticker put upright on the left flank's half of the picture is turned on the canvas,
// because that flank shows the canvas turned half round.
TEST(DecalPainter, AStickerOnTheLeftFlankStandsAsPlaced) {
  World w;
  auto* p = w.CreateEntity("Painter")->AddComponent<DecalPainterScreen>();
  p->CanvasSize = 128;
  p->BothSides = false;
  p->Stickers = {DecalSticker{"TWO", std::make_shared<Texture>(TwoTone()), false}};
  w.Frame(0.02f);
  p->SelectSticker(0);
  p->SetColor(Color::White());
  p->PressAt({0.25f, 0.25f});  // canvas (96, 32), turned
  p->Release();
  ExpectPixel(*p->canvas(), 93, 32, Own(kBlue));
  ExpectPixel(*p->canvas(), 98, 32, Own(kRed));
  p->PressAt({0.25f, 0.75f});  // canvas (32, 96), as placed
  p->Release();
  ExpectPixel(*p->canvas(), 29, 96, Own(kRed));
  ExpectPixel(*p->canvas(), 34, 96, Own(kBlue));
}

TEST(DecalPainter, ADamagedOrMissingSlotLeavesTheCanvasAndAWrongSizeIsScaled) {
  const TempDir save("decals");
  World w(In(save.path()));
  auto* p = w.CreateEntity("Painter")->AddComponent<DecalPainterScreen>();
  p->CanvasSize = 64;
  w.Frame(0.02f);
  p->PressAt({0.5f, 0.5f});
  p->Release();
  const Color painted = p->canvas()->Pixel(32, 32);
  p->SelectSlot(4);
  p->LoadSlot();  // no file
  EXPECT_EQ(p->canvas()->Pixel(32, 32), painted);
  std::filesystem::create_directories(LiveryFolder(w));
  std::ofstream(LiveryPath(w, 0, 4), std::ios::binary) << "not a picture at all";
  p->LoadSlot();  // damaged: refused, with a line in the log
  EXPECT_EQ(p->canvas()->Pixel(32, 32), painted);
  ASSERT_TRUE(SaveCustomLivery(w, 0, 4, Texture(16, 16, Texture::Format::RGB8, Color(0, 0, 1, 1))));
  p->LoadSlot();
  ExpectPixel(*p->canvas(), 63, 63, Color(0, 0, 1, 1));
}

}  // namespace kc::test
