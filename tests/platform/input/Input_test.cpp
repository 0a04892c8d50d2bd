// The input system in a World: key names, what components see during frames, the
// console's `key` command, and SDL events turned into input, quit and screen size.
#include "platform/input/Input.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/core/Console.h"
#include "platform/core/World.h"
#include "support/TestComponent.h"

namespace kc {
namespace {

// The table mixes the names KeyCodeName gives with other spellings. A lowercase "leftcontrol"
// resolves like "LeftControl", and "Enter", "Esc" and "1" are second names for Return, Escape and
// Alpha1. So name to code is many to one, and only the loop over the codes below checks the way
// back.
TEST(KeyNames, ConsoleNamesResolveAndRoundTrip) {
  const std::pair<const char*, KeyCode> table[] = {
      {"LeftControl", KeyCode::LeftControl},
      {"Backslash", KeyCode::Backslash},
      {"Return", KeyCode::Return},
      {"Escape", KeyCode::Escape},
      {"Space", KeyCode::Space},
      {"Z", KeyCode::Z},
      {"W", KeyCode::W},
      {"UpArrow", KeyCode::UpArrow},
      {"Alpha1", KeyCode::Alpha1},
      {"F1", KeyCode::F1},
      {"F12", KeyCode::F12},
      {"KeypadEnter", KeyCode::KeypadEnter},
      {"leftcontrol", KeyCode::LeftControl},
      {"Enter", KeyCode::Return},
      {"Esc", KeyCode::Escape},
      {"1", KeyCode::Alpha1},
      {"Mouse0", KeyCode::Mouse0},
  };
  for (auto [name, key] : table) {
    auto k = KeyCodeFromName(name);
    // Fatal on purpose: the next line dereferences the optional, which must hold a value by then.
    ASSERT_TRUE(k.has_value()) << name;
    EXPECT_EQ(*k, key) << name;
  }
  // Unknown and empty names give an empty optional, not KeyCode::None, so a caller can tell a typo
  // from a key.
  EXPECT_FALSE(KeyCodeFromName("NoSuchKey").has_value());
  EXPECT_FALSE(KeyCodeFromName("").has_value());
  // Every code has a distinct name that reads back to it.
  for (int i = 0; i < kKeyCodeCount; ++i) {
    // The loop casts plain ints, so the codes must run from 0 to kKeyCodeCount - 1 without holes.
    // Two codes with one name would fail here, because that name can read back to only one of
    // them.
    auto k = static_cast<KeyCode>(i);
    auto back = KeyCodeFromName(KeyCodeName(k));
    ASSERT_TRUE(back.has_value()) << i;
    EXPECT_EQ(*back, k) << KeyCodeName(k);
  }
  // Count is one past the last code and has no name of its own, so it gets the fallback "None".
  EXPECT_EQ(KeyCodeName(KeyCode::Count), "None");
}

// SDL scancodes stand for positions on the keyboard, not for the letters a layout prints there. A
// scancode with no key behind it becomes None.
TEST(KeyNames, ScancodesMapToPhysicalKeys) {
  EXPECT_EQ(KeyCodeFromScancode(SDL_SCANCODE_W), KeyCode::W);
  EXPECT_EQ(KeyCodeFromScancode(SDL_SCANCODE_1), KeyCode::Alpha1);
  EXPECT_EQ(KeyCodeFromScancode(SDL_SCANCODE_BACKSLASH), KeyCode::Backslash);
  EXPECT_EQ(KeyCodeFromScancode(SDL_SCANCODE_LCTRL), KeyCode::LeftControl);
  EXPECT_EQ(KeyCodeFromScancode(SDL_SCANCODE_F5), KeyCode::F5);
  EXPECT_EQ(KeyCodeFromScancode(SDL_SCANCODE_UNKNOWN), KeyCode::None);
}

// Writes what it sees of one key in every Update, as game code reads it.
class KeyWatcher : public Component {
 public:
  KeyCode key = KeyCode::Return;
  std::vector<std::string> seen;
  // Each frame adds three characters: D for went down, H for held, U for went up, with "-" where
  // the answer is no. "DH-" is thus the frame of the press and "-H-" a later frame with the key
  // still held.
  void Update() override {
    auto& in = world().System<Input>();
    seen.push_back(std::string(in.GetKeyDown(key) ? "D" : "-") + (in.GetKey(key) ? "H" : "-") +
                   (in.GetKeyUp(key) ? "U" : "-"));
  }
};

TEST(InputSystem, ConsoleKeyCommandsAsComponentsSeeThem) {
  World w;
  Console console(w);
  auto* watch = w.CreateEntity("Watcher")->AddComponent<KeyWatcher>();
  w.Frame(0.02f);  // Start
  // Drops what the starting frame recorded, so the lists below begin with the first command.
  watch->seen.clear();
  EXPECT_EQ(console.Execute("key tap Return"), R"({"ok":true})");  // runs the frame it is pressed in
  console.RunFrames(2);
  // Three entries from RunFrames(2): the tap itself ran the first frame. The release comes one
  // frame later, so a component always gets one full frame of the press.
  EXPECT_EQ(watch->seen, (std::vector<std::string>{"DH-", "--U", "---"}));

  watch->seen.clear();
  // Unlike tap, down and up run no frame themselves: two RunFrames(2) calls give exactly four
  // entries. In the release frame the key already reads as not held, hence "--U" and not "-HU".
  console.Execute("key down Return");
  console.RunFrames(2);
  console.Execute("key up Return");
  console.RunFrames(2);
  EXPECT_EQ(watch->seen, (std::vector<std::string>{"DH-", "-H-", "--U", "---"}));

  EXPECT_NE(console.Execute("key tap NoSuchKey").find("unknown key"), std::string::npos);
  // An unknown action and a missing key name are refused as well, not just an unknown key.
  EXPECT_NE(console.Execute("key press W").find("\"ok\":false"), std::string::npos);
  EXPECT_NE(console.Execute("key down").find("\"ok\":false"), std::string::npos);
}

// A component with a designer key field, like a quit-on-key component.
class QuitKey : public Component {
 public:
  KeyCode key = KeyCode::Escape;
  // Lists the field under the name the console uses, which makes "QuitKey.key" readable and
  // writable below.
  static void Describe(Schema<QuitKey>& s) { s.Field("key", &QuitKey::key); }
};
KC_TEST_COMPONENT(QuitKey);

TEST(InputSystem, KeyFieldsReadAndWriteByName) {
  World w;
  Console console(w);
  auto* q = w.CreateEntity("Quit")->AddComponent<QuitKey>();
  EXPECT_EQ(console.Execute("get /Quit QuitKey.key"), R"({"ok":true,"value":"Escape"})");
  EXPECT_EQ(console.Execute(R"(set /Quit QuitKey.key "F1")"), R"({"ok":true})");
  EXPECT_EQ(q->key, KeyCode::F1);
  // A number is taken as the key's code, and 4 is the code of Return. Reading the field gives the
  // name, as the first get shows.
  EXPECT_EQ(console.Execute("set /Quit QuitKey.key 4"), R"({"ok":true})");
  EXPECT_EQ(q->key, KeyCode::Return);
  EXPECT_NE(console.Execute(R"(set /Quit QuitKey.key "Nope")").find("unknown key"), std::string::npos);
  EXPECT_NE(console.Execute("set /Quit QuitKey.key 9999").find("no key has the code"), std::string::npos);
  // Still Return from the set to 4: neither the unknown name nor the code out of range touched the
  // field.
  EXPECT_EQ(q->key, KeyCode::Return);
}

// Both Worlds run a frame after the injection, so the key missing in b shows separate state and
// not merely a frame that has yet to run.
TEST(InputSystem, TwoWorldsKeepTheirOwnInput) {
  World a, b;
  a.System<Input>().InjectKey(KeyCode::W, true);
  a.Frame(0.02f);
  b.Frame(0.02f);
  EXPECT_TRUE(a.System<Input>().GetKey(KeyCode::W));
  EXPECT_FALSE(b.System<Input>().GetKey(KeyCode::W));
}

// SDL's offscreen driver gives a real event queue with no display.
class SdlInput : public ::testing::Test {
 protected:
  void SetUp() override {
    // The last argument 0 keeps a driver that the environment has already chosen.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
  }
  void TearDown() override { SDL_Quit(); }

