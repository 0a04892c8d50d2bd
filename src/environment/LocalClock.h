// The device's local date and time, for the components that show them.
#pragma once

#include <ctime>

namespace kc {

std::tm LocalNow();

}  // namespace kc
