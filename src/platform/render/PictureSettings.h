// What the renderer does for the picture, one switch per feature: the public settings
// that the quality levels (RenderQuality.h) set and that options screens may change one
// by one. Plain data, so the SceneRenderer takes it without a World.
#pragma once

namespace kc {

enum class AntiAliasing : int {
  Off = 0,
  Fxaa = 1,  // an edge filter on the finished picture: cheap on software renderers
  Msaa2 = 2,
  Msaa4 = 4,  // multisampling: the best edges, about twice the fill cost on llvmpipe
};

enum class ShadowFilter : int {
  Off = 0,     // no sun shadows at all
  Hard = 1,    // one filtered comparison (a 2x2 edge)
  Soft = 2,    // 4 filtered taps: a 3x3-texel soft edge
  Softer = 3,  // 9 filtered taps: a 5x5-texel soft edge
};

struct PictureSettings {
  AntiAliasing antiAliasing = AntiAliasing::Msaa4;
  // Textures that have mipmaps (the default) filter across up to this many samples along
  // a slanted view (1: plain trilinear).
  int anisotropy = 8;
  // Lighting runs in linear light with values above white; a filmic curve maps it to the
  // screen at this exposure (off: clamped as it comes).
  bool toneMapping = true;
  float exposure = 1;
  // Ambient light from the sky above and the ground below (off: one flat colour).
  bool hemisphereAmbient = true;
  // Paint, glass, chrome and wet roads mirror the sky of the scene's reflection.
  bool reflections = true;
  ShadowFilter shadows = ShadowFilter::Softer;
  int shadowMapSize = 2048;
  // Emissive parts (lamps, neon, flames, light panels) glow beyond their edges.
  bool bloom = true;
  // Point and spot lights are computed per pixel; off: per vertex (much cheaper, softer).
  bool pixelLights = true;
  // Opaque meshes first draw their depth only, so each pixel is shaded once.
  bool depthPrepass = false;
  // Meshes smaller on screen than this many of the window's pixels across are not drawn
  // (a far car's seats and mirrors, a bolt): the cheaper levels give up more detail.
  float minPixels = 1;
  // The 3D picture's size against the window (the interface is always drawn at full
  // size): 0.5..1.
  float renderScale = 1;
  // Lowers the 3D picture's size (down to minRenderScale) while frames take longer than
  // the target frame rate allows, and raises it again when there is time to spare.
  bool dynamicResolution = false;
  float minRenderScale = 0.5f;
  int targetFrameRate = 60;

  bool operator==(const PictureSettings&) const = default;
};

}  // namespace kc
