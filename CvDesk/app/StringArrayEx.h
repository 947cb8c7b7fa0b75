// A string list filled from one string-table text split at a separator:
// the texts that come in groups (menu items, captions, list entries).
#pragma once
#include <afxcoll.h>

class CStringArrayEx : public CStringArray {
public:
    // Empties the list, loads the string (with the CV wording applied) and
    // appends every piece between separators, empty pieces included.
    // TRUE when the list then holds at least one string; a text without
    // separator gives one piece, an empty text one empty piece.
    BOOL LoadFromString(UINT nID, char separator);
};
