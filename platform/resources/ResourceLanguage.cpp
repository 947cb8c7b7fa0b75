// The language fallback of resource lookups.
#include "ResourceLanguage.h"

#include <winnls.h>

#include <algorithm>

namespace platform::resources {

std::vector<WORD> LanguageFallback(WORD requested) {
    const WORD user = GetUserDefaultUILanguage();
    // This comes before the list is built, so that the primary language below is the user's.
    if (PRIMARYLANGID(requested) == LANG_NEUTRAL && SUBLANGID(requested) != SUBLANG_NEUTRAL) requested = user;
    std::vector<WORD> order;
    // With a user language of 0x0409, a request for 0x0407 gives 0x0407, 0x0007, 0, 0x0409.
    for (WORD lang : {requested, static_cast<WORD>(MAKELANGID(PRIMARYLANGID(requested), SUBLANG_NEUTRAL)),
                      static_cast<WORD>(MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL)), user})
        if (std::find(order.begin(), order.end(), lang) == order.end()) order.push_back(lang);
    return order;
}

}  // namespace platform::resources
