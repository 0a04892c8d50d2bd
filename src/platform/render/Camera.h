// A camera: perspective (vertical field of view) or orthographic, drawn in depth order
// (lower first) into its viewport rectangle, showing the layers of its culling mask.
// Image effects are the OnRenderImage of the other components on its entity, in order
// (PostProcessing and Bloom are such effects; so is any game component that overrides it).
#pragma once

#include "platform/render/CullingMask.h"
#include "platform/render/RenderComponent.h"

namespace kc {

struct Ray {
  Vec3 origin;
  Vec3 direction;
};

class Camera : public RenderComponent {
 public:
  float fieldOfView = 60;  // degrees, vertical
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  float depth = 0;
  CullingMask cullingMask;
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;  // 1 sky, 2 colour, 3 depth, 4 nothing
  Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
  Vec4 rect{0, 0, 1, 1};  // viewport x, y (from the bottom), width, height, 0..1
  bool orthographic = false;
  float orthographicSize = 5;  // half the view height, metres

  static void Describe(Schema<Camera>& s);

  // The enabled camera tagged "MainCamera" (the first found), or null.
  static Camera* Main(World& world);

  float Aspect() const;
  Mat4 ViewMatrix() const;
  Mat4 ProjectionMatrix() const;
  // Screen pixels from the bottom-left (as the engine reports touches), z = depth in metres.
  Vec3 WorldToScreenPoint(const Vec3& p) const;
  Vec3 WorldToViewportPoint(const Vec3& p) const;
  Ray ScreenPointToRay(const Vec2& pixel) const;
  Vec3 ScreenToWorldPoint(const Vec3& pixelAndDepth) const;
  // Layers by name; unknown names are logged and skipped.
  void SetCullingMask(const std::vector<std::string>& layerNames);

  // What the renderer needs (without the image effects).
  CameraItem ToItem() const;
  // The camera with the live image effects of its entity.
  void Submit(RenderFrame& frame, const SubmitContext& ctx) override;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace kc
