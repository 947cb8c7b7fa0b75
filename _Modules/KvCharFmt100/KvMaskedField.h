// How the format values map one tri-state attribute onto a record field
// and its mask bit.
#pragma once
#include <windows.h>
#include <uisupport/TriState.h>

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

// The rule of an effect: defined while its mask bit (any bit of it, for a
// mask of two bits) is set; its value is the effect bit itself when on.
template <class Effects>
CTriStateBOOL KvGetEffectBits(DWORD dwMask, Effects effects, DWORD maskBit, DWORD effectBit) {
    return (dwMask & maskBit) ? CTriStateBOOL((int)(effects & effectBit)) : CTriStateBOOL();
}

// Defined: sets the mask bit, then sets or clears the effect bit.
// Undefined: clears both.
template <class Effects>
void KvSetEffectBits(DWORD& dwMask, Effects& effects, DWORD maskBit, DWORD effectBit, const CTriStateBOOL& value) {
    if (value.IsDefined()) {
        dwMask |= maskBit;
        if (value.GetValue())
            effects = (Effects)(effects | effectBit);
        else
            effects = (Effects)(effects & ~effectBit);
    } else {
        dwMask &= ~maskBit;
        effects = (Effects)(effects & ~effectBit);
    }
}
