// CKvColorTable: the fixed palette of 16 named text colours that the colour
// pickers, the editor's colour commands and the rich-text front end index.
#pragma once
#include <afxwin.h>

class AFX_EXT_CLASS CKvColorTable : public CObject {
public:
    static int GetColorCount();
    // The palette entry; black for an index outside 0-15.
    static COLORREF GetColor(int index);
    // The colour's name from the library's string table; empty outside 0-15.
    static CString ColorName(int index);
    // The palette index nearest to `color` by the sum of the red, green and
    // blue differences (the top byte is ignored); the lower index wins a tie.
    static int FindNearestMatchColorIndex(COLORREF color);

protected:
    static const COLORREF m_rgbColor[16];
};
