// A module that only carries resources: a version resource and one string,
// registered while it is loaded.
#include <platform/resource_table.h>

#include "VersionBlockBuilder.h"

namespace {

const std::vector<unsigned char> kVersion = version_test::SampleVersion(u"Probe module");

struct Registration {
    PlatformResource table[1];
    Registration() : table{{nullptr, 16, nullptr, 1, 0x0409, kVersion.data(), static_cast<DWORD>(kVersion.size())}} {
        PlatformRegisterResources(this, table, 1);
    }
    ~Registration() { PlatformUnregisterResources(this); }
};
const Registration registration;

}  // namespace
