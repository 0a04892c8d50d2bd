/*
 * Turns layer names into mask bits and reads and writes masks as JSON; every list of names goes
 * through FromNames.
 */
#include "platform/render/CullingMask.h"

#include "platform/core/JsonCodec.h"

#include "platform/core/World.h"

namespace kc {

CullingMask CullingMask::FromNames(const World& world, const std::vector<std::string>& names,
                                   std::vector<std::string>* unknown) {
  CullingMask m{0};
  auto& settings = const_cast<World&>(world).settings();
  for (const std::string& n : names) {
    int layer = settings.LayerFromName(n);
    if (layer < 0) {
      if (unknown) unknown->push_back(n);
      continue;
    }
    // The bits are or-ed, so a repeated name changes nothing: layers 0 and 3 give 1 | 8 = 9. The
    // shift is unsigned because bit 31 is the int's sign bit.
    m.value |= static_cast<int>(1u << layer);
  }
  return m;
}

static void ReadMask(const Json& j, CullingMask& v, ReadContext& c) {
  if (j.is_number()) {
    ReadJsonValue(j, v.value, c);
    return;
  }
  if (!j.is_array()) c.Fail("a layer mask is an int or a list of layer names");
  std::vector<std::string> names;
  for (const Json& e : j) {
    if (!e.is_string()) c.Fail("a layer mask lists layer names");
    names.push_back(e.get<std::string>());
  }
  // An empty list reaches here too and gives mask 0, which contains no layer, unlike the default
  // of -1.
  std::vector<std::string> unknown;
  CullingMask m = CullingMask::FromNames(c.world, names, &unknown);
  if (!unknown.empty()) c.Fail("unknown layer \"" + unknown.front() + "\"");
  v = m;
}

// Names are not kept: a mask read from a list is written back as its number.
static Json WriteMask(const CullingMask& v) { return v.value; }

const FieldCodec& CodecFor<CullingMask>::Get() {
  static const FieldCodec codec = LeafCodec<CullingMask, &ReadMask, &WriteMask>("layer mask");
  return codec;
}

}  // namespace kc
