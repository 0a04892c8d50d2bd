// The net module: the networking package's client (rooms, networked objects, remote
// calls), the network view, the vehicle package's online support (driving-state sync,
// chat list) and the console's `net` command.
#pragma once

namespace kc {

// Registers the module's component types, asset loaders and console commands (and
// those of the modules it uses). Safe to call more than once.
void RegisterNetModule();

}  // namespace kc
