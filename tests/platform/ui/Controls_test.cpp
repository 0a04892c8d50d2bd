// Sliders, input fields, toggles and the colour picker: their values, limits and events,
// by code, by pointer, by keyboard and through the console.
#include <gtest/gtest.h>

#include <cmath>

#include "UiFixture.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ColorPicker.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"

namespace kc::test {
namespace {

class Controls : public UiWorld {
 protected:
  void SetUp() override {
    UiWorld::SetUp();
    sink = w.CreateEntity("Sink")->AddComponent<Clicks>();
  }
  Clicks* sink = nullptr;
};

// ---- slider ----

class SliderTest : public Controls {
 protected:
  void SetUp() override {
    Controls::SetUp();
    // 200 pixels wide from x = 300 to 500; the handle slides over the whole width.
    Entity* e = Place("Gloss", {400, 300}, {200, 20});
    e->AddComponent<Image>();
    slider = e->AddComponent<Slider>();
    slider->maxValue = 10;
    Entity* area = Fill("Area", e);
    handle = w.CreateEntity("Handle", area);
    handle->AddComponent<RectTransformUI>()->sizeDelta = {10, 0};
    handle->AddComponent<Image>();
    fill = w.CreateEntity("Fill", Fill("FillArea", e));
    fill->AddComponent<RectTransformUI>()->sizeDelta = {0, 0};
    slider->handleRect = handle;
    slider->fillRect = fill;
    slider->onValueChanged.bindings.push_back(Bind(&sink->entity(), "Clicks", "TakeFloat", {}, true));
    Frame();
  }
  Slider* slider = nullptr;
  Entity* handle = nullptr;
  Entity* fill = nullptr;
};

TEST_F(SliderTest, SettingClampsRoundsAndRaisesTheEventOnlyOnChange) {
  struct Step {
    float set;
    bool whole;
    float value;
    bool fires;
  };
  const Step steps[] = {
      {4, false, 4, true},  {4, false, 4, false},  {15, false, 10, true},  {12, false, 10, false},
      {-3, false, 0, true}, {2.6f, true, 3, true}, {3.4f, true, 3, false}, {NAN, false, 0, true},
  };
  for (const Step& s : steps) {
    slider->wholeNumbers = s.whole;
    size_t before = sink->floats.size();
    slider->SetValue(s.set);
    EXPECT_FLOAT_EQ(slider->value(), s.value) << s.set;
    ASSERT_EQ(sink->floats.size() - before, s.fires ? 1u : 0u) << s.set;
    if (s.fires) {
      EXPECT_FLOAT_EQ(sink->floats.back(), s.value);
    }
  }
  slider->SetValueWithoutNotify(7);
  EXPECT_FLOAT_EQ(slider->value(), 7);
  EXPECT_EQ(sink->floats.size(), 5u);
}

TEST_F(SliderTest, ConsoleSetIsSeenAsAChangeOnTheNextFrame) {
  EXPECT_EQ(Run("set /Canvas/Gloss Slider.value 42"), R"({"ok":true})");
  Frame();
  EXPECT_FLOAT_EQ(slider->value(), 10);
  ASSERT_EQ(sink->floats.size(), 1u);
  EXPECT_FLOAT_EQ(sink->floats[0], 10);
  EXPECT_EQ(Run("get /Canvas/Gloss Slider.value"), R"({"ok":true,"value":10.0})");
  Frame();
  EXPECT_EQ(sink->floats.size(), 1u);
  // The range shrinking under the value clamps it too.
  Run("set /Canvas/Gloss Slider.maxValue 5");
  Frame();
  EXPECT_FLOAT_EQ(slider->value(), 5);
  EXPECT_EQ(sink->floats.size(), 2u);
}

// The console's pointer commands go through the input system like the window's events;
// `click` with a point presses there.
TEST_F(SliderTest, TheConsolesMouseTouchAndClickAtAPointMoveIt) {
  const std::string ok = R"({"ok":true})";
  // Screen pixels from the top-left: (349.5, 299.5) is the point (350, 300) from the bottom-left.
  EXPECT_EQ(Run("mouse down 349.5 299.5"), ok);
  Frame();
  EXPECT_FLOAT_EQ(slider->value(), 2.5f);
  EXPECT_EQ(Run("mouse move 449.5 294.5"), ok);
  Frame();
  EXPECT_FLOAT_EQ(slider->value(), 7.5f);
  EXPECT_EQ(Run("mouse up 449.5 294.5"), ok);
  Frame();
  // A finger: touch points are taken as they are.
  EXPECT_EQ(Run("touch begin 3 400 300"), ok);
  Frame();
  EXPECT_FLOAT_EQ(slider->value(), 5);
  EXPECT_EQ(Run("touch move 3 300 300"), ok);
  Frame();
  EXPECT_FLOAT_EQ(slider->value(), 0);
  EXPECT_EQ(Run("touch end 3 300 300"), ok);
  Frame();
  EXPECT_EQ(sink->floats, (std::vector<float>{2.5f, 7.5f, 5, 0}));
  // A click at a point sets the value there; a click without one leaves it.
  EXPECT_EQ(Run("click /Canvas/Gloss 449.5 299.5"), R"({"ok":true,"clicked":true})");
  EXPECT_FLOAT_EQ(slider->value(), 7.5f);
  EXPECT_EQ(Run("click /Canvas/Gloss"), R"({"ok":true,"clicked":true})");
  EXPECT_FLOAT_EQ(slider->value(), 7.5f);
  EXPECT_NE(Run("click /Canvas/Gloss 449.5").find("usage"), std::string::npos);
}

TEST_F(SliderTest, DraggingSetsTheValueAndMovesTheHandleAndFill) {
  MouseDown({350, 300});  // a quarter of the way
  EXPECT_FLOAT_EQ(slider->value(), 2.5f);
  MouseTo({450, 305});
  EXPECT_FLOAT_EQ(slider->value(), 7.5f);
  MouseTo({900, 305});  // beyond the end
  EXPECT_FLOAT_EQ(slider->value(), 10);
  MouseUp({900, 305});
  EXPECT_EQ(sink->floats, (std::vector<float>{2.5f, 7.5f, 10}));
  slider->SetValue(4);
  EXPECT_FLOAT_EQ(fill->GetComponent<RectTransformUI>()->anchorMax.x, 0.4f);
  EXPECT_FLOAT_EQ(handle->GetComponent<RectTransformUI>()->anchorMin.x, 0.4f);
  // Right to left flips both.
  slider->direction = SliderDirection::RightToLeft;
  slider->SetValue(3);
  EXPECT_FLOAT_EQ(fill->GetComponent<RectTransformUI>()->anchorMin.x, 0.7f);
  EXPECT_FLOAT_EQ(handle->GetComponent<RectTransformUI>()->anchorMax.x, 0.7f);
  // Not interactable: the pointer does nothing.
  slider->interactable = false;
  MouseDown({480, 300});
  MouseUp({480, 300});
  EXPECT_FLOAT_EQ(slider->value(), 3);
}

// ---- input field ----

class FieldTest : public Controls {
 protected:
  void SetUp() override {
    Controls::SetUp();
    Entity* e = Place("Plate", {400, 100}, {200, 40});
    e->AddComponent<Image>();
    field = e->AddComponent<InputField>();
    label = Fill("Label", e)->AddComponent<Text>();
    hint = Fill("Hint", e)->AddComponent<Text>();
    hint->text = "Type here";
    field->textComponent = label;
    field->placeholder = &hint->entity();
    field->onValueChanged.bindings.push_back(Bind(&sink->entity(), "Clicks", "TakeText", {}, true));
    field->onEndEdit.bindings.push_back(Bind(&sink->entity(), "Clicks", "Count"));
    Frame();
  }
  InputField* field = nullptr;
  Text* label = nullptr;
  Text* hint = nullptr;
};

TEST_F(FieldTest, TypeReplacesTheTextAsAPlayerWouldAndFiresItsEvents) {
  field->characterLimit = 8;
  EXPECT_TRUE(hint->enabled());
  EXPECT_EQ(Run(R"(type /Canvas/Plate "KRVT 12345")"), R"({"ok":true,"typed":true})");
  EXPECT_EQ(field->text(), "KRVT 123");
  EXPECT_EQ(sink->texts, (std::vector<std::string>{"KRVT 123"}));
  EXPECT_EQ(sink->count, 1);  // the player leaves the field: end of editing
  EXPECT_EQ(label->text, "KRVT 123");
  EXPECT_FALSE(hint->enabled());
  EXPECT_EQ(Run("text /Canvas/Plate/Label"), R"({"ok":true,"value":"KRVT 123"})");
  EXPECT_EQ(Run("text /Canvas/Plate"), R"({"ok":true,"value":"KRVT 123"})");
  // The same text again changes nothing, but editing still ends.
  Run(R"(type /Canvas/Plate "KRVT 123")");
  EXPECT_EQ(sink->texts.size(), 1u);
  EXPECT_EQ(sink->count, 2);
  // Empty, quotes and accents.
  Run(R"(type /Canvas/Plate "")");
  EXPECT_EQ(field->text(), "");
  EXPECT_TRUE(hint->enabled());
  Run(R"(type /Canvas/Plate "Žltý \"A\"")");
  EXPECT_EQ(field->text(), "Žltý \"A\"");
}

TEST_F(FieldTest, ContentTypesFilterWhatIsTyped) {
  struct Case {
    InputContentType type;
    const char* typed;
    const char* text;
    const char* shown;
  };
  const Case cases[] = {
      {InputContentType::Standard, "ab 1-2", "ab 1-2", "ab 1-2"},
      {InputContentType::IntegerNumber, "a-12-b3", "-123", "-123"},
      {InputContentType::DecimalNumber, "1.2.5", "1.25", "1.25"},
      {InputContentType::Pin, "12ab34", "1234", "****"},
      {InputContentType::Alphanumeric, "ab_c 9!", "abc9", "abc9"},
      {InputContentType::Password, "s3cr3t", "s3cr3t", "******"},
  };
  for (const Case& c : cases) {
    field->contentType = c.type;
    ASSERT_TRUE(field->TypeReplacing(c.typed));
    EXPECT_EQ(field->text(), c.text) << c.typed;
    EXPECT_EQ(label->text, c.shown) << c.typed;
  }
}

TEST_F(FieldTest, AFieldThatTakesNoTypingIsLeftAlone) {
  field->SetTextWithoutNotify("KRVT");
  for (int i = 0; i < 3; ++i) {
    field->interactable = i != 0;
    field->readOnly = i == 1;
    if (i == 2) field->entity().parent()->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    EXPECT_EQ(Run(R"(type /Canvas/Plate "XYZ")"), R"({"ok":true,"typed":false})") << i;
    EXPECT_EQ(field->text(), "KRVT");
  }
  EXPECT_TRUE(sink->texts.empty());
  EXPECT_NE(Run(R"(type /Sink "XYZ")").find("no input field at /Sink"), std::string::npos);
}

TEST_F(FieldTest, KeyboardTypingIntoTheFocusedField) {
  ClickAt({400, 100});
  EXPECT_TRUE(field->isFocused());
  input().InjectText("AB");
  input().InjectText("C");
  Frame();
  EXPECT_EQ(field->text(), "ABC");
  EXPECT_EQ(sink->texts, (std::vector<std::string>{"A", "AB", "ABC"}));
  input().TapKey(KeyCode::Backspace);
  Frame();
  EXPECT_EQ(field->text(), "AB");
  input().TapKey(KeyCode::Return);
  Frame();
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(sink->count, 1);
  input().InjectText("Z");
  Frame();
  EXPECT_EQ(field->text(), "AB");  // no focus, no typing
  // A click elsewhere ends the editing too.
  ClickAt({400, 100});
  ClickAt({100, 500});
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(sink->count, 2);
  // Code setting the text raises the change event; the console's set is noticed.
  field->SetText("CODE");
  EXPECT_EQ(sink->texts.back(), "CODE");
  Run(R"(set /Canvas/Plate InputField.text "SET")");
  Frame();
  EXPECT_EQ(sink->texts.back(), "SET");
  EXPECT_EQ(label->text, "SET");
}

// ---- toggle ----

TEST_F(Controls, TogglesFlipOnClickAndGroupsKeepOneOn) {
  Entity* groupEntity = Fill("Options", canvasEntity);
  auto* group = groupEntity->AddComponent<ToggleGroup>();
  std::vector<Toggle*> toggles;
  for (int i = 0; i < 3; ++i) {
    Entity* e = Place("T" + std::to_string(i), {100 + 100.0f * i, 100}, {50, 50}, groupEntity);
    e->AddComponent<Image>();
    Entity* mark = Fill("Check", e);
    mark->AddComponent<Image>();
    auto* t = e->AddComponent<Toggle>();
    t->graphic = mark;
    t->SetIsOnWithoutNotify(i == 0);
    t->onValueChanged.bindings.push_back(Bind(&sink->entity(), "Clicks", "TakeBool", {}, true));
    toggles.push_back(t);
  }
  for (Toggle* t : toggles) t->group = group;  // set by code: joins on the next frame
  Frame();
  auto states = [&] {
    std::string s;
    for (Toggle* t : toggles) s += t->isOn() ? '1' : '0';
    return s;
  };
  EXPECT_EQ(states(), "100");
  ClickAt({200, 100});
  EXPECT_EQ(states(), "010");
  EXPECT_EQ(sink->bools, (std::vector<bool>{false, true}));
  EXPECT_FLOAT_EQ(toggles[0]->graphic->GetComponent<Image>()->rendererAlpha(), 0);
  EXPECT_FLOAT_EQ(toggles[1]->graphic->GetComponent<Image>()->rendererAlpha(), 1);
  ClickAt({200, 100});  // the one that is on cannot turn off in its group
  EXPECT_EQ(states(), "010");
  group->allowSwitchOff = true;
  ClickAt({200, 100});
  EXPECT_EQ(states(), "000");
  // Without a group a click just flips.
  toggles[2]->group = nullptr;
  ClickAt({300, 100});
  ClickAt({300, 100});
  EXPECT_EQ(sink->bools.back(), false);
  EXPECT_EQ(Run("click /Canvas/Options/T2"), R"({"ok":true,"clicked":true})");
  EXPECT_TRUE(toggles[2]->isOn());
}

// ---- colour picker ----

TEST(ColorPickerMath, HsvRoundTrips) {
  struct Case {
    Color rgb;
    float h, s, v;
  };
  const Case cases[] = {
      {{1, 0, 0}, 0, 1, 1},
      {{0, 1, 0}, 1 / 3.0f, 1, 1},
      {{0, 0, 1}, 2 / 3.0f, 1, 1},
      {{1, 1, 0}, 1 / 6.0f, 1, 1},
      {{1, 0, 1}, 5 / 6.0f, 1, 1},
      {{0.5f, 0.5f, 0.5f}, 0, 0, 0.5f},
      {{0.2f, 0.4f, 0.1f}, 0.2777778f, 0.75f, 0.4f},
  };
  for (const Case& c : cases) {
    float h, s, v;
    ColorPicker::RgbToHsv(c.rgb, h, s, v);
    EXPECT_NEAR(h, c.h, 1e-5f);
    EXPECT_NEAR(s, c.s, 1e-5f);
    EXPECT_NEAR(v, c.v, 1e-5f);
    Color back = ColorPicker::HsvToRgb(h, s, v, 0.3f);
    EXPECT_NEAR(back.r, c.rgb.r, 1e-5f);
    EXPECT_NEAR(back.g, c.rgb.g, 1e-5f);
    EXPECT_NEAR(back.b, c.rgb.b, 1e-5f);
    EXPECT_FLOAT_EQ(back.a, 0.3f);
  }
}

TEST_F(Controls, ThePickerReportsTheColourAPlayerPicks) {
  // 200 x 200 at (100, 100)-(300, 300).
  auto* picker = Place("BodyPicker", {200, 200}, {200, 200})->AddComponent<ColorPicker>();
  std::vector<Color> seen;
  picker->onColorChanged.AddListener(sink, [&](const Value& v) { seen.push_back(std::get<Color>(v)); });
  Frame();
  auto areas = ColorPicker::AreasOf({{100, 100}, {300, 300}});
  auto at = [](const UiRect& r, Vec2 n) { return r.At(n); };

  // Top-right of the square at hue 0: pure red.
  ClickAt(at(areas.saturationValue, {0.999f, 0.999f}));
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_NEAR(seen[0].r, 1, 0.01f);
  EXPECT_NEAR(seen[0].g, 0, 0.01f);
  EXPECT_FLOAT_EQ(seen[0].a, 1);
  // A third up the hue bar: green, keeping saturation and value.
  ClickAt(at(areas.hue, {0.5f, 1 / 3.0f}));
  EXPECT_NEAR(seen.back().g, 1, 0.01f);
  EXPECT_NEAR(seen.back().r, 0, 0.02f);
  // Dragging down the square's left edge goes from white to black through grey.
  MouseDown(at(areas.saturationValue, {0, 0.5f}));
  EXPECT_NEAR(seen.back().r, 0.5f, 0.01f);
  EXPECT_NEAR(seen.back().g, 0.5f, 0.01f);
  MouseTo({0, 0});  // far outside: clamped to the square's corner
  MouseUp({0, 0});
  EXPECT_NEAR(seen.back().r, 0, 1e-6f);
  EXPECT_NEAR(seen.back().g, 0, 1e-6f);
  // The alpha bar sets only alpha.
  ClickAt(at(areas.alpha, {0.3f, 0.5f}));
  EXPECT_NEAR(seen.back().a, 0.3f, 0.01f);
  EXPECT_EQ(picker->currentColor(), seen.back());
  // A click in the gap between the parts changes nothing.
  size_t n = seen.size();
  ClickAt({295, 150});
  EXPECT_EQ(seen.size(), n);

  // Bound by name in a scene, the event passes the colour.
  picker->onColorChanged.bindings.push_back(Bind(&sink->entity(), "Clicks", "Count"));
  EXPECT_EQ(Run("call /Canvas/BodyPicker ColorPicker.SetColor [0, 0, 1, 1]"), R"({"ok":true})");
  EXPECT_EQ(seen.back(), Color(0, 0, 1, 1));
  EXPECT_EQ(sink->count, 1);
  EXPECT_NEAR(picker->hue(), 2 / 3.0f, 1e-5f);
}

TEST_F(Controls, APickerWithoutItsAlphaBarGivesTheSquareItsPlaceAndKeepsAlpha) {
  auto* picker = Place("RimPicker", {200, 200}, {200, 200})->AddComponent<ColorPicker>();
  picker->showAlpha = false;
  std::vector<Color> seen;
  picker->onColorChanged.AddListener(sink, [&](const Value& v) { seen.push_back(std::get<Color>(v)); });
  Frame();
  const auto with = ColorPicker::AreasOf({{100, 100}, {300, 300}});
  const auto without = ColorPicker::AreasOf({{100, 100}, {300, 300}}, false);
  EXPECT_FLOAT_EQ(without.saturationValue.min.y, 100);  // down to the foot, where the bar was
  EXPECT_FLOAT_EQ(without.alpha.width() * without.alpha.height(), 0);
  // Where the alpha bar would be, the square picks: black at the bottom, alpha untouched.
  ClickAt(with.alpha.At({0.3f, 0.5f}));
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_FLOAT_EQ(seen[0].a, 1);
  EXPECT_LT(seen[0].r + seen[0].g + seen[0].b, 0.2f);
}

TEST_F(Controls, TheConsolesClickPicksWhereItLands) {
  // 200 x 200 at (100, 100)-(300, 300) from the bottom-left, white to start with.
  auto* picker = Place("BodyPicker", {200, 200}, {200, 200})->AddComponent<ColorPicker>();
  std::vector<Color> seen;
  picker->onColorChanged.AddListener(sink, [&](const Value& v) { seen.push_back(std::get<Color>(v)); });
  Frame();
  const auto areas = ColorPicker::AreasOf({{100, 100}, {300, 300}});
  // Without a point: the middle of the picker, inside the saturation/value square.
  EXPECT_EQ(Run("click /Canvas/BodyPicker"), R"({"ok":true,"clicked":true})");
  ASSERT_EQ(seen.size(), 1u);
  const Vec2 middle = areas.saturationValue.Normalized({200, 200});
  EXPECT_NEAR(picker->saturation(), middle.x, 1e-4f);
  EXPECT_NEAR(picker->brightness(), middle.y, 1e-4f);
  // With a point (top-left pixels): a third up the hue bar is green.
  const Vec2 hue = areas.hue.At({0.5f, 1 / 3.0f});
  EXPECT_EQ(Run("click /Canvas/BodyPicker " + std::to_string(hue.x - 0.5f) + " " + std::to_string(600 - hue.y - 0.5f)),
            R"({"ok":true,"clicked":true})");
  EXPECT_NEAR(picker->hue(), 1 / 3.0f, 0.01f);
  EXPECT_GT(seen.back().g, seen.back().r);
  // And the mouse commands drag it, as the window's mouse does.
  const Vec2 corner = areas.saturationValue.At({0.999f, 0.999f});
  Run("mouse down " + std::to_string(corner.x - 0.5f) + " " + std::to_string(600 - corner.y - 0.5f));
  Frame();
  EXPECT_NEAR(picker->saturation(), 1, 0.01f);
  EXPECT_NEAR(picker->brightness(), 1, 0.01f);
  Run("mouse move 99 599");  // dragged out past the square's bottom-left corner
  Frame();
  Run("mouse up 99 599");
  Frame();
  EXPECT_NEAR(picker->brightness(), 0, 1e-6f);
}

}  // namespace
}  // namespace kc::test
