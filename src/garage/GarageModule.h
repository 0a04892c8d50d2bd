// The garage module: catalogue, body kit, tuning loader, garage menus and cheats.
#pragma once

namespace kc {

// Registers the module's component types, asset loaders and console commands (and
// those of the modules it uses). Safe to call more than once.
void RegisterGarageModule();

}  // namespace kc
