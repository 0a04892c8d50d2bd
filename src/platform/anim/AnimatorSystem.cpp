/*
 * Steps the registered animators and legacy animations once per OnAnimate, and adds a console
 * command that reports the state of one of them. Animators get both the scaled and the real frame
 * time so that unscaledTime can choose, while legacy animations get only the scaled one.
 */
#include "platform/anim/AnimatorSystem.h"

#include <algorithm>

#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"
#include "platform/core/Console.h"
#include "platform/core/JsonCodec.h"
#include "platform/core/RefList.h"

namespace kc {

void AnimatorSystem::Add(Animator* a) { AddOnce(animators_, a); }
void AnimatorSystem::Remove(Animator* a) { RemoveFrom(animators_, a); }
void AnimatorSystem::Add(Animation* a) { AddOnce(animations_, a); }
void AnimatorSystem::Remove(Animation* a) { RemoveFrom(animations_, a); }

void AnimatorSystem::OnAnimate() {
  const Time& t = world_.time();
  // Copies: events switch objects on and off, which adds and removes animators.
  for (Ref<Animator> r : std::vector<Ref<Animator>>(animators_))
    if (Animator* a = r.get(); a && a->IsActiveAndEnabled()) a->Animate(t.deltaTime, t.unscaledDeltaTime);
  // Copied only after the animators have run, so an animation they switched on plays in this same
  // frame.
  for (Ref<Animation> r : std::vector<Ref<Animation>>(animations_))
    if (Animation* a = r.get(); a && a->IsActiveAndEnabled()) a->Animate(t.deltaTime);
  // Drop references to destroyed components.
  std::erase_if(animators_, [](const Ref<Animator>& r) { return !r.get(); });
  std::erase_if(animations_, [](const Ref<Animation>& r) { return !r.get(); });
}

static std::optional<Json> AnimatorCommand(Console& console, const ConsoleArgs& a) {
  Entity& e = console.EntityAt(a[1]);
  // An entity with both components reports its Animator.
  if (auto* an = e.GetComponent<Animator>()) {
    Json bools = Json::object();
    if (const AnimatorController* c = an->machine().controller())
      for (size_t i = 0; i < c->parameters.size(); ++i)
        if (c->parameters[i].type == AnimatorParamType::Bool)
          bools[c->parameters[i].name] = an->machine().ParamValue(static_cast<int>(i)) != 0;
    return Json{{"value",
                 {{"enabled", an->enabled()},
                  {"speed", FloatJson(an->speed)},
                  {"state", an->currentStateName()},
                  {"normalizedTime", FloatJson(an->normalizedTime())},
                  {"bools", bools}}}};
  }
  if (auto* legacy = e.GetComponent<Animation>()) {
    // Null when there is no current clip; the state is then empty and the time 0, with no
    // division. The fields match the Animator's reply, so readers can treat both alike.
    const AnimationClip* c = legacy->current();
    return Json{{"value",
                 {{"enabled", legacy->enabled()},
                  {"speed", FloatJson(legacy->speed)},
                  {"state", c ? c->name : std::string()},
                  {"normalizedTime", FloatJson(c ? legacy->time() / c->Duration() : 0.0f)},
                  {"bools", Json::object()}}}};
  }
  throw ConsoleError("no Animator or Animation on " + a[1]);
}
KC_CONSOLE_COMMAND(animator, "animator", "animator PATH", AnimatorCommand);

}  // namespace kc
