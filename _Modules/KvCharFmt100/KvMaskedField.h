// How the format values map one tri-state attribute onto a record field
// and its mask bit.
#pragma once
#include <windows.h>

// The mask rule of every tri-state field: defined exactly when the bit is
// set; a defined value sets the bit, an undefined one clears it and stores 0.
template <class TriState, class Field>
TriState KvGetMasked(DWORD dwMask, DWORD bit, Field field) {
    return (dwMask & bit) ? TriState(field) : TriState();
}

template <class TriState, class Field>
void KvSetMasked(DWORD& dwMask, DWORD bit, Field& field, const TriState& value) {
    if (value.IsDefined()) {
        dwMask |= bit;
        field = static_cast<Field>(value.GetValue());
    } else {
        dwMask &= ~bit;
        field = 0;
    }
}
