// A small World with one screen-space canvas (800 x 600 pixels, one pixel per unit) and
// helpers to place widgets and to press the mouse as a player does.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Console.h"
#include "platform/core/Event.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransformUI.h"
#include "platform/ui/UiSystem.h"

namespace kc::test {

// Counts calls from event bindings and pointer clicks.
class Clicks : public Component {
 public:
  int count = 0;
  int added = 0;
  int pointerClicks = 0;
  std::vector<float> floats;
  std::vector<std::string> texts;
  std::vector<bool> bools;
  void Count() { ++count; }
  void Add(int n) { added += n; }
  void TakeFloat(float v) { floats.push_back(v); }
  void TakeText(std::string t) { texts.push_back(std::move(t)); }
  void TakeBool(bool b) { bools.push_back(b); }
  void OnPointerClick() override { ++pointerClicks; }
  static void Describe(Schema<Clicks>& s);
};

// Refuses every touch while `refuse` is set.
class RefuseTouches : public Component, public UiRaycastFilter {
 public:
  bool refuse = true;
  bool IsRaycastLocationValid(Vec2) const override { return !refuse; }
  static void Describe(Schema<RefuseTouches>& s) { (void)s; }
};

inline Event::Binding Bind(Entity* target, const std::string& type, const std::string& op, Value arg = {},
                           bool dynamic = false) {
  Event::Binding b;
  b.target = target;
  b.type = type;
  b.op = op;
  b.arg = std::move(arg);
  b.dynamic = dynamic;
  return b;
}

class UiWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    w.screen().width = 800;
    w.screen().height = 600;
    canvasEntity = w.CreateEntity("Canvas");
    canvas = canvasEntity->AddComponent<Canvas>();
  }

  // A widget entity: centre at `centre` (pixels from the bottom-left), of that size.
  Entity* Place(const std::string& name, Vec2 centre, Vec2 size, Entity* parent = nullptr) {
    Entity* e = w.CreateEntity(name, parent ? parent : canvasEntity);
    auto* rt = e->AddComponent<RectTransformUI>();
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->anchoredPosition = centre;
    rt->sizeDelta = size;
    return e;
  }
  // Same, inside the parent's rectangle with its anchors stretched over it.
  Entity* Fill(const std::string& name, Entity* parent) {
    Entity* e = w.CreateEntity(name, parent);
    e->AddComponent<RectTransformUI>()->StretchToParent();
    return e;
  }

  Input& input() { return w.System<Input>(); }
  UiSystem& ui() { return w.System<UiSystem>(); }

  void Frame() { w.Frame(0.02f); }
  void MouseDown(Vec2 p) {
    input().InjectMouseButtonAt(0, true, p);
    Frame();
  }
  void MouseUp(Vec2 p) {
    input().InjectMouseButtonAt(0, false, p);
    Frame();
  }
  void MouseTo(Vec2 p) {
    input().InjectMouseMove(p);
    Frame();
  }
  void ClickAt(Vec2 p) {
    MouseDown(p);
    MouseUp(p);
  }
  std::string Run(const std::string& line) { return console.Execute(line); }

  World w;
  Console console{w};
  Entity* canvasEntity = nullptr;
  Canvas* canvas = nullptr;
};

}  // namespace kc::test
