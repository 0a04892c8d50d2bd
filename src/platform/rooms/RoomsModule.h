// The rooms module: the room protocol (wire format, transports) and the room server.
#pragma once

namespace kc {

// Registers the module's component types, asset loaders and console commands (and
// those of the modules it uses). Safe to call more than once.
void RegisterRoomsModule();

}  // namespace kc
