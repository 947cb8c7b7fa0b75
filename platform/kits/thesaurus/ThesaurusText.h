// Text between the callers' 8-bit character set and a thesaurus's encoding.
#pragma once
#include "../common/Recode.h"

#include <string>
#include <string_view>

namespace platform::thesaurus {

using kits::Recode;

// UTF-8 text in lower case.
std::string LowerUtf8(std::string_view text);

// Edit distance of two byte strings (a swap of two neighbours is one edit),
// or limit + 1 when it is larger.
int Distance(std::string_view a, std::string_view b, int limit);

}  // namespace platform::thesaurus
