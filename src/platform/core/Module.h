// A module's registration entry point: the one place that makes its component types,
// asset loaders and console commands known to the process-wide registries. Programs call
// the entry points of the modules they link (tests and benchmarks through a generated
// RegisterLinkedModules()); an entry point registers the modules it uses first and runs
// its body once.
//
//   void RegisterRenderModule() {
//     KC_MODULE_ONCE();
//     RegisterCoreModule();
//     KC_REGISTER_COMPONENT(Camera);
//     KC_REGISTER_LOADER(Material);
//     KC_REGISTER_COMMAND(screenshot);
//   }
//
// Registration runs on the main thread before any World exists; the registries are
// read-only afterwards.
#pragma once

#define KC_MODULE_ONCE()            \
  static bool kc_module_done = false; \
  if (kc_module_done) return;         \
  kc_module_done = true

#define KC_REGISTER_COMPONENT(T)   \
  do {                             \
    void KcRegisterComponent_##T(); \
    KcRegisterComponent_##T();     \
  } while (0)

#define KC_REGISTER_LOADER(T)   \
  do {                          \
    void KcRegisterLoader_##T(); \
    KcRegisterLoader_##T();     \
  } while (0)

#define KC_REGISTER_COMMAND(id)   \
  do {                            \
    void KcRegisterCommand_##id(); \
    KcRegisterCommand_##id();     \
  } while (0)
