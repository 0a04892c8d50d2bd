/*
 * Runs a scene's operations when pad buttons go down or up. Start turns each binding's button name
 * into a number once, kept in buttons_ index for index with bindings, and Update then acts on this
 * frame's edges.
 */
#include "platform/input/GamepadButtons.h"

#include "platform/core/World.h"
#include "platform/input/Input.h"

namespace kc {

void PadButtonBinding::Describe(Schema<PadButtonBinding>& s) {
  s.Field("button", &PadButtonBinding::button);
  s.Field("onPress", &PadButtonBinding::onPress);
  s.Field("onRelease", &PadButtonBinding::onRelease);
  s.Field("onPressAgain", &PadButtonBinding::onPressAgain);
}

void GamepadButtons::Describe(Schema<GamepadButtons>& s) { s.Field("bindings", &GamepadButtons::bindings); }
KC_COMPONENT(GamepadButtons);

void GamepadButtons::Start() {
  buttons_.clear();
  for (const PadButtonBinding& b : bindings) {
    std::optional<PadButton> pb = PadButtonFromName(b.button);
    if (!pb)
      world().log().Error("GamepadButtons on " + EntityPathOf(&entity()) + ": \"" + b.button +
                          "\" is not a pad button; that binding does nothing");
    // An unknown name still takes a slot, so buttons_[i] stays in step with bindings[i].
    buttons_.push_back(pb ? static_cast<int>(*pb) : -1);
  }
  second_.assign(bindings.size(), false);
}

void GamepadButtons::Update() {
  const GamepadState& pad = world().System<Input>().pad();
  // The frame in which the last pad goes still carries up edges, so onRelease gets its run.
  if (!pad.connected() && !pad.disconnectedThisFrame()) return;
  for (size_t i = 0; i < bindings.size() && i < buttons_.size(); ++i) {
    if (buttons_[i] < 0) continue;
    const auto b = static_cast<PadButton>(buttons_[i]);
    // An operation may change the bindings: run a copy of the event.
    if (pad.GetButtonDown(b)) {
      const bool again = second_[i] && !bindings[i].onPressAgain.bindings.empty();
      // Three presses run onPress, onPressAgain, onPress.
      second_[i] = !again;
      Event e = again ? bindings[i].onPressAgain : bindings[i].onPress;
      e.Invoke(world());
    }
    // The press operation may have shortened the list, so the index is checked again.
    if (i < bindings.size() && pad.GetButtonUp(b)) {
      Event e = bindings[i].onRelease;
      e.Invoke(world());
    }
  }
}

}  // namespace kc
