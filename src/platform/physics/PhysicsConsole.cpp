// Console commands of the physics:
//   physics gravity [X Y Z]
//   physics ignore LAYER LAYER on|off      layers by number or name
//   physics raycast X Y Z DX DY DZ [DISTANCE]   -> the object hit, point, normal, distance
#include <cmath>
#include <string>

#include "platform/core/Console.h"
#include "platform/core/JsonCodec.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace kc {

namespace {

float Number(const std::string& word) {
  size_t used = 0;
  float v = 0;
  try {
    v = std::stof(word, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  if (used != word.size() || !std::isfinite(v)) throw ConsoleError("not a number: " + word);
  return v;
}

int Layer(World& w, const std::string& word) {
  int l = w.settings().LayerFromName(word);
  if (l < 0) {
    float f = Number(word);
    l = static_cast<int>(f);
    if (f != static_cast<float>(l) || l < 0 || l > 31) throw ConsoleError("no layer " + word);
  }
  return l;
}

Json Vec(const Vec3& v) { return Json::array({FloatJson(v.x), FloatJson(v.y), FloatJson(v.z)}); }

std::optional<Json> PhysicsCommand(Console& c, const ConsoleArgs& a) {
  PhysicsWorld& p = c.world().System<PhysicsWorld>();
  const std::string& op = a[1];
  if (op == "gravity") {
    if (a.size() >= 5) p.SetGravity(Vec3(Number(a[2]), Number(a[3]), Number(a[4])));
    return Json{{"value", Vec(p.gravity())}};
  }
  if (op == "ignore") {
    int x = Layer(c.world(), a[2]), y = Layer(c.world(), a[3]);
    if (a[4] != "on" && a[4] != "off") throw ConsoleError("physics ignore LAYER LAYER on|off");
    p.IgnoreLayerCollision(x, y, a[4] == "on");
    return Json::object();
  }
  if (op == "raycast") {
    Vec3 o(Number(a[2]), Number(a[3]), Number(a[4]));
    Vec3 d(Number(a[5]), Number(a[6]), Number(a[7]));
    float dist = a.size() > 8 ? Number(a[8]) : 1e6f;
    RaycastHit hit;
    if (!p.Raycast(o, d, hit, dist)) return Json{{"value", nullptr}};
    return Json{{"value",
                 {{"path", EntityPathOf(hit.entity())},
                  {"point", Vec(hit.point)},
                  {"normal", Vec(hit.normal)},
                  {"distance", FloatJson(hit.distance)}}}};
  }
  throw ConsoleError("physics gravity|ignore|raycast");
}

}  // namespace

KC_CONSOLE_COMMAND(
    physics, "physics",
    "physics gravity [X Y Z] | physics ignore LAYER LAYER on|off | physics raycast X Y Z DX DY DZ [DISTANCE]",
    PhysicsCommand);

}  // namespace kc
