// The workshop's console command, for scripts that check what the player painted:
//   decal pixel PATH U V    the painter's canvas at (U, V), 0..1 from the top-left corner
//   decal texel PATH U V    the picture ("_MainTex") on the first material of the renderer at PATH
//   decal wait PATH         waits for the painter's save in progress and writes its file
#include <algorithm>
#include <cmath>

#include "platform/core/Console.h"
#include "platform/core/Entity.h"
#include "platform/core/JsonCodec.h"
#include "platform/core/World.h"
#include "platform/kit/DecalPainterScreen.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"

namespace kc {

namespace {

Json PixelJson(const Texture& t, float u, float v) {
  const int x = std::clamp(static_cast<int>(u * t.width()), 0, t.width() - 1);
  const int y = std::clamp(static_cast<int>(v * t.height()), 0, t.height() - 1);
  const Color c = t.GetPixel(x, y);
  auto q = [](float f) { return std::round(f * 255.0f) / 255.0f; };
  auto r3 = [](float f) { return std::round(f * 1000.0f) / 1000.0f; };
  return Json{{"value", Json::array({r3(q(c.r)), r3(q(c.g)), r3(q(c.b)), r3(q(c.a))})}};
}

std::optional<Json> DecalCommand(Console& c, const ConsoleArgs& a) {
  if (a.size() < 3) a.Usage();
  Entity& e = c.EntityAt(a[2]);
  if (a[1] == "wait") {
    a.Count(3, 3);
    auto* p = e.GetComponent<DecalPainterScreen>();
    if (!p) throw ConsoleError("no decal painter at " + a[2]);
    p->FinishSave();
    return Json{{"value", p->noticeText()}};
  }
  a.Count(5, 5);
  const float u = a.Float(3, 0, 1), v = a.Float(4, 0, 1);
  if (a[1] == "pixel") {
    auto* p = e.GetComponent<DecalPainterScreen>();
    if (!p || !p->canvas()) throw ConsoleError("no decal painter canvas at " + a[2]);
    return PixelJson(*p->canvas()->picture(), u, v);
  }
  if (a[1] == "texel") {
    auto* r = e.GetComponent<Renderer>();
    Material* m = r ? r->sharedMaterial(0) : nullptr;
    std::shared_ptr<Texture> t = m ? m->GetTexture("_MainTex") : nullptr;
    if (!t || t->width() <= 0) throw ConsoleError("no picture on the renderer at " + a[2]);
    return PixelJson(*t, u, v);
  }
  a.Usage();
}

}  // namespace

KC_CONSOLE_COMMAND(decal, "decal", "decal pixel|texel PATH U V | decal wait PATH", DecalCommand);

}  // namespace kc
