// The constant expressions of #if and #elif.
#pragma once
#include <cstdint>
#include <vector>

#include "Token.h"

namespace cvrc {

// Evaluates a fully macro-expanded #if expression.  Identifiers left after
// expansion count as 0 (true as 1), casts such as (DWORD) are ignored, and
// arithmetic is done on 64 bits as the C preprocessor does.
std::int64_t evaluateCondition(const std::vector<Token>& tokens, const SourceLocation& where);

}  // namespace cvrc
