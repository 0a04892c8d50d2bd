// A value between minValue and maxValue that a player drags. Setting it clamps (and rounds
// when wholeNumbers) and raises onValueChanged with the new value (a float) when it
// changed. Its fill and handle entities are laid out to show the value.
#pragma once

#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/ui/Selectable.h"

namespace kc {

enum class SliderDirection { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

class Slider : public Selectable {
 public:
  SliderDirection direction = SliderDirection::LeftToRight;
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  EntityRef fillRect;    // stretched from the start to the value
  EntityRef handleRect;  // placed at the value
  Event onValueChanged;

  float value() const { return value_; }
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  // 0..1 between minValue and maxValue.
  float normalizedValue() const;
  void SetNormalizedValue(float n);

  void OnUiPointerDown(const UiPointerEvent& e) override;
  bool UiWantsDrag() const override { return true; }
  void OnUiDrag(const UiPointerEvent& e) override;
  void SyncFields() override;
  void OnEnable() override;

  static void Describe(Schema<Slider>& s);

 private:
  float Clamp(float v) const;
  void Set(float v, bool notify);
  void UpdateVisuals();
  void SetFromPointer(Vec2 screenPoint);

  float value_ = 0;
  float shown_ = 0;  // the value the events and visuals last showed
};

}  // namespace kc
