// The lock that guards the module state's resource chain.  Internal to the
// class library.
#pragma once
#include <mutex>

namespace platform::mfc {
std::recursive_mutex& ModuleStateLock();
}
