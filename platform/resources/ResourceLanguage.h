// The languages a resource lookup tries, in order.  Internal to the
// resources library.
#pragma once
#include <vector>
#include <windef.h>

namespace platform::resources {

// The languages to try for `requested`: itself, its primary language with
// SUBLANG_NEUTRAL, LANG_NEUTRAL, then the user's default (user interface)
// language, without repeats.  A request for a default language (LANG_NEUTRAL
// with a sub-language such as SUBLANG_DEFAULT) stands for the user's
// language.  When none of these exists the lookup takes any language.
std::vector<WORD> LanguageFallback(WORD requested);

}  // namespace platform::resources
