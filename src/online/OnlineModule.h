// The online module: rooms and the networked car, appearance and environment sync, the
// local player's car, networked props.
#pragma once

namespace kc {

// Registers the module's component types, asset loaders and console commands (and
// those of the modules it uses). Safe to call more than once.
void RegisterOnlineModule();

}  // namespace kc
