/*
 * Registers the render module's component types, asset loaders and console commands, one macro
 * line each, so a new type becomes known to the engine by gaining a line here.
 */
#include "platform/render/RenderModule.h"

#include "platform/core/CoreModule.h"
#include "platform/core/Module.h"

namespace kc {

void RegisterRenderModule() {
  // The guard stands ahead of the registrations, so that a repeated call can end before them.
  KC_MODULE_ONCE();
  // Core goes first, so its own registrations are done before the render ones start.
  RegisterCoreModule();
  KC_REGISTER_COMPONENT(Camera);
  KC_REGISTER_COMPONENT(Light);
  KC_REGISTER_COMPONENT(LineRenderer);
  KC_REGISTER_COMPONENT(MeshRenderer);
  KC_REGISTER_COMPONENT(ParticleSystem);
  KC_REGISTER_COMPONENT(PostProcessing);
  KC_REGISTER_COMPONENT(Bloom);
  KC_REGISTER_COMPONENT(Projector);
  KC_REGISTER_COMPONENT(ReflectionProbe);
  KC_REGISTER_COMPONENT(SceneRenderSettings);
  KC_REGISTER_COMPONENT(TextMesh);
  KC_REGISTER_LOADER(Texture);
  KC_REGISTER_LOADER(Material);
  KC_REGISTER_LOADER(Mesh);
  KC_REGISTER_LOADER(Shader);
  KC_REGISTER_LOADER(Cubemap);
  KC_REGISTER_LOADER(Font);
  KC_REGISTER_LOADER(PostProcessProfile);
  KC_REGISTER_COMMAND(material);
  KC_REGISTER_COMMAND(render);
  KC_REGISTER_COMMAND(screenshot);
  KC_REGISTER_COMMAND(textmesh);
}

}  // namespace kc
