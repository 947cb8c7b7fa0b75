/*
 * Answers palette queries from one constant array: colour by index, name by index, and index by
 * colour. GetColorCount is the bound that both lookups and the search loop share.
 */
#include "KvColorTable.h"

#include <cstdlib>

#include "KvCharFmt100.h"
#include "resource.h"

const COLORREF CKvColorTable::m_rgbColor[16] = {
    RGB(0, 0, 0),       RGB(128, 0, 0),   RGB(0, 128, 0),   RGB(128, 128, 0),
    RGB(0, 0, 128),     RGB(128, 0, 128), RGB(0, 128, 128), RGB(128, 128, 128),
    RGB(192, 192, 192), RGB(255, 0, 0),   RGB(0, 255, 0),   RGB(255, 255, 0),
    RGB(0, 0, 255),     RGB(255, 0, 255), RGB(0, 255, 255), RGB(255, 255, 255),
};

int CKvColorTable::GetColorCount() { return 16; }

COLORREF CKvColorTable::GetColor(int index) {
    return index >= 0 && index < GetColorCount() ? m_rgbColor[index] : RGB(0, 0, 0);
}

CString CKvColorTable::ColorName(int index) {
    if (index < 0 || index >= GetColorCount())
        return CString();
    return CKvCharFmt100::LoadStringLine(IDS_COLOR_NAMES, index);
}

int CKvColorTable::FindNearestMatchColorIndex(COLORREF color) {
    int best = 0;
    // One above the largest possible distance, 765 (black against white), so entry 0 is accepted
    // at first. For RGB(200, 0, 0), entry 1 is 72 away and entry 9 only 55, so 9 is returned.
    int bestDistance = 3 * 255 + 1;
    for (int i = 0; i < GetColorCount(); ++i) {
        COLORREF entry = m_rgbColor[i];
        int distance = abs(GetRValue(color) - GetRValue(entry)) + abs(GetGValue(color) - GetGValue(entry)) +
                       abs(GetBValue(color) - GetBValue(entry));
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}
