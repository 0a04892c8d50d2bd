// The automation console: parsing, answers, and that bad input never stops it.
#include <algorithm>
#include <array>
#include <climits>
#include <optional>
#include <set>

#include "CoreFixture.h"
#include "platform/core/Console.h"
#include "platform/core/JsonCodec.h"
#include "support/ConsoleWorld.h"
#include "support/TestComponent.h"

namespace kc::test {
namespace {

// Feeds text lines to the automation console and checks both the JSON it answers and the state
// left in the world. Small components defined here give those lines fields and operations to
// reach, and two handlers put into the shared command table at static initialisation give them a
// command of their own. Each fixture test starts with scene One loaded, so it finds a fresh /Panel
// with a Dial at its defaults. The argument reader tests need no world: they parse a line and read
// its words directly.
class Dial : public Component {
 public:
  float Level = 0.5f;
  std::string Caption = "x";
  Color Tint = Color::White();
  EntityRef Link;
  int calls = 0;
  // The strings are the names console lines use after "Dial.", as in `get /Panel Dial.Level`. The
  // call counter is left out, so no line can name it.
  static void Describe(Schema<Dial>& s) {
    s.Field("Level", &Dial::Level);
    s.Field("Caption", &Dial::Caption);
    s.Field("Tint", &Dial::Tint);
    s.Field("Link", &Dial::Link);
    s.Op("Turn", &Dial::Turn);
    s.Op("Name", &Dial::Name);
    s.Op("Paint", &Dial::Paint);
    s.Op("Click", &Dial::Click);
    // Takes two arguments, where the operations above take one or none. `call /Panel Dial.Both 3
    // 0.5` fills both, and giving just one is refused.
    s.Remote("Both", &Dial::Both);
  }
  // Adds instead of assigning, so the result shows the value before the call as well as the
  // argument: 0.1 turned by 2 gives 2.1.
  void Turn(float by) { Level += by; }
  void Name(std::string s) { Caption = s; }
  void Paint(Color c) { Tint = c; }
  void Click() { ++calls; }
  // The sum puts both arguments into one readable field: 3 and 0.5 leave 3.5, so a dropped or
  // swapped argument shows up in Level or as an error.
  void Both(int a, float b) { Level = static_cast<float>(a) + b; }
};
KC_TEST_COMPONENT(Dial);

// A fixed table whose entries scenes know by a name each (Schema::Element).
class Shelf : public Component {
 public:
  std::array<int, 3> slots{};
  // Each entry becomes an int field of its own, so a line can change one and leave its neighbours
  // alone. The index must lie inside the array; 3 would raise SchemaError here.
  static void Describe(Schema<Shelf>& s) {
    s.Element("Left", &Shelf::slots, 0);
    s.Element("Middle", &Shelf::slots, 1);
    s.Element("Right", &Shelf::slots, 2);
  }
};
KC_TEST_COMPONENT(Shelf);

// Ranged fields: a number, a vector and a list whose numbers scene files and the console
// may give only within their ranges.
class Gauge : public Component {
 public:
  float Needle = 0.5f;
  Vec3 Offset{0, 0, 0};
  std::vector<float> Marks{1, 2};
  // A range holds for every number inside a field, not just for single numbers: one component of
  // 11 refuses a whole Offset. The unit is repeated in the refusal, as in "outside 0..1 bar". The
  // lower limit of Marks keeps zero out.
  static void Describe(Schema<Gauge>& s) {
    s.Field("Needle", &Gauge::Needle).Unit("bar").Range(0, 1);
    s.Field("Offset", &Gauge::Offset).Range(-10, 10);
    s.Field("Marks", &Gauge::Marks).Range(0.001f, 100);
  }
};
KC_TEST_COMPONENT(Gauge);

// Two handlers of one word with one usage, as two modules serve `text`: the first passes
// on what is not its business, the second reads its arguments with the shared readers.
[[maybe_unused]] const bool kTestCommands = [] {
  // This lambda runs once, while the constant is initialised, so both handlers are in the table
  // before any test starts; the returned true merely gives the constant a value. The order of the
  // two calls matters, because handlers of one word are asked in the order they were registered.
  ConsoleCommands& table = ConsoleCommands::Instance();
  table.Register("mix", "mix N X [r,g,b,a]", [](Console&, const ConsoleArgs& a) -> std::optional<Json> {
    // The size is checked first because reading a missing word throws. Without the check a bare
    // `mix` would fail here with "missing argument 1" and never reach the second handler, whose
    // plain usage message the tests expect.
    if (a.size() > 1 && a[1] == "first") return Json{{"by", "first"}};
    return std::nullopt;
  });
  table.Register("mix", "mix N X [r,g,b,a]", [](Console&, const ConsoleArgs& a) -> std::optional<Json> {
    // The count includes the command word: `mix 3 0.5` is three words, and a colour makes four. It
    // comes before any reading so that a wrong number of words is answered with the usage and not
    // with an error about one argument.
    a.Count(3, 4);
    const Color c = a.size() > 3 ? a.ColorFrom(3) : Color::White();
    // Int refuses a number outside 0..9, so `mix 12 0.5` ends here with "12 is outside 0..9", and
    // `mix 1 x` passes Int and then fails in Float.
    return Json{{"by", "second"}, {"n", a.Int(1, 0, 9)}, {"x", a.Float(2)}, {"alpha", c.a}};
  });
  return true;
}();

struct ConsoleTest : ::testing::Test, ConsoleWorld {
  ConsoleTest() : ConsoleWorld("console") {}
  // Not owned: it points into the loaded scene, and is valid only while that Panel exists.
  Dial* dial = nullptr;
  // The scene files are written before the console is asked to load one. The load is checked with
  // a fatal assertion because the next step dereferences what Find returns, which would be null
  // without the scene. The two children named Knob are there so that paths need an index, and
  // Broken names a component type that nobody registers.
  void SetUp() override {
    assets.Write("scenes/build.json", R"({"scenes": ["One", "Broken"]})");
    assets.Write("scenes/One.json",
                 R"({"entities": [{"name": "Panel", "components": [{"type": "Dial"}], "children": [{"name": "Knob"}, {"name": "Knob"}]}]})");
    assets.Write("scenes/Broken.json", R"({"entities": [{"name": "X", "components": [{"type": "Nope"}]}]})");
    Start();
    ASSERT_EQ(Run("load One"), R"({"ok":true})");
    dial = world().Find("Panel")->GetComponent<Dial>();
  }
  // Gives the answer as raw text, so comparisons also fix key order and number formatting. RunJson
  // is for tests that look at single keys or at part of an error.
  std::string Run(const std::string& line) { return Execute(line); }
  Json RunJson(const std::string& line) { return Answer(line); }
};

TEST_F(ConsoleTest, ParsesQuotedTextAndBracketedValues) {
  // Five words come out: quotes and brackets each hold their spaces together. Inside quotes a
  // backslash keeps the next quote or backslash as text, while the bracketed word is left exactly
  // as written.
  ConsoleArgs a = Console::Parse(R"(call /A "Type.Op" "say \"hi\" \\ there" [1, 2, 3])");
  ASSERT_EQ(a.size(), 5u);
  EXPECT_EQ(a[3], "say \"hi\" \\ there");
  EXPECT_TRUE(a.quoted[3]);
  EXPECT_EQ(a[4], "[1, 2, 3]");
  EXPECT_THROW(Console::Parse("type /A \"open"), ConsoleError);
}

TEST_F(ConsoleTest, GetSetCallRoundTrip) {
  EXPECT_EQ(Run("get /Panel Dial.Level"), R"({"ok":true,"value":0.5})");
  // 0.1 has no exact float form, so reading it back as 0.1 shows that answers use the short form
  // and not the digits of the widened double.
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
  // The index counts from zero among siblings of the same name, so Knob[1] is the second Knob. The
  // reference is answered as the same path it was set from.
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

TEST_F(ConsoleTest, ElementFieldsReachTheirOwnEntryOfATableAndCopyWithIt) {
  Shelf* shelf = world().CreateEntity("Shelf")->AddComponent<Shelf>();
  // Three different values make a read or write of the wrong entry visible: Middle has to answer
  // 2, and setting Right may change only the last one.
  shelf->slots = {1, 2, 3};
  EXPECT_EQ(Run("get /Shelf Shelf.Middle"), R"({"ok":true,"value":2})");
  EXPECT_EQ(Run("set /Shelf Shelf.Right 9"), R"({"ok":true})");
  EXPECT_EQ(shelf->slots, (std::array<int, 3>{1, 2, 9}));
  // A fraction is refused for an int field, not rounded. The copy below still has 1 in its first
  // entry, so the refused line left nothing behind.
  EXPECT_EQ(RunJson("set /Shelf Shelf.Left 1.5")["ok"], false);
  Entity* copy = world().Instantiate(shelf->entity());
  EXPECT_EQ(copy->GetComponent<Shelf>()->slots, (std::array<int, 3>{1, 2, 9}));
  const TypeInfo* type = TypeRegistry::Instance().Find("Shelf");
  ASSERT_NE(type, nullptr);
  ASSERT_EQ(type->fields.size(), 3u);
  EXPECT_EQ(type->fields[2].typeName, "int");
  // An index the table does not have is refused when the type is described.
  TypeInfo scratch;
  // Describes into a throwaway TypeInfo, so the failed call cannot touch the registered Shelf. The
  // empty field list afterwards shows that the index is checked before a field is added.
  Schema<Shelf> schema(scratch);
  EXPECT_THROW(schema.Element("Fourth", &Shelf::slots, 3), SchemaError);
  EXPECT_TRUE(scratch.fields.empty());
}

// The shared argument readers: a number is read in full and within its range, and every
// refusal names the word and what was wanted.
TEST(ConsoleArgs, NumbersAreReadInFullWithinTheirRange) {
  // Whole numbers and floats have separate expectations because one word may suit only one reader:
  // "1e2" is refused as a whole number yet reads as the float 100, which is also the upper limit
  // and therefore allowed. The error text is compared for the whole-number reader only; for floats
  // the test asks just that a ConsoleError is thrown.
  struct Case {
    const char* word;
    std::optional<long long> whole;  // Whole(-100..100), or its error
    std::optional<float> number;     // Float(-100..100), or its error
    const char* error;               // part of the error where one is refused
  };
  // The twenty nines do not fit a 64-bit integer, yet the expected complaint is still about the
  // range, not about the word failing to be a number.
  const Case cases[] = {
      {"12", 12, 12.0f, ""},
      {"+7", 7, 7.0f, ""},
      {"-3", -3, -3.0f, ""},
      {"0", 0, 0.0f, ""},
      {"1.5", std::nullopt, 1.5f, "not a whole number: 1.5"},
      {".25", std::nullopt, 0.25f, "not a whole number"},
      {"1e2", std::nullopt, 100.0f, "not a whole number"},
      {"12abc", std::nullopt, std::nullopt, "12abc"},
      {"abc", std::nullopt, std::nullopt, "abc"},
      {"--1", std::nullopt, std::nullopt, "--1"},
      {"nan", std::nullopt, std::nullopt, "nan"},
      {"inf", std::nullopt, std::nullopt, "inf"},
      {"101", std::nullopt, std::nullopt, "101 is outside"},
      {"-250", std::nullopt, std::nullopt, "-250 is outside"},
      {"99999999999999999999", std::nullopt, std::nullopt, "is outside"},
      {"1e39", std::nullopt, std::nullopt, "1e39"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    // The command is word 0, so the word under test is always read at index 1.
    ConsoleArgs a = Console::Parse(std::string("cmd ") + c.word);
    if (c.whole) {
      EXPECT_EQ(a.Whole(1, -100, 100), *c.whole);
    } else {
      // Caught by hand because the message is checked too. If the read returns, ADD_FAILURE marks
      // the test as failed.
      try {
        a.Whole(1, -100, 100);
        ADD_FAILURE() << "read as a whole number";
      } catch (const ConsoleError& e) {
        EXPECT_THAT(e.what(), ::testing::HasSubstr(c.error));
      }
    }
    if (c.number) {
      EXPECT_FLOAT_EQ(a.Float(1, -100, 100), *c.number);
    } else {
      EXPECT_THROW(a.Float(1, -100, 100), ConsoleError);
    }
  }
  // No limits are passed to Int below, so its own 32-bit ones apply. They are not symmetric:
  // 2147483648 is refused while -2147483648 is the smallest value and is accepted.
  ConsoleArgs big = Console::Parse("cmd 2147483648 -2147483648");
  EXPECT_THROW(big.Int(1), ConsoleError);  // one past the largest 32-bit int
  EXPECT_EQ(big.Int(2), INT32_MIN);
}

TEST(ConsoleArgs, MissingWordsCountsValuesAndColours) {
  ConsoleArgs a = Console::Parse(R"(paint /Car [1, 0.5, 0] "x y")");
  // Set by hand, since this line goes straight to the parser and not through the command table;
  // the refusals below quote it. The line has four words, 0 to 3, so index 4 is the first one
  // missing.
  a.usage = "paint PATH COLOUR [TEXT]";
  try {
    (void)a[4];
    ADD_FAILURE() << "read a word that is not there";
  } catch (const ConsoleError& e) {
    EXPECT_STREQ(e.what(), "missing argument 4; usage: paint PATH COLOUR [TEXT]");
  }
  // Both limits are inclusive and count the command word, so four words pass here and fail the
  // next check, which allows at most three.
  EXPECT_NO_THROW(a.Count(3, 4));
  try {
    a.Count(2, 3);
    ADD_FAILURE() << "four words passed for at most three";
  } catch (const ConsoleError& e) {
    EXPECT_STREQ(e.what(), "usage: paint PATH COLOUR [TEXT]");
  }
  EXPECT_EQ(a.Value(3), Json("x y"));  // one word: as written, quoted text stays text
  EXPECT_EQ(a.Value(2), Json(R"([1, 0.5, 0] "x y")"));  // the rest of the line, not JSON: its text
  ConsoleArgs c = Console::Parse("paint /Car [1, 0.5, 0]");
  // A colour of three numbers gets an alpha of 1; a fourth number replaces it.
  EXPECT_EQ(c.ColorFrom(2), Color(1, 0.5f, 0, 1));
  EXPECT_EQ(Console::Parse("paint /Car [0, 0, 1, 0.5]").ColorFrom(2), Color(0, 0, 1, 0.5f));
  // One number is too few, five are too many, a string cannot be a component, and a bare word is
  // not a list.
  for (const char* bad : {"paint /Car [1]", "paint /Car [1, \"g\", 0]", "paint /Car red", "paint /Car [1, 2, 3, 4, 5]"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(Console::Parse(bad).ColorFrom(2), ConsoleError);
  }
}

TEST_F(ConsoleTest, HelpListsEveryUsageOnceFromTheCommandTable) {
  Json help = RunJson("help")["value"];
  ASSERT_TRUE(help.is_array());
  std::vector<std::string> listed = help.get<std::vector<std::string>>();
  // The console's own commands first, then the modules' in registration order.
  const std::vector<std::string> own = {"help", "tree [PATH]", "find component TYPE | tag TAG | name NAME",
                                        "load SCENE", "frames N", "wait SECONDS", "framelen SECONDS",
                                        "timescale X", "seed N", "call PATH TYPE.OPERATION [ARG]"};
  // Fatal, because the comparison below steps own.size() entries into the list and would run past
  // its end if help answered fewer.
  ASSERT_GE(listed.size(), own.size());
  EXPECT_EQ(std::vector<std::string>(listed.begin(), listed.begin() + static_cast<long>(own.size())), own);
  std::vector<std::string> expected = ConsoleCommands::Instance().Usages();
  EXPECT_EQ(listed, expected);
  for (const auto& c : ConsoleCommands::Instance().all())
    EXPECT_EQ(std::count(listed.begin(), listed.end(), c.usage), 1) << c.usage;
  // Two handlers share this usage, so a listing made straight from the table's entries would show
  // it twice.
  EXPECT_EQ(std::count(listed.begin(), listed.end(), "mix N X [r,g,b,a]"), 1);
  EXPECT_EQ(std::set<std::string>(listed.begin(), listed.end()).size(), listed.size());
  EXPECT_EQ(RunJson("help me")["ok"], false);
}

TEST_F(ConsoleTest, AWordServedTwiceGoesToTheFirstHandlerThatAnswers) {
  EXPECT_EQ(Run("mix first"), R"({"ok":true,"by":"first"})");
  EXPECT_EQ(Run("mix 3 0.5 [1, 0, 0, 0.25]"), R"({"ok":true,"alpha":0.25,"by":"second","n":3,"x":0.5})");
  Json wrong = RunJson("mix 12 0.5");
  EXPECT_EQ(wrong["ok"], false);
  EXPECT_EQ(wrong["error"], "12 is outside 0..9");
  EXPECT_EQ(RunJson("mix")["error"], "usage: mix N X [r,g,b,a]");
  EXPECT_EQ(RunJson("mix 1 x")["error"], "not a number: x");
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
  // Every line, even the empty one, must give an answer that parses as JSON and carries an error
  // string. The read after the loop then shows that the console still works and that none of the
  // refused sets and calls moved Level from 0.5.
  for (const char* line : bad) {
    Json j = RunJson(line);
    EXPECT_EQ(j["ok"], false) << line;
    EXPECT_TRUE(j["error"].is_string()) << line;
  }
  EXPECT_EQ(Run("get /Panel Dial.Level"), R"({"ok":true,"value":0.5})");
}

// Lines made to break a console (too deep, too long, too many frames, numbers past the
// float range): each gets a short error, nothing changes, and the console goes on.
TEST_F(ConsoleTest, OutsideLinesGetAShortErrorAndTheConsoleGoesOn) {
  // Depth is the danger here: a reader that recursed once for each bracket could exhaust the
  // stack, so the limit has to stop it early.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  const std::string megabyte(1 << 20, 'x');
  struct Case {
    std::string line;
    std::string error;  // a part of the error
  };
  // The two sides of the depth limit: 300 brackets are over 256 and refused as too deep, while 201
  // are under it, so that value is parsed and then refused for its type with "expected a number".
  const Case cases[] = {
      {"set /Panel Dial.Level " + deep, "nests deeper than 256 levels"},
      {"set /Panel Dial.Tint " + std::string(300, '[') + std::string(300, ']'), "nests deeper than 256 levels"},
      {"call /Panel Dial.Turn " + deep, "nests deeper than 256 levels"},
      {"set /Panel Dial.Level [" + std::string(200, '[') + "1" + std::string(200, ']') + "]", "expected a number"},
      {megabyte, "(1048576 bytes)"},
      {"get /Panel " + megabyte, "unknown property"},
      {"call /Panel Dial.Turn 1e39", "outside the float range"},
      {"call /Panel Dial.Paint [1, 1e39, 0, 1]", "outside the float range"},
      {"call /Panel Dial.Both 1 1e39", "outside the float range"},
      {"call /Panel Dial.Both 3000000000 1", "outside the int range"},
      {"set /Panel scale [1e30, 1, 1]", "scale"},
      {"set /Panel position [0, 1e20, 0]", "from the origin"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line.substr(0, 60));
    const std::string answer = Execute(c.line);
    // Keeps the answer short even for the one-megabyte lines, so an error cannot echo its whole
    // input.
    EXPECT_LT(answer.size(), 1100u);
    Json j = Json::parse(answer);
    EXPECT_EQ(j["ok"], false);
    EXPECT_NE(j["error"].get<std::string>().find(c.error), std::string::npos) << j["error"];
  }
  // A frame length so short that `wait` would run more frames than an int counts.
  Ok("framelen 0.000001");
  const int64_t frames = world().time().frameCount;
  // 100000 seconds at 0.000001 a frame would be 100000000000 frames, far above the limit of
  // 2147483647. The unchanged frame count below shows the refusal comes before the first frame,
  // not part way through.
  Json wait = Answer("wait 100000");
  EXPECT_EQ(wait["ok"], false);
  EXPECT_NE(wait["error"].get<std::string>().find("at most 2147483647"), std::string::npos) << wait["error"];
  EXPECT_EQ(world().time().frameCount, frames);
  EXPECT_EQ(Value("get /Panel Dial.Level"), 0.5);
  EXPECT_EQ(Value("get /Panel scale"), Json::parse("[1, 1, 1]"));
}

TEST_F(ConsoleTest, RangedFieldsRefuseNumbersOutsideTheirRangeNamingTheField) {
  Entity* e = world().CreateEntity("Meter");
  Gauge* g = e->AddComponent<Gauge>();
  struct Case {
    const char* line;
    const char* error;  // empty: accepted
  };
  // Limits are inclusive: 1, 0.001 and 100 are accepted. The cases run in order on one Gauge, so
  // each refusal has to keep what an earlier accepted line set.
  const Case cases[] = {
      {"set /Meter Gauge.Needle 1", ""},
      {"set /Meter Gauge.Needle 1.5", "field \"Needle\": 1.5 is outside 0..1 bar"},
      {"set /Meter Gauge.Needle -0.1", "-0.1 is outside 0..1 bar"},
      {"set /Meter Gauge.Offset [0, 11, 0]", "field \"Offset\": 11 is outside -10..10"},
      {"set /Meter Gauge.Marks [0.001, 100]", ""},
      {"set /Meter Gauge.Marks [0.001, 0]", "field \"Marks\": 0 is outside 0.001..100"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    Json j = Answer(c.line);
    if (!*c.error) {
      EXPECT_EQ(j["ok"], true) << j.dump();
      continue;
    }
    EXPECT_EQ(j["ok"], false);
    EXPECT_NE(j["error"].get<std::string>().find(c.error), std::string::npos) << j["error"];
  }
  // Refused values leave the fields as the last accepted ones.
  EXPECT_EQ(g->Needle, 1.0f);
  EXPECT_EQ(g->Offset, Vec3(0));
  // One bad number refuses the whole list: the 0 in the last line must not replace the 100
  // accepted before it.
  EXPECT_EQ(g->Marks, (std::vector<float>{0.001f, 100}));
}

// `tree` makes each path from its parent's, so it agrees with EntityPathOf however the
// names repeat, in the order the tree is walked.
TEST_F(ConsoleTest, TreePathsAgreeWithEntityPathsForRepeatedNames) {
  Entity* root = world().CreateEntity("Rack");
  for (int i = 0; i < 3; ++i) {
    // The siblings become Shelf, Top, Shelf. The third child is thus the second of its name and
    // gets index 1, not 2, because the index counts equal names and not positions.
    Entity* shelf = world().CreateEntity(i == 1 ? "Top" : "Shelf", root);
    for (int k = 0; k < 2; ++k) world().CreateEntity("Box", shelf);
  }
  Json tree = Value("tree /Rack");
  std::vector<std::string> want;
  root->ForEachInTree([&](Entity& e) { want.push_back(EntityPathOf(&e)); });
  // Fatal, since the loop below indexes both lists by the same position.
  ASSERT_EQ(tree.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(tree[i]["path"], want[i]);
  EXPECT_EQ(tree.back()["path"], "/Rack/Shelf[1]/Box[1]");
}

TEST_F(ConsoleTest, BrokenSceneKeepsTheOldOneAndSaysWhy) {
  Json j = RunJson("load Broken");
  EXPECT_EQ(j["ok"], false);
  EXPECT_NE(j["error"].get<std::string>().find("unknown component type \"Nope\""), std::string::npos);
  // The failed load must not have torn down scene One, so its Panel can still be found.
  EXPECT_NE(world().Find("Panel"), nullptr);
}

TEST_F(ConsoleTest, ModuleCommandsSayTheyAreNotAvailableUntilRegistered) {
  for (const char* cmd : {"material get x _Color", "screenshot a.png"}) {
    bool registered = false;
    for (auto& k : ConsoleCommands::Instance().all())
      if (Console::Parse(cmd)[0] == k.word) registered = true;
    // Whether these words are served depends on which modules are registered in the test program,
    // so a word found in the table is skipped.
    if (registered) continue;
    Json j = RunJson(cmd);
    EXPECT_EQ(j["ok"], false);
    EXPECT_NE(j["error"].get<std::string>().find("not available"), std::string::npos) << cmd;
  }
}

TEST_F(ConsoleTest, FramesWaitAndLog) {
  EXPECT_EQ(Run("framelen 0.1"), R"({"ok":true})");
  int64_t before = world().time().frameCount;
  EXPECT_EQ(Run("wait 1"), R"({"ok":true})");
  // One second at 0.1 a frame is ten frames; the inexact float length must not make it nine or
  // eleven.
  EXPECT_EQ(world().time().frameCount - before, 10);
  // Reading the log also empties it. This first read clears whatever came before, so the next one
  // holds just the warning, and the one after that is empty.
  Run("log");
  world().log().Warning("skid");
  Json j = RunJson("log");
  EXPECT_EQ(j["value"], Json::array({"skid"}));
  EXPECT_EQ(j["levels"], Json::array({"warning"}));
  EXPECT_EQ(RunJson("log")["value"], Json::array());
  // Zero is a valid time scale, unlike a frame length of zero, which is refused.
  EXPECT_EQ(Run("timescale 0"), R"({"ok":true})");
  EXPECT_EQ(world().time().timeScale, 0.0f);
  // Quitting is answered like any other command and only sets a flag; acting on it is left to
  // whoever runs the console.
  EXPECT_EQ(Run("quit"), R"({"ok":true})");
  EXPECT_TRUE(console().quit());
}

}  // namespace
}  // namespace kc::test
