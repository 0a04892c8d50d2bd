// The automation console: parsing, answers, and that bad input never stops it.
#include "CoreFixture.h"
#include "platform/core/Console.h"
#include "platform/core/JsonCodec.h"
#include "support/TestComponent.h"

namespace kc::test {
namespace {

class Dial : public Component {
 public:
  float Level = 0.5f;
  std::string Caption = "x";
  Color Tint = Color::White();
  EntityRef Link;
  int calls = 0;
  static void Describe(Schema<Dial>& s) {
    s.Field("Level", &Dial::Level);
    s.Field("Caption", &Dial::Caption);
    s.Field("Tint", &Dial::Tint);
    s.Field("Link", &Dial::Link);
    s.Op("Turn", &Dial::Turn);
    s.Op("Name", &Dial::Name);
    s.Op("Paint", &Dial::Paint);
    s.Op("Click", &Dial::Click);
    s.Remote("Both", &Dial::Both);
  }
  void Turn(float by) { Level += by; }
  void Name(std::string s) { Caption = s; }
  void Paint(Color c) { Tint = c; }
  void Click() { ++calls; }
  void Both(int a, float b) { Level = static_cast<float>(a) + b; }
};
KC_TEST_COMPONENT(Dial);

struct ConsoleTest : ::testing::Test {
  AssetDir dir{"console"};
  std::unique_ptr<World> w;
  std::unique_ptr<Console> c;
  Dial* dial = nullptr;
  void SetUp() override {
    dir.Write("scenes/build.json", R"({"scenes": ["One", "Broken"]})");
    dir.Write("scenes/One.json",
              R"({"entities": [{"name": "Panel", "components": [{"type": "Dial"}], "children": [{"name": "Knob"}, {"name": "Knob"}]}]})");
    dir.Write("scenes/Broken.json", R"({"entities": [{"name": "X", "components": [{"type": "Nope"}]}]})");
    w = std::make_unique<World>(dir.Options());
    c = std::make_unique<Console>(*w);
    ASSERT_EQ(Run("load One"), R"({"ok":true})");
    dial = w->Find("Panel")->GetComponent<Dial>();
  }
  std::string Run(const std::string& line) { return c->Execute(line); }
  Json RunJson(const std::string& line) { return Json::parse(Run(line)); }
};

TEST_F(ConsoleTest, ParsesQuotedTextAndBracketedValues) {
  ConsoleArgs a = Console::Parse(R"(call /A "Type.Op" "say \"hi\" \\ there" [1, 2, 3])");
  ASSERT_EQ(a.size(), 5u);
  EXPECT_EQ(a[3], "say \"hi\" \\ there");
  EXPECT_TRUE(a.quoted[3]);
  EXPECT_EQ(a[4], "[1, 2, 3]");
  EXPECT_THROW(Console::Parse("type /A \"open"), ConsoleError);
}

TEST_F(ConsoleTest, GetSetCallRoundTrip) {
  EXPECT_EQ(Run("get /Panel Dial.Level"), R"({"ok":true,"value":0.5})");
  EXPECT_EQ(Run("set /Panel Dial.Level 0.1"), R"({"ok":true})");
  EXPECT_EQ(Run("get /Panel Dial.Level"), R"({"ok":true,"value":0.1})");
  EXPECT_EQ(Run("call /Panel Dial.Turn 2"), R"({"ok":true})");
  EXPECT_FLOAT_EQ(dial->Level, 2.1f);
  EXPECT_EQ(Run(R"(call /Panel Dial.Name "two words")"), R"({"ok":true})");
  EXPECT_EQ(dial->Caption, "two words");
  EXPECT_EQ(Run("call /Panel Dial.Paint [1, 0, 0, 0.5]"), R"({"ok":true})");
  EXPECT_EQ(dial->Tint, Color(1, 0, 0, 0.5f));
  EXPECT_EQ(Run("get /Panel Dial.Tint"), R"({"ok":true,"value":[1.0,0.0,0.0,0.5]})");
  EXPECT_EQ(Run("call /Panel Dial.Both 3 0.5"), R"({"ok":true})");
  EXPECT_FLOAT_EQ(dial->Level, 3.5f);
  EXPECT_EQ(Run("set /Panel Dial.Link /Panel/Knob[1]"), R"({"ok":true})");
  EXPECT_EQ(Run("get /Panel Dial.Link"), R"({"ok":true,"value":"/Panel/Knob[1]"})");
  EXPECT_EQ(Run("set /Panel/Knob active false"), R"({"ok":true})");
  EXPECT_EQ(Run("get /Panel/Knob active"), R"({"ok":true,"value":false})");
  EXPECT_EQ(Run("set /Panel position [1, 2, 3]"), R"({"ok":true})");
  EXPECT_EQ(Run("get /Panel position"), R"({"ok":true,"value":[1.0,2.0,3.0]})");
  EXPECT_EQ(Run("find component Dial"), R"({"ok":true,"paths":["/Panel"]})");
  EXPECT_EQ(Run("set /Panel Dial.Level -0.0"), R"({"ok":true})");
  EXPECT_EQ(Run("get /Panel Dial.Level"), R"({"ok":true,"value":0.0})") << "no negative zero in answers";
}

TEST_F(ConsoleTest, BadCommandsAnswerAnErrorAndTheConsoleGoesOn) {
  const char* bad[] = {"",
                       "fly",
                       "get",
                       "get /Nowhere active",
                       "get /Panel Dial.Nope",
                       "get /Panel Nope.Level",
                       "get /Panel Dial",
                       "set /Panel Dial.Level \"high\"",
                       "call /Panel Dial.Turn \"left\"",
                       "call /Panel Dial.Fly",
                       "call /Panel Dial.Both 1",
                       "frames many",
                       "frames -3",
                       "framelen 0",
                       "wait 1e30",
                       "load Nowhere",
                       "tree /Nowhere",
                       "\"unclosed",
                       "set /Panel Dial.Link /Nowhere",
                       "frames 1.5",
                       "seed -1",
                       "get /Panel name extra",
                       "log extra",
                       "call /Panel Dial.Turn",
                       "set /Panel Dial.Level 3.4e39",
                       "set /Panel position [1e39, 0, 0]",
                       "set /Panel name \"\"",
                       "set /Panel name \"a/b\"",
                       "set /Panel/Knob active 1"};
  for (const char* line : bad) {
    Json j = RunJson(line);
    EXPECT_EQ(j["ok"], false) << line;
    EXPECT_TRUE(j["error"].is_string()) << line;
  }
  EXPECT_EQ(Run("get /Panel Dial.Level"), R"({"ok":true,"value":0.5})");
}

TEST_F(ConsoleTest, BrokenSceneKeepsTheOldOneAndSaysWhy) {
  Json j = RunJson("load Broken");
  EXPECT_EQ(j["ok"], false);
  EXPECT_NE(j["error"].get<std::string>().find("unknown component type \"Nope\""), std::string::npos);
  EXPECT_NE(w->Find("Panel"), nullptr);
}

TEST_F(ConsoleTest, ModuleCommandsSayTheyAreNotAvailableUntilRegistered) {
  for (const char* cmd : {"material get x _Color", "screenshot a.png"}) {
    bool registered = false;
    for (auto& k : ConsoleCommands::Instance().all())
      if (Console::Parse(cmd)[0] == k.word) registered = true;
    if (registered) continue;
    Json j = RunJson(cmd);
    EXPECT_EQ(j["ok"], false);
    EXPECT_NE(j["error"].get<std::string>().find("not available"), std::string::npos) << cmd;
  }
}

TEST_F(ConsoleTest, FramesWaitAndLog) {
  EXPECT_EQ(Run("framelen 0.1"), R"({"ok":true})");
  int64_t before = w->time().frameCount;
  EXPECT_EQ(Run("wait 1"), R"({"ok":true})");
  EXPECT_EQ(w->time().frameCount - before, 10);
  Run("log");
  w->log().Warning("skid");
  Json j = RunJson("log");
  EXPECT_EQ(j["value"], Json::array({"skid"}));
  EXPECT_EQ(j["levels"], Json::array({"warning"}));
  EXPECT_EQ(RunJson("log")["value"], Json::array());
  EXPECT_EQ(Run("timescale 0"), R"({"ok":true})");
  EXPECT_EQ(w->time().timeScale, 0.0f);
  EXPECT_EQ(Run("quit"), R"({"ok":true})");
  EXPECT_TRUE(c->quit());
}

}  // namespace
}  // namespace kc::test
