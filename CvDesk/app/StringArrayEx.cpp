// String lists from the string table.
#include "StringArrayEx.h"

#include <TranslateCVStrings.h>

#include <afxwin.h>

// Splits the translated text by asking AfxExtractSubString for piece 0, 1, 2 and so on until it
// returns FALSE.
BOOL CStringArrayEx::LoadFromString(UINT nID, char separator) {
    RemoveAll();
    CString text;
    text.LoadString(nID);
    CTranslateCVStrings::Translate(&text, 0);
    CString piece;
    for (int i = 0; AfxExtractSubString(piece, text, i, separator); ++i) Add(piece);
    return GetSize() > 0;
}
