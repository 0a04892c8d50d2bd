// What the passes of one camera share (its matrices, the lights that reach it, the shadow
// map), the renderer's counters, and the small helpers every pass uses: layer masks,
// frustum tests, a material's blend and shader mode, its properties with fallbacks.
#pragma once

#include "platform/render/PictureSettings.h"
#include "platform/render/RenderFrame.h"
#include "platform/render/RenderKinds.h"
#include "platform/render/Shader.h"

namespace kc {

class GlProgram;
class Material;
class Texture;

struct RenderStats {
  int cameras = 0;
  int drawCalls = 0;
  int culled = 0;  // meshes a camera did not draw: outside its view, or too small to see
  int shadowCasters = 0;
  int shadowCulled = 0;       // casters outside the sun's shadow map
  bool shadowKept = false;    // the shadow map was not redrawn: nothing in it moved
  int instanced = 0;          // objects drawn through instanced draws
  int triangles = 0;          // in the cameras' passes (not the shadow map)
  int width = 0, height = 0;  // the 3D picture's size
  int programs = 0;           // scene programs built so far (variants are built when first used)
  // Milliseconds per stage, measured only while stage timing is on (KC_STAGE_TIMES=1):
  // each stage then waits for the GL to finish, so that its time is its own.
  float shadowMs = 0, mainMs = 0, postMs = 0, presentMs = 0;
};

// Whether the renderer times its stages (the environment's KC_STAGE_TIMES=1): for
// measuring where a frame goes; it stalls the pipeline between stages.
bool StageTimesOn();

// Texture units of the scene programs.
enum TextureUnit : int { kUnitMain = 0, kUnitShadow = 1, kUnitDirt = 2, kUnitDecal = 3 };
constexpr int kMaxPointLights = 4;

// Pixels of a picture, x and y from the bottom left (as GL's viewport and scissor).
struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
};

struct CameraPass {
  PixelRect viewport;  // the camera's part of the picture
  const CameraItem* camera = nullptr;
  Mat4 viewProj{1.0f};
  // The light that lights the scene and casts the shadow map (null: none), and the point
  // and spot lights nearest the camera.
  const LightItem* sun = nullptr;
  Vec3 sunDir{0, -1, 0};
  Color sunColor = Color::Black();  // times intensity
  Vec3 sunLinear{0};                // the same in linear light
  int pointCount = 0;
  Vec4 pointPos[kMaxPointLights];    // xyz, w = range
  Vec4 pointColor[kMaxPointLights];  // linear rgb times intensity
  Vec4 spotDir[kMaxPointLights];     // xyz, w = cosine of the half cone (-2 for a point light)
  // Set by the shadow pass.
  bool shadowOn = false;
  float shadowStrength = 1;
  Mat4 lightViewProj{1.0f};
  unsigned shadowMap = 0;
  Vec2 shadowTexel{0};         // one texel of the map, in its coordinates
  float shadowNormalBias = 0;  // metres along the normal
  // The picture's settings and the light in linear terms (colours decoded).
  const PictureSettings* picture = nullptr;
  Vec3 ambient{0}, ambientSky{0}, ambientGround{0};
  float exposure = 1;
  // The window's pixels that one metre covers at one metre's distance in front of a
  // perspective camera, and the fewest a mesh must cover to be drawn (culling what is too
  // small to see); 0: never cull by size.
  float pixelsPerMetre = 0;
  float minPixels = 1;
};

bool InMask(int mask, int layer);

struct Frustum {
  Vec4 planes[6];
  explicit Frustum(const Mat4& viewProj);
  bool Sphere(const Vec3& centre, float radius) const;
};

// The pixels of a viewport (x, y from the bottom left, as GL's scissor) that a convex
// volume covers on screen: `volume` maps the world to the volume's clip space (a
// projector's or a light's view-projection), `viewProj` is the camera's. False when the
// volume is outside the viewport; the whole viewport when the volume reaches behind the
// camera, where its projected corners say nothing.
bool ScreenRect(const Mat4& volume, const Mat4& viewProj, const PixelRect& viewport, PixelRect& out);

// A bounding sphere of a mesh item in world space.
void WorldSphere(const DrawItem& d, Vec3& centre, float& radius);

enum class Blend { Opaque, Alpha, Additive };
Blend BlendOf(const Material& m);
void SetBlend(Blend b);
// How the scene programs draw a mesh with this material.
ShaderMode ModeOf(const Material& m);

// Material properties with fallbacks (a null material has none).
Color Prop(const Material* m, const char* name, Color fallback);
float PropF(const Material* m, const char* name, float fallback);
const Texture* Tex(const Material* m, const char* name);
DefaultTexture Fallback(const Material* m, const char* name, DefaultTexture d);

// The uniforms every scene program shares: camera, fog, environment reflection, exposure.
void SetCommon(GlProgram& p, const RenderFrame& frame, const CameraPass& pass);

// Display colour to linear light (and back): the picture's gamma, squared. The GLSL side
// decodes texels the same way.
inline Vec3 Linear(const Color& c) { return {c.r * c.r, c.g * c.g, c.b * c.b}; }
// Fills the pass's linear ambient light (flat and hemisphere) and exposure.
void SetLighting(const RenderFrame& frame, CameraPass& pass);

}  // namespace kc
