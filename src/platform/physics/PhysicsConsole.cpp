// Console commands of the physics:
//   physics gravity [X Y Z]
//   physics ignore LAYER LAYER on|off      layers by number or name
//   physics raycast X Y Z DX DY DZ [DISTANCE]   -> the object hit, point, normal, distance
#include <string>

#include "platform/core/Console.h"
#include "platform/core/JsonCodec.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace kc {

namespace {

// A layer by name or number.
int Layer(World& w, const ConsoleArgs& a, size_t i) {
  const int named = w.settings().LayerFromName(a[i]);
  if (named >= 0) return named;
  try {
    return a.Int(i, 0, 31);
  } catch (const ConsoleError&) {
    throw ConsoleError("no layer " + a[i]);
  }
}

Json Vec(const Vec3& v) { return Json::array({FloatJson(v.x), FloatJson(v.y), FloatJson(v.z)}); }

std::optional<Json> PhysicsCommand(Console& c, const ConsoleArgs& a) {
  PhysicsWorld& p = c.world().System<PhysicsWorld>();
  const std::string& op = a[1];
  if (op == "gravity") {
    if (a.size() >= 5) p.SetGravity(Vec3(a.Float(2), a.Float(3), a.Float(4)));
    return Json{{"value", Vec(p.gravity())}};
  }
  if (op == "ignore") {
    int x = Layer(c.world(), a, 2), y = Layer(c.world(), a, 3);
    if (a[4] != "on" && a[4] != "off") throw ConsoleError("physics ignore LAYER LAYER on|off");
    p.IgnoreLayerCollision(x, y, a[4] == "on");
    return Json::object();
  }
  if (op == "raycast") {
    Vec3 o(a.Float(2), a.Float(3), a.Float(4));
    Vec3 d(a.Float(5), a.Float(6), a.Float(7));
    float dist = a.size() > 8 ? a.Float(8) : 1e6f;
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
