// The props module: animation drivers, switches and small props.
#pragma once

namespace kc {

// Registers the module's component types, asset loaders and console commands (and
// those of the modules it uses). Safe to call more than once.
void RegisterPropsModule();

}  // namespace kc
