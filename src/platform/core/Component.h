// Base of everything placed on entities. Hooks run only while the component is enabled
// and its entity is active in the hierarchy (OnCreate: on the entity's first activation,
// even for a disabled component). The frame order is written once, in World.cpp.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/Schema.h"

namespace kc {

class Entity;
class Transform;
class Collider;
struct Collision;
class RenderTexture;
struct Time;

class Component : public Object {
 public:
  ~Component() override;

  Entity& entity() const { return *entity_; }
  Transform& transform() const;
  const TypeInfo* type() const { return type_; }
  const std::string& typeName() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  // Enabled, entity active in the hierarchy and set up: its hooks are running.
  bool IsActiveAndEnabled() const { return live_; }
  bool started() const { return started_; }
  bool destroyQueued() const { return destroyQueued_; }

  // ---- hooks ----
  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider& other) { (void)other; }
  virtual void OnTriggerStay(Collider& other) { (void)other; }
  virtual void OnTriggerExit(Collider& other) { (void)other; }
  virtual void OnCollisionEnter(const Collision& c) { (void)c; }
  virtual void OnJointBreak(float force) { (void)force; }
  virtual void OnPointerClick() {}
  // A camera's image effect: read src, write dst. Only called on components of cameras.
  virtual void OnRenderImage(RenderTexture& src, RenderTexture& dst) { (void)src; (void)dst; }

  // ---- routines and delayed calls ----
  RoutineHandle StartRoutine(Routine r);
  void StopRoutine(RoutineHandle h);
  void StopAllRoutines();
  // Calls the operation `op` (no argument) of this component after `seconds` of game time.
  void Invoke(std::string_view op, float seconds);
  bool IsInvoking(std::string_view op) const;
  void CancelInvoke();
  void CancelInvoke(std::string_view op);

  // ---- convenience ----
  template <class T>
  T* GetComponent() const;
  const Time& time() const;

 private:
  friend class World;
  friend class Entity;
  Entity* entity_ = nullptr;
  const TypeInfo* type_ = nullptr;
  bool enabled_ = true;
  bool live_ = false;     // OnEnable ran and OnDisable has not
  bool created_ = false;  // OnCreate ran
  bool started_ = false;
  bool startQueued_ = false;
  bool destroyQueued_ = false;
  int listIndex_[3] = {-1, -1, -1};  // slots in the World's update lists
};

}  // namespace kc

// Entity's templates (and Component::GetComponent) need both classes complete.
#include "platform/core/Entity.h"
