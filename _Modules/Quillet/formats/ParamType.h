// The parameter type record of an embedded object's parameter, shared with
// hosts: what kind of value the parameter takes, its index within its
// object and a hint text.
#pragma once

#include <oleauto.h>

#include <cstdint>

// Value kinds of object parameters.
constexpr int32_t kParamKindAny = 0;      // a request that accepts any kind
constexpr int32_t kParamKindText = 1;
constexpr int32_t kParamKindNumber = 2;
constexpr int32_t kParamKindChoice = 5;   // the value is the index of a choice of the list
constexpr int32_t kParamKindPicture = 13; // a picture object's dispatch pointer as a decimal number

struct QLT_PARAMTYPE {
    int32_t valueKind;
    int32_t index;
    // Single-byte characters: for a choice the list of choices (each as a
    // three-digit length plus one, "=" and the choice), else a hint such as
    // a file-name filter; may be empty.
    BSTR info;
};
