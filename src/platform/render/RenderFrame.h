// What one frame draws, gathered from the World's components by the window and handed to
// the SceneRenderer. Plain data (pointers into live assets), so the drawing code can be
// tested without a World.
#pragma once

#include <functional>
#include <limits>
#include <vector>

#include "platform/core/Types.h"
#include "platform/render/Mesh.h"

namespace kc {

class Material;
class Texture;
class RenderTexture;
class Component;
struct PostProcessSettings;

enum class ShadowCastingMode { Off = 0, On = 1, TwoSided = 2, ShadowsOnly = 3 };
enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };
enum class LightType { Spot = 0, Directional = 1, Point = 2 };

struct DrawItem {
  // What submitted it (a renderer component), so that passes can tell the same object
  // from one frame to the next; null for items made on the spot.
  const void* source = nullptr;
  const Mesh* mesh = nullptr;
  const Material* material = nullptr;
  Mat4 model{1.0f};
  int layer = 0;
  ShadowCastingMode shadows = ShadowCastingMode::On;
  bool receiveShadows = true;
};

// Camera-facing quads (particles) in world space.
struct BillboardItem {
  struct Particle {
    Vec3 position;
    float size = 1;
    float rotation = 0;  // degrees about the view axis
    Color color;
  };
  const Material* material = nullptr;
  int layer = 0;
  std::vector<Particle> particles;
};

// A polyline drawn as a ribbon that faces the camera.
struct LineItem {
  const Material* material = nullptr;
  int layer = 0;
  std::vector<Vec3> points;  // world space
  float startWidth = 0.1f;
  float endWidth = 0.1f;
  Color startColor = Color::White();
  Color endColor = Color::White();
  bool loop = false;
};

// Text glyph quads in the entity's local plane (x right, y up).
struct TextItem {
  struct Glyph {
    Vec2 p0, p1;  // corners in local units, y up
    Vec2 uv0, uv1;
  };
  const Material* material = nullptr;  // null: plain text material
  const Texture* atlas = nullptr;
  Color color = Color::White();
  Mat4 model{1.0f};
  int layer = 0;
  std::vector<Glyph> glyphs;
};

struct LightItem {
  LightType type = LightType::Directional;
  Vec3 position{0};
  Vec3 direction{0, 0, 1};  // where the light shines
  Color color = Color::White();
  float intensity = 1;
  float range = 10;
  float spotAngle = 30;  // degrees, full cone
  bool shadows = false;
  float shadowStrength = 1;
  int cullingMask = -1;
  bool isSun = false;  // the scene's chosen sun; else the brightest directional light is
};

struct ProjectorItem {
  const Material* material = nullptr;
  Mat4 viewProj{1.0f};  // world to the projector's clip space
  Vec3 position{0};
  Vec3 direction{0, 0, 1};
  int ignoreLayers = 0;
  int layer = 0;
};

struct EnvironmentSettings {
  bool fog = false;
  Color fogColor{0.5f, 0.5f, 0.5f, 1};
  float fogDensity = 0.01f;
  Color ambient{0.21f, 0.23f, 0.26f, 1};
  const Material* skybox = nullptr;  // null: the built-in gradient
  // Environment reflection (a reflection probe or the scene's custom reflection).
  Color reflectionSky{0.45f, 0.6f, 0.85f, 1};
  Color reflectionHorizon{0.75f, 0.8f, 0.85f, 1};
  Color reflectionGround{0.3f, 0.28f, 0.26f, 1};
  float reflectionIntensity = 1;
  // The scene's exposure, times the picture's (1: as lit).
  float exposure = 1;
  // The importance of the reflection probe that set the reflection; the lowest int when
  // none did (the scene's custom reflection or the defaults).
  int reflectionImportance = std::numeric_limits<int>::min();
};

struct CameraItem {
  Mat4 view{1.0f};
  Mat4 projection{1.0f};
  Vec3 position{0};
  Vec3 forward{0, 0, 1};
  float nearClip = 0.3f;
  float farClip = 1000;
  float depth = 0;
  int cullingMask = -1;
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  Color background{0.19f, 0.3f, 0.47f, 1};
  Vec4 rect{0, 0, 1, 1};  // normalised viewport x, y (from the bottom), width, height
  // Image effects in component order: a built-in post-processing pass, or a component's
  // OnRenderImage.
  struct Effect {
    const PostProcessSettings* settings = nullptr;
    Component* component = nullptr;
  };
  std::vector<Effect> effects;
};

// A perspective camera at a pose (fov vertical, degrees).
CameraItem PerspectiveCamera(const Vec3& position, const Quat& rotation, float fovDegrees, float aspect,
                             float nearClip, float farClip);

struct RenderFrame {
  std::vector<CameraItem> cameras;  // sorted by depth by the renderer
  std::vector<DrawItem> draws;
  std::vector<BillboardItem> billboards;
  std::vector<LineItem> lines;
  std::vector<TextItem> texts;
  std::vector<LightItem> lights;
  std::vector<ProjectorItem> projectors;
  EnvironmentSettings environment;
  float time = 0;  // seconds, for animated effects
};

}  // namespace kc
