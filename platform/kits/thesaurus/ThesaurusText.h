// Text between the callers' 8-bit character set and a thesaurus's encoding.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace platform::thesaurus {

// The iconv name of ISO 8859 part `part` (part 1 read as Windows-1252).
std::string CharSetName(int part);

// `text` recoded from one encoding to another; nothing when a character has
// no counterpart or an encoding is unknown.
std::optional<std::string> Recode(std::string_view text, const std::string& from, const std::string& to);

// UTF-8 text in lower case.
std::string LowerUtf8(std::string_view text);

// Edit distance of two byte strings (a swap of two neighbours is one edit),
// or limit + 1 when it is larger.
int Distance(std::string_view a, std::string_view b, int limit);

}  // namespace platform::thesaurus
