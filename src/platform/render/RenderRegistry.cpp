/*
 * Makes a World's shared render objects on first use and keeps them for later callers.
 */
#include "platform/render/RenderRegistry.h"

#include "platform/render/FontAtlas.h"
#include "platform/render/RenderQuality.h"

namespace kc {

RenderRegistry::RenderRegistry(World& world) : world_(world) {}
// Defined here, where FontAtlas and RenderQuality are complete types, because the unique_ptr
// members must be able to delete them.
RenderRegistry::~RenderRegistry() = default;

std::shared_ptr<Mesh> RenderRegistry::Primitive(PrimitiveType t) {
  if (t == PrimitiveType::None) return nullptr;
  // The enum's value is the index, so a primitive type valued 7 or more needs a larger array.
  auto& m = primitives_[static_cast<size_t>(t)];
  if (!m) m = Mesh::Primitive(t);
  return m;
}

RenderQuality& RenderRegistry::quality() {
  if (!quality_) quality_ = std::make_unique<RenderQuality>(world_);
  return *quality_;
}

const FontAtlas& RenderRegistry::DefaultFont() {
  if (!font_) font_ = FontAtlas::LoadDefault(&world_.log());
  return *font_;
}

}  // namespace kc
