// The input system of a World: the one place that polls SDL's event queue (in OnInput,
// while SDL video is initialised and this World has the screen), turning window events
// into quit requests and screen sizes, and keys, mouse, wheel, text and touch events into
// the InputState that game code reads during the frame; game pads come through SDL's
// game-controller interface (opened when they connect, closed when they go, at any time).
// Headless it only applies what the console and tests inject.
//
//   auto& in = world.System<Input>();
//   if (in.GetKey(KeyCode::LeftControl) && in.GetKeyDown(KeyCode::Backslash)) ...
#pragma once

#include <cstdint>
#include <unordered_map>

#include "platform/core/World.h"
#include "platform/input/InputState.h"

namespace kc {

class Input final : public WorldSystem, public InputState {
 public:
  explicit Input(World& world);
  ~Input() override;

  void OnInput() override;
  SystemPlace place() const override { return SystemPlace::Input; }

  // Off: SDL events are left for someone else (e.g. a second World in the process).
  void SetPollSdl(bool on) { pollSdl_ = on; }
  bool pollSdl() const { return pollSdl_; }
  // Whether OnInput polls SDL this frame.
  bool PollsSdl() const;

  // Points counted from the screen's top-left corner (as windows and pictures count them)
  // as the input model's, from the bottom-left: a mouse pixel stands for its centre (as
  // SDL's mouse events), a touch point is taken as it is (as SDL's finger events).
  static Vec2 FromTopLeftPixel(float x, float y, int screenHeight) {
    return {x + 0.5f, static_cast<float>(screenHeight) - (y + 0.5f)};
  }
  static Vec2 FromTopLeftTouch(float x, float y, int screenHeight) {
    return {x, static_cast<float>(screenHeight) - y};
  }

 private:
  void PollSdlEvents();
  void OpenPad(int deviceIndex);
  void ClosePad(int instanceId);
  int SmallFingerId(int64_t sdlFinger, bool lifting);
  void ApplyCursor();

  World& world_;
  bool pollSdl_ = true;
  std::unordered_map<int64_t, int> fingerIds_;
  std::unordered_map<int, void*> pads_;  // SDL_GameController by instance id
  bool padsStarted_ = false;
  bool padsOwned_ = false;  // this system started SDL's game-controller subsystem
  bool appliedLocked_ = false;
  bool appliedVisible_ = true;
};

}  // namespace kc