  static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
  // The event starts zeroed, and the pressed state follows from the type so that the two agree.
  static SDL_Event Key(Uint32 type, SDL_Scancode sc) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = sc;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    return e;
  }
};

TEST_F(SdlInput, EventsBecomeInputQuitAndScreenSize) {
  World w;
  // Must be set before the frame: a World without graphics leaves SDL's queue alone, and none of
  // the events below would arrive.
  w.screen().graphics = true;  // this World has the screen
  Input& in = w.System<Input>();
  Push(Key(SDL_KEYDOWN, SDL_SCANCODE_W));
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.y = 2;
  wheel.wheel.preciseY = 2;
  Push(wheel);
  SDL_Event resize{};
  resize.type = SDL_WINDOWEVENT;
  resize.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
  resize.window.windowID = 9999;  // no such window: the event's own size counts
  resize.window.data1 = 800;
  resize.window.data2 = 600;
  Push(resize);
  SDL_Event finger{};
  finger.type = SDL_FINGERDOWN;
  finger.tfinger.fingerId = 77;
  finger.tfinger.x = 0.25f;
  finger.tfinger.y = 0.25f;
  Push(finger);
  // One frame takes all four events in. The resize was pushed before the finger, so the finger's
  // fractions are scaled by the new size: x is 0.25 * 800 = 200, y is 600 - 0.25 * 600 = 450.
  w.Frame(0.02f);
  EXPECT_TRUE(in.GetKeyDown(KeyCode::W));
  EXPECT_EQ(in.mouseScrollDelta(), Vec2(0, 2));
  EXPECT_EQ(w.screen().width, 800);
  EXPECT_EQ(w.screen().height, 600);
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.GetTouch(0).fingerId, 0);               // small ids for the game
  EXPECT_EQ(in.GetTouch(0).position, Vec2(200, 450));  // y up
  EXPECT_FALSE(w.quitRequested());

  Push(Key(SDL_KEYUP, SDL_SCANCODE_W));
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Push(quit);
  w.Frame(0.02f);
  EXPECT_TRUE(in.GetKeyUp(KeyCode::W));
  EXPECT_TRUE(w.quitRequested());
}

// SDL has one event queue for the whole process, so a headless World that polled it would take
// events away from the World with the window.
TEST_F(SdlInput, AWorldWithoutTheScreenLeavesTheQueueAlone) {
  World w;  // headless: graphics stays false
  Input& in = w.System<Input>();
  EXPECT_FALSE(in.PollsSdl());
  Push(Key(SDL_KEYDOWN, SDL_SCANCODE_A));
  w.Frame(0.02f);
  EXPECT_FALSE(in.GetKey(KeyCode::A));
  SDL_Event e;
  EXPECT_EQ(SDL_PollEvent(&e), 1);  // still there for the World that has the window
}

}  // namespace
}  // namespace kc
