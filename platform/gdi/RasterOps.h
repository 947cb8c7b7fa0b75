// The ternary and binary raster operations on words, inline for the blit
// loops.  Private to the GDI sources.
#pragma once
#include <windef.h>

namespace platform::gdi::detail {

// The generic evaluator: ORs together the minterms of (P, S, D) whose bit
// is set in the operation index.
inline DWORD EvaluateRop3(BYTE index, DWORD d, DWORD s, DWORD p) {
    DWORD result = 0;
    for (int term = 0; term < 8; ++term) {
        if (((index >> term) & 1u) == 0) continue;
        DWORD pm = (term & 4) ? p : ~p;
        DWORD sm = (term & 2) ? s : ~s;
        DWORD dm = (term & 1) ? d : ~d;
        result |= pm & sm & dm;
    }
    return result;
}

// The named operations the platform documents, then the generic form.
inline DWORD Rop3(BYTE index, DWORD d, DWORD s, DWORD p) {
    switch (index) {
    case 0x00: return 0;             // BLACKNESS
    case 0xFF: return 0xFFFFFFFFu;   // WHITENESS
    case 0xCC: return s;             // SRCCOPY
    case 0xEE: return s | d;         // SRCPAINT
    case 0x88: return s & d;         // SRCAND
    case 0x66: return s ^ d;         // SRCINVERT
    case 0x44: return s & ~d;        // SRCERASE
    case 0x33: return ~s;            // NOTSRCCOPY
    case 0x11: return ~(s | d);      // NOTSRCERASE
    case 0xC0: return s & p;         // MERGECOPY
    case 0xBB: return ~s | d;        // MERGEPAINT
    case 0xF0: return p;             // PATCOPY
    case 0xFB: return p | ~s | d;    // PATPAINT
    case 0x5A: return p ^ d;         // PATINVERT
    case 0x55: return ~d;            // DSTINVERT
    case 0xAA: return d;             // destination unchanged
    case 0xB8: return (p & ~s) | (d & s);  // pattern where the source is 0
    case 0xE2: return (d & ~s) | (p & s);  // pattern where the source is 1
    default: return EvaluateRop3(index, d, s, p);
    }
}

// R2_* mode m: bit ((P << 1) | D) of (m - 1) is the result.
inline DWORD Rop2(int mode, DWORD pen, DWORD d) {
    if (mode < 1 || mode > 16) return d;
    unsigned table = static_cast<unsigned>(mode - 1);
    DWORD result = 0;
    if (table & 1u) result |= ~pen & ~d;
    if (table & 2u) result |= ~pen & d;
    if (table & 4u) result |= pen & ~d;
    if (table & 8u) result |= pen & d;
    return result;
}

}  // namespace platform::gdi::detail
