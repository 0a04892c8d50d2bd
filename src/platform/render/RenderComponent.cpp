/*
 * Puts a component on its World's RenderRegistry when enabled and takes it off when disabled.
 */
#include "platform/render/RenderComponent.h"

#include "platform/core/World.h"
#include "platform/render/RenderRegistry.h"

namespace kc {

void RenderComponent::OnEnable() { world().System<RenderRegistry>().Add(this); }
void RenderComponent::OnDisable() { world().System<RenderRegistry>().Remove(this); }

}  // namespace kc
