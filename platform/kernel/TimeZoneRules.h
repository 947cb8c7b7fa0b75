// The local time zone and the daylight rules of TIME_ZONE_INFORMATION
// (internal to the kernel library).
#pragma once
#include <winbase.h>

#include <cstdint>
#include <optional>

namespace platform::kernel {

// The bias of this moment, in minutes (UTC = local time + bias).
LONG CurrentBiasMinutes();

// The bias a zone's rules give at the UTC time `utcTicks`; std::nullopt when
// the zone's transition dates are malformed.
std::optional<LONG> RuleBiasAt(const TIME_ZONE_INFORMATION& zone, std::int64_t utcTicks);

}  // namespace platform::kernel
