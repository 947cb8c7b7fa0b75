/*
 * Judges a pointer by its address alone, calling nothing through it.
 */
#include "shell/DispatchPtr.h"

#include <afx.h>

bool IsValidDispatchPtr(const void* pointer) {
    // FALSE asks for read access only.
    return pointer != nullptr && AfxIsValidAddress(pointer, 4, FALSE);
}
