// The 3D picture between the cameras and the screen. When the picture needs it (a render
// scale below 1, anti-aliasing, bloom), every camera draws into one off-screen picture of
// the scaled window size (multisampled with MSAA); Present then resolves it, gathers the
// glow of what is emissive (kept in the picture's alpha) into a blurred quarter-size
// picture, and draws it over the window through the edge filter (FXAA: at the picture's
// own size when it is scaled), scaled up, with the glow on top. The interface is drawn afterwards at the window's own size.
#pragma once

#include <map>
#include <memory>

#include "platform/render/CameraPass.h"
#include "platform/render/PictureSettings.h"

namespace kc {

class GlProgram;
class GpuResources;

class PresentPass {
 public:
  explicit PresentPass(RenderStats& stats);
  ~PresentPass();
  PresentPass(const PresentPass&) = delete;
  PresentPass& operator=(const PresentPass&) = delete;

  // Whether these settings draw through the off-screen picture at all (else the cameras
  // draw straight into the window).
  static bool Needed(const PictureSettings& s);
  // The picture's size for a window of that size.
  static void ScaledSize(const PictureSettings& s, int width, int height, int& w, int& h);

  // Makes the picture (w x h, the settings' samples) and binds it; returns its framebuffer.
  unsigned Begin(const PictureSettings& s, int w, int h);
  // Resolves, blooms and draws the picture into framebuffer target (width x height).
  void Present(const PictureSettings& s, unsigned target, int width, int height);
  // The single-sample picture after Present's resolve (for tests); 0 before.
  unsigned resolvedTexture() const { return resolvedColor_; }

 private:
  struct Programs;
  struct Target {
    unsigned fbo = 0, color = 0, depth = 0;
    int w = 0, h = 0, samples = 0;
    bool renderbuffer = false;
    void Make(int width, int height, int samples, bool withDepth);
    void Free();
  };
  GlProgram& PresentProgram(bool fxaa, bool bloom);
  void Fullscreen(unsigned fbo, int w, int h);

  RenderStats& stats_;
  std::unique_ptr<Programs> programs_;
  std::map<int, std::unique_ptr<GlProgram>> present_;
  Target scene_;     // what the cameras draw into (multisampled with MSAA)
  Target resolved_;  // its single-sample copy when it is multisampled
  Target filtered_;  // the scaled picture through the edge filter
  Target glowA_, glowB_;
  unsigned resolvedColor_ = 0;
  unsigned emptyVao_ = 0;
};

}  // namespace kc
