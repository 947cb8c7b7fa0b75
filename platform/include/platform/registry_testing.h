// Test support of the registry: our own extension, with no counterpart on
// the platform.
#pragma once
#include <winnt.h>

extern "C" {
// Drops every open key handle and everything the registry holds in memory,
// without writing anything.  The next call re-reads CVDESK_REGISTRY_DIR (or
// XDG_CONFIG_HOME) and loads the stores from that folder afresh, so that a
// test can point the registry at a temporary folder.
PLATFORM_API void PlatformRegistryReset();
}
